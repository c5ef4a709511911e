#pragma once

#include <QUrl>

// Opens a document or address with the desktop's handler for it: the
// browser, the mail program, a viewer. False when no handler could be started.
class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    virtual bool open(const QUrl& url) = 0;
};
