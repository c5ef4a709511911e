/*
 * Checks the two view windows, frmNMain and frmEMain, against a FakeViewHost: which labels each
 * ViewCtrl call changes, frame captions, window kind, icons, entry selection, topmost, and the
 * positions read from and written to the DEF section of the common ini file. Many checks run on
 * both views through a typed suite. Table tests compare whole maps of label text, so any label
 * changed beyond those a row names fails. Positions are kept in twips at 15 per pixel, each view
 * under keys of its own.
 */
#include "FakeViewHost.h"

#include "ui/Pictures.h"
#include "ui/ViewFrame.h"
#include "ui/frmEMain.h"
#include "ui/frmNMain.h"
#include "ui/vx3defmd.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>

namespace {

// Counts the events of one type a watched object receives.
class EventCounter : public QObject {
public:
    // Keeps a reference to the caller's count, so the counter must not outlive it or stay
    // installed after it goes.
    EventCounter(QEvent::Type type, int& count) : m_type(type), m_count(count) {}
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == m_type)
            ++m_count;
        // Returning false lets every event reach the object as usual.
        return false;
    }

private:
    QEvent::Type m_type;
    int& m_count;
};

using Texts = std::map<QString, QString>;

// A missing label gives a marker text, so the map comparison names it instead of dereferencing
// null.
QString textOf(QWidget& view, const QString& name)
{
    auto* label = view.findChild<QLabel*>(name);
    return label ? label->text() : QStringLiteral("<missing %1>").arg(name);
}

Texts figuresOf(QWidget& view, const QStringList& names)
{
    Texts t;
    for (const QString& n : names)
        t[n] = textOf(view, n);
    return t;
}

// The labels compared for each view: nine on the normal view, two on the easy one.
const QStringList kNormalFigures{"lblOut0", "lblOut1", "lblOut2", "lblOut3", "lblOut4",
                                 "lblOut5", "Panels0", "Panels1", "Panels2"};
const QStringList kEasyFigures{"lblOut0", "lblOut1"};

// What each view shows right after its load, with the fake host's figures.
const Texts kNormalLoaded{
    {"lblOut0", " "},     {"lblOut1", "0000:00:00"}, {"lblOut2", "0012:34:56"},
    {"lblOut3", " "},     {"lblOut4", "2500"},       {"lblOut5", "1234"},
    {"Panels0", "Ready"}, {"Panels1", " "},          {"Panels2", " "}};
// The easy view's first figure loads empty, where the normal view's loads as a single space.
const Texts kEasyLoaded{{"lblOut0", ""}, {"lblOut1", "0000:00:00"}};

// The name becomes the test's suffix; changed holds only the labels whose text must differ from
// the loaded map.
struct RuleCase {
    const char* name;
    bool easy;
    std::function<void(ViewForm&)> call;
    Texts changed; // labels whose text differs from the loaded one
};

class ViewFormRules : public ::testing::TestWithParam<RuleCase> {};

TEST_P(ViewFormRules, ChangeOnlyTheLabelsGiven)
{
    const RuleCase& c = GetParam();
    FakeViewHost host;
    // Held through ViewWindow, while the row's call receives the same object as a ViewForm.
    std::unique_ptr<ViewWindow> view;
    if (c.easy)
        view = std::make_unique<frmEMain>(host);
    else
        view = std::make_unique<frmNMain>(host);
    c.call(*view);
    // The expected map is the loaded one with the row's changes written over it, so a label the
    // row omits must keep its loaded text.
    Texts expected = c.easy ? kEasyLoaded : kNormalLoaded;
    for (const auto& [name, text] : c.changed)
        expected[name] = text;
    EXPECT_EQ(figuresOf(*view, c.easy ? kEasyFigures : kNormalFigures), expected);
}

