/*
 * QSaveFile writes into a temporary beside the target; a short write cancels it so the old file
 * stays, and commit() renames the temporary over the target.
 */
#include "platform/ReplaceFile.h"

#include <QSaveFile>

namespace ReplaceFile {

QString write(const QString& path, const QByteArray& data)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    if (file.write(data) != data.size()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return reason;
    }
    if (!file.commit())
        return file.errorString();
    return {};
}

} // namespace ReplaceFile
