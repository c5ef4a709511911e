/*
 * Tests the version window and the helpers behind it. The version text pads minor and revision.
 * TitleAnimation composes a 13-row title from a strip image holding three coloured variants and a
 * mask. Documentation lookup prefers a README beside the program, then an installed
 * share/doc/tessa copy, then the source tree's. The VersionWindow fixture builds a frmAbout
 * against a fake URL opener and clock and records the marks reported through its callback, so
 * tests check links, hover underlining, the topmost flag and the first drawn frame.
 */
#include "fakes/FakeClock.h"
#include "fakes/FakeUrlOpener.h"
#include "ui/AboutInfo.h"
#include "ui/Pictures.h"
#include "ui/TitleAnimation.h"
#include "ui/frmAbout.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// One formatting case: the three numbers and the text they must give.
struct VersionCase {
    int major, minor, revision;
    const char* text;
};

class VersionText : public ::testing::TestWithParam<VersionCase> {};

TEST_P(VersionText, PadsMinorAndRevision)
{
    const VersionCase& c = GetParam();
    EXPECT_EQ(AboutInfo::versionText(c.major, c.minor, c.revision), QString::fromLatin1(c.text));
}

// Minor is padded to at least two digits and revision to at least four, so 1, 2, 3 gives
// "1.02.0003"; wider values such as 345 and 67890 are written in full.
INSTANTIATE_TEST_SUITE_P(About, VersionText,
                         ::testing::Values(VersionCase{0, 40, 0, "Version 0.40.0000"},
                                           VersionCase{1, 0, 0, "Version 1.00.0000"},
                                           VersionCase{1, 2, 3, "Version 1.02.0003"},
                                           VersionCase{12, 345, 67890, "Version 12.345.67890"}));

TEST(VersionText, ComesFromTheBuildsVersion)
{
    EXPECT_EQ(
        AboutInfo::programVersionText(),
        AboutInfo::versionText(TESSA_VERSION_MAJOR, TESSA_VERSION_MINOR, TESSA_VERSION_PATCH));
    // Checks only the shape, since the build's numbers vary but the padding must hold for any of
    // them.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^Version \\d+\\.\\d{2,}\\.\\d{4,}$"))
                    .match(AboutInfo::programVersionText())
                    .hasMatch());
}

// Strips of 3 x 2 pixels: three variants and a mask, one above the other.
QImage tinyStrips()
{
    // Rows 0-1, 2-3 and 4-5 are the three variants and rows 6-7 the mask; black mask pixels let a
    // variant through, white ones keep the background, and one mask pixel is neither.
    QImage s(3, 8, QImage::Format_RGB32);
    const QRgb rows[8][3] = {
        {0xff000000, 0xff112233, 0xff000000}, {0xff000000, 0xff445566, 0xff000000}, // 0
        {0xff000000, 0xffa0b0c0, 0xff000000}, {0xff000000, 0xff0f0f0f, 0xff000000}, // 1
        {0xff000000, 0xff010203, 0xff000000}, {0xff000000, 0xff807060, 0xff000000}, // 2
        {0xffffffff, 0xff000000, 0xffffffff}, {0xffffffff, 0xff000000, 0xff00ff00}, // mask
    };
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 3; ++x)
            s.setPixel(x, y, rows[y][x]);
    return s;
}

TEST(TitleAnimation, FrameIsBackgroundAndMaskThenXorStrip)
{
    QImage canvas(4, 3, QImage::Format_RGB32);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            canvas.setPixel(x, y, qRgb(0x30 + 16 * x, 0x90, 0x10 + 40 * y));
    const QImage before = canvas;
    const QImage strips = tinyStrips();
    // Strip 1 uses rows 2 and 3 and mask rows 6 and 7; the 3 x 2 strip covers only the top-left of
    // the 4 x 3 canvas.
    TitleAnimation::compose(canvas, strips, 1);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) {
            QRgb expected = before.pixel(x, y);
            // Inside the strip a pixel is (background AND mask) XOR variant, made opaque. For
            // (1,0): mask 0xff000000 clears the background to black, XOR 0xffa0b0c0 gives
            // 0x00a0b0c0, and the opaque alpha makes 0xffa0b0c0.
            if (x < 3 && y < 2)
                expected = 0xff000000u |
                           ((before.pixel(x, y) & strips.pixel(x, 6 + y)) ^ strips.pixel(x, 2 + y));
            EXPECT_EQ(canvas.pixel(x, y), expected) << x << "," << y;
        }
    // The letter pixel takes the strip's colour, whatever was there before.
    EXPECT_EQ(canvas.pixel(1, 0), 0xffa0b0c0u);
    // Where the mask is white the background stays.
    EXPECT_EQ(canvas.pixel(0, 1), before.pixel(0, 1));
}

