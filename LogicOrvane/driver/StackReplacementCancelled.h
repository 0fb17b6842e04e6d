#pragma once
// The user turned down a Track Stack's replacement, in the edition's question or in Logic's own
// deletion dialog. The note, when there is one, says what the replacement left in the project
// (the new track that could not be removed). The strip clean-up turns it into cancelledByUser.

#include <QByteArray>
#include <QString>
#include <exception>
#include <optional>

namespace orvane::logic {

class StackReplacementCancelled : public std::exception {
public:
    explicit StackReplacementCancelled(std::optional<QString> note = std::nullopt);

    const std::optional<QString>& note() const { return note_; }
    const char* what() const noexcept override { return what_.constData(); }

private:
    std::optional<QString> note_;
    QByteArray what_;
};

} // namespace orvane::logic
