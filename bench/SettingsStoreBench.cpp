// The settings file with its whole key table: reading one key, and the full
// set of writes a normal end makes, flush included.
#include "core/AppOptions.h"
#include "core/SettingsStore.h"
#include "platform/ini/IniProfile.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

const char* const kFullTable =
    "[DEF]\r\nUserDEF=False\r\nSplash=False\r\nNow=2026/12/12 10:00:00\r\nFormTop=1200\r\n"
    "FormLeft=2400\r\neFormTop=1200\r\neFormLeft=2400\r\nConnect=0\r\n"
    "[FOPT]\r\nLog=True\r\nLogFN=/home/taro/.config/tessa/MyLog.log\r\nGetIP=True\r\n"
    "WndPos=False\r\nMnthLog=True\r\nStartUp=False\r\nConnect=False\r\nT_Pop=True\r\n"
    "P_Pop=False\r\n[EFRM]\r\nStart=False\r\nAutoE=True\r\nRest=False\r\n"
    "[CTIME]\r\nCount=12\r\nLimitDBL=15\r\nSum=1900/01/02 06:00:00\r\n"
    "[CTEL]\r\nMode=4\r\nAddMin=3\r\nAddMoney=10\r\ntMNIn=23\r\ntMNOut=8\r\nMNAddMin=4\r\n"
    "MNAddCost=10\r\nSum=1230\r\n[CPRB]\r\nMode=1\r\nAddMin=3\r\nAddCost=10\r\nAddLimit=0\r\n"
    "Base=1800\r\nbLimit=15\r\nFixIN=0\r\nFixOut=0\r\nSum=0\r\nLimitMem=1899/12/30 03:00:00\r\n"
    "[CTCLOSE]\r\nConTuinfo=False\r\nConTuinfoFORTH=False\r\nReDialog=False\r\nDOpt=0\r\n"
    "ArIvStr=n\r\nArIvValue=30\r\nArIvNext=10\r\n[CLOG]\r\nODate=2026/12/12 10:00:00\r\n"
    "CLOSEDtf=False\r\nCLOSEDpf=False\r\nCLOSEtsf=True\r\nTCloseBL=True\r\nPCloseBL=True\r\n"
    "TCloseDay=0\r\nPCloseDay=0\r\n[ShellEXEC]\r\nBwAdd=https://example.org/\r\nNC=False\r\n";

// The table, followed by padKiB kibibytes of a section nobody reads: a file
// grown by hand or by another program.
struct Fixture {
    QTemporaryDir dir;
    IniProfile profile{Codepage("UTF-8")};
    bool userDef = false;
    SettingsStore store{profile, dir.path(), "taro", userDef};
    explicit Fixture(qsizetype padKiB = 0)
    {
        QFile f(store.commonFile());
        f.open(QIODevice::WriteOnly);
        f.write(kFullTable);
        if (padKiB > 0) {
            QByteArray pad = "[Pad]\r\n";
            for (int i = 0; pad.size() < padKiB * 1024; ++i)
                pad += "k" + QByteArray::number(i) + '=' + QByteArray(100, 'x') + "\r\n";
            f.write(pad);
        }
    }
};

void BM_ReadOneKey(benchmark::State& state)
{
    Fixture fx;
    for (auto _ : state)
        benchmark::DoNotOptimize(fx.store.getWhole("CPRB", "Base", 1800));
}
BENCHMARK(BM_ReadOneKey);

// Every key of the table written once, with the three flushes of a normal end
// (made one save, as at the end of the program); only DEF / Now changes.
// Argument: the size of the padding in KiB.
void BM_ShutdownSave(benchmark::State& state)
{
    Fixture fx(state.range(0));
    const QByteArray table(kFullTable);
    struct Key {
        QString section, key, value;
    };
    QList<Key> keys;
    QString section;
    for (const QByteArray& line : table.split('\n')) {
        const QString l = QString::fromUtf8(line).trimmed();
        if (l.startsWith('['))
            section = l.mid(1, l.size() - 2);
        else if (l.contains('='))
            keys.append({section, l.section('=', 0, 0), l.section('=', 1)});
    }
    int round = 0;
    for (auto _ : state) {
        ++round;
        SettingsStore::OneSave save(fx.store); // as the end of the program makes it
        for (const Key& k : keys) {
            const bool flush = k.key == "UserDEF" || (k.section == "CTEL" && k.key == "Sum") ||
                               (k.section == "CTCLOSE" && k.key == "DOpt");
            fx.store.PutIniString(k.section, k.key,
                                  k.key == "Now" ? QString::number(round) : k.value, flush);
        }
    }
    state.counters["keys"] = static_cast<double>(keys.size());
}
BENCHMARK(BM_ShutdownSave)->Arg(0)->Arg(8192)->Unit(benchmark::kMillisecond);

} // namespace
