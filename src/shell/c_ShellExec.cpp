#include "shell/c_ShellExec.h"

#include "core/MessageRoutines.h"
#include "core/SettingsFields.h"
#include "core/SettingsStore.h"
#include "platform/MessageBoxService.h"
#include "platform/ShellService.h"
#include "platform/UrlOpener.h"
#include "shell/DesktopExec.h"
#include "shell/ShellPresets.h"

#include <QFileInfo>
#include <QUrl>

namespace {
namespace Keys = SettingsKeys::ShellExec;
const QString kNoAssociation = QStringLiteral("関連づけが発見できませんでした。");
const QString kNoFile = QStringLiteral("関連づけのパスの位置にファイルがありません。");
const QString kInvalid = QStringLiteral("関連づけが不正です。");
const QString kNotAnAddress =
    QStringLiteral("「%1」はアドレスではないため開けませんでした。\n"
                   "機能設定の「ブラウザ・メーラー起動機能」で初期ページを直してください。");

// A command that starts the real program through another one: started as a
// whole, since its first word is not the program the association means.
bool isLauncher(const QStringList& args)
{
    if (args.isEmpty())
        return false;
    const QString name = QFileInfo(args.first()).fileName();
    if (name == QStringLiteral("env"))
        return true;
    return (name == QStringLiteral("flatpak") || name == QStringLiteral("snap")) &&
           args.size() > 1 && args.at(1) == QStringLiteral("run");
}
} // namespace

struct c_ShellExec::Settings {
    static QString startPage(const SettingsStore&) { return ShellPresets::defaultStartPage(); }
    static constexpr auto kFields = std::to_array<SettingsField<c_ShellExec>>({
        {Keys::StartPage, &c_ShellExec::m_browseAddress, &startPage},
        {Keys::TypeSwitches, &c_ShellExec::m_netscape},
    });
    static_assert(SettingsFields::bindable(Keys::kSection, kFields));
};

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
    SettingsFields::load(m_store, Keys::kSection, Settings::kFields, *this);
}

void c_ShellExec::SettingSave()
{
    SettingsFields::save(m_store, Keys::kSection, Settings::kFields, *this);
}

c_ShellExec::ExecCommand c_ShellExec::ExecPathFromCommand(const QString& exec)
{
    const std::optional<QStringList> args = DesktopExec::split(exec);
    if (!args || args->isEmpty())
        return {};
    ExecCommand command;
    const QString found = m_shell.findProgram(args->first());
    if (isLauncher(*args)) {
        command.kind = ExecCommand::Launcher;
        command.program = found.isEmpty() ? args->first() : found;
        command.arguments = args->mid(1);
    } else {
        command.kind = ExecCommand::Program;
        command.program = found;
    }
    return command;
}

c_ShellExec::Found c_ShellExec::findCommand(const QString& name, bool FuncFlag,
                                            ExecCommand& command)
{
    QString type = name;
    if (!FuncFlag) {
        type = m_shell.mimeTypeForExtension(name.startsWith(u'.') ? name.mid(1) : name);
        if (type.isEmpty())
            return Found::None;
    } else if (!type.contains(u'/')) {
        type = QStringLiteral("x-scheme-handler/") + name.toLower();
    }
    const ShellService::Association a = m_shell.defaultApplication(type);
    if (a.result == ShellService::Lookup::Error)
        return Found::Error;
    if (a.result == ShellService::Lookup::None || a.exec.isEmpty())
        return Found::None;
    command = ExecPathFromCommand(a.exec);
    return Found::Yes;
}

QString c_ShellExec::FindExecutable(const QString& strExtensionName, bool FuncFlag)
{
    ExecCommand command;
    if (findCommand(strExtensionName, FuncFlag, command) != Found::Yes)
        return {};
    if (command.kind == ExecCommand::Launcher)
        return DesktopExec::join(QStringList{command.program} + command.arguments);
    return command.program;
}

QString c_ShellExec::GetLongFilename(const QString& sShortName)
{
    return m_shell.canonicalPath(sShortName);
}

void c_ShellExec::ShellAppExec(int FlagIndex, const QString& FindExecString,
                               const QString& ShellExecString, bool IsShellMailer)
{
    if (FlagIndex != 0 && FlagIndex != 1)
        return;
    if (FlagIndex == 1 && !m_netscape) {
        // The start page, or "mailto:" for a new mail, whatever is associated.
        openBySystem(ShellExecString);
        return;
    }

    ExecCommand command;
    switch (findCommand(FindExecString, true, command)) {
    case Found::Error:
        openBySystem(ShellExecString);
        return;
    case Found::None:
        tell(kNoAssociation);
        return;
    case Found::Yes:
        break;
    }
    if (command.kind == ExecCommand::Invalid) {
        tell(kInvalid);
        return;
    }
    if (command.kind == ExecCommand::Program) {
        // The file must be there; it is started under the name the association
        // gives, since a program reached through a link may act on that name
        // (snap's /snap/bin entries, multi-call programs).
        const QString file = GetLongFilename(command.program);
        if (file.isEmpty() || !m_shell.isFile(file)) {
            tell(kNoFile);
            return;
        }
    }

    QStringList arguments = command.arguments;
    if (m_netscape) {
        if (FlagIndex == 1 && !IsShellMailer) { // the association was checked first
            openBySystem(ShellExecString);
            return;
        }
        if (FlagIndex == 0)
            arguments << (IsShellMailer ? QStringLiteral("-mail") : QStringLiteral("-browser"));
        else
            arguments << QStringLiteral("-h") << QStringLiteral("mailto:");
    }
    if (!m_shell.startDetached(command.program, arguments))
        tell(kInvalid);
}

void c_ShellExec::openBySystem(const QString& address)
{
    // A text that is no address (such as "-e" or "; touch x") is never handed
    // on, where an opener might take it for an option or a file; the user
    // learns why nothing opens.
    const QUrl url = QUrl::fromUserInput(address);
    if (!url.isValid()) {
        tell(kNotAnAddress.arg(address));
        return;
    }
    m_urls.open(url); // the result is not looked at
}

void c_ShellExec::tell(const QString& text)
{
    vx3defmd::ApiMsgBox(m_boxes, text, MessageBoxService::Exclamation);
}
