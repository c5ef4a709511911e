/*
 * Reads and writes settings through IniDocument over the bytes stored for each path, decoded and
 * encoded with the fake's codepage, so a test sees the bytes a real file would hold.
 */
#include "fakes/FakeProfile.h"

#include "platform/ini/IniDocument.h"
#include "platform/ini/IniProfile.h"

QString FakeProfile::read(const QString& path, const QString& section, const QString& key,
                          const QString& def)
{
    // A path with no stored bytes gives the default without parsing anything.
    const auto it = files.constFind(path);
    if (it == files.constEnd())
        return def;
    return IniProfile::valueFrom(IniDocument(*it, codepage), codepage, section, key, def);
}

bool FakeProfile::isCut(const QString& path, const QString& section, const QString& key)
{
    // An unknown path yields empty bytes, so its keys never count as cut.
    const auto raw = IniDocument(files.value(path), codepage).value(section, key);
    return raw && raw->size() > kMaxValueBytes;
}

bool FakeProfile::write(const QString& path, const QString& section, const QString& key,
                        const QString& value)
{
    if (readOnly || section.isEmpty() || key.isEmpty())
        return false;
    // Recorded before setValue runs, so a write the document refuses still shows in writes and
    // log.
    writes.append(path + u'|' + section + u'|' + key);
    log.append(section + u'/' + key + u'=' + value);
    IniDocument doc(files.value(path), codepage);
    if (!doc.setValue(section, key, codepage.encode(value)))
        return false;
    // The stored bytes change only after setValue succeeds.
    files.insert(path, doc.content());
    return true;
}
