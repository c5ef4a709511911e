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
// it opens, and holds nothing once closed (it deletes itself); it has no
// owner, and the watching goes on while it is open.
class frmHistory : public QWidget {
    Q_OBJECT
public:
    struct Context {
        // The settings, with the totals of the month in progress as they are now.
        std::function<HistorySettings()> settings;
        FileChooserService& files;
    };
    enum Tab { MonthsTab, ThisMonthTab, ConnectionsTab };

    explicit frmHistory(Context context);
    ~frmHistory() override;

    // Opens the window, or raises the one that is open.
    static void showFor(QPointer<frmHistory>& open, Context context);

    // Saves the months (on the first two tabs) or the connections shown as
    // CSV, through the file chooser; false when cancelled or not written.
    bool saveCsv();

    QTabWidget* tabs() const { return m_tabs; }
    const MonthsModel& monthsModel() const { return m_months; }
    const ConnectionFilter& connectionsShown() const { return m_filter; }
    QString problemsText() const;

private:
    QWidget* buildMonthsTab();
    QWidget* buildThisMonthTab();
    QWidget* buildConnectionsTab();
    void showMonthsChart(int figure);
    void showDaysChart(int figure);
    void fillForecast(class QGridLayout* grid);
    void fillMonthFilter();

    Context m_context;
    HistorySettings m_settings;
    HistoryData m_data;
    ThisMonth m_thisMonth;
    MonthsModel m_months;
    QSortFilterProxyModel m_monthsSorted;
    ConnectionsModel m_connections;
    ConnectionFilter m_filter{m_connections};
    QTabWidget* m_tabs = nullptr;
    QChartView* m_monthsChart = nullptr;
    QChartView* m_daysChart = nullptr;
    QComboBox* m_monthFilter = nullptr;
    QLabel* m_problems = nullptr;
    QStringList m_notes; // the problems, and what the last save did
};
