#pragma once

#include "ui/TitleAnimation.h"

#include <QDialog>
#include <QTimer>
#include <functional>

class Clock;
class QLabel;
class UrlOpener;

// The version window: the animated title, the version text, the links to the
// documentation and to the maintainers' mail address. Shown modally; while it
// is open the current view carries the dialog-open mark.
class frmAbout : public QDialog {
    Q_OBJECT
public:
    // setViewTag(true) marks the current view when the window loads,
    // setViewTag(false) clears the mark when it closes. programDir is where
    // the documentation is looked for first.
    frmAbout(UrlOpener& opener, const Clock& clock, std::function<void(bool)> setViewTag,
             const QString& programDir, QWidget* parent = nullptr);
    ~frmAbout() override;

    const TitleAnimation& titleAnimation() const { return m_animation; }
    QLabel* homePageLink() const { return m_lblHomePage; }
    QLabel* mailLink() const { return m_lblMail; }
    QString versionText() const;

    void done(int result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* addLabel(QWidget* parent, int index, const QString& text, QPoint at);
    void tmrAnim_Timer();
    void setUnderline(QLabel* link, bool on);
    void hover(QLabel* label);

    UrlOpener& m_opener;
    std::function<void(bool)> m_setViewTag;
    QString m_programDir;
    TitleAnimation m_animation;
    QLabel* m_picTitle = nullptr;
    QLabel* m_lblVersion = nullptr;
    QLabel* m_lblHomePage = nullptr;
    QLabel* m_lblMail = nullptr;
    QList<QLabel*> m_labels;
    QTimer m_tmrAnim;
    bool m_closed = false;
};
