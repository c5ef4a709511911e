#include "app/HistorySource.h"
#include "history/HistoryData.h"
#include "history/HistorySettings.h"
#include "history/MonthsModel.h"
#include "history/StatusReport.h"
#include "monitor/ControllerFixture.h"

namespace {

// The month in progress as the history window's months table shows it now.
MonthRecord windowsMonth(const MdMain& md)
{
    HistoryData d;
    d.addMonths(QByteArray(), HistorySource::live(md), QStringLiteral("MnLog.ini"));
    MonthsModel table;
    table.setMonths(d.months);
    return table.months().back();
}

// The figure of a column of the table's last row.
double cell(const MonthRecord& m, int column)
{
    return MonthsModel::value(m, column).value_or(-1);
}

} // namespace

// One month, read at one moment in the view, the status report and the
// history window's table, with a base fee and a volume plan: idle, during a
// connection and after it.
TEST_F(ControllerFixture, TheViewTheStatusAndTheWindowShowOneMonth)
{
    start({"A"}, "[CPRB]\r\nMode=3\r\nAddMin=3\r\nAddCost=20\r\nBase=1800\r\nSum=750\r\n"
                 "[CTIME]\r\nCount=3\r\nSum=1900/01/01 01:00:00\r\n[CTEL]\r\nSum=250\r\n"
                 "[CLOG]\r\nODate=2026/12/01\r\n"
                 "[CVOL]\r\nRecord=False\r\nCloseBL=False\r\nCloseDay=21\r\n"
                 "RecvMonth=1050000000\r\nSentMonth=0\r\n"
                 "[CVPLAN]\r\nAllowMB=1000\r\nOver=1\r\nBlockMB=100\r\nBlockYen=300\r\n");
    const auto compare = [&](const char* when, const QStringList& shown) {
        SCOPED_TRACE(when);
        const StatusReport status = afx->statusReport();
        const MonthRecord row = windowsMonth(*md);
        EXPECT_EQ(row.month, status.month);
        EXPECT_EQ(row.month, 202612);
        EXPECT_EQ(cell(row, MonthsModel::Time), status.monthSeconds);
        EXPECT_EQ(cell(row, MonthsModel::Count), status.monthCount);
        EXPECT_EQ(cell(row, MonthsModel::Telephone), status.monthTelephoneYen);
        EXPECT_EQ(cell(row, MonthsModel::Provider), status.monthProviderYen);
        EXPECT_EQ(cell(row, MonthsModel::ProviderWithBase), status.monthProviderWithBaseYen);
        EXPECT_EQ(cell(row, MonthsModel::Received), double(*status.monthReceivedBytes));
        EXPECT_EQ(cell(row, MonthsModel::VolumeCharge), status.monthVolumeYen);
        EXPECT_EQ(status.monthProviderWithBaseYen, status.monthProviderYen + 1800);
        if (!shown.isEmpty()) { // the view's totals frame, as the tick left it
            EXPECT_TRUE(shown.contains(QStringLiteral("Right( |%1|%2)")
                                           .arg(status.monthProviderWithBaseYen)
                                           .arg(status.monthTelephoneYen)))
                << shown.join(u'\n').toStdString();
        }
    };
    compare("idle", {});
    EXPECT_EQ(afx->statusReport().monthVolumeYen, 300); // 50 MB past: one block

    connect(3, "A");
    fake.dialUp.setCounters(3, LinkCounters{0, 0, 3});
    tick();
    fake.dialUp.setCounters(3, LinkCounters{60'000'000, 0, 3});
    tick();
    compare("connected", {});
    EXPECT_EQ(afx->statusReport().monthCount, 3);
    EXPECT_EQ(afx->statusReport().monthVolumeYen, 600); // 110 MB past: two blocks

    fake.dialUp.drop(3);
    const QStringList ended = tick();
    compare("ended", ended);
    EXPECT_EQ(afx->statusReport().monthCount, 4);
}
