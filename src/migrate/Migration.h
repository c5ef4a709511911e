#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>

class AppSettingsStore;
class ProfileService;

// The migration's two steps and what the window says about each. The old data
// is deleted only after the settings file was written and flushed without
// error; nothing is written while Tessa runs or when there is no old data.
class Migration {
public:
    enum class Transfer { Written, NothingFound, StoreUnreadable, TessaRunning, WriteFailed };
    enum class Removal { Deleted, KeptWineRunning, Kept, DeleteFailed };

    struct Setup {
        AppSettingsStore& store;
        ProfileService& profile;
        QString appDir;                  // with its trailing "/"
        QDateTime now;                   // local time
        std::function<bool()> tessaRuns; // true while a Tessa holds its lock
    };

    // Runs a step of the store that may take long (reading or rewriting a
    // large file) and returns when it is done.
    using SlowRunner = std::function<void(const std::function<void()>&)>;

    explicit Migration(Setup setup);

    // How the slow steps are run; by default in the caller's thread. The
    // runner may run them in another thread: nothing else touches the store
    // meanwhile.
    void setSlowRunner(SlowRunner run) { m_runSlow = std::move(run); }

    // Reads the old settings and writes them into the settings file.
    Transfer transfer();
    // Deletes the old section when the transfer succeeded and the store allows it.
    Removal removeOld();

    // The two lines of the window after each step, and any further explanation.
    QString transferText() const { return m_transferText; }
    QString removalText() const { return m_removalText; }
    QString note() const { return m_note.join(u'\n'); }

private:
    bool slow(const std::function<bool()>& step);

    Setup m_s;
    SlowRunner m_runSlow;
    Transfer m_transfer = Transfer::NothingFound;
    QString m_transferText;
    QString m_removalText;
    QStringList m_note;
};
