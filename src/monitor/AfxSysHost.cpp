/*
 * Gives the views a narrow way into the controller. Each call either forwards to an AfxSys method
 * or reads or writes the shared state in its m_md. The optional window functions in m_windows are
 * checked before use, so a missing one yields nothing or an empty value. The host stores only a
 * reference, so it must not outlive the AfxSys it was built with.
 */
#include "monitor/AfxSysHost.h"

#include "accounting/c_ConnTimeClose.h"
#include "accounting/c_Time.h"
#include "accounting/c_Volume.h"
#include "monitor/Md_Tsl.h"
#include "monitor/Services.h"

#include <QComboBox>

void AfxSys::Host::showPopupMenu(const QPoint& globalPos)
{
    m_afx.showPopupMenu(globalPos);
}

void AfxSys::Host::ViewOpt()
{
    m_afx.ViewOpt();
}

void AfxSys::Host::FuncInTray()
{
    m_afx.FuncInTray();
}

void AfxSys::Host::extendAlarm()
{
    // Passes fixed arguments to the connection-time close check, so the view's extend request
    // needs no knowledge of its parameters.
    m_afx.m_md.ConnTimeClose->ChkInitialize(true, false);
}

void AfxSys::Host::showEnumIP(QWidget* owner)
{
    // The enumerate-IP window is optional; with no function set, the call does nothing.
    if (m_afx.m_windows.showEnumIP)
        m_afx.m_windows.showEnumIP(owner);
}

int AfxSys::Host::entryListIndex() const
{
    return m_afx.m_combo->currentIndex();
}

QIcon AfxSys::Host::currentIcon() const
{
    // Without an icon function, the view gets a null QIcon rather than a failed call.
    return m_afx.m_windows.icon ? m_afx.m_windows.icon(m_afx.m_iconId) : QIcon();
}

int AfxSys::Host::currentIconId() const
{
    return m_afx.m_iconId;
}

QString AfxSys::Host::fillEntryCombo(QComboBox& list, int index, bool reportEmpty)
{
    // Fills the view's own list from the controller's dial-up layer, so the view never holds that
    // layer.
    return Md_Tsl::FillEntryCombo(*m_afx.m_md.Ras, list, index, reportEmpty);
}

QString AfxSys::Host::cumulativeTimeText() const
{
    return m_afx.m_md.Time->strAcc_Sum();
}

QString AfxSys::Host::providerTotalText() const
{
    return m_afx.providerTotalText();
}

QString AfxSys::Host::telephoneTotalText() const
{
    return m_afx.telephoneTotalText();
}

bool AfxSys::Host::wndPos() const
{
    return m_afx.m_md.AppOptions.WndPos;
}

bool AfxSys::Host::placesWindows() const
{
    return m_afx.m_md.PlacesWindows;
}

bool AfxSys::Host::getIP() const
{
    return m_afx.m_md.AppOptions.GetIP;
}

void AfxSys::Host::setGetIP(bool on)
{
    m_afx.m_md.AppOptions.GetIP = on;
}

bool AfxSys::Host::chargesShowVolume() const
{
    return m_afx.m_md.Volume->NormalShowsVolume();
}

void AfxSys::Host::setChargesShowVolume(bool on)
{
    m_afx.m_md.Volume->set_NormalShowsVolume(on);
    // Only switching on refreshes the figures at once; switching off leaves the panel as it is
    // until a later refresh.
    if (on)
        m_afx.showVolume();
}

DateTime AfxSys::Host::now() const
{
    return m_afx.now();
}

SettingsStore& AfxSys::Host::settings()
{
    return *m_afx.m_md.Store;
}
