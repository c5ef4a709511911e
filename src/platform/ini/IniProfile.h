#pragma once

#include "platform/ProfileService.h"
#include "platform/files/FileReplace.h"
#include "platform/ini/Codepage.h"
#include "platform/ini/IniDocument.h"

#include <QHash>
#include <QObject>
#include <map>
#include <memory>

// INI files on disk, each kept in memory as a document once it has been read.
// Writes change the document; flush() saves every changed document in one
// replace of its file (see FileReplace), so a crash, a kill or a full disk
// leaves either all of a save or none of it. Writes made while an event loop
// runs are saved at the end of that turn of the loop without waiting for a
// flush. A file changed on disk by another program is read again; writes not
// yet saved are then made on top of its new content.
class IniProfile final : public ProfileService {
public:
    // No settings file comes near this; a bigger one is not read (nor written).
    static constexpr qsizetype kMaxFileBytes = 16 * 1024 * 1024;

    explicit IniProfile(Codepage codepage);
    // Saves what is still unsaved, then tells on standard error of each file
    // that could not be saved in the end. A save that failed and then
    // succeeded on a later attempt is told as saved, with the attempt it took.
    ~IniProfile() override;
    IniProfile(const IniProfile&) = delete;
    IniProfile& operator=(const IniProfile&) = delete;

    QString read(const QString& path, const QString& section, const QString& key,
                 const QString& def) override;
    bool isCut(const QString& path, const QString& section, const QString& key) override;
    bool write(const QString& path, const QString& section, const QString& key,
               const QString& value) override;
    std::vector<SaveFailure> flush() override;
    std::optional<QString> saveProblem(const QString& path) override;
    void removeStaleTemporaries(const QString& path) override;
    Codepage textCodepage() const override { return m_codepage; }

    const Codepage& codepage() const { return m_codepage; }

    // Shared by the in-memory fake: the value read from a document.
    static QString valueFrom(const IniDocument& doc, const Codepage& cp, const QString& section,
                             const QString& key, const QString& def);
    // Sets the value unless the key already holds it, so that bytes the
    // character set cannot give back stay as they are. False when nothing changed.
    static bool setChanged(IniDocument& doc, const Codepage& cp, const QString& section,
                           const QString& key, const QString& value);

private:
    struct Write {
        QString section;
        QString key;
        QString value;
    };
    struct File {
        std::optional<IniDocument> doc;
        FileReplace::Stamp stamp;   // the file as it was read or last saved
        QString refusal;            // why the file is neither read nor written
        bool refusedWrites = false; // writes were turned away for that reason
        std::vector<Write> unsaved;
    };
    // The attempts to save a file that failed since its last good save.
    struct Failing {
        QString reason; // of the last one
        int attempts = 0;
    };
    File& current(const QString& path);
    void load(const QString& path, File& file);

    Codepage m_codepage;
    std::map<QString, File> m_files;
    QHash<QString, Failing> m_failing; // told when the outcome is known
    QObject m_turnEnd;                 // carries the save at the end of a turn
    bool m_saveQueued = false;
};
