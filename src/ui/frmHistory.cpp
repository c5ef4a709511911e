/*
 * Shows the history in three tabs (by month, this month and connections), with a plan chooser and
 * a CSV export. The constructor builds every widget empty or disabled, then startReading runs the
 * context's read function on the global thread pool. A future watcher brings the result back to
 * showRead, which fills the models, charts, forecast grid and month filter and sets m_loaded.
 * Chart, plan and export handlers do nothing until m_loaded is set. showPlan narrows the months,
 * this month's figures and the connection filter to one plan, and saveCsv writes what the current
 * tab shows.
 */
#include "ui/frmHistory.h"

#include "history/HistoryExport.h"
#include "history/HistoryFormat.h"
#include "platform/files/FileReplace.h"
#include "ui/FileDialog.h"
#include "ui/HistoryCharts.h"

#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QDir>
#include <QFontMetrics>
#include <QFutureWatcher>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPromise>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QTabWidget>
#include <QTableView>
#include <QThreadPool>
#include <QTimer>
#include <QVBoxLayout>
#include <exception>
#include <memory>
#include <new>

namespace {

// These are description and pattern pairs, each part separated by a bar, for the save dialog's
// filter.
const QString kCsvFilter = QStringLiteral("CSV ファイル (*.csv)|*.csv|すべてのファイル (*.*)|*.*");

// A table of fixed row height whose columns fit the given sample texts, so
// that no row is measured, however many there are.
QTableView* tableOf(QAbstractItemModel& model, const QStringList& samples)
{
    auto* view = new QTableView;
    view->setModel(&model);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setAlternatingRowColors(true);
    view->setWordWrap(false);
    view->verticalHeader()->setVisible(false);
    // Rows have a fixed height, the font height plus six pixels, so the table never measures a
    // row.
    view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    const QFontMetrics fm(view->font());
    view->verticalHeader()->setDefaultSectionSize(fm.height() + 6);
    view->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    view->horizontalHeader()->setStretchLastSection(true);
    for (int c = 0; c < samples.size(); ++c) {
        const QString header = model.headerData(c, Qt::Horizontal).toString();
        // Each column is as wide as its sample or its header plus 24, whichever is wider, plus 16.
        // For example, a 100-pixel sample under a 50-pixel header gives 116.
        view->setColumnWidth(
            c, std::max(fm.horizontalAdvance(samples[c]), fm.horizontalAdvance(header) + 24) + 16);
    }
    return view;
}

QChartView* chartView()
{
    auto* view = new QChartView;
    view->setRenderHint(QPainter::Antialiasing);
    // Low enough for the window to fit a small screen at a large scale factor.
    view->setMinimumHeight(150);
    return view;
}

void replaceChart(QChartView* view, QChart* chart)
{
    // QChartView does not delete the chart it replaces, so the old one is deleted here after the
    // new one is in place.
    QChart* old = view->chart();
    view->setChart(chart);
    delete old;
}

} // namespace

// What the reading thread hands the window.
struct frmHistory::Read {
    HistoryData data;
    std::vector<ThisMonth> thisMonths; // of every plan, then of each plan
};

