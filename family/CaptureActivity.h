#pragma once
// The capture-activity records: each edition writes its own JSON file in the shared Application
// Support folder and posts a distributed notification; the Hub reads the records of the editions
// it sees running, and never asks one that captures to quit. Failures are silent.

#include "family/CaptureActivityRecord.h"
#include "platform/AppPaths.h"
#include "platform/Clock.h"
#include "platform/DistributedNotifications.h"

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <optional>

namespace orvane::family {

class CaptureActivity {
public:
    explicit CaptureActivity(
        platform::DistributedNotifications& notifications = platform::DistributedNotifications::shared(),
        platform::Clock& clock = platform::Clock::shared(),
        const platform::AppPaths& paths = platform::AppPaths::shared());

    static QString notificationName();

    QUrl folderURL() const;
    // None when the identifier is not a plain file name.
    std::optional<QUrl> fileURL(const QString& bundleIdentifier) const;

    // An empty bundle identifier writes nothing and posts nothing. Otherwise the record is written
    // atomically when possible, and the notification is posted in every case. Paths without an
    // Application Support folder throw AppPaths::MissingFolder instead.
    void write(bool captureRunning, const std::optional<QString>& label, const QString& bundleIdentifier,
               qint32 pid) const;
    std::optional<CaptureActivityRecord> read(const QString& bundleIdentifier) const;
    // The record only when it belongs to that process and says a capture is running.
    std::optional<CaptureActivityRecord> activeRecord(const QString& bundleIdentifier, qint32 pid) const;

    // Pretty-printed, keys sorted, the date in whole seconds of UTC with "Z"; no "label" key without one.
    static QByteArray encode(const CaptureActivityRecord& record);
    static std::optional<CaptureActivityRecord> decode(const QByteArray& bytes);

private:
    platform::DistributedNotifications& notifications_;
    platform::Clock& clock_;
    QString applicationSupport_;
};

} // namespace orvane::family
