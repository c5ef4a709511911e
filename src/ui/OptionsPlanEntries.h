#pragma once

#include <QObject>

struct OptionsContext;
struct PlanBook;
class OptionsBuild;
class QDialog;
class QTableWidget;
class QWidget;

// The entries of the plan page: a button that opens a small window listing
// every entry of the entry list, and every entry a plan names, with the plan
// it draws from ("なし": none). The window's OK puts the choice into the
// page's plans and enables Apply. Owned by the widget it is built into.
class OptionsPlanEntries : public QObject {
    Q_OBJECT
public:
    OptionsPlanEntries(OptionsContext& context, const OptionsBuild& build, QWidget* parent,
                       PlanBook& book, int left, int top);

    inline static const QString kNone = QStringLiteral("なし");

signals:
    void changed(); // enables Apply

private:
    void showWindow();
    void takeWindow();

    OptionsContext& m_context;
    PlanBook& m_book;
    QDialog* m_window = nullptr;
    QTableWidget* m_table = nullptr;
};