frmHistory::frmHistory(Context context)
    : QWidget(nullptr), m_context(std::move(context)), m_settings(m_context.settings())
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("履歴"));
    setObjectName(QStringLiteral("frmHistory"));
    // The proxy sorts on the value role, so columns sort by their values rather than by their
    // shown text.
    m_monthsSorted.setSourceModel(&m_months);
    m_monthsSorted.setSortRole(MonthsModel::kValueRole);

    m_planChooser = new QComboBox;
    m_planChooser->setObjectName(QStringLiteral("planChooser"));
    m_planChooser->addItem(QStringLiteral("すべてのプラン"));
    for (const Plan& plan : m_settings.plans.plans)
        m_planChooser->addItem(HistorySettings::planLabel(plan));
    m_planChooser->setEnabled(false); // until the files are read
    connect(m_planChooser, &QComboBox::currentIndexChanged, this, &frmHistory::showPlan);
    auto* planRow = new QWidget;
    auto* planLayout = new QHBoxLayout(planRow);
    planLayout->setContentsMargins(0, 0, 0, 0);
    planLayout->addWidget(new QLabel(QStringLiteral("プラン：")));
    planLayout->addWidget(m_planChooser);
    planLayout->addStretch(1);
    // With one plan there is nothing to choose, so the chooser's row is hidden.
    planRow->setVisible(m_settings.plans.plans.size() > 1);

    m_tabs = new QTabWidget;
    m_tabs->addTab(buildMonthsTab(), QStringLiteral("月ごと"));
    m_tabs->addTab(buildThisMonthTab(), QStringLiteral("今月"));
    m_tabs->addTab(buildConnectionsTab(), QStringLiteral("接続"));

    m_problems = new QLabel;
    m_problems->setObjectName(QStringLiteral("problems"));
    m_problems->setWordWrap(true);
    m_problems->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // The label shows this note until showRead replaces the notes with the read's problems.
    m_notes = QStringList{QStringLiteral("読み込んでいます…")};
    showNotes();
    auto* save = new QPushButton(QStringLiteral("CSV に保存"));
    save->setObjectName(QStringLiteral("saveCsv"));
    connect(save, &QPushButton::clicked, this, [this] { saveCsv(); });
    auto* close = new QPushButton(QStringLiteral("閉じる"));
    close->setObjectName(QStringLiteral("close"));
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this,
            &QWidget::close);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_problems, 1);
    buttons->addStretch(0); // keeps the buttons small while there is nothing to tell
    buttons->addWidget(save);
    buttons->addWidget(close);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(planRow);
    layout->addWidget(m_tabs, 1);
    layout->addLayout(buttons);
    fitToScreen();
    startReading();
}

frmHistory::~frmHistory() = default;

void frmHistory::startReading()
{
    // The thread keeps what it needs by value: a window closed meanwhile
    // deletes its watcher, and the result goes nowhere.
    auto promise = std::make_shared<QPromise<Read>>();
    // The watcher is a child of the window, so deleting the window also drops the watcher and its
    // finished signal.
    auto* watcher = new QFutureWatcher<Read>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher] {
        // takeResult moves the single result out; the watcher is deleted later because it is still
        // emitting.
        showRead(watcher->future().takeResult());
        watcher->deleteLater();
    });
    watcher->setFuture(promise->future());
    // The read function and a copy of the settings are captured, so the thread touches no member
    // of the window.
    QThreadPool::globalInstance()->start([promise, read = m_context.read, settings = m_settings] {
        promise->start();
        // Nothing a file holds may end the program that shows it.
        const auto failed = [](const QString& why) {
            Read r;
            r.data.problems.append(QStringLiteral("履歴を読み込めません（%1）").arg(why));
            // One empty this-month entry keeps front() valid in showRead even when nothing was
            // read.
            r.thisMonths.resize(1);
            return r;
        };
        Read r;
        // Slot 0 holds the figures of all plans and is filled before any single plan's.
        r.thisMonths.resize(1);
        try {
            r.data = read(settings);
            r.thisMonths.front() = ThisMonth::compute(r.data, settings);
            const std::size_t plans = settings.plans.plans.size();
            // Per-plan entries are made only with more than one plan. With two plans, thisMonths
            // holds three entries: all plans, plan 0 and plan 1.
            for (std::size_t i = 0; plans > 1 && i < plans; ++i)
                r.thisMonths.push_back(
                    ThisMonth::compute(r.data, settings.forPlan(static_cast<int>(i))));
        } catch (const std::bad_alloc&) {
            r = failed(QStringLiteral("メモリが足りません"));
        } catch (const std::exception& e) {
            r = failed(QString::fromLocal8Bit(e.what()));
        }
        // A result is added on every path, so finished always brings a Read for takeResult.
        promise->addResult(std::move(r));
        promise->finish();
    });
}

void frmHistory::showRead(Read read)
{
    m_data = std::move(read.data);
    m_thisMonths = std::move(read.thisMonths);
    // The all-plans figures are shown first, matching the chooser's first item.
    m_thisMonth = m_thisMonths.front();
    m_months.setMonths(m_data.months);
    // The latest months, once laid out.
    QTimer::singleShot(0, m_monthsTable, &QTableView::scrollToBottom);
    // The table is the only reader of the connections: they are not kept twice.
    m_connections.setConnections(std::move(m_data.connections));
    m_notes = m_data.problems;
    showNotes();
    // m_loaded is set before the charts are drawn, since showMonthsChart and showDaysChart do
    // nothing until then.
    m_loaded = true;
    showMonthsChart(m_monthFigure->currentIndex());
    showDaysChart(m_dayFigure->currentIndex());
    fillForecast();
    fillMonthFilter();
    countShown();
    // The chooser is enabled only when per-plan figures exist.
    m_planChooser->setEnabled(m_thisMonths.size() > 1);
    emit loaded();
}

