/*
 * A modal options dialog of fixed size. A combo box of page names and back/next arrows choose one
 * page widget. That page is moved into view and enabled, and every other page is parked off-screen
 * and disabled. Five page objects build their controls onto these widgets and load or apply their
 * settings in a fixed order set here. Any page's changed signal enables Apply. OK and Apply first
 * ask the volume page whether its plans hold, and a refusal keeps the dialog open on that page.
 * While connected, the telephone, provider and volume pages are shown locked. setViewTag is called
 * with true on opening and with false once, from done or the destructor.
 */
#include "ui/frmOptions.h"

#include "common/Twips.h"
#include "core/AppOptions.h"
#include "core/HeldMessageBox.h"
#include "platform/SoundService.h"
#include "ui/OptionsAlarmPage.h"
#include "ui/OptionsChargePages.h"
#include "ui/OptionsClosingPages.h"
#include "ui/OptionsContext.h"
#include "ui/OptionsGeneralPages.h"
#include "ui/OptionsVolumePage.h"
#include "ui/vx3defmd.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>

namespace {

// The combo's item order is the page index order: cmbOptions_Click uses the combo index directly
// as the index into m_picOptions.
const char* const kPageNames[frmOptions::kPages] = {"基本機能",
                                                    "ブラウザ・メーラー起動機能",
                                                    "接続時間アラーム機能",
                                                    "ログ設定",
                                                    "電話料金概算設定",
                                                    "プロバイダ料金概算設定",
                                                    "締め日設定",
                                                    "初期値設定",
                                                    "通信量"};

constexpr int kPageLeft = 60;
constexpr int kPageTop = 420;
// Hidden pages are moved this far left and disabled rather than hidden. Disabled widgets cannot
// take keyboard focus, so their controls stay unreachable.
constexpr int kOutOfSight = -20000;

} // namespace

