#include "shell/md_Link.h"

#include "core/MessageRoutines.h"
#include "platform/MessageBoxService.h"
#include "platform/ShellService.h"
#include "platform/files/FileReplace.h"
#include "platform/files/SmallFile.h"
#include "shell/DesktopExec.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace md_Link {
namespace {

const QString kSuffix = QStringLiteral(".desktop");
const QString kIconName = QStringLiteral("tessa");

QString folderWithSlash(const QString& folder)
{
    return folder.endsWith(u'/') ? folder : folder + u'/';
}

// The command that starts this very executable, with the settings folder of
// this run when one was given (made absolute: log-on starts it elsewhere). The
// folder goes in an option of the program's own, which takes any path as it
// is; "env TESSA_HOME=..." would take a program path holding "=" for one more
// assignment.
QStringList startCommand(ShellService& shell)
{
    const QString home = shell.settingsHome();
    if (home.isEmpty())
        return {shell.runningExecutable()};
    return {shell.runningExecutable(),
            QStringLiteral("--home=") + QFileInfo(home).absoluteFilePath()};
}

QByteArray entryText(const QStringList& command)
{
    QString text = QStringLiteral("[Desktop Entry]\n"
                                  "Type=Application\n"
                                  "Version=1.0\n"
                                  "Name=Tessa\n"
                                  "GenericName=Dial-up connection watcher\n"
                                  "GenericName[ja]=ダイヤルアップ接続モニター\n"
                                  "Comment=Counts the time and charges of dial-up connections\n"
                                  "Comment[ja]=ダイヤルアップ接続の時間と料金を表示します\n");
    text += QStringLiteral("Exec=") + DesktopExec::join(command) + u'\n';
    text += QStringLiteral("Icon=") + kIconName + u'\n';
    text += QStringLiteral("Terminal=false\n"
                           "Categories=Network;Dialup;\n");
    return text.toUtf8();
}

// Writes a whole file in one step, through a link to the file it names, the
// file's permissions kept; empty on success, else the system's reason.
QString writeWhole(const QString& path, const QByteArray& data)
{
    return FileReplace::replace(FileReplace::targetOf(path), data, nullptr).value_or(QString());
}

// The program's picture in the user's icon theme, for the entry's Icon key.
// Without it the entry still starts the program, so a failure here is not told.
void placeIcon(ShellService& shell, const QByteArray& png)
{
    if (png.isEmpty())
        return;
    const QString dataHome = QFileInfo(shell.applicationsFolder()).path();
    const QString folder = dataHome + QStringLiteral("/icons/hicolor/64x64/apps");
    if (QDir().mkpath(folder))
        writeWhole(folder + u'/' + kIconName + QStringLiteral(".png"), png);
}

void tell(MessageBoxService& boxes, const QString& text, int icon)
{
    vx3defmd::ApiMsgBox(boxes, text, icon);
}

// Makes the entry in the applications folder; a failure is told.
void CreateProgramsLink(ShellService& shell, MessageBoxService& boxes, const QString& path,
                        const QByteArray& iconPng)
{
    const QStringList command = startCommand(shell);
    QString reason;
    if (!DesktopExec::canCarry(command)) {
        reason = QStringLiteral("プログラムか設定フォルダのパスに、デスクトップエントリに"
                                "書けない制御文字があります。");
    } else {
        QDir().mkpath(QFileInfo(path).path()); // when it fails, the write says why
        reason = writeWhole(path, entryText(command));
    }
    if (reason.isEmpty()) {
        placeIcon(shell, iconPng);
        return;
    }
    tell(boxes,
         QStringLiteral("スタートアップ用のエントリを作成できませんでした。\n") + path +
             QStringLiteral("\n") + reason,
         MessageBoxService::Information);
}

// Copies the entry into the autostart folder, replacing an older one there.
bool copyEntry(const QString& from, const QString& to)
{
    constexpr qsizetype kMaxEntryBytes = 64 * 1024; // ours is well under 1 KiB
    const SmallFile::Content source = SmallFile::readWhole(from, kMaxEntryBytes);
    if (!source.refusal.isEmpty() || source.missing)
        return false;
    return QDir().mkpath(QFileInfo(to).path()) && writeWhole(to, source.data).isEmpty();
}

} // namespace

void RegisterStartUp(const QString& linkName, ShellService& shell, MessageBoxService& boxes,
                     const QByteArray& iconPng)
{
    const QString name =
        linkName.isEmpty() ? QFileInfo(shell.runningExecutable()).completeBaseName() : linkName;
    const QString fileName = name + kSuffix;
    const QString programsEntry = folderWithSlash(shell.applicationsFolder()) + fileName;
    const QString startUpEntry = folderWithSlash(shell.autostartFolder()) + fileName;

    CreateProgramsLink(shell, boxes, programsEntry, iconPng);
    // Each step below goes on whatever the one before it did.
    if (!copyEntry(programsEntry, startUpEntry))
        tell(boxes, QStringLiteral("移動に失敗しました"), MessageBoxService::Exclamation);
    if (!QFile::remove(programsEntry))
        tell(boxes, QStringLiteral("削除失敗"), MessageBoxService::Exclamation);
}

} // namespace md_Link
