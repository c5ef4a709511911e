#include "shell/c_ShellExec.h"

#include "core/SettingsStore.h"
#include "shell/ShellPresets.h"

namespace {
const QString kSection = QStringLiteral("ShellEXEC");
} // namespace

c_ShellExec::c_ShellExec(SettingsStore& store, ShellService& shell, UrlOpener& urls,
                         MessageBoxService& boxes)
    : m_store(store), m_shell(shell), m_urls(urls), m_boxes(boxes)
{
    SettingLoad();
}

c_ShellExec::~c_ShellExec()
{
    SettingSave();
}

void c_ShellExec::SettingLoad()
{
    m_browseAddress =
        m_store.GetIniString(kSection, QStringLiteral("BwAdd"), ShellPresets::defaultStartPage());
    m_netscape = m_store.getFlag(kSection, QStringLiteral("NC"), false);
}

void c_ShellExec::SettingSave()
{
    m_store.PutIniString(kSection, QStringLiteral("BwAdd"), m_browseAddress);
    m_store.putFlag(kSection, QStringLiteral("NC"), m_netscape);
}
