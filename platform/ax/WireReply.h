#pragma once
// One reply of the accessibility protocol: the number of the request it answers, the code, and
// a value or, for the hello, what identifies the application's run.

#include "platform/ax/Error.h"
#include "platform/ax/Value.h"
#include "platform/ax/WireReader.h"
#include "platform/ax/WireWriter.h"

#include <QByteArray>

#include <optional>

namespace orvane::platform::ax {

struct WireReply {
    struct Hello {
        quint32 version = 0;
        qint32 pid = 0;
        // Random, drawn once per run of the server: a restarted application has another.
        QByteArray nonce;
        // The number of the application element.
        quint64 application = 0;
        bool operator==(const Hello&) const = default;
    };

    quint64 id = 0;
    Error error = Error::Success;
    std::optional<Value> value;
    std::optional<Hello> hello;

    // The whole frame; empty when it would pass the limits.
    QByteArray encode(const WireWriter::ElementId& elementId = {}) const;
    static std::optional<WireReply> decode(const QByteArray& body, const WireReader::ElementOf& element = {});
};

} // namespace orvane::platform::ax
