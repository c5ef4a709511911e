#pragma once

#include <QTimer>
#include <QWidget>
#include <functional>

class Migration;
class QLabel;
class QPushButton;

// The migration's only window: it runs the two steps when it loads and shows
// a line for each; OK ends the program.
class Form1 : public QWidget {
    Q_OBJECT
public:
    explicit Form1(Migration& migration, QWidget* parent = nullptr);

    // Centres and shows the window, then runs the steps, letting the window
    // paint between them.
    void Form_Load();

    QLabel* lbl(int index) const { return m_lbl[index]; }
    QLabel* note() const { return m_note; }
    QPushButton* Command1() const { return m_ok; }
    // The line that shows a step is still at work.
    QLabel* working() const { return m_working; }
    // How long a step runs before that line appears.
    void setWorkingDelay(int ms) { m_workingDelay.setInterval(ms); }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void showNote();
    void centre();
    // Runs a slow step in a thread of its own while the window stays alive.
    void runAside(const std::function<void()>& work);
    void tickWorking();

    Migration& m_migration;
    QLabel* m_lbl[2] = {};
    QLabel* m_maker = nullptr;
    QLabel* m_note = nullptr;
    QPushButton* m_ok = nullptr;
    QLabel* m_working = nullptr;
    QTimer m_workingDelay;
    QTimer m_workingTick;
    int m_line = 0; // the line the running step will fill
    int m_dots = 0;
    bool m_running = false;
};
