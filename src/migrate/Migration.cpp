/*
 * Runs the migration in two steps: transfer reads the old section from the store and writes it
 * into the settings file, and removeOld deletes that section only when transfer returned Written.
 * Each outcome sets the window's line texts and may add lines to the note. Store operations that
 * may take long go through slow, which hands them to the runner given to setSlowRunner or else
 * runs them inline.
 */
#include "migrate/Migration.h"

#include "migrate/md_INI.h"
#include "migrate/md_Reg.h"
#include "platform/AppSettingsStore.h"

namespace {

const QString kTransferred = QStringLiteral("レジストリデータを iniファイルに転送しました。");
const QString kDeleted = QStringLiteral("レジストリデータを削除しました。");
const QString kIniUntouched = QStringLiteral("iniファイルは変更していません。");
const QString kOldKept = QStringLiteral("レジストリデータは残してあります。");

} // namespace

Migration::Migration(Setup setup) : m_s(std::move(setup)) {}

// The runner receives a void callback that stores the step's result in a local captured by
// reference, so it must finish the work before it returns.
bool Migration::slow(const std::function<bool()>& step)
{
    bool result = false;
    if (m_runSlow)
        m_runSlow([&result, &step] { result = step(); });
    else
        result = step();
    return result;
}

Migration::Transfer Migration::transfer()
{
    // The lambda is called at once, so each early return still ends up in m_transfer, which
    // removeOld reads.
    m_transfer = [this] {
        // With no check given, the main program counts as not running.
        if (m_s.tessaRuns && m_s.tessaRuns()) {
            m_transferText = QStringLiteral("Tessa が動作中のため転送しませんでした。");
            m_removalText = QStringLiteral("Tessa を終了してから実行してください。");
            m_note << QStringLiteral("Tessa は終了するときに設定を保存するため、"
                                     "動作中に転送した値は上書きされます。");
            return Transfer::TessaRunning;
        }
        if (!slow([this] { return m_s.store.load(); })) {
            m_transferText = QStringLiteral("レジストリデータを読めませんでした。");
            m_removalText = kIniUntouched;
            m_note << m_s.store.location() + QStringLiteral(": ") + m_s.store.error();
            return Transfer::StoreUnreadable;
        }
        // Without the old section nothing is written and the settings file stays as it was.
        if (!m_s.store.hasSection(md_Reg::kApp, md_Reg::kSection)) {
            m_transferText = QStringLiteral("移行するレジストリデータはありません。");
            m_removalText = kIniUntouched;
            m_note << QStringLiteral("探した場所: ") + m_s.store.location();
            return Transfer::NothingFound;
        }
        const OldSettings old = md_Reg::ReadOldSettings(m_s.store, m_s.appDir, m_s.now.date());
        md_INI::SettingsFile file(m_s.profile, m_s.appDir);
        const QString now = m_s.now.toString(QStringLiteral("yyyy/MM/dd HH:mm:ss"));
        // Unconverted values do not stop the transfer; their names are listed in the note.
        if (!old.unconverted.isEmpty())
            m_note << QStringLiteral("変換できない値は既定値にしました: ") +
                          old.unconverted.join(QStringLiteral(", "));
        if (!md_INI::WriteIniSettings(file, old, now)) {
            m_transferText = QStringLiteral("iniファイルに書き込めませんでした。");
            m_removalText = kOldKept;
            m_note << file.path();
            return Transfer::WriteFailed;
        }
        m_transferText = kTransferred;
        return Transfer::Written;
    }();
    return m_transfer;
}

Migration::Removal Migration::removeOld()
{
    // Before any transfer m_transfer is NothingFound, so calling removeOld first deletes nothing.
    if (m_transfer != Transfer::Written)
        return Removal::Kept; // the first step's texts say it all
    // Any non-empty reason from the store keeps the old data, and the reason goes into the note.
    if (const QString busy = m_s.store.busyReason(); !busy.isEmpty()) {
        m_removalText = QStringLiteral("レジストリデータは削除しませんでした。");
        m_note << busy;
        return Removal::KeptWineRunning;
    }
    if (!slow([this] { return m_s.store.deleteSection(md_Reg::kApp, md_Reg::kSection); })) {
        m_removalText = QStringLiteral("レジストリデータを削除できませんでした。");
        // The store's error is added only when it has one, after a space.
        m_note << m_s.store.location() +
                      (m_s.store.error().isEmpty() ? QString() : u' ' + m_s.store.error());
        return Removal::DeleteFailed;
    }
    m_removalText = kDeleted;
    return Removal::Deleted;
}
