/*
 * Reads a token file and accepts its text when it is hexadecimal and long enough.
 */
#include "AbletonOrvane/bridge/BridgeToken.h"

#include "platform/LimitedFile.h"

#include <QDir>
#include <algorithm>
#include <cctype>

namespace orvane::live {

std::optional<QString> BridgeToken::read(const QString& filePath) {
    const auto bytes = platform::LimitedFile::read(filePath, maxFileBytes);
    if (!bytes)
        return std::nullopt;
    const QByteArray token = bytes->trimmed();
    const bool hex = std::all_of(token.begin(), token.end(), [](char c) { return std::isxdigit(uchar(c)) != 0; });
    // all_of is true for empty text, so the length test is what refuses an empty file.
    if (!hex || token.size() < minimumLength)
        return std::nullopt;
    return QString::fromLatin1(token);
}

// The lambda owns its copy of the path, so it may outlive `scriptFolder`.
BridgeClient::TokenSource BridgeToken::source(const QString& scriptFolder) {
    return [path = QDir(scriptFolder).filePath(fileName())] { return read(path); };
}

} // namespace orvane::live
