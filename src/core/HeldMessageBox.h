#pragma once

#include "platform/MessageBoxService.h"

#include <QList>
#include <QStringList>

// Stands in front of the message boxes so that a box raised while the tick is
// running waits until the tick has finished: the tick never stops behind a
// box, and another tick never starts inside it.
//
// While held, a box that only informs (an OK button) is kept and answered OK
// at once; release() shows the kept boxes in order. A question cannot wait for
// its answer that way and is shown at once even while held; nothing that runs
// inside the tick asks one.
class HeldMessageBox final : public MessageBoxService {
public:
    explicit HeldMessageBox(MessageBoxService& boxes) : m_boxes(boxes) {}

    int show(const QString& text, int style, const QString& title, QWidget* owner) override;

    // Holds boxes until the matching release; holds nest.
    void hold() { ++m_held; }
    // Ends one hold; at the last one the kept boxes are shown, one after the
    // other, each waiting for its OK. A box kept while they are shown is shown
    // after them.
    void release();
    // Ends one hold and drops the kept boxes: nobody is there to read them.
    // Their texts are returned.
    QStringList releaseUnshown();
    bool held() const { return m_held > 0; }

private:
    struct Kept {
        QString text;
        int style;
        QString title;
    };

    MessageBoxService& m_boxes;
    QList<Kept> m_kept;
    int m_held = 0;
    bool m_showing = false;
};
