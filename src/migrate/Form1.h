#pragma once

#include <QWidget>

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

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void showNote();

    Migration& m_migration;
    QLabel* m_lbl[2] = {};
    QLabel* m_maker = nullptr;
    QLabel* m_note = nullptr;
    QPushButton* m_ok = nullptr;
    bool m_running = false;
};
