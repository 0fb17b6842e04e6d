#pragma once
// What a capture inside the DAW keeps between its calls, alike in both editions: the DAW's own
// devices it found missing (left out of every selection until the marks are cleared) and the
// note on hidden plug-ins of the last batch request, which the batch start takes once. Owned by
// the edition's capture, on the main thread.

#include <QSet>
#include <QString>
#include <functional>
#include <optional>

namespace orvane {

class DAWCaptureMarks {
public:
    // `changed` runs after every real change of the unavailable keys (the capture's signal).
    explicit DAWCaptureMarks(std::function<void()> changed);

    const QSet<QString>& unavailableNativeKeys() const { return unavailableNativeKeys_; }
    void setUnavailableNativeKeys(const QSet<QString>& keys);
    void markNativeUnavailable(const QString& componentKey);
    void clearUnavailableMarks();

    void setPendingHiddenNote(const std::optional<QString>& note) { pendingHiddenNote_ = note; }
    std::optional<QString> takePendingHiddenNote();

private:
    std::function<void()> changed_;
    QSet<QString> unavailableNativeKeys_;
    std::optional<QString> pendingHiddenNote_;
};

} // namespace orvane