// Rows show the rules: an empty string leaves a label as it is, a single space blanks it, the easy
// view takes only the first two left figures and ignores the right figures and panels.
const RuleCase kRuleCases[] = {
    {"NormalLeftOnlyFirst",
     false,
     [](ViewForm& v) { v.ViewCtrlLeft("0001:02:03"); },
     {{"lblOut0", "0001:02:03"}}},
    {"NormalLeftAllThree",
     false,
     [](ViewForm& v) { v.ViewCtrlLeft("0000:00:05", "0000:10:00", "0100:00:00"); },
     {{"lblOut0", "0000:00:05"}, {"lblOut1", "0000:10:00"}, {"lblOut2", "0100:00:00"}}},
    {"NormalLeftEmptyLeavesBlankClears",
     false,
     [](ViewForm& v) {
         // The second call's empty strings leave lblOut0 and lblOut2 as they are; its single space
         // replaces lblOut1's loaded 0000:00:00.
         v.ViewCtrlLeft("0000:00:09");
         v.ViewCtrlLeft("", " ", "");
     },
     {{"lblOut0", "0000:00:09"}, {"lblOut1", " "}}},
    {"NormalRightSkipsEmpty",
     false,
     [](ViewForm& v) { v.ViewCtrlRight("40", "", "99999"); },
     {{"lblOut3", "40"}, {"lblOut5", "99999"}}},
    {"NormalPanels",
     false,
     [](ViewForm& v) { v.ViewCtrlPanel(" 接続", "myhost", "192.168.0.2"); },
     {{"Panels0", " 接続"}, {"Panels1", "myhost"}, {"Panels2", "192.168.0.2"}}},
    {"NormalPanelOnlyStatus",
     false,
     [](ViewForm& v) { v.ViewCtrlPanel("未接続"); },
     {{"Panels0", "未接続"}}},
    {"EasyLeftTimeAndAlarm",
     true,
     [](ViewForm& v) { v.ViewCtrlLeft("0000:01:00", "0000:59:00", "0100:00:00"); },
     {{"lblOut0", "0000:01:00"}, {"lblOut1", "0000:59:00"}}},
    {"EasyLeftBlank",
     true,
     [](ViewForm& v) {
         // A space blanks lblOut0 and the empty string leaves lblOut1 at its loaded text.
         v.ViewCtrlLeft("0000:01:00");
         v.ViewCtrlLeft(" ", "");
     },
     {{"lblOut0", " "}}},
    {"EasyIgnoresRightAndPanel",
     true,
     [](ViewForm& v) {
         // Neither call may touch the easy view's two labels.
         v.ViewCtrlRight("1", "2", "3");
         v.ViewCtrlPanel("Ready", "host", "10.0.0.1");
     },
     {}},
};

// Row names become test names, so they must be valid identifiers for gtest.
INSTANTIATE_TEST_SUITE_P(Views, ViewFormRules, ::testing::ValuesIn(kRuleCases),
                         [](const auto& info) { return std::string(info.param.name); });

// An empty fixture: each typed test builds its own view of TypeParam over its own host.
template <class View> class BothViews : public ::testing::Test {
};
using ViewTypes = ::testing::Types<frmNMain, frmEMain>;
TYPED_TEST_SUITE(BothViews, ViewTypes);

TYPED_TEST(BothViews, TimeFrameCaptionFollowsTheCounterWord)
{
    FakeViewHost host;
    TypeParam view(host);
    // The template keyword is needed because the view's type depends on TypeParam.
    auto* frame = view.template findChild<ViewFrame*>(QStringLiteral("fra0"));
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->caption(), QStringLiteral("接続時間"));
    // The counter word is appended to the base caption; an empty string brings the base caption
    // back.
    view.cTmmResponce(QStringLiteral(" - 経過"));
    EXPECT_EQ(frame->caption(), QStringLiteral("接続時間 - 経過"));
    view.cTmmResponce(QString());
    EXPECT_EQ(frame->caption(), QStringLiteral("接続時間"));
}

