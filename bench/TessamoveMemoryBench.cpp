// Peak memory of Tessamove's run on a large Wine prefix: a generated "user.reg"
// (default 20 MB) with the old section in its middle, moved by the window as
// tessamove moves it (transfer, then removal). The figure is the process's peak
// resident size (VmHWM), measured once the OK button is on.
//   build/bench/tessamove_memory_bench [MEGABYTES]
// Exit status 1 when the peak is over three times the file plus 50 MB.
#include "PeakMemory.h"
#include "migrate/Form1.h"
#include "migrate/Migration.h"
#include "platform/ini/Codepage.h"
#include "platform/ini/IniProfile.h"
#include "platform/registry/RegistryFileStore.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTemporaryDir>
#include <cstdio>

namespace {

// A prefix's user.reg of about `bytes` bytes in the shapes Wine writes: keys
// with their time stamps, strings, numbers and hex blocks over several lines.
// Written piece by piece, so that making it takes little memory itself.
bool writeUserReg(const QString& path, qint64 bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write("WINE REGISTRY Version 2\n;; All keys relative to \\\\User\\\\S-1-5-21-0-0-0-1000\n\n"
            "#arch=win32\n");
    const QByteArray tessa =
        "[Software\\\\VB and VBA Program Settings\\\\vx3\\\\Tessa] 1700000000\n"
        "#time=1d9a0b0c0d0e0f0\n\"FormTop\"=\"1200\"\n\"FormLeft\"=\"3000\"\n"
        "\"Count\"=\"12\"\n\"Sum\"=\"10800000\"\n\"Cs_Mode\"=\"2\"\n"
        "\"LogFN\"=\"C:\\\\Program "
        "Files\\\\Tessa\\\\MyLog.log\"\n\"BAdd\"=\"http://example.jp/\"\n\n";
    qint64 written = f.size();
    bool tessaDone = false;
    QByteArray chunk;
    for (int n = 0; written < bytes; ++n) {
        chunk += "[Software\\\\Classes\\\\CLSID\\\\{" +
                 QByteArray::number(0x10000000 + n, 16).toUpper() +
                 "-0000-0000-C000-000000000046}\\\\InprocServer32] 1700000000\n"
                 "#time=1d9a0b0c0d0e0f0\n"
                 "@=\"C:\\\\windows\\\\system32\\\\ole32.dll\"\n"
                 "\"ThreadingModel\"=\"Both\"\n"
                 "\"Flags\"=dword:0000000" +
                 QByteArray::number(n % 10) +
                 "\n"
                 "\"Name\"=str(2):\"%SystemRoot%\\\\system32\\\\\\x8868\\x793a " +
                 QByteArray::number(n) +
                 "\"\n"
                 "\"Data\"=hex:00,01,02,03,04,05,06,07,08,09,0a,0b,0c,0d,0e,0f,10,11,12,13,14,\\\n"
                 "  15,16,17,18,19,1a,1b,1c,1d,1e,1f\n\n";
        if (!tessaDone && written + chunk.size() >= bytes / 2) {
            chunk += tessa;
            tessaDone = true;
        }
        if (chunk.size() >= 64 * 1024) {
            if (f.write(chunk) != chunk.size())
                return false;
            written += chunk.size();
            chunk.clear();
        }
    }
    return f.write(chunk) == chunk.size();
}

} // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const qint64 megabytes = argc > 1 ? QByteArray(argv[1]).toLongLong() : 20;
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const QString prefix = dir.filePath(QStringLiteral("prefix"));
    const QString appDir = dir.filePath(QStringLiteral("app")) + u'/';
    if (!dir.isValid() || !QDir().mkpath(prefix) || !QDir().mkpath(appDir) ||
        !writeUserReg(prefix + QStringLiteral("/user.reg"), megabytes * 1024 * 1024)) {
        std::fprintf(stderr, "cannot make the prefix\n");
        return 2;
    }
    const qint64 size = QFileInfo(prefix + QStringLiteral("/user.reg")).size();
    const qint64 before = PeakMemory::resident();

    IniProfile profile(Codepage(QByteArrayLiteral("UTF-8")));
    RegistryFileStore store = RegistryFileStore::wineUserReg(prefix + QStringLiteral("/user.reg"),
                                                             [] { return QString(); });
    Migration migration({store, profile, appDir, QDateTime::currentDateTime(), {}});
    Form1 form(migration);
    QElapsedTimer clock;
    clock.start();
    form.Form_Load();
    while (!form.Command1()->isEnabled())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    const qint64 took = clock.elapsed();
    const qint64 peak = PeakMemory::resident();
    const qint64 limit = PeakMemory::limitFor(size);

    std::printf("user.reg %.1f MB; peak resident %.1f MB (%.1f MB before the run, %.1f times the "
                "file); limit %.1f MB; %lld ms; %s / %s\n",
                PeakMemory::mb(size), PeakMemory::mb(peak), PeakMemory::mb(before),
                double(peak) / double(size), PeakMemory::mb(limit), static_cast<long long>(took),
                qPrintable(migration.transferText()), qPrintable(migration.removalText()));
    return peak <= limit ? 0 : 1;
}