void frmHistory::showPlan(int choice)
{
    if (!m_loaded || choice < 0 || static_cast<std::size_t>(choice) >= m_thisMonths.size())
        return;
    // Item 0 is all plans, so item n is plan n - 1; m_thisMonths uses the same offset.
    const HistorySettings shown = choice == 0 ? m_settings : m_settings.forPlan(choice - 1);
    // The months are copied from the data as read each time, so going back to all plans shows them
    // unchanged.
    std::vector<MonthRecord> months = m_data.months;
    if (choice > 0)
        for (MonthRecord& m : months)
            m = planMonth(std::move(m), shown.planId);
    m_months.setMonths(std::move(months));
    m_thisMonth = m_thisMonths[static_cast<std::size_t>(choice)];
    if (choice == 0)
        m_filter.setEntryShown({});
    else
        m_filter.setEntryShown([shown](const QString& entry) { return shown.shows(entry); });
    showMonthsChart(m_monthFigure->currentIndex());
    showDaysChart(m_dayFigure->currentIndex());
    fillForecast();
    countShown();
}

void frmHistory::fitToScreen()
{
    // The usual size, but never beyond the screen: at a large scale factor
    // it would be, and 閉じる with it. Room is left for the frame, which is
    // not known before the window is shown.
    const QRect screen = this->screen()->availableGeometry();
    const QSize room = screen.size() - QSize(16, 48);
    // For example, an available area of 800 by 600 leaves a room of 784 by 552, so the window is
    // 784 by 552 unless its minimum size hint is larger.
    const QSize size = QSize(900, 600).boundedTo(room).expandedTo(minimumSizeHint());
    resize(size);
    // The window is centred across the width and within the room vertically. The max with 0 keeps
    // an oversized window at the top-left corner. With the 800 by 600 area above, it sits 8 pixels
    // in from the left and at the top.
    move(screen.x() + std::max(0, (screen.width() - size.width()) / 2),
         screen.y() + std::max(0, (room.height() - size.height()) / 2));
}

void frmHistory::showNotes()
{
    m_problems->setText(m_notes.join(u'\n'));
    // With no notes the label is hidden and the buttons take the row.
    m_problems->setVisible(!m_notes.isEmpty());
}

QString frmHistory::problemsText() const
{
    // This is the same text the label shows.
    return m_notes.join(u'\n');
}

void frmHistory::showFor(QPointer<frmHistory>& open, Context context)
{
    // The window deletes itself on close, which nulls the pointer, so a new one is built only when
    // none is open.
    if (!open) {
        open = new frmHistory(std::move(context));
        open->show();
    }
    open->raise();
    open->activateWindow();
}

QWidget* frmHistory::buildMonthsTab()
{
    auto* page = new QWidget;
    auto* figure = m_monthFigure = new QComboBox;
    figure->setObjectName(QStringLiteral("monthFigure"));
    figure->addItems(HistoryCharts::monthFigureNames());
    m_monthsChart = chartView();
    m_monthsChart->setObjectName(QStringLiteral("monthsChart"));
    connect(figure, &QComboBox::currentIndexChanged, this, &frmHistory::showMonthsChart);
    QTableView* table = tableOf(
        m_monthsSorted,
        {QStringLiteral("0000/00（集計中）"), QStringLiteral("00000:00:00"), QStringLiteral("0000"),
         QStringLiteral("0000000円"), QStringLiteral("0000000円"), QStringLiteral("0000000円"),
         QStringLiteral("000.00 GB"), QStringLiteral("000.00 GB"), QStringLiteral("0000000円")});
    table->setObjectName(QStringLiteral("monthsTable"));
    // The table starts in ascending month order, so the latest month is the last row.
    table->setSortingEnabled(true);
    table->sortByColumn(MonthsModel::Month, Qt::AscendingOrder);
    m_monthsTable = table;
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("表示する値：")));
    top->addWidget(figure);
    top->addStretch(1);
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(top);
    layout->addWidget(m_monthsChart, 3);
    layout->addWidget(table, 2);
    return page;
}

