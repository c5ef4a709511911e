#pragma once

#include "platform/MessageBoxService.h"

#include <QList>
#include <QString>
#include <functional>

// Records every box and answers with the scripted buttons, then with defaultAnswer.
class FakeMessageBox final : public MessageBoxService {
public:
    struct Shown {
        QString text;
        int style;
        QString title;
    };

    int show(const QString& text, int style, const QString& title, QWidget*) override
    {
        shown.append({text, style, title});
        if (onShow)
            onShow(); // what happens while the box is open
        return answers.isEmpty() ? defaultAnswer : answers.takeFirst();
    }
    void setNextAnswer(int a) { answers.append(a); }

    QList<Shown> shown;
    QList<int> answers;
    int defaultAnswer = Ok;
    std::function<void()> onShow;
};
