/*
 * Keeps a fake profile's INI files as encoded bytes. Reads parse the stored bytes with the real
 * INI reader. Each accepted write is logged and then rewritten through IniDocument, so tests see
 * both the order of calls and the bytes a real file would hold.
 */
#include "platform/fake/FakeProfile.h"

#include "platform/IniDocument.h"
#include "platform/IniProfile.h"

QString FakeProfile::read(const QString& path, const QString& section, const QString& key,
                          const QString& def)
{
    const auto it = files.constFind(path);
    if (it == files.constEnd())
        return def;
    return IniProfile::valueFrom(*it, codepage, section, key, def);
}

bool FakeProfile::write(const QString& path, const QString& section, const QString& key,
                        const QString& value)
{
    // A refused write leaves writes, log and files untouched.
    if (readOnly || section.isEmpty() || key.isEmpty())
        return false;
    writes.append(path + u'|' + section + u'|' + key);
    log.append(section + u'/' + key + u'=' + value);
    IniDocument doc(files.value(path), codepage);
    doc.setValue(section, key, codepage.encode(value));
    files.insert(path, doc.content());
    return true;
}