void frmHistory::showMonthsChart(int figure)
{
    // The chart is drawn from the months as the model holds them now, that is, for the plan
    // chosen.
    if (m_loaded)
        replaceChart(m_monthsChart, HistoryCharts::months(m_months.months(), figure));
}

QWidget* frmHistory::buildThisMonthTab()
{
    auto* page = new QWidget;
    auto* figure = m_dayFigure = new QComboBox;
    figure->setObjectName(QStringLiteral("dayFigure"));
    figure->addItems(HistoryCharts::dayFigureNames());
    m_daysChart = chartView();
    m_daysChart->setObjectName(QStringLiteral("daysChart"));
    connect(figure, &QComboBox::currentIndexChanged, this, &frmHistory::showDaysChart);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("表示する値：")));
    top->addWidget(figure);
    top->addStretch(1);
    m_forecast = new QGridLayout;
    auto* method = new QLabel(MonthForecast::kMethod);
    method->setObjectName(QStringLiteral("forecastMethod"));
    method->setWordWrap(true);
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(top);
    layout->addWidget(m_daysChart, 1);
    layout->addLayout(m_forecast);
    layout->addWidget(method);
    return page;
}

void frmHistory::showDaysChart(int figure)
{
    // The chart is drawn from this month's figures for the plan chosen.
    if (m_loaded)
        replaceChart(m_daysChart, HistoryCharts::days(m_thisMonth, figure));
}

void frmHistory::fillForecast()
{
    QGridLayout* grid = m_forecast;
    // Filled again for another plan.
    while (QLayoutItem* item = grid->takeAt(0)) {
        // Deleting the widget takes it off the grid; the layout item has to be deleted separately.
        delete item->widget();
        delete item;
    }
    const QStringList heads{QString(), QStringLiteral("これまで"), QStringLiteral("締め日"),
                            QStringLiteral("締め日の予測"), QStringLiteral("残り1日あたり")};
    for (int c = 0; c < heads.size(); ++c) {
        auto* head = new QLabel(QStringLiteral("<b>%1</b>").arg(heads[c]));
        // Row 0 holds the headings; the name column is left-aligned and the figure columns
        // right-aligned.
        grid->addWidget(head, 0, c, c == 0 ? Qt::AlignLeft : Qt::AlignRight);
    }
    const QStringList names = HistoryCharts::dayFigureNames();
    // Each figure is rounded to a whole number before it is formatted, as a time, a volume or yen
    // by figure.
    const auto text = [](int figure, double v) {
        switch (figure) {
        case ThisMonth::Time:
            return HistoryFormat::time(std::llround(v));
        case ThisMonth::Volume:
            return HistoryFormat::volume(static_cast<std::uint64_t>(std::llround(v)));
        default:
            return HistoryFormat::yen(std::llround(v));
        }
    };
    for (int f = 0; f < ThisMonth::FigureCount; ++f) {
        const auto& p = m_thisMonth.forecast[static_cast<std::size_t>(f)];
        QStringList cells{names[f]};
        // Without a forecast for a figure, its three columns show the unknown mark; with one, the
        // date shown is one day before p->closing.
        if (p)
            cells << text(f, p->soFar) << p->closing.addSeconds(-86400).toDateText()
                  << text(f, p->atClose);
        else
            cells << HistoryFormat::kUnknown << HistoryFormat::kUnknown << HistoryFormat::kUnknown;
        // Only volume has an amount left per day, and only when that amount is known; the
        // allowance follows in brackets.
        if (f == ThisMonth::Volume && m_thisMonth.leftPerDayBytes)
            cells << text(f, *m_thisMonth.leftPerDayBytes) +
                         QStringLiteral("（上限 %1）")
                             .arg(HistoryFormat::volume(m_thisMonth.allowanceBytes));
        else
            cells << HistoryFormat::kUnknown;
        for (int c = 0; c < cells.size(); ++c) {
            auto* label = new QLabel(cells[c]);
            label->setObjectName(QStringLiteral("forecast%1_%2").arg(f).arg(c));
            // Figure f goes in row f + 1, under the headings, and its labels are named forecastF_C
            // by figure and column.
            grid->addWidget(label, f + 1, c, c == 0 ? Qt::AlignLeft : Qt::AlignRight);
        }
    }
}

