#pragma once
// Why creating a software-instrument track failed: no new track came (with the reason, which says
// what was left in the project), or the new track came but did not stay selected (with its name).
// Thrown by the track creation; the insertion and the capture word it in their own messages.

#include <QByteArray>
#include <QString>
#include <exception>

namespace orvane::logic {

class TrackCreationFailure : public std::exception {
public:
    enum class Case { notCreated, notSelected };

    static TrackCreationFailure notCreated(const QString& reason);
    static TrackCreationFailure notSelected(const QString& trackName);

    Case kind() const { return kind_; }
    // The reason (notCreated) or the new track's name (notSelected).
    const QString& text() const { return text_; }
    // The French sentence.
    QString description() const;
    const char* what() const noexcept override { return what_.constData(); }

    bool operator==(const TrackCreationFailure& other) const { return kind_ == other.kind_ && text_ == other.text_; }

private:
    TrackCreationFailure(Case kind, const QString& text);

    Case kind_;
    QString text_;
    QByteArray what_;
};

} // namespace orvane::logic
