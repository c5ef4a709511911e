// libFuzzer target for the settings document: any bytes parse, are written
// back unchanged, and every value written reads back, also after the document
// is read again from its own bytes.
#include "platform/ini/Codepage.h"
#include "platform/ini/IniDocument.h"

#include <QHash>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

void check(bool ok, const char* what)
{
    if (!ok) {
        std::fprintf(stderr, "IniDocument: %s\n", what);
        std::abort();
    }
}

// What a reader gets back for a written value: up to the first line break,
// without blanks around it.
QByteArray readBack(QByteArray v)
{
    for (const char stop : {'\r', '\n'}) {
        const qsizetype at = v.indexOf(stop);
        if (at >= 0)
            v.truncate(at);
    }
    qsizetype s = 0;
    qsizetype e = v.size();
    while (s < e && (v[s] == ' ' || v[s] == '\t'))
        ++s;
    while (e > s && (v[e - 1] == ' ' || v[e - 1] == '\t'))
        --e;
    return v.mid(s, e - s);
}

struct Write {
    QString section;
    QString key;
    QByteArray value;
};

// The section names of the document's first header lines.
QStringList firstSections(const QByteArray& data, const Codepage& cp)
{
    QStringList names;
    for (const QByteArray& line : data.split('\n')) {
        const QByteArray t = line.trimmed();
        if (t.startsWith('[') && t.indexOf(']') > 1)
            names << cp.decode(t.mid(1, t.indexOf(']') - 1).trimmed());
        if (names.size() == 3)
            break;
    }
    return names;
}

void run(const QByteArray& data, const Codepage& cp)
{
    IniDocument doc(data, cp);
    check(doc.content() == data, "bytes read are not written back unchanged");

    // Names and a value taken from the input itself, so the fuzzer steers them.
    const QString fuzzSection = cp.decode(data.left(8));
    const QString fuzzKey = cp.decode(data.mid(8, 8));
    const QByteArray fuzzValue = data.mid(16, 24);
    QList<Write> writes{{"CTIME", "Count", "4"},
                        {fuzzSection, fuzzKey, fuzzValue},
                        {"CTIME", "Sum", fuzzValue},
                        {"ctime", "COUNT", "5"}};
    for (const QString& s : firstSections(data, cp)) {
        writes.append({s, "Count", "6"});
        writes.append({s, fuzzKey, "7"});
    }

    QHash<QPair<QString, QString>, QByteArray> written;
    for (const Write& w : writes) {
        const QByteArray before = doc.content();
        if (!doc.setValue(w.section, w.key, w.value)) {
            check(doc.content() == before, "a refused write changed the document");
            continue;
        }
        written.insert({w.section.toCaseFolded(), w.key.toCaseFolded()}, readBack(w.value));
        const IniDocument again(doc.content(), cp);
        for (auto it = written.cbegin(); it != written.cend(); ++it) {
            if (doc.value(it.key().first, it.key().second) != it.value())
                std::fprintf(stderr, "%s: [%s] %s\n", cp.name().constData(),
                             it.key().first.toUtf8().toHex().constData(),
                             it.key().second.toUtf8().toHex().constData());
            check(doc.value(it.key().first, it.key().second) == it.value(),
                  "a written value does not read back");
            check(again.value(it.key().first, it.key().second) == it.value(),
                  "a written value does not read back from the saved bytes");
        }
        // The same value again changes nothing.
        const QByteArray after = doc.content();
        check(doc.setValue(w.section, w.key, w.value) && doc.content() == after,
              "writing the same value again changed the document");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size)
{
    static const Codepage utf8("UTF-8");
    static const Codepage cp932("CP932");
    const QByteArray data(reinterpret_cast<const char*>(bytes), static_cast<qsizetype>(size));
    run(data, utf8);
    run(data, cp932);
    return 0;
}
