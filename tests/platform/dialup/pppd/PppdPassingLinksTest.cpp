#include "platform/dialup/pppd/PppdPassingLinks.h"

#include <gtest/gtest.h>

namespace {

using Event = PppdChangeWatch::PidFileEvent;

Event in(const char* name)
{
    return {name, true};
}
Event out(const char* name)
{
    return {name, false};
}

struct PassingCase {
    const char* what;
    std::vector<std::vector<Event>> looks; // the events read at each look, in order
    QStringList shownBefore;               // interfaces a look reported up before the last look
    QStringList expected;                  // the connections handed over ("" unnamed)
};

class PppdPassingLinksTest : public ::testing::TestWithParam<PassingCase> {};

} // namespace

TEST_P(PppdPassingLinksTest, HandsOverWhatCameAndWentBetweenTwoLooks)
{
    const PassingCase& c = GetParam();
    PppdPassingLinks links;
    std::int64_t lookMs = 1000;
    for (std::size_t i = 0; i < c.looks.size(); ++i) {
        if (i + 1 == c.looks.size()) {
            for (const QString& name : c.shownBefore)
                links.shown(name.toUtf8());
        }
        lookMs += 500;
        links.look(c.looks[i], {"Home", "Office"}, lookMs);
    }
    std::vector<EndedConnection> ended;
    links.take(ended, lookMs + 250);
    QStringList names;
    for (const EndedConnection& e : ended) {
        names << e.entryName;
        // Both moments are the look that read the events.
        EXPECT_EQ(e.upMsAgo, 250);
        EXPECT_EQ(e.endedMsAgo, 250);
    }
    EXPECT_EQ(names, c.expected);
    links.take(ended, lookMs + 500);
    EXPECT_TRUE(ended.empty()) << "handed over once";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PppdPassingLinksTest,
    ::testing::Values(
        PassingCase{"UnitAlone", {{in("ppp0.pid"), out("ppp0.pid")}}, {}, {""}},
        PassingCase{"NamedByItsLink",
                    {{in("ppp-Home.pid"), in("ppp0.pid"), out("ppp0.pid"), out("ppp-Home.pid")}},
                    {},
                    {"Home"}},
        PassingCase{"ALinkNoPeerIsCalled",
                    {{in("ppp-elsewhere.pid"), in("ppp0.pid"), out("ppp0.pid")}},
                    {},
                    {""}},
        // A dial that failed: pppd wrote its link's file, never a unit's.
        PassingCase{"NoUnitNoConnection", {{in("ppp-Home.pid"), out("ppp-Home.pid")}}, {}, {}},
        PassingCase{"TwoAtOnceEachByItsOwnLink",
                    {{in("ppp-Home.pid"), in("ppp0.pid"), in("ppp-Office.pid"), in("ppp1.pid"),
                      out("ppp0.pid"), out("ppp1.pid")}},
                    {},
                    {"Home", "Office"}},
        PassingCase{"OneAfterTheOtherOnOneUnit",
                    {{in("ppp-Home.pid"), in("ppp0.pid"), out("ppp0.pid"), out("ppp-Home.pid"),
                      in("ppp-Office.pid"), in("ppp0.pid"), out("ppp0.pid")}},
                    {},
                    {"Home", "Office"}},
        // A look between its coming and its going saw it.
        PassingCase{"SeenByALook", {{in("ppp0.pid")}, {out("ppp0.pid")}}, {}, {}},
        PassingCase{"StillThere", {{in("ppp0.pid")}}, {}, {}},
        // Made just after a look had read the events, yet seen by its reading
        // of the files, and reported up.
        PassingCase{
            "ReportedUpByTheLastLook", {{}, {in("ppp0.pid"), out("ppp0.pid")}}, {"ppp0"}, {}},
        // The one reported up ended, then another came and went on its unit.
        PassingCase{"AfterTheEndOfOneSeen",
                    {{in("ppp0.pid")}, {out("ppp0.pid"), in("ppp0.pid"), out("ppp0.pid")}},
                    {"ppp0"},
                    {""}}),
    [](const auto& info) { return std::string(info.param.what); });
