/*
 * Test base for the log tests: it builds the time, telephone and provider totals and the c_Log
 * that closes them, over a fake platform with settings held in memory and a real temporary folder
 * for the log file. Tests store settings text, call start at a chosen clock time, drive c_Log,
 * then read back the settings, the history writes and the message boxes the fake recorded. restart
 * simulates a new run over the same stored settings, and TearDown releases everything.
 */
#pragma once

#include "accounting/InfoPopups.h"
#include "accounting/c_CostPRB.h"
#include "accounting/c_CostTEL.h"
#include "accounting/c_Time.h"
#include "core/AppOptions.h"
#include "core/SettingsStore.h"
#include "fakes/FakePlatform.h"
#include "log/c_Log.h"
#include "ui/vx3defmd.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

// The estimators' pop-ups play no part in the closings.
class NoPopups final : public InfoPopups {
public:
    void showNotice(const QString&, int) override {}
    void showAlarmDialog(const QString&, int, std::weak_ptr<AlarmDialogActions>) override {}
    void showLineQuestion(const QString&, int, std::weak_ptr<AlarmDialogActions>) override {}
};

// Writes through to another profile, except one key, which fails.
class FailingKeyProfile final : public ProfileService {
public:
    // Holds a reference to the inner profile, which must outlive this object.
    FailingKeyProfile(ProfileService& inner, QString failingKey)
        : key(std::move(failingKey)), m_inner(inner)
    {
    }
    QString read(const QString& path, const QString& section, const QString& k,
                 const QString& def) override
    {
        return m_inner.read(path, section, k, def);
    }
    bool isCut(const QString& path, const QString& section, const QString& k) override
    {
        return m_inner.isCut(path, section, k);
    }
    bool write(const QString& path, const QString& section, const QString& k,
               const QString& value) override
    {
        // A write of the failing key returns false without reaching the inner profile, so that key
        // is never stored; every other call passes straight through.
        return k != key && m_inner.write(path, section, k, value);
    }
    std::vector<SaveFailure> flush() override { return m_inner.flush(); }
    std::optional<QString> saveProblem(const QString& path) override
    {
        return m_inner.saveProblem(path);
    }
    void removeStaleTemporaries(const QString& path) override
    {
        m_inner.removeStaleTemporaries(path);
    }
    Codepage textCodepage() const override { return m_inner.textCodepage(); }

    // Public so a test can switch the failing key after the profile is already in use.
    QString key;

private:
    ProfileService& m_inner;
};

// The service objects a closing reads and resets, over an in-memory settings
// file in a real application folder (the log file is real).
class LogFixture : public ::testing::Test {
protected:
    QTemporaryDir dir;
    // Members are initialised in declaration order, so dir exists before the paths built from it,
    // and fake exists before store takes its profile.
    QString appDir = dir.path() + u'/';
    QString settingsFile = appDir + "tsDef.ini";
    QString historyFile = appDir + "MnLog.ini";
    FakePlatform fake;
    AppOptionsRecord options;
    SettingsStore store{fake.profile, appDir, "taro", options.UserDEF};
    NoPopups popups;
    Codepage codepage{"UTF-8"};
    std::unique_ptr<c_Time> time;
    std::unique_ptr<c_CostTEL> tel;
    std::unique_ptr<c_CostPRB> prb;
    std::unique_ptr<c_Log> log;
    // A test may point this at another profile before start; the c_Log built there writes its
    // history through it.
    ProfileService* historyProfile = &fake.profile; // where the history is written

    void SetUp() override
    {
        options.MnthLog = true;
        options.LogFN = appDir + "MyLog.log";
    }
    void TearDown() override { stop(); }

    // Boxes go through the common message routine, answered by the fake.
    c_Log::MsgBox fakeBoxes()
    {
        return [this](const QString& text, int style) {
            return vx3defmd::ApiMsgBox(fake.messageBox, text, style);
        };
    }
    void start(DateTime now, c_Log::MsgBox boxes = {})
    {
        // The clock is set before construction so each object starts at the given time. An empty
        // boxes callback falls back to fakeBoxes.
        fake.clock.set(now);
        time = std::make_unique<c_Time>(store, fake.clock);
        tel = std::make_unique<c_CostTEL>(store, fake.clock, popups);
        prb = std::make_unique<c_CostPRB>(store, fake.clock, popups);
        // c_Log receives the three totals by reference, so they are built first.
        log = std::make_unique<c_Log>(store, options, fake.clock, *historyProfile, codepage,
                                      c_Log::Totals{*time, *tel, *prb},
                                      boxes ? std::move(boxes) : fakeBoxes());
    }
    // Released in the order of the program's end.
    void stop()
    {
        time.reset();
        tel.reset();
        prb.reset();
        log.reset();
    }
    // Builds fresh objects over the same in-memory settings, as a new run of the program would.
    void restart(DateTime now)
    {
        stop();
        start(now);
    }

    void stored(const QByteArray& sections) { fake.profile.files[settingsFile] = sections; }
    // 12:34:56 over 7 connections, 1230 yen telephone, 450 yen provider, 16 included hours used.
    static QByteArray totals()
    {
        return "[CTIME]\r\nCount=7\r\nSum=1900/01/01 12:34:56\r\n[CTEL]\r\nSum=1230\r\n"
               "[CPRB]\r\nSum=450\r\nLimitMem=1899/12/30 16:00:00\r\n";
    }
    // The "<missing>" default lets a test tell an absent key from an empty one.
    QString setting(const QString& key)
    {
        return fake.profile.read(settingsFile, "CLOG", key, "<missing>");
    }
    QString history(const QString& section, const QString& key)
    {
        return fake.profile.read(historyFile, section, key, "<missing>");
    }
    QStringList historyKeys(const QString& section)
    {
        // Each recorded write reads "file|section|key"; the section's keys come back in write
        // order, with repeats kept.
        QStringList keys;
        for (const QString& w : fake.profile.writes)
            if (w.startsWith(historyFile + u'|' + section + u'|'))
                keys.append(w.section(u'|', 2));
        return keys;
    }
    QStringList boxTexts() const
    {
        QStringList texts;
        for (const auto& b : fake.messageBox.shown)
            texts.append(b.text);
        return texts;
    }
};

// Hour, minute and second default to 0, so at(y, m, d) is midnight.
inline DateTime at(int y, int m, int d, int h = 0, int mi = 0, int s = 0)
{
    return DateTime::fromCivil(y, m, d, h, mi, s);
}
