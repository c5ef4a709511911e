#include "accounting/AccountingRun.h"
#include "AccountingEnv.h"
#include "accounting/c_ConnTimeClose.h"
#include "accounting/c_CostPRB.h"
#include "accounting/c_CostTEL.h"
#include "accounting/c_Time.h"
#include "accounting/c_Volume.h"
#include "core/AppOptions.h"

#include <gtest/gtest.h>

namespace {

// The four accounting parts with their settings as stored: telephone 3 minutes
// for 10 yen by day, provider fully metered at 10 yen a minute, alarm after
// 2 minutes (notice only).
struct StoredEnv : AccountingEnv {
    StoredEnv()
    {
        put("CPRB", "Mode", "3");
        put("CPRB", "AddMin", "1");
        put("CPRB", "AddCost", "10");
        put("CTCLOSE", "ArIvStr", "n");
        put("CTCLOSE", "ArIvValue", "2");
        setTime(10, 0);
    }
};

struct RunEnv : StoredEnv {
    c_Time time{store, clock};
    c_CostTEL tel{store, clock, popups};
    c_CostPRB prb{store, clock, popups};
    int disconnects = 0;
    AppOptionsRecord options;
    c_ConnTimeClose alarm{store, clock, tel, popups, [this] { ++disconnects; }};
    c_Volume volume{store, options, clock, profile, [](const QString&, int) { return 0; }};
    LinkCounters counters;
    bool counted = true; // the counters can be read
    AccountingRun run{time, tel, prb, alarm, volume, [this](LinkCounters& c) {
                          c = counters;
                          return counted;
                      }};
};

} // namespace

TEST(AccountingRun, AThreeAndAHalfMinuteCallThroughItsTicks)
{
    RunEnv env;
    env.run.idle();
    EXPECT_FALSE(env.run.counting());
    AccountingRun::Figures f = env.run.start(2000); // dialled for 4 s
    EXPECT_TRUE(env.run.counting());
    EXPECT_EQ(f.time, "0000:00:00");
    EXPECT_EQ(f.telephone, 10);
    EXPECT_EQ(f.provider, 10);
    EXPECT_EQ(env.time.Acc_Count(), 1);

    env.poll();
    f = env.run.query(false);
    EXPECT_EQ(f.time, "0000:00:02"); // two seconds of the dialling count
    EXPECT_EQ(f.word, QString::fromUtf8("経過"));
    EXPECT_EQ(f.alarm, "0000:00:00"); // the alarm counts from the first tick itself
    f = env.run.query(true);
    EXPECT_EQ(f.alarm, "0000:02:00"); // time left until the alarm
    while (env.clock.now() < AccountingEnv::at(10, 3, 30)) {
        env.poll();
        f = env.run.query(false);
    }
    EXPECT_EQ(f.time, "0000:03:32");
    EXPECT_EQ(f.telephone, 20);
    EXPECT_EQ(f.provider, 40);
    EXPECT_EQ(env.alarm.AlarmCount(), 1);

    env.run.end();
    EXPECT_FALSE(env.run.counting());
    EXPECT_EQ(env.time.OldConnect(), "0000:03:32");
    EXPECT_EQ(env.tel.TEL_SumCost(), 20);
    EXPECT_EQ(env.prb.PRB_SumCost(), 40);
    EXPECT_EQ(env.tel.TEL_Cost(), 0);
    EXPECT_EQ(env.alarm.AlarmCount(), 0);
}
