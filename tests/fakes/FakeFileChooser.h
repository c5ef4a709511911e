#pragma once

#include "platform/FileChooserService.h"

#include <QList>
#include <functional>
#include <optional>

// Answers with the scripted outcomes in turn (a path, or a cancel), then with
// a cancel; records every request.
class FakeFileChooser final : public FileChooserService {
public:
    QString choose(const Request& request) override
    {
        requests.append(request);
        if (onShow)
            onShow(); // what happens while the dialog is open
        return outcomes.isEmpty() ? QString() : outcomes.takeFirst();
    }
    void setNextChoice(const QString& path) { outcomes.append(path); }
    void setNextCancel() { outcomes.append(QString()); }

    QList<Request> requests;
    QList<QString> outcomes;
    std::function<void()> onShow;
};
