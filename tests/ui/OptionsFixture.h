/*
 * Builds the program's main object over fake platform services and a fake file chooser, then the
 * options dialog over the context that object hands out. `start` drops the objects of an earlier
 * start, clears what the fakes recorded, and fixes the fake clock. It then writes the settings
 * file the program reads and runs its start-up before making the context. `open` runs `start` with
 * an empty file when nothing has started yet. The static helpers look up named children of a
 * dialog and drive them as a user would.
 */
#pragma once

#include "accounting/c_ConnTimeClose.h"
#include "accounting/c_CostPRB.h"
#include "accounting/c_CostTEL.h"
#include "accounting/c_CostVOL.h"
#include "accounting/c_Time.h"
#include "accounting/c_Volume.h"
#include "app/MdMain.h"
#include "fakes/FakeFileChooser.h"
#include "fakes/FakePlatform.h"
#include "log/c_Log.h"
#include "shell/c_ShellExec.h"
#include "support/FakeInfoPopups.h"
#include "ui/OptionsContext.h"
#include "ui/OptionsTextBox.h"
#include "ui/frmOptions.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFocusEvent>
#include <gtest/gtest.h>
#include <memory>

// The options dialog over the program's service objects on fake platform services.
class OptionsFixture : public ::testing::Test {
protected:
    FakePlatform fake;
    FakeFileChooser files;
    std::unique_ptr<MdMain> md;
    std::unique_ptr<OptionsContext> context;
    QString viewTag;
    QStringList links;

    // Starts the program's objects on the given settings file.
    void start(const QByteArray& ini = {})
    {
        // The objects of an earlier start save their sections as they go.
        context.reset();
        // The context is released before `md`, the object it was made from.
        md.reset();
        fake.sound.played.clear();
        fake.messageBox.shown.clear();
        fake.messageBox.answers.clear();
        files.requests.clear();
        // A fixed clock keeps every value that depends on today the same on each run, such as a
        // prepaid plan's start.
        fake.clock.set(DateTime::fromCivil(2026, 12, 12, 12, 0, 0));
        // The settings file has to be in place before `MdMain` is made, since `Main` reads it.
        fake.profile.files["/app/tsDef.ini"] = ini;
        md = std::make_unique<MdMain>(fake.services(), "/app/",
                                      std::make_unique<FakeInfoPopups>(fake.clock));
        md->Main({});
        // The two callbacks record what the dialog asks for: the view opener sets `viewTag` to
        // "xx" on open and to empty on close, and each link opened is appended to `links`.
        context = std::make_unique<OptionsContext>(md->optionsContext(
            files, [this](bool open) { viewTag = open ? QStringLiteral("xx") : QString(); },
            [this](const QString& link) { links << link; }));
    }
    std::unique_ptr<frmOptions> open()
    {
        // Lets a test that needs no particular settings skip `start`.
        if (!md)
            start();
        return std::make_unique<frmOptions>(*context);
    }

    template <class T = QWidget> static T* find(frmOptions& d, const QString& name)
    {
        T* w = d.findChild<T*>(name);
        // A missing child fails the test and names the child, but the test goes on and the helper
        // returns null.
        EXPECT_NE(w, nullptr) << name.toStdString();
        return w;
    }
    static OptionsTextBox* box(frmOptions& d, const QString& name)
    {
        return find<OptionsTextBox>(d, name);
    }
    static void click(frmOptions& d, const QString& name)
    {
        find<QAbstractButton>(d, name)->click();
    }
    static bool checked(frmOptions& d, const QString& name)
    {
        return find<QAbstractButton>(d, name)->isChecked();
    }
    // Whether a control takes input once its page is the one shown.
    static bool usable(QWidget* w)
    {
        QWidget* page = w;
        // Climbs to the nearest ancestor named "picOptions…", so the check below ignores whether
        // that page is shown or enabled itself.
        while (page && !page->objectName().startsWith(QStringLiteral("picOptions")))
            page = page->parentWidget();
        return w->isEnabledTo(page);
    }
    static bool applyEnabled(frmOptions& d) { return find(d, "cmdApply")->isEnabled(); }
    // The focus leaves a box, as when the user tabs on.
    static void leave(QWidget* w)
    {
        // Sending the event directly runs the box's handling for losing focus without the widget
        // ever holding real focus.
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(w, &out);
    }
    static void typeAndLeave(frmOptions& d, const QString& name, const QString& text)
    {
        box(d, name)->setText(text);
        leave(box(d, name));
    }
};
