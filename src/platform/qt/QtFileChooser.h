#pragma once

#include "platform/FileChooserService.h"

// The file dialog of the desktop through QFileDialog.
class QtFileChooser final : public FileChooserService {
public:
    QString choose(const Request& request) override;
};
