#pragma once

#include <QString>
#include <QStringList>

class MessageBoxService;
class SettingsStore;
class ShellService;
class UrlOpener;

// Starts the user's web browser or mail program: the program alone, or the
// start page / a new mail through the desktop's opener. Keeps the start page
// and the Netscape switch option (section ShellEXEC), read when created and
// written when destroyed.
class c_ShellExec {
public:
    c_ShellExec(SettingsStore& store, ShellService& shell, UrlOpener& urls,
                MessageBoxService& boxes);
    ~c_ShellExec();
    c_ShellExec(const c_ShellExec&) = delete;
    c_ShellExec& operator=(const c_ShellExec&) = delete;

    // FlagIndex 0 starts the program associated with FindExecString ("http" or
    // "mailto"); 1 lets the desktop open ShellExecString. Failures are told to
    // the user.
    void ShellAppExec(int FlagIndex, const QString& FindExecString, const QString& ShellExecString,
                      bool IsShellMailer);
    // The program an association starts (for a launcher, its whole command):
    // of a protocol or MIME type with FuncFlag true, of a file extension with it
    // false. Empty when there is none.
    QString FindExecutable(const QString& strExtensionName, bool FuncFlag);
    // The canonical absolute path; empty when a component does not exist.
    QString GetLongFilename(const QString& sShortName);

    QString BrowseAddress() const { return m_browseAddress; }
    void set_BrowseAddress(const QString& address) { m_browseAddress = address; }
    bool NetscapeFlagSupport() const { return m_netscape; }
    void set_NetscapeFlagSupport(bool on) { m_netscape = on; }

    void SettingLoad();
    void SettingSave();

    // What an association's Exec value starts: the program alone (its switches
    // and field codes go), or for a launcher such as "flatpak run ..." the
    // whole command without its field codes.
    struct ExecCommand {
        enum Kind { Invalid, Program, Launcher };
        Kind kind = Invalid;
        QString program; // absolute when found on PATH
        QStringList arguments;
    };
    ExecCommand ExecPathFromCommand(const QString& exec);

private:
    struct Settings; // binds the section's keys to the members
    enum class Found { Yes, None, Error };
    Found findCommand(const QString& name, bool FuncFlag, ExecCommand& command);
    void openBySystem(const QString& address);
    void tell(const QString& text);

    SettingsStore& m_store;
    ShellService& m_shell;
    UrlOpener& m_urls;
    MessageBoxService& m_boxes;

    QString m_browseAddress;
    bool m_netscape = false;
};
