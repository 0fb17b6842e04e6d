#pragma once
// The per-user secret that OrvaneBridge asks of every request, so that no other local program can
// drive Live through its port. The installer writes it beside the installed script (mode 0600);
// the client reads it afresh for every request and sends it as the request key "token".

#include "AbletonOrvane/bridge/BridgeClient.h"

#include <QString>
#include <optional>

namespace orvane::live {

class BridgeToken {
public:
    BridgeToken() = delete;

    // The file, in the installed script's folder. It holds the token as hexadecimal text,
    // optionally followed by a line break.
    static QString fileName() { return QStringLiteral("OrvaneBridge.token"); }
    static constexpr qint64 maxFileBytes = 1024;
    static constexpr qsizetype minimumLength = 32;

    // The token of the file; none when the file is missing, not a regular file, too large, or does
    // not hold one token of at least 32 hexadecimal digits.
    static std::optional<QString> read(const QString& filePath);
    // The token of <scriptFolder>/OrvaneBridge.token, read at every call.
    static BridgeClient::TokenSource source(const QString& scriptFolder);
};

} // namespace orvane::live
