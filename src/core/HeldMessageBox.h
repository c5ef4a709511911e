#pragma once

#include "platform/MessageBoxService.h"

#include <QList>
#include <QObject>
#include <QStringList>

// Stands in front of the message boxes so that a box raised while the tick is
// running never stops the watching: the tick never waits behind a box, and
// another tick never starts inside it.
//
// While held, a box that only informs (an OK button) is kept and answered OK
// at once. At the last release the kept boxes are shown from the event loop,
// not from inside the timer's handler that raised them: a timer does not fall
// due again while its own handler runs, so a box opened there would stop it.
// A question cannot wait for its answer that way and is shown at once even
// while held; nothing that runs inside the tick asks one.
//
// A notice that is open or waiting to be shown is not raised a second time
// until it has been answered: the repeat is noted on standard error instead.
class HeldMessageBox final : public MessageBoxService {
public:
    explicit HeldMessageBox(MessageBoxService& boxes) : m_boxes(boxes) {}

    int show(const QString& text, int style, const QString& title, QWidget* owner) override;

    // Holds boxes until the matching release; holds nest.
    void hold() { ++m_held; }
    // Ends one hold; at the last one the kept boxes are shown once the event
    // loop runs, one after the other, each waiting for its OK. A box kept
    // while they are shown is shown after them.
    void release();
    // Ends one hold and drops the kept boxes: nobody is there to read them.
    // Their texts are returned.
    QStringList releaseUnshown();
    bool held() const { return m_held > 0; }

private:
    struct Box {
        QString text;
        int style;
        QString title;
    };

    bool repeated(const QString& text, int style) const;
    void showKept();

    MessageBoxService& m_boxes;
    QList<Box> m_kept;
    QList<Box> m_open; // shown through here and not answered yet
    int m_held = 0;
    bool m_showing = false;
    bool m_posted = false;
    QObject m_events; // context of the posted showing; its end drops it
};
