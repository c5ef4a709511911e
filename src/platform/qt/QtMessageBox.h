#pragma once

#include "platform/MessageBoxService.h"

// Qt message boxes, application-modal and kept above other windows.
class QtMessageBox final : public MessageBoxService {
public:
    int show(const QString& text, int style, const QString& title, QWidget* owner) override;
};
