/*
 * Keeps one notification-area icon on a shared TrayService, identified by the owner's address as
 * key plus an id. sniAdd records owner, id, picture and tip as defaults that sniModify and
 * sniDelete fall back on. When no tray is available, sniAdd parks the picture and tip, and
 * onTrayAppeared adds them later. Presses and menu requests for every icon arrive through the same
 * service signals and are re-emitted only when isOurs matches the key and id and the icon is not
 * deleted. A menu given to setMenu is passed on whenever the icon actually enters the tray.
 */
#include "monitor/NtfyIcon.h"

#include "platform/TrayService.h"

#include <cstdio>

namespace {

constexpr qsizetype kTipLimit = 63;

// What a tip shows: its text up to a NUL, as the tray's record ended it there.
QString shownTip(const QString& tip)
{
    const qsizetype nul = tip.indexOf(QChar(u'\0'));
    // Example: "abc\0def" shows as "abc"; a tip without a NUL is returned whole.
    return nul < 0 ? tip : tip.left(nul);
}

} // namespace

NtfyIcon::NtfyIcon(TrayService& tray, IconSource icons, QObject* parent)
    : QObject(parent), m_tray(tray), m_icons(std::move(icons))
{
    connect(&m_tray, &TrayService::leftPressed, this, [this](quintptr owner, int id) {
        if (isOurs(owner, id))
            emit leftPressed();
    });
    connect(&m_tray, &TrayService::rightPressed, this,
            [this](quintptr owner, int id, const QPoint& at) {
                if (isOurs(owner, id))
                    emit rightPressed(at);
            });
    connect(&m_tray, &TrayService::menuAboutToShow, this, [this](quintptr owner, int id) {
        if (isOurs(owner, id))
            emit menuAboutToShow();
    });
    connect(&m_tray, &TrayService::trayAppeared, this, &NtfyIcon::onTrayAppeared);
}

NtfyIcon::~NtfyIcon()
{
    // Passing a null owner and a zero id makes sniDelete fall back to the stored ones; the
    // m_Deleted check stops an icon that was already removed from being removed again.
    if (!m_Deleted) {
        QObject* owner = nullptr;
        std::int32_t id = 0;
        sniDelete(owner, id);
    }
}

QString NtfyIcon::tipRule(const QString& tip)
{
    if (tip.size() <= kTipLimit)
        return tip;
    // A character outside the basic plane is not split in two.
    const bool pairCut = tip.at(kTipLimit - 1).isHighSurrogate();
    // Example: a 70-character tip whose 63rd character (index 62) is a high surrogate keeps 62
    // characters; otherwise it keeps 63.
    return tip.left(pairCut ? kTipLimit - 1 : kTipLimit);
}

bool NtfyIcon::trayAvailable() const
{
    return m_tray.isAvailable();
}

void NtfyIcon::setMenu(QMenu* menu)
{
    m_menu = menu;
    // The menu is pushed only while the icon is in the tray; otherwise sniAdd or onTrayAppeared
    // hands the stored menu over later.
    if (m_Hwnd && !m_Deleted && !m_waiting)
        m_tray.setMenu(key(m_Hwnd), m_UID, menu);
}

bool NtfyIcon::isOurs(quintptr owner, int id) const
{
    return !m_Deleted && m_Hwnd && owner == key(m_Hwnd) && id == m_UID;
}

bool NtfyIcon::waitingAs(const QObject* owner, std::int32_t id) const
{
    return m_waiting && owner == m_Hwnd && id == m_UID;
}

std::int32_t NtfyIcon::sniAdd(QObject* sniHwnd, std::int32_t sniUID, std::int32_t sniHIcon,
                              QString sniTips)
{
    if (!sniHwnd)
        return 0;
    sniTips = tipRule(sniTips);
    // These are stored before the tray is checked, so sniModify and sniDelete can default to them
    // even while the icon waits.
    m_Hwnd = sniHwnd;
    m_UID = sniUID;
    m_HIcon = sniHIcon;
    m_Tips = sniTips;
    m_Deleted = false;
    if (m_tray.isAvailable()) {
        m_waiting = false;
        const bool added = m_tray.add(key(sniHwnd), sniUID, m_icons(sniHIcon), shownTip(sniTips));
        if (added && m_menu)
            m_tray.setMenu(key(sniHwnd), sniUID, m_menu);
        return added ? 1 : 0;
    }
    m_waiting = true;
    m_waitIcon = sniHIcon;
    m_waitTips = sniTips;
    if (!m_toldMissing) {
        m_toldMissing = true;
        std::fputs("tessa: the desktop has no notification area (tray) yet; the window stays "
                   "shown and the icon is added when a tray appears.\n",
                   stderr);
        emit trayMissing();
    }
    return 0;
}

std::int32_t NtfyIcon::sniModify(QObject*& sniHwnd, std::int32_t& sniUID, std::int32_t& sniHIcon,
                                 QString& sniTips)
{
    if (!sniHwnd)
        sniHwnd = m_Hwnd;
    if (sniUID == 0)
        sniUID = m_UID;
    if (sniHIcon == 0)
        sniHIcon = m_HIcon;
    sniTips = tipRule(sniTips);
    // An empty tip, or one that is only a NUL, keeps the tip given to sniAdd.
    if (sniTips.isEmpty() || sniTips == QString(QChar(u'\0')))
        sniTips = m_Tips;
    if (waitingAs(sniHwnd, sniUID)) {
        m_waitIcon = sniHIcon;
        m_waitTips = sniTips;
        return 0;
    }
    if (!sniHwnd)
        return 0;
    return m_tray.modify(key(sniHwnd), sniUID, m_icons(sniHIcon), shownTip(sniTips)) ? 1 : 0;
}

std::int32_t NtfyIcon::sniDelete(QObject*& sniHwnd, std::int32_t& sniUID)
{
    if (!sniHwnd)
        sniHwnd = m_Hwnd;
    if (sniUID == 0)
        sniUID = m_UID;
    std::int32_t result = 0;
    if (waitingAs(sniHwnd, sniUID))
        m_waiting = false; // it never reached a tray
    else if (sniHwnd)
        result = m_tray.remove(key(sniHwnd), sniUID) ? 1 : 0;
    // This is set in every case, so isOurs drops later signals and the destructor does not remove
    // the icon a second time.
    m_Deleted = true;
    return result;
}

void NtfyIcon::onTrayAppeared()
{
    if (m_waiting && !m_Deleted) {
        m_waiting = false;
        if (m_tray.add(key(m_Hwnd), m_UID, m_icons(m_waitIcon), shownTip(m_waitTips)) && m_menu)
            m_tray.setMenu(key(m_Hwnd), m_UID, m_menu);
    }
    emit trayAppeared();
}
