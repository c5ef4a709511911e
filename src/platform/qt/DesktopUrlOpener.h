#pragma once

#include "platform/UrlOpener.h"

// The desktop's handlers through Qt (xdg-open on Linux desktops).
class DesktopUrlOpener final : public UrlOpener {
public:
    bool open(const QUrl& url) override;
};