TEST(TitleAnimation, RealStripsLeaveTheBackgroundAndReplaceTheLetters)
{
    const QImage strips = Pictures::titleStrips();
    // 52 rows are four strips of 13: variants at rows 0, 13 and 26, the mask at row 39.
    ASSERT_EQ(strips.size(), QSize(119, 52));
    const QRgb background = qRgb(0xd4, 0xd0, 0xc8);
    // The canvas is six columns wider than the strip, so columns 119 to 124 must keep the
    // background.
    TitleAnimation animation(strips, QSize(125, 13), background, 7);
    animation.drawFrame(1); // a glint left behind by an earlier frame...
    animation.drawFrame(2); // ...must not show through the next one
    const QImage& out = animation.canvas();
    int letters = 0;
    for (int y = 0; y < 13; ++y)
        for (int x = 0; x < 125; ++x) {
            const bool inStrip = x < 119;
            // A black mask pixel is a letter; after drawFrame(2) it must show strip 2, rows 26
            // onward, and every other pixel the background.
            const bool letter = inStrip && (strips.pixel(x, 39 + y) & 0xffffff) == 0;
            letters += letter;
            const QRgb expected = letter ? strips.pixel(x, 26 + y) : background;
            ASSERT_EQ(out.pixel(x, y) & 0xffffff, expected & 0xffffff) << x << "," << y;
        }
    // Requires real letters, so a blank mask cannot make the loop pass with nothing checked.
    EXPECT_GT(letters, 100);
}

TEST(TitleAnimation, StripsAreBlackOutsideTheLettersAndTheMaskIsTwoColoured)
{
    const QImage strips = Pictures::titleStrips();
    for (int y = 0; y < 13; ++y)
        for (int x = 0; x < strips.width(); ++x) {
            // The compose formula keeps the background exactly only where the variants are black
            // under a white mask: XOR with zero changes nothing.
            const QRgb mask = strips.pixel(x, 39 + y) & 0xffffff;
            ASSERT_TRUE(mask == 0 || mask == 0xffffff) << x << "," << y;
            if (mask == 0xffffff) {
                for (int r = 0; r < 3; ++r)
                    ASSERT_EQ(strips.pixel(x, r * 13 + y) & 0xffffff, 0u) << x << "," << y;
            }
        }
}

TEST(TitleAnimation, PicksEachOfTheThreeStrips)
{
    // 300 picks must all fall in 0 to 2 and hit each strip at least once.
    TitleAnimation animation(tinyStrips(), QSize(3, 2), 0, 42);
    int seen[3] = {};
    for (int i = 0; i < 300; ++i) {
        const int r = animation.pickStrip();
        ASSERT_GE(r, 0);
        ASSERT_LE(r, 2);
        ++seen[r];
    }
    EXPECT_GT(seen[0], 0);
    EXPECT_GT(seen[1], 0);
    EXPECT_GT(seen[2], 0);
}

TEST(Documentation, FoundBesideTheProgram)
{
    QTemporaryDir dir;
    // An empty README is enough, as only its presence is looked up.
    QFile readme(QDir(dir.path()).filePath("README.md"));
    ASSERT_TRUE(readme.open(QIODevice::WriteOnly));
    readme.close();
    EXPECT_EQ(AboutInfo::documentationPath(dir.path()), readme.fileName());
    EXPECT_EQ(AboutInfo::homePageUrl(dir.path()), QUrl::fromLocalFile(readme.fileName()));
}

TEST(Documentation, ElseTheInstalledTreesCopy)
{
    QTemporaryDir dir;
    const QString bin = dir.filePath("usr/bin");
    const QString docs = dir.filePath("usr/share/doc/tessa");
    ASSERT_TRUE(QDir().mkpath(bin));
    ASSERT_TRUE(QDir().mkpath(docs));
    QFile installed(docs + "/README.md");
    ASSERT_TRUE(installed.open(QIODevice::WriteOnly));
    installed.close();
    // From usr/bin the lookup reaches usr/share/doc/tessa of the same tree.
    EXPECT_EQ(AboutInfo::documentationPath(bin), installed.fileName());

    // A copy beside the program comes first.
    QFile beside(bin + "/README.md");
    ASSERT_TRUE(beside.open(QIODevice::WriteOnly));
    beside.close();
    EXPECT_EQ(AboutInfo::documentationPath(bin), beside.fileName());
}

