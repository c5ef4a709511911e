/*
 * Keeps one IniDocument per path in m_files, read through SmallFile the first time it is needed
 * and again when its stamp shows another program changed it while none of our writes wait. write()
 * changes the document, records the write in unsaved and queues a flush on m_turnEnd for the end
 * of the current event loop turn. flush() replaces each changed file through FileReplace, after
 * re-applying the pending writes to a newer disk copy when there is one. Failures pile up in
 * m_failing until a later save succeeds or the destructor reports them. A file that could not be
 * read is never written.
 */
#include "platform/ini/IniProfile.h"

#include "platform/files/SmallFile.h"

#include <QCoreApplication>
#include <QFile>

#include <algorithm>
#include <cstdio>

IniProfile::IniProfile(Codepage codepage) : m_codepage(std::move(codepage)) {}

// Flushes first, so that the report below covers only what that last attempt left unsaved.
IniProfile::~IniProfile()
{
    flush();
    // The last try has been made: what failed now failed for good.
    for (auto it = m_failing.cbegin(); it != m_failing.cend(); ++it)
        std::fprintf(stderr, "tessa: %s could not be saved: %s\n",
                     QFile::encodeName(it.key()).constData(),
                     it.value().reason.toLocal8Bit().constData());
}

QString IniProfile::valueFrom(const IniDocument& doc, const Codepage& cp, const QString& section,
                              const QString& key, const QString& def)
{
    const auto raw = doc.value(section, key);
    if (!raw)
        return def;
    QString v = cp.decode(*raw);
    // A value over kMaxValueBytes is cut to at most that many encoded bytes without splitting a
    // character.
    if (raw->size() > kMaxValueBytes)
        v = cp.decode(cp.encodeLimited(v, kMaxValueBytes));
    return v;
}

bool IniProfile::setChanged(IniDocument& doc, const Codepage& cp, const QString& section,
                            const QString& key, const QString& value)
{
    const QByteArray bytes = cp.encode(value);
    const auto old = doc.value(section, key);
    // Equal decoded text counts as unchanged even when the bytes differ, so bytes that do not
    // survive a decode and encode stay as they were.
    if (old && (*old == bytes || cp.decode(*old) == value))
        return false;
    return doc.setValue(section, key, bytes);
}

void IniProfile::load(const QString& path, File& file)
{
    // Stamped before reading: a change made meanwhile shows at the next access.
    file.stamp = FileReplace::stampOf(path);
    SmallFile::Content content = SmallFile::readWhole(path, kMaxFileBytes);
    file.refusal = content.refusal;
    // Replaces any earlier document and its edits; current() reloads only when no writes wait, and
    // flush() re-applies them after it reloads.
    file.doc.emplace(content.data, m_codepage);
}

IniProfile::File& IniProfile::current(const QString& path)
{
    // operator[] makes an empty File for a new path, and its missing doc forces the first load.
    File& file = m_files[path];
    // Read again when another program changed it, unless our own writes wait.
    if (!file.doc || (file.unsaved.empty() && FileReplace::stampOf(path) != file.stamp))
        load(path, file);
    return file;
}

QString IniProfile::read(const QString& path, const QString& section, const QString& key,
                         const QString& def)
{
    return valueFrom(*current(path).doc, m_codepage, section, key, def);
}

bool IniProfile::isCut(const QString& path, const QString& section, const QString& key)
{
    const auto raw = current(path).doc->value(section, key);
    // True exactly when read() returns a shortened value for this key.
    return raw && raw->size() > kMaxValueBytes;
}

bool IniProfile::write(const QString& path, const QString& section, const QString& key,
                       const QString& value)
{
    if (section.isEmpty() || key.isEmpty())
        return false;
    File& file = current(path);
    if (!file.refusal.isEmpty()) {
        file.refusedWrites = true; // never replace a file we could not read
        return false;
    }
    if (!setChanged(*file.doc, m_codepage, section, key, value))
        return file.doc->value(section, key).has_value();
    // One pending entry per section and key, matched without regard to case like the document; a
    // later value replaces an earlier one, so flush re-applies only the newest.
    auto same = std::find_if(file.unsaved.begin(), file.unsaved.end(), [&](const Write& w) {
        return w.section.compare(section, Qt::CaseInsensitive) == 0 &&
               w.key.compare(key, Qt::CaseInsensitive) == 0;
    });
    if (same != file.unsaved.end())
        same->value = value;
    else
        file.unsaved.push_back({section, key, value});
    // Only one save is queued at a time. Without a QCoreApplication no loop runs, so writes wait
    // for an explicit flush or the destructor. m_turnEnd is the context object, so the call is
    // dropped if this object is gone first.
    if (!m_saveQueued && QCoreApplication::instance()) {
        m_saveQueued = true;
        QMetaObject::invokeMethod(
            &m_turnEnd,
            [this] {
                m_saveQueued = false;
                flush();
            },
            Qt::QueuedConnection);
    }
    return true;
}

std::vector<ProfileService::SaveFailure> IniProfile::flush()
{
    std::vector<SaveFailure> failures;
    for (auto& [path, file] : m_files) {
        if (file.refusedWrites && !file.refusal.isEmpty()) {
            failures.push_back({path, file.refusal});
            continue;
        }
        if (file.unsaved.empty())
            continue;
        // Reloading can itself set a refusal, which the next check then reports instead of saving.
        if (file.refusal.isEmpty() && FileReplace::stampOf(path) != file.stamp) {
            // Changed by another program since it was read: its content, our writes on top.
            load(path, file);
            for (const Write& w : file.unsaved)
                setChanged(*file.doc, m_codepage, w.section, w.key, w.value);
        }
        if (!file.refusal.isEmpty()) {
            failures.push_back({path, file.refusal});
            continue;
        }
        FileReplace::Stamp saved;
        if (const auto problem =
                FileReplace::replace(FileReplace::targetOf(path), file.doc->content(), &saved)) {
            failures.push_back({path, *problem});
            continue;
        }
        // The stamp of our own save, so that current() does not take it for another program's
        // change.
        file.stamp = saved;
        file.unsaved.clear();
        if (const auto failing = m_failing.constFind(path); failing != m_failing.cend()) {
            std::fprintf(stderr, "tessa: %s saved at attempt %d (the attempt before failed: %s)\n",
                         QFile::encodeName(path).constData(), failing->attempts + 1,
                         failing->reason.toLocal8Bit().constData());
            m_failing.erase(failing);
        }
    }
    // Not told yet: a later flush, at the latest the one at the end, tries again.
    for (const SaveFailure& f : failures) {
        // Each failure adds one attempt to the path's count, kept until a good save erases the
        // entry.
        Failing& failing = m_failing[f.path];
        failing.reason = f.reason;
        ++failing.attempts;
    }
    return failures;
}

std::optional<QString> IniProfile::saveProblem(const QString& path)
{
    const File& file = current(path);
    // A refusal to read is reported ahead of anything about replacing the file.
    if (!file.refusal.isEmpty())
        return file.refusal;
    return FileReplace::replaceProblem(path);
}

void IniProfile::removeStaleTemporaries(const QString& path)
{
    FileReplace::removeStaleTemporaries(path);
}
