#pragma once

#include <QString>
#include <cstdint>

class FileChooserService;
class QWidget;

// The file chooser of the options dialog: set the properties, call ShowOpen or
// ShowSave, then read Canceled and FileName. One object serves one showing:
// Canceled, once set, is never cleared.
class FileDialog {
public:
    // Windows' code for a chosen path longer than the file-name buffer.
    static constexpr std::int32_t kBufferTooSmall = 0x3003;

    explicit FileDialog(FileChooserService& chooser);

    void ShowOpen();
    void ShowSave();

    // Pairs of description and pattern separated by "|" when written; kept
    // with every "|" turned into a NUL and one NUL at the end.
    QString Filter() const { return m_filter; }
    void setFilter(const QString& vNewValue);
    // Before showing the proposed name; after a choice the chosen full path.
    QString FileName() const { return m_fileName; }
    void setFileName(const QString& vNewValue) { m_fileName = vNewValue; }
    // The pair selected at first, counted from 1; 0 is the first pair.
    std::int16_t FilterIndex() const { return m_filterIndex; }
    void setFilterIndex(std::int16_t vNewValue) { m_filterIndex = vNewValue; }
    bool CancelError() const { return m_cancelError; }
    void setCancelError(bool vNewValue) { m_cancelError = vNewValue; }
    QString DefaultExt() const { return m_defaultExt; }
    void setDefaultExt(const QString& vNewValue) { m_defaultExt = vNewValue; }
    QString DialogTitle() const { return m_title; }
    void setDialogTitle(const QString& vNewValue) { m_title = vNewValue; }
    // Kept for callers that set them; the desktop's dialog has no such flags.
    std::int32_t flags() const { return m_flags; }
    void setFlags(std::int32_t vNewValue) { m_flags = vNewValue; }
    QString InitDir() const { return m_initDir; }
    void setInitDir(const QString& vNewValue) { m_initDir = vNewValue; }
    // Characters of the file-name buffer, its closing NUL included; 0 or less: 255.
    std::int32_t MaxFileSize() const { return m_maxFileSize; }
    void setMaxFileSize(std::int32_t vNewValue) { m_maxFileSize = vNewValue; }
    QWidget* hwndOwner() const { return m_owner; }
    void setHwndOwner(QWidget* vNewValue) { m_owner = vNewValue; }
    // 1 after a choice, 0 after a cancel or a failed dialog.
    std::int32_t APIReturn() const { return m_apiReturn; }
    std::int32_t ExtendedError() const { return m_extendedError; }
    bool Canceled() const { return m_canceled; }

private:
    void show(int kind);

    FileChooserService& m_chooser;
    QString m_filter;
    QString m_fileName;
    std::int16_t m_filterIndex = 0;
    bool m_cancelError = false;
    QString m_defaultExt;
    QString m_title;
    std::int32_t m_flags = 0;
    QString m_initDir;
    std::int32_t m_maxFileSize = 0;
    QWidget* m_owner = nullptr;
    std::int32_t m_apiReturn = 0;
    std::int32_t m_extendedError = 0;
    bool m_canceled = false;
};
