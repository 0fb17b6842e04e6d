#pragma once
// How one DAW session call run by the insertion centre ended: the text the session returned, or
// its failure, always as a DAWInsertionError. Insertions, chains, clean-ups and the capture
// inside the DAW read it on the main thread.

#include "OrvaneCore/model/DAWInsertionError.h"

#include <QString>
#include <memory>

namespace orvane {

class SessionOutcome {
public:
    static SessionOutcome success(const QString& text) { return SessionOutcome(text, nullptr); }
    // `error` is not null.
    static SessionOutcome failure(std::shared_ptr<const DAWInsertionError> error) {
        return SessionOutcome({}, std::move(error));
    }

    bool isSuccess() const { return error_ == nullptr; }
    // The session's sentence; empty for a failure.
    const QString& text() const { return text_; }
    // Null for a success.
    const std::shared_ptr<const DAWInsertionError>& error() const { return error_; }

    // Failures are equal when they carry the same error object.
    bool operator==(const SessionOutcome&) const = default;

private:
    SessionOutcome(const QString& text, std::shared_ptr<const DAWInsertionError> error)
        : text_(text), error_(std::move(error)) {}

    QString text_;
    std::shared_ptr<const DAWInsertionError> error_;
};

} // namespace orvane
