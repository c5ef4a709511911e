#include "history/HistoryCommand.h"
#include "fakes/FakeInstanceChannel.h"
#include "history/StatusReport.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct Ran {
    int status = 0;
    std::string out;
    std::string err;
};

Ran history(const QString& folder, FakeInstanceChannel& channel)
{
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    Ran r;
    r.status = HistoryCommand::history(HistoryCommand::Format::Json, false, folder, channel);
    r.out = testing::internal::GetCapturedStdout();
    r.err = testing::internal::GetCapturedStderr();
    return r;
}

void put(const QDir& dir, const char* name, const QByteArray& text)
{
    QFile f(dir.filePath(QString::fromLatin1(name)));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
}

QJsonArray months(const std::string& out)
{
    return QJsonDocument::fromJson(QByteArray::fromStdString(out))
        .object()
        .value(QStringLiteral("months"))
        .toArray();
}

} // namespace

TEST(HistoryCommand, AFolderThatDoesNotExistIsSaidAndFails)
{
    FakeInstanceChannel channel;
    const Ran r = history(QStringLiteral("/nonexistent/tessa/"), channel);
    EXPECT_EQ(r.status, HistoryCommand::kNoFolder);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "tessa: the folder /nonexistent/tessa/ does not exist\n");
}

// Tessa saves its running totals at its end: while it runs on the folder, the
// month in progress is the one it answers for, as it stands now; a Tessa that
// runs on another folder says nothing of this one.
TEST(HistoryCommand, TheMonthInProgressOfTheTessaThatRunsOnTheFolder)
{
    QTemporaryDir tmp;
    const QDir dir(tmp.path());
    // Saved on Nov 30, with November closed at the next start since.
    put(dir, "tsDef.ini",
        "[CLOG]\r\nODate=2026/11/30\r\n[CTIME]\r\nCount=3\r\n[CPRB]\r\nBase=1800\r\nSum=750\r\n");
    put(dir, "MnLog.ini", "[202611]\r\n接続時間=0002:00:00\r\n回数=3\r\nプロバイダ料金=750\r\n");
    StatusReport live;
    live.month = 202612;
    live.monthCount = 1;
    live.monthProviderYen = 20;
    live.monthProviderWithBaseYen = 1820;
    const struct {
        const char* name;
        QString home;
        int count;       // of the month in progress; -1: unknown
        int providerYen; // with the base fee; -1: unknown
    } cases[] = {
        {"on this folder", tmp.path() + u'/', 1, 1820},
        {"on another", QStringLiteral("/elsewhere/"), -1, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        live.home = c.home;
        FakeInstanceChannel channel;
        channel.responder = [&live](const QString& q) -> std::optional<QByteArray> {
            return q == QStringLiteral("status") ? std::optional(live.json()) : std::nullopt;
        };
        const Ran r = history(tmp.path() + u'/', channel);
        EXPECT_EQ(r.status, 0);
        const QJsonArray m = months(r.out);
        ASSERT_EQ(m.size(), 2) << r.out;
        EXPECT_EQ(m[0].toObject().value("month").toString(), "2026-11");
        EXPECT_EQ(m[0].toObject().value("provider_with_base_yen").toInteger(), 2550);
        const QJsonObject now = m[1].toObject();
        EXPECT_EQ(now.value("month").toString(), "2026-12");
        EXPECT_TRUE(now.value("in_progress").toBool());
        EXPECT_EQ(now.value("count").toInteger(-1), c.count);
        EXPECT_EQ(now.value("provider_with_base_yen").toInteger(-1), c.providerYen);
    }
}
