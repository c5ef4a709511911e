#pragma once

#include <QDialog>
#include <QTimer>

class QCloseEvent;
class QLabel;
class SoundService;

// What the two pop-up windows share: a fixed dialog frame without close
// button, minimise or maximise and outside the taskbar; laid out in twips (15
// to a logical pixel, so it follows the screen's scale); its own one-second
// count-down; closed only by its buttons, Enter or the count-down, never by
// the title bar, the window manager or Escape. It deletes itself once closed.
class PopupDialog : public QDialog {
    Q_OBJECT
public:
    // The only operation callers use: fill, place (mvLeft, mvTop in twips, -1
    // to centre on the screen in that direction), start the count-down, show
    // on top of every window with the information beep.
    void SetDlgItems(const QString& ViewText, const QString& TitleText, int TimeOutSec,
                     int mvLeft = -1, int mvTop = -1);

    // The one-second timer's work, public so the count-down can be driven
    // without waiting.
    void countDown();

    int TimeOutSec() const { return m_timeOutSec; }
    int tickCount() const { return m_tickCount; }
    bool counting() const { return m_timer.isActive(); }
    QString text() const;

protected:
    PopupDialog(SoundService& sound, QWidget* parent, int widthTwips, int heightTwips);
    // Places the information picture and the text.
    void placeContent(QRect image, QRect text);
    // A line of its own beneath the text, empty until set; it grows with the
    // text's place.
    void placeNote(QRect note);
    void setNote(const QString& text);
    // Shown, and then after every second counted: secondsLeft() has changed.
    virtual void counted() {}
    int secondsLeft() const { return m_timeOutSec - m_tickCount; }
    // The count-down ran out; the window closes afterwards.
    virtual void timedOut() {}
    // Starts the one answer the window gives (a button, Enter or the end of
    // the count-down): stops the count-down and tells whether an answer is
    // already under way, since the work an answer starts may let events run.
    bool beginAnswer();
    // Closes the window for good.
    void finish();

    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void fitText();

    SoundService& m_sound;
    QLabel* m_image = nullptr;
    QLabel* m_label = nullptr;
    QLabel* m_note = nullptr;
    QTimer m_timer;
    int m_timeOutSec = 0;
    int m_tickCount = 0;
    bool m_answered = false;
    bool m_closing = false;
};
