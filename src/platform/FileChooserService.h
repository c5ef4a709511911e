#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// The desktop's file dialog, open or save style. Blocks until the user has
// chosen or cancelled; the event loop runs meanwhile, so timers keep firing.
class FileChooserService {
public:
    enum class Kind { Open, Save };

    struct Request {
        Kind kind = Kind::Open;
        QWidget* owner = nullptr;
        QString title;
        QString folder;      // shown first; empty: the dialog's choice
        QString fileName;    // proposed name, relative to folder or absolute
        QStringList filters; // "description (patterns)", in order
        int filterIndex = 0; // the filter selected at first
        QString defaultSuffix;
    };

    virtual ~FileChooserService() = default;
    // The chosen file's full path, or an empty text when the user cancelled
    // or no dialog could be shown.
    virtual QString choose(const Request& request) = 0;
};
