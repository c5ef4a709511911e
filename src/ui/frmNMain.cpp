/*
 * Builds the normal view in its constructor: a title with icon and entry combo, a time frame of
 * three figures, a charge frame of three figures, three status panels and an address popup menu.
 * Once every widget exists, load fills in the first texts from the host. The controller then
 * updates them through the ViewCtrl methods, where an empty string leaves a label as it was.
 * m_lblOut holds six figures: 0 to 2 in the time frame and 3 to 5 in the charge frame. The charge
 * frame keeps the last charge texts and the last volume texts separately. showCharges paints
 * whichever set m_showVolume selects, so switching between them loses neither.
 */
#include "ui/frmNMain.h"

#include "accounting/VolumeText.h"
#include "common/Twips.h"
#include "core/SettingsFields.h"
#include "core/ValueText.h"
#include "ui/ViewFonts.h"
#include "ui/ViewFrame.h"
#include "ui/ViewHost.h"
#include "ui/ViewLabel.h"

#include <QAction>
#include <QMenu>
#include <algorithm>

namespace {

// Also the prefix to which cTmmResponce appends its message; an empty message restores the plain
// caption.
const QString kTimeCaption = QStringLiteral("接続時間");
const QString kChargeCaption = QStringLiteral("金額概算");
const QString kVolumeCaption = QStringLiteral("データ量");
using ValueText::kZeroTime;

QFont viewFont()
{
    return ViewFonts::proportionalJapanese(9);
}

// An empty text means "unchanged", so the ViewCtrl methods' default arguments touch nothing. To
// blank a label, callers pass " ", as load does.
void setIfGiven(ViewLabel* label, const QString& text)
{
    if (!text.isEmpty())
        label->setCaption(text);
}

// The desktop's Japanese fonts run wider than the ones this layout was made
// for. The figures keep the fixed-pitch face, which gives every digit the same
// width so a column of times stays aligned; their captions take a size smaller
// so that caption and figure fit their frame side by side. The panels take the
// proportional face, whose full stops read as such in an address.
QFont figureFont()
{
    return ViewFonts::fixedJapanese(9);
}

QFont captionFont()
{
    return ViewFonts::proportionalJapanese(8.25);
}

QFont panelFont()
{
    return ViewFonts::proportionalJapanese(8.25);
}

// A column of figures ends just inside its frame; the right-aligned captions
// beside it end where the longest one ends, or where the figures begin.
void alignColumns(QWidget* frame, const std::array<ViewLabel*, 3>& captions,
                  const std::array<ViewLabel*, 3>& figures)
{
    // Figures are anchored first so their x reflects their final place. Example: a frame 129 px
    // wide puts every figure's right edge at 125. Figures starting at 73, 80 and 73 give
    // figuresLeft 73. Captions ending at 60 and 70 are then all anchored at 70; a caption ending
    // at 80 would pull them all to 73.
    int figuresLeft = frame->width();
    for (ViewLabel* f : figures) {
        f->anchorRightAt(frame->width() - 4);
        figuresLeft = std::min(figuresLeft, f->x());
    }
    int right = 0;
    // Every caption's edge is read before any caption moves, so the third loop's moves cannot
    // shift this maximum.
    for (ViewLabel* c : captions)
        right = std::max(right, c->x() + c->width());
    for (ViewLabel* c : captions)
        c->anchorRightAt(std::min(right, figuresLeft));
}

// The smaller caption font sits one pixel lower so both share a baseline.
QPoint captionAt(int left, int top)
{
    return Twips::point(left, top) + QPoint(0, 1);
}

} // namespace

// The two settings keys and the size in twips are handed to ViewWindow as they stand.
frmNMain::frmNMain(ViewHost& host, QWidget* parent)
    : ViewWindow(
          host, QStringLiteral("frmNMain"),
          {SettingsFields::keyName(SettingsKeys::Def::kSection, SettingsKeys::Def::NormalTop),
           SettingsFields::keyName(SettingsKeys::Def::kSection, SettingsKeys::Def::NormalLeft)},
          QSize(5115, 1410), parent)
{
    // Set before anything is built, so child widgets created without a font of their own inherit
    // it.
    setFont(viewFont());
    buildTitle();
    buildTimeFrame();
    buildChargeFrame();
    buildPanels();
    buildIpMenu();
    // Last, because load writes into the labels, combo and panels that the build steps create;
    // until then m_lblOut and m_Panels hold null pointers.
    load();
}