QWidget* frmHistory::buildConnectionsTab()
{
    auto* page = new QWidget;
    m_monthFilter = new QComboBox;
    m_monthFilter->setObjectName(QStringLiteral("monthFilter"));
    connect(m_monthFilter, &QComboBox::currentIndexChanged, this, [this](int i) {
        // The item data is the month number, 0 for all months.
        m_filter.setMonth(m_monthFilter->itemData(i).toInt());
        countShown();
    });
    QTableView* table = tableOf(
        m_filter, {QStringLiteral("0000/00/00 00:00:00"), QStringLiteral("0000/00/00 00:00:00"),
                   QStringLiteral("0000:00:00"), QStringLiteral("ＮＮＮＮＮＮＮＮ"),
                   QStringLiteral("000.0 MB"), QStringLiteral("000.0 MB"),
                   QStringLiteral("00000円"), QStringLiteral("00000円")});
    table->setObjectName(QStringLiteral("connectionsTable"));
    // Shown in the order of the file (by start) until a column is chosen.
    table->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    // Sorting is enabled only after the indicator is cleared, so turning it on does not sort by
    // the first column.
    table->setSortingEnabled(true);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("月：")));
    top->addWidget(m_monthFilter);
    top->addStretch(1);
    m_shownCount = new QLabel;
    m_shownCount->setObjectName(QStringLiteral("shownCount"));
    top->addWidget(m_shownCount);
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(top);
    layout->addWidget(table, 1);
    return page;
}

// The connections of the month chosen, not of the file.
void frmHistory::countShown()
{
    // The count comes from the filter after both the month and the plan have narrowed it.
    m_shownCount->setText(QStringLiteral("%1 件").arg(m_filter.rowCount()));
}

void frmHistory::fillMonthFilter()
{
    // The first item, with data 0, becomes current as it is added, which sets the filter to all
    // months.
    m_monthFilter->addItem(QStringLiteral("すべての月"), 0);
    int last = 0;
    for (const ConnectionRecord& c : m_connections.connections()) {
        // An item is added wherever the month differs from the previous connection's, so
        // connections in start order give one item per month; the current month is marked.
        if (c.month != last)
            m_monthFilter->addItem(
                HistoryFormat::month(c.month, c.month == m_settings.current.month), c.month);
        last = c.month;
    }
}

bool frmHistory::saveCsv()
{
    if (!m_loaded)
        return false;
    // The connections tab exports connections; any other tab exports months.
    const bool connections = m_tabs->currentIndex() == ConnectionsTab;
    FileDialog chooser(m_context.files);
    chooser.setHwndOwner(this);
    chooser.setCancelError(true);
    chooser.setDialogTitle(QStringLiteral("CSV に保存"));
    chooser.setFilter(kCsvFilter);
    chooser.setDefaultExt(QStringLiteral("csv"));
    chooser.setMaxFileSize(4096);
    chooser.setInitDir(QDir::homePath());
    chooser.setFileName(connections ? QStringLiteral("tessa-connections.csv")
                                    : QStringLiteral("tessa-months.csv"));
    chooser.ShowSave();
    // On cancel or an empty name nothing is written and false is returned.
    if (chooser.Canceled() || chooser.FileName().isEmpty())
        return false;
    // The byte order mark goes first, before the rows.
    QByteArray csv = HistoryExport::kByteOrderMark;
    if (connections) {
        std::vector<ConnectionRecord> shown;
        shown.reserve(static_cast<std::size_t>(m_filter.rowCount()));
        for (int r = 0; r < m_filter.rowCount(); ++r)
            shown.push_back(m_connections.at(m_filter.mapToSource(m_filter.index(r, 0)).row()));
        csv += HistoryExport::connectionsCsv(shown);
    } else {
        // The months are exported as shown, that is, narrowed to the plan chosen.
        csv += HistoryExport::monthsCsv(m_months.months());
    }
    const QString path = chooser.FileName();
    // A failure text comes back when the file could not be written; nothing comes back on success.
    const std::optional<QString> failure = FileReplace::replace(path, csv, nullptr);
    // Either outcome is added to the notes, which keep the earlier ones.
    m_notes.append(failure ? QStringLiteral("%1 に保存できませんでした（%2）").arg(path, *failure)
                           : QStringLiteral("%1 に保存しました").arg(path));
    showNotes();
    // Returns true only when the file was written.
    return !failure;
}
