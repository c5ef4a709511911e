/*
 * Writes the history's three input files into a temporary folder and points the settings at them,
 * all text encoded in CP932: 120 months of month log, `logLines` log lines, then `records` rows of
 * record file. One clock `t` runs from 2000-01-01 through the log and then the records, 53 minutes
 * a connection, so records continue where the log stops. `now` is one 53-minute step past the last
 * connection's start, plus an hour: with 100,000 records and no log lines, 318,000,000 + 3,600
 * seconds after 2000-01-01.
 */
#include "HistoryFiles.h"

#include "history/HistoryExport.h"

#include <QFile>

HistoryFiles::HistoryFiles(int records, int logLines)
{
    settings.codepage = Codepage("CP932");
    settings.mnLogPath = dir.filePath("MnLog.ini");
    settings.logPath = dir.filePath("MyLog.log");
    settings.recordPath = dir.filePath("MyLog.csv");
    // The count is widened to 64 bits before it is multiplied by 3,180 seconds.
    settings.now = DateTime::fromCivil(2000, 1, 1)
                       .addSeconds(std::int64_t(records + logLines) * 53 * 60 + 3600);
    settings.current = {settings.timePeriod.month(settings.now),
                        true,
                        36000,
                        40,
                        1500,
                        2000,
                        900000000ULL,
                        100000000ULL};
    settings.allowanceBytes = 3000000000ULL;

    QString mn;
    // Section keys step through 1990-1999: i = 0 gives 199001, i = 11 gives 199012, i = 12 gives
    // 199101.
    for (int i = 0; i < 120; ++i)
        mn += QStringLiteral("[%1]\r\n接続時間=0031:12:45\r\n回数=%2\r\n電話料金=%3\r\n"
                             "プロバイダ料金=%4\r\n受信バイト数=%5\r\n送信バイト数=%6\r\n")
                  .arg(199001 + i / 12 * 100 + i % 12)
                  .arg(40 + i % 7)
                  .arg(1500 + i)
                  .arg(2000 + i)
                  .arg(1234567890LL + i)
                  .arg(234567890LL + i);
    write(settings.mnLogPath, settings.codepage.encode(mn));

    DateTime t = DateTime::fromCivil(2000, 1, 1);
    QByteArray log;
    // Each line's end is 1,500 seconds after its start, the 25 minutes written in its text.
    for (int i = 0; i < logLines; ++i, t = t.addSeconds(53 * 60))
        log += settings.codepage.encode(
            QStringLiteral("\"開始[ %1 ]-終了[ %2 ] : 今回時間\u30000000:25:00 // 累計 : "
                           "0012:34:56\"\r\n")
                .arg(t.toText(), t.addSeconds(1500).toText()));
    write(settings.logPath, log);
    std::vector<ConnectionRecord> rows;
    for (int i = 0; i < records; ++i, t = t.addSeconds(53 * 60))
        rows.push_back({{t, t.addSeconds(1500), 1500,
                         i % 3 ? QStringLiteral("プロバイダA") : QStringLiteral("会社, 本社"),
                         1000000ULL + static_cast<std::uint64_t>(i), 200000ULL, 30, 40},
                        0});
    write(settings.recordPath, HistoryExport::connectionsCsv(rows));
}

void HistoryFiles::write(const QString& path, const QByteArray& data)
{
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(data);
}