void frmNMain::buildTitle()
{
    QWidget* c = client();
    addIcon(c, Twips::rect(60, 60, 375, 375));
    const QFont bold = ViewFonts::proportionalJapanese(9, true);
    // The product name, split over two lines.
    watch(new ViewLabel(c, QStringLiteral("lbl7"), QStringLiteral("Tessa"), bold,
                        Twips::point(480, 60), 0, ViewLabel::Anchor::Left));
    watch(new ViewLabel(c, QStringLiteral("lbl8"), QStringLiteral("line"), bold,
                        Twips::point(480, 240), 0, ViewLabel::Anchor::Left));
    watch(new ViewLabel(c, QStringLiteral("lbl0"), QStringLiteral("接続監視エントリ"), viewFont(),
                        Twips::point(60, 480), 0, ViewLabel::Anchor::Left));
    addCombo(c, Twips::point(120, 720), Twips::toPixels(1335));
}

void frmNMain::buildTimeFrame()
{
    m_fraTime = new ViewFrame(client(), QStringLiteral("fra0"), kTimeCaption,
                              Twips::rect(1500, 60, 1935, 1000), viewFont());
    watch(m_fraTime);
    // The starting positions matter only through the longest caption's right edge, which decides
    // where alignColumns lines all three captions up.
    const struct {
        const char* caption;
        int left;
        int top;
    } rows[] = {{"現接続時間：", 60, 240}, {"前回合計：", 240, 480}, {"接続累計：", 240, 720}};
    std::array<ViewLabel*, 3> captions{};
    for (int i = 0; i < 3; ++i) {
        captions[i] = new ViewLabel(
            m_fraTime, QStringLiteral("lbl%1").arg(i + 1), QString::fromUtf8(rows[i].caption),
            captionFont(), captionAt(rows[i].left, rows[i].top), 0, ViewLabel::Anchor::Right);
        watch(captions[i]);
        // The figures share their caption's top but without the one-pixel drop. They start at
        // kZeroTime.
        m_lblOut[i] = new ViewLabel(m_fraTime, QStringLiteral("lblOut%1").arg(i), kZeroTime,
                                    figureFont(), Twips::point(1050, rows[i].top),
                                    Twips::toPixels(780), ViewLabel::Anchor::Right);
        watch(m_lblOut[i]);
    }
    alignColumns(m_fraTime, captions, {m_lblOut[0], m_lblOut[1], m_lblOut[2]});
}

void frmNMain::buildChargeFrame()
{
    // The frame and every label in it are registered under the Charges mouse area, so the whole
    // frame shares one area.
    auto* frame = new ViewFrame(client(), QStringLiteral("fra1"), kChargeCaption,
                                Twips::rect(3480, 60, 1575, 1000), viewFont());
    m_fraCharges = frame;
    watch(frame, ViewMouse::Area::Charges);
    // The label numbers 5, 4, 6 give the captions their object names, so row 0 is lbl5. The
    // figures stay lblOut3 to lblOut5 in row order.
    const struct {
        int label;
        const char* caption;
        int left;
        int top;
        const char* sample;
    } rows[] = {{5, "現接続：", 180, 240, "40000"},
                {4, "ﾌﾟﾛﾊﾞｲﾀﾞ：", 60, 480, "30000"},
                {6, "TEL累計：", 60, 720, "20000"}};
    std::array<ViewLabel*, 3> captions{};
    for (int i = 0; i < 3; ++i) {
        captions[i] = new ViewLabel(
            frame, QStringLiteral("lbl%1").arg(rows[i].label), QString::fromUtf8(rows[i].caption),
            captionFont(), captionAt(rows[i].left, rows[i].top), 0, ViewLabel::Anchor::Right);
        watch(captions[i], ViewMouse::Area::Charges);
        m_lblOut[3 + i] = new ViewLabel(frame, QStringLiteral("lblOut%1").arg(3 + i),
                                        QString::fromLatin1(rows[i].sample), figureFont(),
                                        Twips::point(1020, rows[i].top), Twips::toPixels(450),
                                        ViewLabel::Anchor::Right);
        watch(m_lblOut[3 + i], ViewMouse::Area::Charges);
        // Stored copies let showCharges repaint either mode before the controller sends anything.
        // Charges start as the sample text, and volumes start as VolumeText::kUnknown.
        m_chargeTexts[static_cast<std::size_t>(i)] = m_lblOut[3 + i]->text();
        m_volumeTexts[static_cast<std::size_t>(i)] = VolumeText::kUnknown;
    }
    m_chargeCaptions = captions;
    alignColumns(frame, captions, {m_lblOut[3], m_lblOut[4], m_lblOut[5]});
    // All three captions were just anchored at the same edge, so captions[0] gives it. showCharges
    // uses it as the furthest right the captions may return to.
    m_captionsRight = captions[0]->rightEdge();
}

