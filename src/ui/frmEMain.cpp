/*
 * Builds the easy view on the client area of ViewWindow. Nested frames hold the icon, the entry
 * combo, the connection time and the alarm time, and each frame and label is passed to watch so
 * presses reach the shared mouse handling. The constructor ends with load, which restores the
 * position, fills the entry combo and sets the first texts. After that, ViewCtrlLeft updates the
 * two times and cTmmResponce the time frame's caption.
 */
#include "ui/frmEMain.h"

#include "common/Twips.h"
#include "core/SettingsFields.h"
#include "core/ValueText.h"
#include "ui/ViewFonts.h"
#include "ui/ViewFrame.h"
#include "ui/ViewHost.h"
#include "ui/ViewLabel.h"

namespace {

const QString kTimeCaption = QStringLiteral("接続時間");
using ValueText::kZeroTime;

} // namespace

frmEMain::frmEMain(ViewHost& host, QWidget* parent)
    : ViewWindow(
          host, QStringLiteral("frmEMain"),
          {SettingsFields::keyName(SettingsKeys::Def::kSection, SettingsKeys::Def::EasyTop),
           SettingsFields::keyName(SettingsKeys::Def::kSection, SettingsKeys::Def::EasyLeft)},
          QSize(1725, 1470), parent)
{
    const QFont font = ViewFonts::proportionalJapanese(9);
    const QFont fixed = ViewFonts::fixedJapanese(9);
    setFont(font);

    // One frame without a caption holds everything; its top line lies just
    // inside the window.
    auto* outer = new ViewFrame(client(), QStringLiteral("fra2"), QString(),
                                Twips::rect(15, -60, 1695, 1515), font);
    watch(outer);
    addIcon(outer, Twips::rect(60, 120, 255, 255));
    watch(new ViewLabel(outer, QStringLiteral("lbl7"), QStringLiteral("Tessaline"),
                        ViewFonts::proportionalJapanese(9, true), Twips::point(420, 180), 0,
                        ViewLabel::Anchor::Left));
    addCombo(outer, Twips::point(60, 420), Twips::toPixels(1575));

    m_fraTime = new ViewFrame(outer, QStringLiteral("fra0"), kTimeCaption,
                              Twips::rect(60, 720, 1575, 435), font);
    watch(m_fraTime);
    watch(new ViewLabel(m_fraTime, QStringLiteral("lbl1"), QStringLiteral("Now"), font,
                        Twips::point(60, 180), 0, ViewLabel::Anchor::Left));
    // The time is right-anchored in a fixed-pitch font over 900 twips, so times of the same length
    // line up digit by digit.
    m_lblOut0 =
        new ViewLabel(m_fraTime, QStringLiteral("lblOut0"), kZeroTime, fixed,
                      Twips::point(600, 180), Twips::toPixels(900), ViewLabel::Anchor::Right);
    watch(m_lblOut0);

    auto* alarm = new ViewFrame(outer, QStringLiteral("fra1"), QString(),
                                Twips::rect(60, 1090, 1575, 345), font);
    watch(alarm);
    m_lblAlarm = new ViewLabel(alarm, QStringLiteral("lbl0"), QStringLiteral("Alarm"), fixed,
                               Twips::point(60, 120), 0, ViewLabel::Anchor::Left);
    m_lblAlarm->setToolTip(QStringLiteral("DblClickで延長"));
    watch(m_lblAlarm);
    m_lblOut1 =
        new ViewLabel(alarm, QStringLiteral("lblOut1"), kZeroTime, fixed, Twips::point(600, 120),
                      Twips::toPixels(900), ViewLabel::Anchor::Right);
    watch(m_lblOut1);
    load();
}

void frmEMain::load()
{
    // LoadSub runs first, so the settings have been read before loadedEntryIndex picks the combo's
    // selection.
    LoadSub();
    host().fillEntryCombo(*combo(), loadedEntryIndex(), false);
    // The connection time starts blank and the alarm starts at the zero time until the first
    // update.
    m_lblOut0->setCaption(QString());
    m_lblOut1->setCaption(kZeroTime);
    CvIcon();
}

void frmEMain::ViewCtrlLeft(const QString& s0, const QString& s1, const QString&)
{
    // An empty string leaves its label as it is, so a caller can update one time alone; the third
    // argument is never shown here.
    if (!s0.isEmpty())
        m_lblOut0->setCaption(s0);
    if (!s1.isEmpty())
        m_lblOut1->setCaption(s1);
}

void frmEMain::cTmmResponce(const QString& MsgString)
{
    // An empty message leaves the plain caption.
    m_fraTime->setCaption(kTimeCaption + MsgString);
}

void frmEMain::doubleClicked(QWidget* w)
{
    // Double-clicks on any other watched widget do nothing.
    if (w == m_lblAlarm)
        host().extendAlarm();
}
