#include "platform/AtomicFile.h"

#include <QSaveFile>

namespace orvane::platform {

std::optional<QString> AtomicFile::write(const QString& path, const QByteArray& data,
                                         const std::function<void()>& beforeRename) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    if (file.write(data) != data.size()) {
        QString error = file.errorString();
        file.cancelWriting();
        return error;
    }
    if (!file.flush()) {
        QString error = file.errorString();
        file.cancelWriting();
        return error;
    }
    if (beforeRename)
        beforeRename();
    if (!file.commit())
        return file.errorString();
    return std::nullopt;
}

} // namespace orvane::platform
