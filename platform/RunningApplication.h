#pragma once
// One running application as the workspace sees it (NSRunningApplication on macOS): who it is,
// whether it is frontmost or gone, and the requests another program may make of it.
// Handed around as std::shared_ptr; the Workspace makes them, tests use FakeRunningApplication.

#include <QDateTime>
#include <QString>
#include <QtGlobal>
#include <optional>

namespace orvane::platform {

class RunningApplication {
public:
    virtual ~RunningApplication() = default;

    virtual qint64 processIdentifier() const = 0;
    virtual QString bundleIdentifier() const = 0;
    // The application bundle ("/Applications/Logic Pro.app"), empty when unknown.
    virtual QString bundlePath() const = 0;
    virtual QString localizedName() const = 0;
    virtual bool isActive() const = 0;
    virtual bool isTerminated() const = 0;
    // When the application started; none when the system does not say.
    virtual std::optional<QDateTime> launchDate() const { return std::nullopt; }

    // Asks to bring the application to the front; false when the request could not be made.
    virtual bool activate() = 0;
    // Asks the application to quit in an orderly way (never forced); false when refused.
    virtual bool terminate() = 0;
};

} // namespace orvane::platform
