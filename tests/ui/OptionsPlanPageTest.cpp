// The volume page as the editor of the plans: the list of plans, the shape's
// boxes, the refusals with their reasons, the question before a removal, the
// entries' plans and the data bought, checked in the settings file.
#include "OptionsFixture.h"

#include "accounting/PlanCheck.h"
#include "accounting/PlanStore.h"
#include "core/SettingsStore.h"
#include "ui/OptionsBuild.h"
#include "ui/OptionsPlanEntries.h"
#include "ui/frmDataBought.h"

#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QTableWidget>

namespace {

// The settings file that `start` writes and the program saves into.
const QString kFile = QStringLiteral("/app/tsDef.ini");

// What a person does on the page.
QComboBox& plans(frmOptions& d)
{
    // The plan combo is editable, and its line edit carries a plan's name.
    return *d.findChild<QComboBox*>("cmbVolPlan");
}
void typeName(frmOptions& d, const QString& name)
{
    // As typed: the test's keys cannot carry the Japanese of a name.
    QLineEdit* line = plans(d).lineEdit();
    line->setText(name);
    // `setText` does not emit `textEdited`, so the signal is sent by hand to run the page's
    // handling of typed text.
    emit line->textEdited(name);
}
void chooseShape(frmOptions& d, int shape)
{
    auto* combo = d.findChild<QComboBox*>("cmbVolShape");
    combo->setCurrentIndex(shape);
    // `setCurrentIndex` emits no `activated`, which comes only from a user's choice, so it is
    // emitted here to switch the shape's boxes.
    emit combo->activated(shape);
}
void type(frmOptions& d, const char* name, const QString& text)
{
    auto* box = d.findChild<OptionsTextBox*>(QString::fromLatin1(name));
    box->setText(text);
    // `keyTyped` is emitted as the box would on a key, which marks the page changed and enables
    // Apply.
    emit box->keyTyped();
}

class PlanPage : public OptionsFixture {
protected:
    std::unique_ptr<frmOptions> openPage()
    {
        auto d = open();
        d->selectPage(frmOptions::kVolumePage);
        return d;
    }
    // Flushes the store first so the fake file holds what has been applied; "<missing>" tells an
    // absent key from one written empty.
    QString stored(const QString& section, const QString& key)
    {
        md->Store->FlushIni();
        return fake.profile.read(kFile, section, key, QStringLiteral("<missing>"));
    }
    void apply(frmOptions& d) { click(d, "cmdApply"); }
    QStringList messages() const
    {
        QStringList texts;
        // Collects the text of every message box shown since `start` cleared the record.
        for (const auto& shown : fake.messageBox.shown)
            texts << shown.text;
        return texts;
    }
};

TEST_F(PlanPage, AnOlderFileShowsOnePlanThatStaysWhereItIs)
{
    // A file in the older layout, with only the single plan's keys; 7000 MB with `AllowGB` set
    // shows as 7 in the allowance box.
    start("[CVPLAN]\r\nAllowMB=7000\r\nAllowGB=True\r\n");
    auto d = openPage();
    ASSERT_EQ(plans(*d).count(), 1);
    EXPECT_EQ(plans(*d).currentText(), QStringLiteral("プラン1"));
    EXPECT_FALSE(find(*d, "cmdVolPlanRemove")->isEnabled()) << "the first plan stays";
    EXPECT_EQ(box(*d, "txtVol0")->text(), QStringLiteral("7"));

    type(*d, "txtVol0", QStringLiteral("5"));
    EXPECT_TRUE(applyEnabled(*d));
    apply(*d);
    EXPECT_TRUE(messages().isEmpty()) << messages().join(u'|').toStdString();
    // Typing 5 in the gigabyte box gives 5 × 1000 = 5000 MB.
    EXPECT_EQ(md->CostVOL->AllowMB(), 5000);
    // Nothing of the plans' own keys: the file keeps meaning one plan.
    for (const char* key : {"Name", "Shape", "Steps", "RollBytes"})
        EXPECT_EQ(stored("CVPLAN", key), "<missing>") << key;
    EXPECT_EQ(stored("CVPLANS", "Order"), "<missing>");
}

TEST_F(PlanPage, AnAddedPlanWithPriceStepsIsSavedInItsOwnSection)
{
    // No `start` here, so `open` starts on an empty settings file with one plan.
    auto d = openPage();
    click(*d, "cmdVolPlanAdd");
    ASSERT_EQ(plans(*d).count(), 2);
    EXPECT_EQ(plans(*d).currentIndex(), 1);
    EXPECT_TRUE(find(*d, "cmdVolPlanRemove")->isEnabled());
    typeName(*d, QStringLiteral("スマホ"));
    EXPECT_EQ(plans(*d).itemText(1), QStringLiteral("スマホ"));

    // Shape 1 is the plan priced in steps.
    chooseShape(*d, 1);
    // Only the steps' boxes: no allowance, nothing past it.
    EXPECT_TRUE(find(*d, "fraVolSteps")->isVisibleTo(find(*d, "fraVol0")));
    EXPECT_FALSE(find(*d, "fraVol1")->isVisibleTo(find(*d, "fraVol0")));
    EXPECT_FALSE(find(*d, "fraVolPrepaid")->isVisibleTo(find(*d, "fraVol0")));
    EXPECT_FALSE(box(*d, "txtVol0")->isVisibleTo(find(*d, "fraVol0")));
    EXPECT_FALSE(find(*d, "lblVolAllowance")->isVisibleTo(find(*d, "fraVol0")));
    type(*d, "txtVolStepGB0", QStringLiteral("1"));
    type(*d, "txtVolStepYen0", QStringLiteral("980"));
    type(*d, "txtVolStepGB1", QStringLiteral("3.5"));
    type(*d, "txtVolStepYen1", QStringLiteral("1980"));
    type(*d, "txtVolRollDays", QStringLiteral("3"));
    type(*d, "txtVolRollGB", QStringLiteral("10"));
    apply(*d);

    EXPECT_TRUE(messages().isEmpty()) << messages().join(u'|').toStdString();
    // The first plan keeps section CVPLAN, and the added plan, second in the order, goes to
    // CVPLAN2.
    EXPECT_EQ(stored("CVPLANS", "Order"), "1;2");
    EXPECT_EQ(stored("CVPLAN2", "Name"), "スマホ");
    // Gigabytes are stored as bytes at 1000³ each: 1 becomes 1000000000 and 3.5 becomes
    // 3500000000, each followed by its price.
    EXPECT_EQ(stored("CVPLAN2", "Steps"), "1000000000:980;3500000000:1980");
    // The window's 10 GB is stored as 10000000000 bytes.
    EXPECT_EQ(stored("CVPLAN2", "RollBytes"), "10000000000");
    EXPECT_EQ(stored("CVPLAN", "Steps"), "<missing>") << "the first plan is left alone";
    ASSERT_EQ(md->plans().plans.size(), 2u) << "the program counts with it at once";
    EXPECT_EQ(md->plans().plans[1].stepCount, 2);

    // Shown again as saved, in the shape saved.
    auto again = openPage();
    plans(*again).setCurrentIndex(1);
    EXPECT_EQ(find<QComboBox>(*again, "cmbVolShape")->currentIndex(), 1);
    EXPECT_EQ(box(*again, "txtVolStepGB1")->text(), QStringLiteral("3.5"));
}

TEST_F(PlanPage, APrepaidPlanShowsItsSpanInsteadOfTheClosing)
{
    auto d = openPage();
    click(*d, "cmdVolPlanAdd");
    // Shape index 2 in the combo is the prepaid plan, yet it is saved below as Shape "1".
    chooseShape(*d, 2);
    QWidget* page = find(*d, "fraVol0");
    EXPECT_TRUE(find(*d, "fraVolPrepaid")->isVisibleTo(page));
    EXPECT_FALSE(find(*d, "chkVolClose")->isVisibleTo(page));
    // The start of the span defaults to today's date from the fixed clock.
    EXPECT_EQ(box(*d, "txtVolStart")->text(), QStringLiteral("2026/12/12")) << "today";
    type(*d, "txtVol0", QStringLiteral("3000"));
    click(*d, "optVolEnd1");
    type(*d, "txtVolUntil", QStringLiteral("2027/01/10"));
    type(*d, "txtVolPrepaidPrice", QStringLiteral("1500"));
    apply(*d);

    EXPECT_TRUE(messages().isEmpty()) << messages().join(u'|').toStdString();
    EXPECT_EQ(stored("CVPLAN2", "Shape"), "1");
    EXPECT_EQ(stored("CVPLAN2", "AllowMB"), "3000");
    EXPECT_EQ(stored("CVPLAN2", "Start"), "2026/12/12");
    EXPECT_EQ(stored("CVPLAN2", "EndMode"), "1");
    EXPECT_EQ(stored("CVPLAN2", "Until"), "2027/01/10");
    EXPECT_EQ(stored("CVPLAN2", "Price"), "1500");
}

// One refused edit: the name used as the case's test name, the edit done to the added plan, and a
// pointer to the message expected from `PlanCheck`.
struct Refused {
    const char* name;
    void (*edit)(frmOptions& d);
    const QString* reason;
};

class PlanRefusals : public PlanPage, public ::testing::WithParamInterface<Refused> {};

TEST_P(PlanRefusals, ApplyIsRefusedWithTheReasonOnThePlanAtFault)
{
    auto d = openPage();
    click(*d, "cmdVolPlanAdd");
    GetParam().edit(*d);
    // Another plan is shown when Apply is pressed.
    plans(*d).setCurrentIndex(0);
    // Cleared so that only the warning sound of this Apply is counted.
    fake.sound.played.clear();
    apply(*d);

    ASSERT_EQ(messages(), QStringList{*GetParam().reason});
    EXPECT_EQ(fake.messageBox.shown[0].style, MessageBoxService::Exclamation);
    EXPECT_EQ(fake.sound.played.count(SoundService::Warning), 1);
    EXPECT_EQ(plans(*d).currentIndex(), 1) << "the plan at fault is shown";
    EXPECT_TRUE(applyEnabled(*d));
    EXPECT_EQ(stored("CVPLANS", "Order"), "<missing>") << "nothing saved";
    EXPECT_EQ(md->plans().plans.size(), 1u);
}

const Refused kRefusals[] = {
    {"ThresholdPastAHundred", [](frmOptions& d) { type(d, "txtVol4", QStringLiteral("150")); },
     &PlanCheck::kBadPercent},
    {"StepsNotRising",
     [](frmOptions& d) {
         chooseShape(d, 1);
         type(d, "txtVolStepGB0", QStringLiteral("3"));
         // The second step's 1 GB is below the first step's 3 GB.
         type(d, "txtVolStepGB1", QStringLiteral("1"));
     },
     &PlanCheck::kStepsNotRising},
    {"WindowLongerThanAWeek",
     [](frmOptions& d) {
         type(d, "txtVolRollGB", QStringLiteral("10"));
         // A rolling window of 8 days is longer than the 7 of a week.
         type(d, "txtVolRollDays", QStringLiteral("8"));
     },
     &PlanCheck::kBadWindow},
    {"PrepaidEndBeforeItsStart",
     [](frmOptions& d) {
         chooseShape(d, 2);
         d.findChild<QAbstractButton*>("optVolEnd1")->click();
         // The end falls before the start, which defaults to today.
         type(d, "txtVolUntil", QStringLiteral("2026/12/01"));
     },
     &PlanCheck::kEndBeforeStart},
    {"NameOverFortyCharacters", [](frmOptions& d) { typeName(d, QString(41, u'あ')); },
     &PlanCheck::kLongName},
};

// Each case is named after the `name` field, so the edit that failed shows in the test's name.
INSTANTIATE_TEST_SUITE_P(PlanPage, PlanRefusals, ::testing::ValuesIn(kRefusals),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlanPage, ANinthPlanIsRefusedWithTheReason)
{
    auto d = openPage();
    // Adds `kMaxPlans - 1` plans to the one already there, which reaches the limit without a
    // message.
    for (int i = 1; i < Plan::kMaxPlans; ++i)
        click(*d, "cmdVolPlanAdd");
    EXPECT_EQ(plans(*d).count(), Plan::kMaxPlans);
    EXPECT_TRUE(messages().isEmpty());
    click(*d, "cmdVolPlanAdd");
    EXPECT_EQ(plans(*d).count(), Plan::kMaxPlans);
    EXPECT_EQ(messages(), QStringList{PlanCheck::kTooManyPlans});
}

TEST_F(PlanPage, EntriesDrawFromThePlanChosenAndFromNoneOnceItsPlanIsRemoved)
{
    // The second entry holds a semicolon, which the stored list has to escape.
    fake.dialUp.setEntries({QStringLiteral("ポケットWi-Fi"), QStringLiteral("スマホ;USB")});
    start();
    auto d = openPage();
    click(*d, "cmdVolPlanAdd");
    typeName(*d, QStringLiteral("スマホ"));

    click(*d, "cmdVolEntries");
    auto* table = find<QTableWidget>(*d, "tblVolEntries");
    ASSERT_EQ(table->rowCount(), 2);
    EXPECT_EQ(table->item(1, 0)->text(), QStringLiteral("スマホ;USB"));
    // The plan cell is a combo with the plans in order and `kNone` after them: index 0 is the
    // first plan, index 1 the added one, and index 2 none.
    auto* plan = static_cast<QComboBox*>(table->cellWidget(1, 1));
    EXPECT_EQ(plan->currentText(), QStringLiteral("プラン1"));
    EXPECT_EQ(plan->itemText(2), OptionsPlanEntries::kNone);
    plan->setCurrentIndex(1);
    click(*d, "cmdVolEntriesOK");
    apply(*d);
    // The semicolon is stored as "\;", and plan 2 in the file is index 1 in the program's book.
    EXPECT_EQ(stored("CVPLANS", "Entries"), "スマホ\\;USB:2");
    EXPECT_EQ(md->plans().planOf(QStringLiteral("スマホ;USB")), 1);

    // Removing asks first; No keeps the plan.
    plans(*d).setCurrentIndex(1);
    // The fake answers No to the next question only, so the second click below needs its own
    // answer.
    fake.messageBox.setNextAnswer(MessageBoxService::No);
    click(*d, "cmdVolPlanRemove");
    ASSERT_EQ(fake.messageBox.shown.size(), 1);
    EXPECT_EQ(fake.messageBox.shown[0].text,
              QStringLiteral("プラン「スマホ」を削除します。\r\nこのプランの接続 1 "
                             "件はどのプランにも数えなくなります。\r\nよろしいですか？"));
    EXPECT_EQ(fake.messageBox.shown[0].style,
              MessageBoxService::YesNo | MessageBoxService::Question);
    EXPECT_EQ(plans(*d).count(), 2);

    fake.messageBox.setNextAnswer(MessageBoxService::Yes);
    click(*d, "cmdVolPlanRemove");
    EXPECT_EQ(plans(*d).count(), 1);
    apply(*d);
    EXPECT_EQ(stored("CVPLANS", "Order"), "1");
    // The entry of the removed plan is stored with plan 0 and then counts for no plan.
    EXPECT_EQ(stored("CVPLANS", "Entries"), "スマホ\\;USB:0");
    EXPECT_EQ(md->plans().planOf(QStringLiteral("スマホ;USB")), PlanBook::kNoPlan);
}

TEST_F(PlanPage, DataBoughtOnThePageIsSavedWithApply)
{
    auto d = openPage();
    click(*d, "cmdVolBought");
    auto* window = d->findChild<frmDataBought*>("frmDataBought");
    ASSERT_NE(window, nullptr);
    window->findChild<OptionsTextBox*>("txtBoughtGB")->setText(QStringLiteral("1.5"));
    window->findChild<OptionsTextBox*>("txtBoughtYen")->setText(QStringLiteral("1650"));
    window->findChild<QAbstractButton*>("cmdBoughtAdd")->click();
    EXPECT_EQ(window->findChild<QListWidget*>("lstBought")->item(0)->text(),
              QStringLiteral("+1.5 GB  1650円"));
    window->findChild<QAbstractButton*>("cmdBoughtOK")->click();
    EXPECT_TRUE(applyEnabled(*d));
    EXPECT_EQ(stored("CVPLAN", "Bought"), "<missing>") << "kept on the page until Apply";
    apply(*d);
    // 1.5 GB is stored as 1500000000 bytes with its price, 1650.
    EXPECT_EQ(stored("CVPLAN", "Bought"), "1500000000:1650");
}

// Data bought from the tray and a closing's carry-over while the dialog is
// open are the counting's: an Apply of other boxes keeps them.
TEST_F(PlanPage, ApplyKeepsTheMonthStateChangedWhileTheDialogWasOpen)
{
    auto d = openPage();
    // The plan the program counts with is changed directly, as the tray's window or a closing
    // would change it while the dialog is open.
    Plan& live = md->plans().plans.front();
    live.bought.push_back({1000 * 1000 * 1000, 1100}); // from the tray's window
    live.carried = 2000 * 1000 * 1000;                 // a closing meanwhile
    type(*d, "txtVol4", QStringLiteral("70"));
    apply(*d);
    EXPECT_EQ(stored("CVPLAN", "Bought"), "1000000000:1100");
    EXPECT_EQ(stored("CVPLAN", "Carried"), "2000000000");

    // What the page changed itself is the page's.
    md->plans().plans.front().bought.push_back({500 * 1000 * 1000, 600});
    click(*d, "cmdVolBought");
    auto* window = d->findChild<frmDataBought*>("frmDataBought");
    ASSERT_NE(window, nullptr);
    window->findChild<QListWidget*>("lstBought")->setCurrentRow(0);
    window->findChild<QAbstractButton*>("cmdBoughtRemove")->click();
    window->findChild<QAbstractButton*>("cmdBoughtOK")->click();
    apply(*d);
    // The key is expected written and empty rather than missing.
    EXPECT_EQ(stored("CVPLAN", "Bought"), "") << "the purchase the page removed stays removed";
}

TEST_F(PlanPage, TheWindowOfDataBoughtEditsThePlanGivenUntilOk)
{
    start("[CVPLANS]\r\nOrder=1;2\r\nEntries=スマホ:2\r\n"
          "[CVPLAN2]\r\nName=スマホ\r\nBought=500000000:550\r\n");
    // Gives the purchase window the strings and sizes the options dialog is built with.
    const OptionsBuild build;
    PlanBook& book = md->plans();
    const auto rows = [](frmDataBought& w) {
        QStringList texts;
        auto* list = w.findChild<QListWidget*>("lstBought");
        for (int i = 0; i < list->count(); ++i)
            texts << list->item(i)->text();
        return texts;
    };
    const auto buy = [](frmDataBought& w, const QString& gb, const QString& yen) {
        w.findChild<OptionsTextBox*>("txtBoughtGB")->setText(gb);
        w.findChild<OptionsTextBox*>("txtBoughtYen")->setText(yen);
        w.findChild<QAbstractButton*>("cmdBoughtAdd")->click();
    };
    {
        // Opened for the plan of the entry in use.
        frmDataBought window(book, book.planOf(QStringLiteral("スマホ")), build);
        EXPECT_EQ(window.findChild<QComboBox*>("cmbBoughtPlan")->currentText(), "スマホ");
        EXPECT_EQ(rows(window), QStringList{"+0.5 GB  550円"});
        buy(window, QStringLiteral("1"), QStringLiteral("1100"));
        buy(window, QStringLiteral("0"), QStringLiteral("100"));    // no data
        // Neither purchase is listed: 0 GB buys no data, and 1.2345 GB is 1234.5 MB, not a whole
        // number of megabytes.
        buy(window, QStringLiteral("1.2345"), QStringLiteral("1")); // not whole megabytes
        EXPECT_EQ(rows(window), (QStringList{"+0.5 GB  550円", "+1 GB  1100円"}));
        window.findChild<QAbstractButton*>("cmdBoughtCancel")->click();
    }
    // Cancel leaves plan index 1 in the book with only its one purchase.
    ASSERT_EQ(book.plans[1].bought.size(), 1u) << "Cancel keeps what was";

    frmDataBought window(book, 1, build);
    auto* list = window.findChild<QListWidget*>("lstBought");
    list->setCurrentRow(0);
    window.findChild<QAbstractButton*>("cmdBoughtRemove")->click();
    buy(window, QStringLiteral("3"), QStringLiteral("2200"));
    // Switching to plan 0 shows that plan's empty list, while the edits to plan 1 are kept until
    // OK.
    window.findChild<QComboBox*>("cmbBoughtPlan")->setCurrentIndex(0);
    EXPECT_TRUE(rows(window).isEmpty());
    buy(window, QStringLiteral("0.5"), QStringLiteral("500"));
    window.findChild<QAbstractButton*>("cmdBoughtOK")->click();
    EXPECT_EQ(window.result(), QDialog::Accepted);
    // Hands the edited book to the program so that the store writes it to the file.
    md->Plans->apply(book);
    EXPECT_EQ(stored("CVPLAN2", "Bought"), "3000000000:2200");
    EXPECT_EQ(stored("CVPLAN", "Bought"), "500000000:500");
}

TEST_F(PlanPage, LockedWhileConnectedLikeTheChargePages)
{
    auto d = open();
    // The connection comes up after the dialog has opened, so the lock is expected once the page
    // is selected.
    md->IsConnect = true;
    d->selectPage(frmOptions::kVolumePage);
    // While locked, the dialog shows `kLockedCaption` as its title.
    EXPECT_EQ(d->windowTitle(), frmOptions::kLockedCaption);
    for (const char* name : {"cmbVolPlan", "cmdVolPlanAdd", "cmbVolShape", "cmdVolEntries",
                             "cmdVolBought", "txtVolStepGB0"})
        EXPECT_FALSE(find(*d, name)->isEnabledTo(d.get())) << name;
}

} // namespace