TEST(Documentation, ElseTheSourceTreesCopy)
{
    QTemporaryDir dir;
    // An empty folder has no README nearby, so the result falls through to the source tree's path;
    // equality is only checked when that file exists here.
    const QString path = AboutInfo::documentationPath(dir.path());
    EXPECT_TRUE(path.endsWith(QStringLiteral("/README.md")));
    if (QFile::exists(AboutInfo::sourceDocumentationPath())) {
        EXPECT_EQ(path, AboutInfo::sourceDocumentationPath());
    }
}

class VersionWindow : public ::testing::Test {
protected:
    // Members are built in declaration order, so dir, opener, clock and marks exist before
    // frmAbout receives them; window must stay last. The README is written only after the window
    // is built.
    VersionWindow()
        : window(
              opener, clock, [this](bool on) { marks.append(on); }, dir.path())
    {
        QFile readme(QDir(dir.path()).filePath("README.md"));
        readme.open(QIODevice::WriteOnly);
    }

    QLabel* label(int index)
    {
        return window.findChild<QLabel*>(QStringLiteral("Label1_%1").arg(index));
    }
    // A point just inside the label's top-left corner.
    static void click(QLabel* l) { QTest::mouseClick(l, Qt::LeftButton, {}, QPoint(2, 2)); }
    static void hover(QLabel* l)
    {
        // A move event sent straight to the label, without moving any pointer.
        QMouseEvent move(QEvent::MouseMove, QPointF(2, 2), l->mapToGlobal(QPointF(2, 2)),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(l, &move);
    }

    QTemporaryDir dir;
    FakeUrlOpener opener;
    FakeClock clock{DateTime::fromCivil(2026, 5, 6, 7, 8, 9)};
    QList<bool> marks;
    frmAbout window;
};

TEST_F(VersionWindow, ShowsTheVersionText)
{
    ASSERT_NE(label(4), nullptr);
    EXPECT_EQ(label(4)->text(), AboutInfo::programVersionText());
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Version Info."));
}

TEST_F(VersionWindow, MarksTheViewWhileOpen)
{
    // The callback reports true once on construction and false when the window closes.
    EXPECT_EQ(marks, QList<bool>{true});
    window.accept();
    EXPECT_EQ(marks, (QList<bool>{true, false}));
}

TEST_F(VersionWindow, EscapeAlsoClearsTheMark)
{
    window.show();
    // Escape closes a dialog through reject rather than accept; the mark must clear on that path
    // too.
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(marks, (QList<bool>{true, false}));
}

TEST_F(VersionWindow, IsTopmostOnlyWhileOpen)
{
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    window.accept();
    EXPECT_FALSE(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
}

TEST_F(VersionWindow, HomePageLinkOpensTheDocumentation)
{
    click(window.homePageLink());
    ASSERT_EQ(opener.opened.size(), 1);
    EXPECT_EQ(opener.opened[0], QUrl::fromLocalFile(QDir(dir.path()).filePath("README.md")));
}

TEST_F(VersionWindow, MailLinkOpensAMailToTheMaintainers)
{
    click(window.mailLink());
    ASSERT_EQ(opener.opened.size(), 1);
    EXPECT_EQ(opener.opened[0].scheme(), QStringLiteral("mailto"));
    EXPECT_EQ(opener.opened[0].path(), AboutInfo::kMailAddress);
    EXPECT_TRUE(window.mailLink()->text().endsWith(AboutInfo::kMailAddress));
}

TEST_F(VersionWindow, OtherLabelsOpenNothing)
{
    // Labels 2 to 6 include the version label 4; none of them may open a URL.
    for (int i : {2, 3, 4, 5, 6})
        click(label(i));
    EXPECT_TRUE(opener.opened.isEmpty());
}

TEST_F(VersionWindow, HoverUnderlinesOneLinkAtATime)
{
    hover(window.homePageLink());
    EXPECT_TRUE(window.homePageLink()->font().underline());
    EXPECT_FALSE(window.mailLink()->font().underline());
    hover(window.mailLink());
    EXPECT_FALSE(window.homePageLink()->font().underline());
    EXPECT_TRUE(window.mailLink()->font().underline());
    // Moving onto a plain label clears the underline from both links.
    hover(label(4));
    EXPECT_FALSE(window.homePageLink()->font().underline());
    EXPECT_FALSE(window.mailLink()->font().underline());
}

TEST_F(VersionWindow, FirstFrameIsDrawnAtLoad)
{
    const QImage& canvas = window.titleAnimation().canvas();
    // The bottom-right pixel is taken as the background colour; row 6 lies mid-way down the 13
    // title rows.
    const QRgb background = canvas.pixel(canvas.width() - 1, canvas.height() - 1);
    int differing = 0;
    for (int x = 0; x < 119; ++x)
        differing += canvas.pixel(x, 6) != background;
    EXPECT_GT(differing, 10);
}

} // namespace