frmOptions::frmOptions(OptionsContext& context, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      m_context(context)
{
    setObjectName(QStringLiteral("frmOptions"));
    setWindowTitle(kCaption);
    // Set before the children are built, so controls created without a font inherit it.
    setFont(m_build.font());
    setFixedSize(Twips::size(7500, 4035));
    setModal(true);

    m_cmbOptions = new QComboBox(this);
    m_cmbOptions->setObjectName(QStringLiteral("cmbOptions"));
    for (const char* name : kPageNames)
        m_cmbOptions->addItem(QString::fromUtf8(name));
    m_cmbOptions->setGeometry(Twips::rect(120, 60, 2955, 315));
    // Equal to the page count, so the whole list drops down without scrolling.
    m_cmbOptions->setMaxVisibleItems(kPages);
    auto* back =
        m_build.button(this, QStringLiteral("cmdArrow0"), QStringLiteral("≪"), 3135, 60, 420, 315);
    auto* next =
        m_build.button(this, QStringLiteral("cmdArrow1"), QStringLiteral("≫"), 3585, 60, 420, 315);

    for (int i = 0; i < kPages; ++i) {
        m_picOptions[i] = new QWidget(this);
        m_picOptions[i]->setObjectName(QStringLiteral("picOptions%1").arg(i));
        // Every page starts off-screen and disabled, and selectPage(0) below brings the first one
        // in.
        m_picOptions[i]->setGeometry(Twips::rect(kOutOfSight, kPageTop, 7305, 3105));
        m_picOptions[i]->setEnabled(false);
    }
    // Page widgets go to the page objects by index: 0, 1 and 3 to the general pages, 2 to the
    // alarm page, 4 and 5 to charges, 6 and 7 to closing, and kVolumePage to volume.
    m_general = std::make_unique<OptionsGeneralPages>(context, m_build, m_picOptions[0],
                                                      m_picOptions[1], m_picOptions[3]);
    m_alarm = std::make_unique<OptionsAlarmPage>(context, m_build, m_picOptions[2]);
    m_charge =
        std::make_unique<OptionsChargePages>(context, m_build, m_picOptions[4], m_picOptions[5]);
    m_closing =
        std::make_unique<OptionsClosingPages>(context, m_build, m_picOptions[6], m_picOptions[7]);
    m_volume = std::make_unique<OptionsVolumePage>(context, m_build, m_picOptions[kVolumePage]);

    auto* ok =
        m_build.button(this, QStringLiteral("cmdOK"), QStringLiteral("&OK"), 3600, 3600, 1140);
    ok->setDefault(true);
    auto* cancel = m_build.button(this, QStringLiteral("cmdCancel"), QStringLiteral("&Cancel"),
                                  4830, 3600, 1140);
    m_cmdApply = m_build.button(this, QStringLiteral("cmdApply"), QStringLiteral("更新(&A)"), 6240,
                                3600, 1140);

    connect(m_cmbOptions, &QComboBox::currentIndexChanged, this, &frmOptions::cmbOptions_Click);
    connect(back, &QPushButton::clicked, this, [this] {
        // The arrows stop at either end and do not wrap around.
        if (currentPage() > 0)
            selectPage(currentPage() - 1);
    });
    connect(next, &QPushButton::clicked, this, [this] {
        if (currentPage() < kPages - 1)
            selectPage(currentPage() + 1);
    });
    // Reached by a shortcut, the button takes the focus first, so the box
    // being left runs its check before its value is applied.
    connect(ok, &QPushButton::clicked, this, [this, ok] {
        ok->setFocus(Qt::ShortcutFocusReason);
        // On refusal the dialog stays open and nothing is applied, including the pages that would
        // pass.
        if (refused())
            return;
        ApplyOptions();
        accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_cmdApply, &QPushButton::clicked, this, [this] {
        m_cmdApply->setFocus(Qt::ShortcutFocusReason);
        // The same check as OK, but the dialog stays open after applying.
        if (!refused())
            ApplyOptions();
    });
    // Any change on any page enables Apply, whether it comes from the user or from loading.
    connect(m_general.get(), &OptionsGeneralPages::changed, this, &frmOptions::enableApply);
    connect(m_alarm.get(), &OptionsAlarmPage::changed, this, &frmOptions::enableApply);
    connect(m_charge.get(), &OptionsChargePages::changed, this, &frmOptions::enableApply);
    connect(m_closing.get(), &OptionsClosingPages::changed, this, &frmOptions::enableApply);
    connect(m_volume.get(), &OptionsVolumePage::changed, this, &frmOptions::enableApply);

    // Opening: the mark on the view, centred, loaded, the first page, and
    // Apply disabled last, whatever the loading clicked.
    if (m_context.setViewTag)
        m_context.setViewTag(true);
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect s = screen->geometry();
        // Centred on the primary screen: a 1920 px wide screen and a 500 px dialog give a left
        // edge of 710. Without a screen, the position is left as it is.
        move(s.left() + (s.width() - width()) / 2, s.top() + (s.height() - height()) / 2);
    }
    LoadOptions();
    selectPage(0);
    // Disabled after LoadOptions, because loading can emit the pages' changed signals and enable
    // it.
    m_cmdApply->setEnabled(false);
}

frmOptions::~frmOptions()
{
    // Dropped without having been closed: the mark must not stay behind.
    if (!m_closed && m_context.setViewTag)
        m_context.setViewTag(false);
}

void frmOptions::LoadOptions()
{
    // The alarm page is called twice: its rest flag loads before the other pages, and its options
    // after the volume page. ApplyOptions keeps the same order without the user name.
    m_general->LoadOptions();
    m_alarm->LoadRestFlag();
    m_charge->LoadOptions();
    m_closing->LoadOptions();
    m_volume->LoadOptions();
    m_alarm->LoadOptions();
    m_general->LoadUserName();
}

void frmOptions::ApplyOptions()
{
    m_general->ApplyOptions();
    m_alarm->ApplyRestFlag();
    m_charge->ApplyOptions();
    m_closing->ApplyOptions();
    m_volume->ApplyOptions();
    m_alarm->ApplyOptions();
}

bool frmOptions::refused()
{
    // An allowance or a plan the plans cannot hold is not changed into one
    // they can: the dialog stays open on its page until it is put right or
    // cancelled.
    if (m_volume->plansHeld())
        return false;
    // The volume page is brought into view before refuse() runs on it.
    selectPage(kVolumePage);
    m_volume->refuse();
    return true;
}

int frmOptions::currentPage() const
{
    return m_cmbOptions->currentIndex();
}

void frmOptions::selectPage(int index)
{
    // currentIndexChanged fires only on a change. The constructor's selectPage(0) finds the combo
    // already at 0, so this direct call is what first shows page 0.
    if (m_cmbOptions->currentIndex() == index)
        cmbOptions_Click(index); // choosing the same position switches all the same
    else
        m_cmbOptions->setCurrentIndex(index);
}

void frmOptions::cmbOptions_Click(int index)
{
    for (int i = 0; i < kPages; ++i) {
        const bool shown = i == index;
        m_picOptions[i]->move(Twips::point(shown ? kPageLeft : kOutOfSight, kPageTop));
        m_picOptions[i]->setEnabled(shown);
    }
    // The connection flag is read only now: a page shown before the
    // connection began stays editable until the page is switched again.
    if (!m_context.isConnected())
        return;
    // Locked pages are still shown but disabled, with the locked title and an information beep.
    // Any other page while connected restores the normal title.
    if (index == kTelephonePage || index == kProviderPage || index == kVolumePage) {
        setWindowTitle(kLockedCaption);
        vx3defmd::PlayBeep(m_context.sound, SoundService::Information);
        m_picOptions[index]->setEnabled(false);
    } else {
        setWindowTitle(kCaption);
    }
}

void frmOptions::enableApply()
{
    m_cmdApply->setEnabled(true);
}

void frmOptions::done(int result)
{
    // m_closed makes the false mark go out once, whether the dialog is accepted or rejected here
    // or later destroyed. accept() and reject() both reach done().
    if (!m_closed) {
        m_closed = true;
        if (m_context.setViewTag)
            m_context.setViewTag(false);
    }
    QDialog::done(result);
}