TYPED_TEST(BothViews, IsAFramelessToolWindow)
{
    FakeViewHost host;
    TypeParam view(host);
    EXPECT_TRUE(view.isWindow());
    EXPECT_TRUE(view.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(view.windowType(), Qt::Tool);
    EXPECT_TRUE(view.windowTitle().isEmpty());
    // With no parent the view is its own window.
    EXPECT_EQ(view.window(), &view);
}

TYPED_TEST(BothViews, TakesTheControllersIcon)
{
    FakeViewHost host;
    TypeParam view(host);
    auto* icon = view.template findChild<QLabel*>(QStringLiteral("imgIcon"));
    ASSERT_NE(icon, nullptr);
    const QImage before = icon->pixmap().toImage();
    // After the host's id changes, CvIcon must change both the label's picture and the window
    // icon.
    host.iconId = Pictures::Connected;
    view.CvIcon();
    EXPECT_NE(icon->pixmap().toImage(), before);
    EXPECT_EQ(view.windowIcon().pixmap(16).toImage(),
              Pictures::icon(Pictures::Connected).pixmap(16).toImage());
    // Each size of a window icon travels to the X server: only those a
    // window manager draws.
    EXPECT_EQ(view.windowIcon().availableSizes(),
              (QList<QSize>{QSize(16, 16), QSize(32, 32), QSize(48, 48)}));
}

// The view's picture blinks with the tray; the window icon, shown nowhere on
// a frameless tool window, keeps the connected picture during the blink.
TYPED_TEST(BothViews, ThePictureBlinksAndTheWindowIconFollowsTheConnection)
{
    FakeViewHost host;
    TypeParam view(host);
    auto* icon = view.template findChild<QLabel*>(QStringLiteral("imgIcon"));
    ASSERT_NE(icon, nullptr);
    const auto picture = [](int id, int size) { return Pictures::icon(id).pixmap(size).toImage(); };
    const QSize labelSize = icon->size();
    // The id alternates between connected and its blink: the label follows each id, drawn at the
    // label's size and the view's pixel ratio, while the window icon stays connected throughout.
    for (int id : {Pictures::Connected, Pictures::ConnectedBlink, Pictures::Connected,
                   Pictures::ConnectedBlink}) {
        host.iconId = id;
        view.CvIcon();
        EXPECT_EQ(icon->pixmap().toImage(),
                  Pictures::icon(id).pixmap(labelSize, view.devicePixelRatio()).toImage())
            << id;
        EXPECT_EQ(view.windowIcon().pixmap(16).toImage(), picture(Pictures::Connected, 16)) << id;
    }
    // Only a change of connection, here to not connected, moves the window icon.
    host.iconId = Pictures::NotConnected;
    view.CvIcon();
    EXPECT_EQ(view.windowIcon().pixmap(16).toImage(), picture(Pictures::NotConnected, 16));
}

// The picture the start-up entry gets: a PNG file the icon theme can read,
// of the picture the tray shows when no line is up.
TEST(Pictures, IconPngIsThePictureAsAPngFile)
{
    // The bytes must decode as a 64 by 64 PNG equal to the icon's own 64 pixel picture once both
    // are in ARGB32.
    const QImage read = QImage::fromData(Pictures::iconPng(Pictures::NotConnected, 64), "PNG");
    ASSERT_EQ(read.size(), QSize(64, 64));
    EXPECT_EQ(read.convertToFormat(QImage::Format_ARGB32),
              Pictures::icon(Pictures::NotConnected)
                  .pixmap(64)
                  .toImage()
                  .convertToFormat(QImage::Format_ARGB32));
    // An id with no picture gives empty bytes.
    EXPECT_TRUE(Pictures::iconPng(999, 64).isEmpty());
}

TYPED_TEST(BothViews, SelectsTheControllersEntryAtLoad)
{
    FakeViewHost host;
    host.entries = {"A", "B", "C"};
    // The host's index 2 is selected while loading; the setter then moves it to 1.
    host.listIndex = 2;
    TypeParam view(host);
    EXPECT_EQ(view.comboListIndex(), 2);
    view.setComboListIndex(1);
    EXPECT_EQ(view.comboListIndex(), 1);
}

TYPED_TEST(BothViews, UnselectableEntryIndexSelectsTheFirst)
{
    FakeViewHost host;
    host.entries = {"A", "B", "C"};
    // Index 5 lies past the three entries, so the first entry is selected.
    host.listIndex = 5;
    TypeParam view(host);
    EXPECT_EQ(view.comboListIndex(), 0);
}

TYPED_TEST(BothViews, TopmostFollowsTheOptionAtLoad)
{
    // A fresh host and view for each value, so the option is read only at load.
    for (bool on : {false, true}) {
        FakeViewHost host;
        host.topMost = on;
        TypeParam view(host);
        EXPECT_EQ(vx3defmd::isTopMost(&view), on);
    }
}

TYPED_TEST(BothViews, ClosingSavesAndDropsTopmost)
{
    FakeViewHost host;
    host.topMost = true;
    TypeParam view(host);
    view.show();
    view.move(40, 30);
    // Closing saves through the host, Connect holding the entry index as in the SaveSub tests, and
    // drops topmost.
    view.close();
    EXPECT_FALSE(view.isVisible());
    EXPECT_FALSE(vx3defmd::isTopMost(&view));
    EXPECT_TRUE(host.iniText().contains(QStringLiteral("Connect=0")));
}

// Every figure, at its longest usual text, lies inside its frame and clear of
// its caption, whatever widths the desktop's fonts have.
TEST(NormalView, FiguresFitTheirFramesBesideTheirCaptions)
{
    FakeViewHost host;
    frmNMain view(host);
    // The longest usual texts are set first so that the size hints are at their widest.
    view.ViewCtrlLeft("0000:00:00", "9999:59:59", "0123:45:06");
    view.ViewCtrlRight("40000", "30000", "20000");
    const struct {
        const char* figure;
        const char* caption;
    } pairs[] = {{"lblOut0", "lbl1"}, {"lblOut1", "lbl2"}, {"lblOut2", "lbl3"},
                 {"lblOut3", "lbl5"}, {"lblOut4", "lbl4"}, {"lblOut5", "lbl6"}};
    for (const auto& p : pairs) {
        auto* figure = view.findChild<QLabel*>(p.figure);
        auto* caption = view.findChild<QLabel*>(p.caption);
        ASSERT_TRUE(figure && caption) << p.figure;
        // The frame's rectangle inset by 2 pixels on each side: figure and caption must lie inside
        // it, the caption must end at or left of the figure, and the figure must be at least as
        // wide as its text wants.
        const QRect frame = figure->parentWidget()->rect().adjusted(2, 0, -2, 0);
        EXPECT_TRUE(frame.contains(figure->geometry())) << p.figure;
        EXPECT_TRUE(frame.contains(caption->geometry())) << p.caption;
        EXPECT_LE(caption->geometry().right(), figure->geometry().left()) << p.figure;
        EXPECT_GE(figure->width(), figure->sizeHint().width()) << p.figure;
    }
}

TEST(EasyView, FiguresFitTheirFrames)
{
    FakeViewHost host;
    frmEMain view(host);
    view.ViewCtrlLeft("9999:59:59", "9999:59:59");
    for (const char* name : {"lblOut0", "lblOut1"}) {
        auto* figure = view.findChild<QLabel*>(name);
        ASSERT_NE(figure, nullptr);
        EXPECT_TRUE(
            figure->parentWidget()->rect().adjusted(2, 0, -2, 0).contains(figure->geometry()))
            << name;
    }
}

// The icon is handed on at every tick; the window system hears of it only
// when the picture changed.
TEST(Views, TheIconReachesTheWindowOnlyWhenThePictureChanged)
{
    FakeViewHost host;
    // Two calls with the picture already shown must send no change; then connected twice and blink
    // once must send one. The filter is removed before the counter leaves scope, and the id goes
    // back to not connected so the easy view starts where the normal one did.
    const auto count = [&](ViewForm& view) {
        int changes = 0;
        EventCounter counter(QEvent::WindowIconChange, changes);
        view.window()->installEventFilter(&counter);
        view.CvIcon(); // the picture it shows already
        view.CvIcon();
        const int unchanged = changes;
        host.iconId = Pictures::Connected;
        view.CvIcon();
        view.CvIcon();
        host.iconId = Pictures::ConnectedBlink;
        view.CvIcon();
        view.window()->removeEventFilter(&counter);
        host.iconId = Pictures::NotConnected;
        return std::pair{unchanged, changes};
    };
    // The window icon follows the connection, not the blink: one change.
    frmNMain normal(host);
    // Called once before counting, so the window already holds the host's picture.
    normal.CvIcon();
    EXPECT_EQ(count(normal), std::pair(0, 1));
    frmEMain easy(host);
    easy.CvIcon();
    EXPECT_EQ(count(easy), std::pair(0, 1));
}

TEST(NormalView, LoadReportsAMissingEntryList)
{
    FakeViewHost host;
    host.entries.clear();
    frmNMain view(host);
    // An empty entry list puts the error text in Panels0, asks one fill with reportEmpty set, and
    // selects nothing, index -1.
    EXPECT_EQ(textOf(view, "Panels0"), QStringLiteral("DialUpEntry Error."));
    ASSERT_EQ(host.fills.size(), 1);
    EXPECT_TRUE(host.fills[0].reportEmpty);
    EXPECT_EQ(view.comboListIndex(), -1);
}

TEST(EasyView, LoadDoesNotAskForTheEmptyListReport)
{
    FakeViewHost host;
    host.entries.clear();
    frmEMain view(host);
    // The easy view also fills once, without the report, and its figures stay as loaded.
    ASSERT_EQ(host.fills.size(), 1);
    EXPECT_FALSE(host.fills[0].reportEmpty);
    EXPECT_EQ(figuresOf(view, kEasyFigures), kEasyLoaded);
}

TEST(NormalView, LoadShowsTheTotalsItIsGiven)
{
    FakeViewHost host;
    // The host's totals are shown at load in lblOut2, lblOut4 and lblOut5.
    host.cumulative = "0099:00:01";
    host.providerTotal = "3100";
    host.telephoneTotal = "870";
    frmNMain view(host);
    EXPECT_EQ(textOf(view, "lblOut2"), QStringLiteral("0099:00:01"));
    EXPECT_EQ(textOf(view, "lblOut4"), QStringLiteral("3100"));
    EXPECT_EQ(textOf(view, "lblOut5"), QStringLiteral("870"));
}

// Positions are kept in twips, 15 to a pixel.
struct PositionCase {
    const char* name;
    bool easy;
    // Written as the common ini file before the view loads.
    const char* ini;
    QPoint expected;
};

class ViewPositions : public ::testing::TestWithParam<PositionCase> {};

TEST_P(ViewPositions, LoadSubReadsItsOwnKeys)
{
    const PositionCase& c = GetParam();
    FakeViewHost host;
    // Inserted before construction, because the view reads its place while loading.
    host.platform.profile.files.insert(host.store.commonFile(), QByteArray(c.ini));
    std::unique_ptr<ViewWindow> view;
    if (c.easy)
        view = std::make_unique<frmEMain>(host);
    else
        view = std::make_unique<frmNMain>(host);
    EXPECT_EQ(view->pos(), c.expected);
}

// Worked rows: FormTop 1500 over 15 gives y 100 and FormLeft 3000 gives x 200; the easy keys 450
// and 750 give y 30 and x 50. A missing or non-numeric key gives 0 for that coordinate only.
const PositionCase kPositionCases[] = {
    {"NormalKeys",
     false,
     "[DEF]\nFormTop=1500\nFormLeft=3000\neFormTop=15\neFormLeft=15\n",
     {200, 100}},
    {"EasyKeys",
     true,
     "[DEF]\nFormTop=1500\nFormLeft=3000\neFormTop=450\neFormLeft=750\n",
     {50, 30}},
    {"MissingKeysGiveTheCorner", false, "[DEF]\nConnect=1\n", {0, 0}},
    {"NonNumericCountsAsMissing", false, "[DEF]\nFormTop=abc\nFormLeft=1500\n", {100, 0}},
    {"EasyNonNumericCountsAsMissing", true, "[DEF]\neFormTop=450\neFormLeft=\n", {0, 30}},
};

INSTANTIATE_TEST_SUITE_P(Views, ViewPositions, ::testing::ValuesIn(kPositionCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(NormalView, SaveSubWritesPositionInTwipsAndEntryIndex)
{
    FakeViewHost host;
    host.entries = {"A", "B", "C"};
    host.listIndex = 2;
    frmNMain view(host);
    // At (120, 48) SaveSub writes FormTop 48 times 15, 720, and FormLeft 120 times 15, 1800, with
    // Connect 2; the easy keys stay unwritten and nothing is flushed.
    view.move(120, 48);
    view.SaveSub();
    EXPECT_EQ(host.store.GetIniString("DEF", "FormTop", "?"), QStringLiteral("720"));
    EXPECT_EQ(host.store.GetIniString("DEF", "FormLeft", "?"), QStringLiteral("1800"));
    EXPECT_EQ(host.store.GetIniString("DEF", "Connect", "?"), QStringLiteral("2"));
    EXPECT_EQ(host.store.GetIniString("DEF", "eFormTop", "?"), QStringLiteral("?"));
    EXPECT_EQ(host.platform.profile.flushes, 0);
}

TEST(EasyView, SaveSubWritesItsOwnKeysAndNoSelection)
{
    FakeViewHost host;
    host.entries.clear();
    frmEMain view(host);
    // At (7, 9) the easy keys become 135 and 105; with no entries Connect is -1, and the normal
    // keys stay unwritten.
    view.move(7, 9);
    view.SaveSub();
    EXPECT_EQ(host.store.GetIniString("DEF", "eFormTop", "?"), QStringLiteral("135"));
    EXPECT_EQ(host.store.GetIniString("DEF", "eFormLeft", "?"), QStringLiteral("105"));
    EXPECT_EQ(host.store.GetIniString("DEF", "Connect", "?"), QStringLiteral("-1"));
    EXPECT_EQ(host.store.GetIniString("DEF", "FormTop", "?"), QStringLiteral("?"));
}

// On Wayland the compositor places the view: the saved place is neither
// applied nor overwritten by a place the program cannot know; the entry
// selection is still saved.
TYPED_TEST(BothViews, WhereTheCompositorPlacesTheViewItsSavedPlaceIsKept)
{
    FakeViewHost host;
    // Not placeable: the stored 1665 and 3330 twips, 111 and 222 pixels, are not applied and the
    // view stays at (0, 0).
    host.placeable = false;
    host.platform.profile.files.insert(
        host.store.commonFile(),
        QByteArray("[DEF]\nFormTop=1665\nFormLeft=3330\neFormTop=1665\neFormLeft=3330\n"));
    {
        // The view is built and closed inside a block, so its save is done before the keys are
        // read.
        TypeParam view(host);
        EXPECT_EQ(view.pos(), QPoint(0, 0));
        view.move(5, 7); // what such a platform reports is not the place on the screen
        view.close();
    }
    for (const char* key : {"FormTop", "eFormTop"})
        EXPECT_EQ(host.store.GetIniString("DEF", key, "?"), QStringLiteral("1665")) << key;
    for (const char* key : {"FormLeft", "eFormLeft"})
        EXPECT_EQ(host.store.GetIniString("DEF", key, "?"), QStringLiteral("3330")) << key;
    EXPECT_NE(host.store.GetIniString("DEF", "Connect", "?"), QStringLiteral("?"));
}

TEST(Views, SavedPositionComesBack)
{
    FakeViewHost host;
    {
        // Closing saves the place; the second view reads it back, 333 and 222 pixels via 4995 and
        // 3330 twips.
        frmNMain view(host);
        view.move(333, 222);
        view.close();
    }
    frmNMain again(host);
    EXPECT_EQ(again.pos(), QPoint(333, 222));
}

} // namespace
