/*
 * Starts the migration tool. It finds the application directory, opens an INI profile in the
 * environment's codepage and picks the earlier version's registry store. These go to Migration
 * together with the present moment and a check for a running Tessa, and Form1 shows that migration
 * until the event loop ends. The check is a lambda over the candidate lock files, so each call
 * looks at the locks as they are at that moment, not as they were at start-up.
 */
#include "migrate/Form1.h"
#include "migrate/Migration.h"
#include "migrate/TessaLock.h"
#include "platform/files/AppDirectory.h"
#include "platform/ini/Codepage.h"
#include "platform/ini/IniProfile.h"
#include "platform/registry/RegistryFileStore.h"
#include "platform/registry/WineServerProbe.h"

#include <QApplication>
#include <QDir>

namespace {

// The earlier version's store: a registry export named by TESSAMOVE_REG, else
// the user.reg of the Wine prefix ($WINEPREFIX, by default ~/.wine).
RegistryFileStore oldStore()
{
    // An explicit export wins: when TESSAMOVE_REG is set, WINEPREFIX is not read at all.
    const QString exported = qEnvironmentVariable("TESSAMOVE_REG");
    if (!exported.isEmpty())
        return RegistryFileStore::regExport(exported);
    QString prefix = qEnvironmentVariable("WINEPREFIX");
    if (prefix.isEmpty())
        prefix = QDir::homePath() + QStringLiteral("/.wine");
    // The lambda captures the prefix by value and asks wineserver only when it is called. It gives
    // an empty string while no wineserver serves the prefix, and otherwise the notice text.
    return RegistryFileStore::wineUserReg(
        QDir(prefix).filePath(QStringLiteral("user.reg")), [prefix]() -> QString {
            if (!WineServerProbe::serves(prefix))
                return {};
            return QStringLiteral("Wine がこのプレフィックスで動作中です。"
                                  "Wine は終了するときにレジストリを書き戻すため、"
                                  "古いデータは残しました。Wine を終了して"
                                  "（wineserver -k）から、Tessa を使う前に"
                                  "もう一度実行すると削除できます。");
        });
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tessamove"));

    const QString appDir =
        AppDirectory::locateFromEnvironment(QCoreApplication::applicationDirPath());
    IniProfile profile(Codepage::fromEnvironment());
    RegistryFileStore store = oldStore();
    const QStringList locks = TessaLock::candidates(appDir);
    // The lock lambda calls anyHeld on every use, so a Tessa started after this tool is still
    // seen.
    Migration migration({store, profile, appDir, QDateTime::currentDateTime(),
                         [locks] { return TessaLock::anyHeld(locks); }});

    Form1 form(migration);
    // Form_Load runs before the event loop starts, so the form is ready before the first event
    // arrives.
    form.Form_Load();
    return QApplication::exec();
}