void frmNMain::buildPanels()
{
    // Panel 0 is the status line. Panels 1 and 2 also show time and date when the address display
    // is switched off. The sample texts remain until load replaces them.
    const struct {
        int left;
        int width;
        const char* sample;
    } panels[] = {
        {60, 2655, "StatusOut"}, {2700, 1035, "HostName"}, {3720, 1335, "233.233.234.235"}};
    for (int i = 0; i < 3; ++i) {
        const QRect box = Twips::rect(panels[i].left, 1020, panels[i].width, 345);
        auto* frame =
            new ViewFrame(client(), QStringLiteral("fra%1").arg(2 + i), QString(), box, viewFont());
        watch(frame);
        // The text is cut inside the frame rather than running over its edge.
        const QPoint at = Twips::point(60, 120);
        // The width is the frame's width less the label's left offset and 2 px, so a long address
        // is cut before the frame's edge.
        m_Panels[i] = new ViewLabel(frame, QStringLiteral("Panels%1").arg(i),
                                    QString::fromLatin1(panels[i].sample), panelFont(), at,
                                    box.width() - at.x() - 2, ViewLabel::Anchor::Fixed);
        watch(m_Panels[i], ViewMouse::Area::Panel);
    }
}

void frmNMain::buildIpMenu()
{
    // Parented to the window, so it is deleted with it. The initial check is reset from the host
    // each time showPanelMenu opens it.
    m_mnuPopUp_IP = new QMenu(this);
    m_mnuPopUp_IP->setObjectName(QStringLiteral("mnuPopUp_IP"));
    m_mnuShowIP = m_mnuPopUp_IP->addAction(QStringLiteral("IP/LocalHostを表示"));
    m_mnuShowIP->setObjectName(QStringLiteral("mnuIPONOFF0"));
    m_mnuShowIP->setCheckable(true);
    m_mnuShowIP->setChecked(true);
    connect(m_mnuShowIP, &QAction::triggered, this, &frmNMain::mnuIPONOFF_Toggled);
    m_mnuPopUp_IP->addSeparator()->setObjectName(QStringLiteral("mnuIPONOFF1"));
    QAction* list = m_mnuPopUp_IP->addAction(QStringLiteral("IP/LocalHostの列挙"));
    list->setObjectName(QStringLiteral("mnuIPONOFF2"));
    connect(list, &QAction::triggered, this, [this] { host().showEnumIP(this); });
}

void frmNMain::load()
{
    LoadSub();
    // An empty return puts "Ready" in the status panel, and any other text shows there instead.
    const QString fill = host().fillEntryCombo(*combo(), loadedEntryIndex(), true);
    // The " " arguments replace the sample and placeholder texts with a blank, since an empty
    // string would leave them in place.
    ViewCtrlLeft(QStringLiteral(" "), kZeroTime, host().cumulativeTimeText());
    ViewCtrlRight(QStringLiteral(" "), host().providerTotalText(), host().telephoneTotalText());
    // The mode is read after ViewCtrlRight has stored the charges. ViewCtrlRight ran while
    // m_showVolume was still false, and showCharges now paints whichever mode the host holds.
    m_showVolume = host().chargesShowVolume();
    showCharges();
    ViewCtrlPanel(fill.isEmpty() ? QStringLiteral("Ready") : fill, QStringLiteral(" "),
                  QStringLiteral(" "));
    CvIcon();
}

void frmNMain::ViewCtrlLeft(const QString& s0, const QString& s1, const QString& s2)
{
    setIfGiven(m_lblOut[0], s0);
    setIfGiven(m_lblOut[1], s1);
    setIfGiven(m_lblOut[2], s2);
}

