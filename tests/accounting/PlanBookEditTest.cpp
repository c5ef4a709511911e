/*
 * Tests PlanBookEdit on PlanBooks built with chosen ids. `add` takes the smallest number free on
 * the page, avoids numbers still counted while another is free, and refuses a ninth plan. `remove`
 * drops a plan by index. In `entryPlan`, entries on the removed index go to kNoPlan and higher
 * indexes move down by one. The first plan cannot be removed.
 */
#include "accounting/PlanBookEdit.h"

#include <gtest/gtest.h>

namespace {

// Clearing first leaves exactly the given ids in the given order, each named "plan <id>".
PlanBook bookOf(std::initializer_list<std::int32_t> ids)
{
    PlanBook book;
    book.plans.clear();
    for (const std::int32_t id : ids) {
        Plan p;
        p.id = id;
        p.name = QStringLiteral("plan %1").arg(id);
        book.plans.push_back(p);
    }
    return book;
}

} // namespace

TEST(PlanBookEdit, AddTakesTheSmallestFreeNumber)
{
    PlanBook book = bookOf({1, 2, 4});
    const PlanBookEdit::Added added = PlanBookEdit::add(book, QStringLiteral("スマホ"));
    // From {1, 2, 4} the free 3 is appended at the end, index 3, as a Monthly plan.
    EXPECT_EQ(added.index, 3);
    EXPECT_FALSE(added.refusal);
    ASSERT_EQ(book.plans.size(), 4u);
    EXPECT_EQ(book.plans[3].id, 3);
    EXPECT_EQ(book.plans[3].name, "スマホ");
    EXPECT_EQ(book.plans[3].shape, Plan::Shape::Monthly);
}

// Numbers still counted (a plan removed on the page but not yet applied)
// are taken only when no other is free.
TEST(PlanBookEdit, AddAvoidsTheNumbersStillCounted)
{
    struct Case {
        std::initializer_list<std::int32_t> page, counted;
        std::int32_t expected;
    };
    // {1, 3} with 2 still counted gives 4. With 1 to 7 counted, 8 is the first number free
    // everywhere. When 2 is the only free number and it is still counted, it is taken anyway.
    for (const Case& c : {Case{{1, 3}, {1, 2, 3}, 4}, Case{{1}, {1, 2, 3, 4, 5, 6, 7}, 8},
                          Case{{1, 3, 4, 5, 6, 7, 8}, {1, 2, 3, 4, 5, 6, 7, 8}, 2}}) {
        PlanBook book = bookOf(c.page);
        const PlanBook counted = bookOf(c.counted);
        const PlanBookEdit::Added added = PlanBookEdit::add(book, QStringLiteral("x"), &counted);
        ASSERT_GE(added.index, 0);
        EXPECT_EQ(book.plans[static_cast<std::size_t>(added.index)].id, c.expected);
    }
}

TEST(PlanBookEdit, ANinthPlanIsRefusedWithTheReason)
{
    // Ids 1 to 8 fill every number: index -1, kTooManyPlans, and the book keeps eight plans.
    PlanBook book = bookOf({1, 2, 3, 4, 5, 6, 7, 8});
    const PlanBookEdit::Added added = PlanBookEdit::add(book, QStringLiteral("x"));
    EXPECT_EQ(added.index, -1);
    ASSERT_TRUE(added.refusal);
    EXPECT_EQ(added.refusal->text, PlanCheck::kTooManyPlans);
    EXPECT_EQ(book.plans.size(), 8u);
}

TEST(PlanBookEdit, RemovingAPlanMovesItsEntriesToNoneAndKeepsTheOthers)
{
    PlanBook book = bookOf({1, 3, 2, 5});
    book.entryPlan = {{"a", 1}, {"b", 2}, {"c", 3}, {"d", PlanBook::kNoPlan}, {"e", 2}};
    EXPECT_EQ(PlanBookEdit::entriesOf(book, 2), 2);
    EXPECT_EQ(PlanBookEdit::entriesOf(book, 0), 0);

    // Index 2 holds id 2. Entries b and e on index 2 go to kNoPlan, c on index 3 becomes 2, and a
    // on index 1 stays.
    PlanBookEdit::remove(book, 2);
    ASSERT_EQ(book.plans.size(), 3u);
    EXPECT_EQ(book.plans[1].id, 3);
    EXPECT_EQ(book.plans[2].id, 5);
    const QHash<QString, int> expected{{"a", 1},
                                       {"b", PlanBook::kNoPlan},
                                       {"c", 2},
                                       {"d", PlanBook::kNoPlan},
                                       {"e", PlanBook::kNoPlan}};
    EXPECT_EQ(book.entryPlan, expected);
}

TEST(PlanBookEdit, TheFirstPlanStays)
{
    PlanBook book = bookOf({1, 2});
    // Removing index 0 changes nothing.
    PlanBookEdit::remove(book, 0);
    EXPECT_EQ(book.plans.size(), 2u);
    EXPECT_EQ(book.plans[0].id, 1);
}
