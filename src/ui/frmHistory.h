#pragma once

#include "history/ConnectionFilter.h"
#include "history/ConnectionsModel.h"
#include "history/HistoryData.h"
#include "history/HistorySettings.h"
#include "history/MonthsModel.h"
#include "history/ThisMonth.h"

#include <QPointer>
#include <QSortFilterProxyModel>
#include <QWidget>
#include <functional>

class FileChooserService;
class QChartView;
class QComboBox;
class QLabel;
class QTabWidget;
class QTableView;

// The history window "履歴": the months as a chart and a table, the month in
// progress day by day with its forecast, and the connections as a table; the
// months or the connections can be saved as CSV. It reads the files once, when
// it opens, on a thread of its own: the program's main thread counts the
// connections and is never held by a large file. It holds nothing once closed
// (it deletes itself); it has no owner, and the watching goes on while it is
// open. With more than one plan, a chooser above the tabs shows one plan's
// volume and connections.
class frmHistory : public QWidget {
    Q_OBJECT
public:
    struct Context {
        // The settings, with the totals of the month in progress as they are now.
        std::function<HistorySettings()> settings;
        FileChooserService& files;
        // Reads the files of the settings; called on the window's reading thread.
        std::function<HistoryData(const HistorySettings&)> read = [](const HistorySettings& s) {
            HistoryData data = HistoryData::load(s);
            data.addPlanDays(s);
            return data;
        };
    };
    enum Tab { MonthsTab, ThisMonthTab, ConnectionsTab };

    explicit frmHistory(Context context);
    ~frmHistory() override;

    // Opens the window, or raises the one that is open.
    static void showFor(QPointer<frmHistory>& open, Context context);

    // Saves the months (on the first two tabs) or the connections shown as
    // CSV, through the file chooser; false when cancelled, not written or
    // before the files are read.
    bool saveCsv();

    // True once the files are read and shown.
    bool isLoaded() const { return m_loaded; }

    QTabWidget* tabs() const { return m_tabs; }
    const MonthsModel& monthsModel() const { return m_months; }
    const ConnectionFilter& connectionsShown() const { return m_filter; }
    const ThisMonth& thisMonth() const { return m_thisMonth; }
    // "すべてのプラン", then each plan; hidden with a single plan.
    QComboBox* planChooser() const { return m_planChooser; }
    QString problemsText() const;

signals:
    void loaded();

private:
    struct Read;
    void startReading();
    void showRead(Read read);
    void fitToScreen();
    void showNotes();
    void countShown();
    QWidget* buildMonthsTab();
    QWidget* buildThisMonthTab();
    QWidget* buildConnectionsTab();
    void showMonthsChart(int figure);
    void showDaysChart(int figure);
    void fillForecast();
    void fillMonthFilter();
    void showPlan(int choice);

    Context m_context;
    HistorySettings m_settings;
    HistoryData m_data;
    ThisMonth m_thisMonth;
    // 今月 of every plan, then of each plan, as the chooser lists them.
    std::vector<ThisMonth> m_thisMonths;
    MonthsModel m_months;
    QSortFilterProxyModel m_monthsSorted;
    ConnectionsModel m_connections;
    ConnectionFilter m_filter{m_connections};
    QTabWidget* m_tabs = nullptr;
    QTableView* m_monthsTable = nullptr;
    QChartView* m_monthsChart = nullptr;
    QChartView* m_daysChart = nullptr;
    QComboBox* m_monthFigure = nullptr;
    QComboBox* m_dayFigure = nullptr;
    QComboBox* m_monthFilter = nullptr;
    QComboBox* m_planChooser = nullptr;
    class QGridLayout* m_forecast = nullptr;
    QLabel* m_shownCount = nullptr;
    QLabel* m_problems = nullptr;
    bool m_loaded = false;
    QStringList m_notes; // the problems, and what the last save did
};
