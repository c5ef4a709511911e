#pragma once

#include <QTimer>
#include <QWidget>

struct AppOptionsRecord;
class QCheckBox;
class QLabel;

// The start-up window: the splash picture with the version, for three
// seconds or until a click or a key. Its check box sets the options' Splash
// field (true: no splash from the next start on). It only hides itself when
// it closes; closed() tells the owner it may drop it.
class frmSplash : public QWidget {
    Q_OBJECT
public:
    explicit frmSplash(AppOptionsRecord& options, QWidget* parent = nullptr);

    QCheckBox* checkBox() const { return m_Check1; }
    QLabel* versionLabel() const { return m_lblVersion; }
    QColor backgroundColour() const { return m_background; }

public slots:
    // One tick of the one-second timer; the third closes the window.
    void Timer1_Timer();

signals:
    void closed();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* addLabel(QWidget* parent, const QString& name, const QString& text, const QFont& font);

    AppOptionsRecord& m_options;
    QLabel* m_Picture1 = nullptr;
    QLabel* m_lblVersion = nullptr;
    QCheckBox* m_Check1 = nullptr;
    QColor m_background;
    QTimer m_Timer1;
    int m_ticks = 0;
};
