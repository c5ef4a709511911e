#include "history/HistoryCommand.h"

#include <gtest/gtest.h>

namespace {

struct Ran {
    int status = 0;
    std::string out;
    std::string err;
};

Ran history(const QString& folder)
{
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    Ran r;
    r.status = HistoryCommand::history(HistoryCommand::Format::Json, false, folder);
    r.out = testing::internal::GetCapturedStdout();
    r.err = testing::internal::GetCapturedStderr();
    return r;
}

} // namespace

TEST(HistoryCommand, AFolderThatDoesNotExistIsSaidAndFails)
{
    const Ran r = history(QStringLiteral("/nonexistent/tessa/"));
    EXPECT_EQ(r.status, HistoryCommand::kNoFolder);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "tessa: the folder /nonexistent/tessa/ does not exist\n");
}