void frmNMain::ViewCtrlRight(const QString& s3, const QString& s4, const QString& s5)
{
    const std::array<const QString*, 3> given{&s3, &s4, &s5};
    for (std::size_t i = 0; i < given.size(); ++i) {
        // Every given charge is stored even while volume is shown, so switching back shows the
        // latest charges rather than old ones.
        if (given[i]->isEmpty())
            continue;
        m_chargeTexts[i] = *given[i];
        if (!m_showVolume)
            m_lblOut[3 + i]->setCaption(*given[i]);
    }
}

void frmNMain::ViewCtrlVolume(const QString& received, const QString& sent, const QString& month,
                              const QString& left)
{
    const std::array<QString, 3> texts{received, sent, month};
    // A repeat of all four values returns early and skips the relayout. Unlike the charges, empty
    // strings here are stored as given.
    if (texts == m_volumeTexts && left == m_volumeLeft)
        return;
    m_volumeTexts = texts;
    m_volumeLeft = left;
    if (m_showVolume)
        showCharges();
}

void frmNMain::switchCharges()
{
    m_showVolume = !m_showVolume;
    showCharges();
    // The controller gives the present volume at once.
    host().setChargesShowVolume(m_showVolume);
}

void frmNMain::showCharges()
{
    static const std::array<QString, 3> chargeCaptions{
        QStringLiteral("現接続："), QStringLiteral("ﾌﾟﾛﾊﾞｲﾀﾞ："), QStringLiteral("TEL累計：")};
    static const std::array<QString, 3> volumeCaptions{
        QStringLiteral("今回↓："), QStringLiteral("今回↑："), QStringLiteral("月累計：")};
    // Both sets are referenced rather than copied, and the captions change with the mode.
    const auto& captions = m_showVolume ? volumeCaptions : chargeCaptions;
    const auto& texts = m_showVolume ? m_volumeTexts : m_chargeTexts;
    for (std::size_t i = 0; i < 3; ++i) {
        m_chargeCaptions[i]->setCaption(captions[i]);
        m_lblOut[3 + i]->setCaption(texts[i]);
    }
    QString caption = kChargeCaption;
    if (m_showVolume)
        caption = m_volumeLeft.isEmpty() ? kVolumeCaption
                                         : kVolumeCaption + QStringLiteral(" 残") + m_volumeLeft;
    m_fraCharges->setCaption(caption);
    // Wider figures push the captions left; they come back with narrower ones.
    int figuresLeft = m_fraCharges->width();
    for (std::size_t i = 0; i < 3; ++i)
        figuresLeft = std::min(figuresLeft, m_lblOut[3 + i]->x());
    for (ViewLabel* c : m_chargeCaptions)
        c->anchorRightAt(std::min(m_captionsRight, figuresLeft));
}

void frmNMain::ViewCtrlPanel(const QString& p0, const QString& p1, const QString& p2)
{
    setIfGiven(m_Panels[0], p0);
    setIfGiven(m_Panels[1], p1);
    setIfGiven(m_Panels[2], p2);
}

void frmNMain::cTmmResponce(const QString& MsgString)
{
    m_fraTime->setCaption(kTimeCaption + MsgString);
}

void frmNMain::showPanelMenu(const QPoint& globalPos)
{
    // The check follows the host's setting each time the menu opens. The menu is shifted left by
    // its own width, so its right edge sits at the pointer.
    m_mnuShowIP->setChecked(host().getIP());
    const int width = m_mnuPopUp_IP->sizeHint().width();
    m_mnuPopUp_IP->popup(globalPos - QPoint(width, 0));
}

void frmNMain::mnuIPONOFF_Toggled(bool checked)
{
    host().setGetIP(checked);
    // setCaption is called directly here, so an empty string really clears panels 1 and 2, which
    // setIfGiven would not do.
    if (checked) {
        // The next tick fills them.
        m_Panels[1]->setCaption(QString());
        m_Panels[2]->setCaption(QString());
    } else {
        // When the address is not shown, the panels show host().now() as formatted by toHourMinute
        // and toDateText.
        const DateTime now = host().now();
        m_Panels[1]->setCaption(now.toHourMinute());
        m_Panels[2]->setCaption(now.toDateText());
    }
}
