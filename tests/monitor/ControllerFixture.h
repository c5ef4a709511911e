#pragma once

#include "accounting/c_CostPRB.h"
#include "accounting/c_CostTEL.h"
#include "accounting/c_Time.h"
#include "app/MdMain.h"
#include "core/SettingsStore.h"
#include "fakes/FakePlatform.h"
#include "monitor/AfxSys.h"
#include "support/FakeInfoPopups.h"
#include "support/RecordingView.h"

#include <QComboBox>
#include <QCoreApplication>
#include <gtest/gtest.h>

// A controller on fake platform services, with recording views, driven tick by tick.
class ControllerFixture : public ::testing::Test {
protected:
    FakePlatform fake;
    std::unique_ptr<MdMain> md;
    std::unique_ptr<AfxSys> afx;
    RecordingView* view = nullptr;
    QStringList createdViews;
    int historyShown = 0;     // times the controller opened the history window
    bool offerBought = false; // whether the program has the window of data bought
    int boughtShown = 0;
    // The history window as the menu opens it, when a test needs more than the count.
    std::function<void()> showHistory;

    void start(const QStringList& entries, const QByteArray& ini = {},
               DateTime at = DateTime::fromCivil(2026, 12, 12, 12, 0, 0))
    {
        fake.clock.set(at);
        fake.dialUp.setEntries(entries);
        // The connection record would go beside the log into the application
        // folder, which is no real folder here: tests that want it name a log
        // path in a folder of their own.
        fake.profile.files["/app/tsDef.ini"] = ini.contains("[CVOL]") || ini.contains("LogFN=")
                                                   ? ini
                                                   : "[CVOL]\r\nRecord=False\r\n" + ini;
        md = std::make_unique<MdMain>(fake.services(), "/app/",
                                      std::make_unique<FakeInfoPopups>(fake.clock));
        md->Main({{}, [this] {
                      afx = std::make_unique<AfxSys>(*md, fake.instance, windows());
                      ASSERT_TRUE(afx->Form_Initialize());
                      afx->Form_Load();
                  }});
        view->take(true);
    }

    AfxSys::Windows windows()
    {
        AfxSys::Windows w;
        w.createView = [this](bool easy, ViewHost&) -> std::unique_ptr<ViewForm> {
            auto v = std::make_unique<RecordingView>(easy ? "frmEMain" : "frmNMain");
            view = v.get();
            createdViews << v->Name();
            return v;
        };
        w.showHistory = [this] {
            ++historyShown;
            if (showHistory)
                showHistory();
        };
        if (offerBought)
            w.showBought = [this] { ++boughtShown; };
        return w;
    }

    // One half-second tick.
    QStringList tick()
    {
        fake.clock.advanceMs(500);
        afx->tmr_Timer();
        QCoreApplication::sendPostedEvents(); // the boxes the tick raised
        return view->take();
    }
    void connect(DialUpHandle h, const QString& entry, int state = 8192)
    {
        fake.dialUp.setConnection(h, entry, state);
    }
    FakeInfoPopups& popups() const { return static_cast<FakeInfoPopups&>(*md->Popups); }
    QString tip() const { return fake.tray.icons.begin()->second.tip; }
    QString hm() const { return fake.clock.now().toHourMinute(); }
    QString ymd() const { return fake.clock.now().toDateText(); }
};
