#pragma once

#include "platform/UrlOpener.h"

#include <QList>

// Records what would have been opened.
class FakeUrlOpener final : public UrlOpener {
public:
    bool open(const QUrl& url) override
    {
        opened.append(url);
        return result;
    }
    QList<QUrl> opened;
    bool result = true;
};
