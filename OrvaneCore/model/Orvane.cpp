/*
 * Guards the process-wide name, driver and configured flag with one mutex, so they can be read
 * while being replaced. Each accessor locks, copies its value out and unlocks; the mutex is not
 * recursive, so no accessor may be called while it is held.
 */
#include "OrvaneCore/model/Orvane.h"

#include "OrvaneCore/model/NoDAWDriver.h"
#include "platform/AppPaths.h"

#include <QDir>
#include <mutex>

namespace orvane {

namespace {

struct Configuration {
    std::mutex mutex;
    QString appName = QStringLiteral("Orvane");
    std::shared_ptr<DAWDriver> driver; // made on first use
    bool configured = false;
};

// A function-local static is built on first call, thread-safely, whatever the order of static
// initialization.
Configuration& configuration() {
    static Configuration instance;
    return instance;
}

} // namespace

void Orvane::configure(const QString& appName, std::shared_ptr<DAWDriver> driver) {
    Configuration& c = configuration();
    std::lock_guard lock(c.mutex);
    c.appName = appName;
    c.driver = std::move(driver);
    c.configured = true;
}

QString Orvane::appName() {
    Configuration& c = configuration();
    std::lock_guard lock(c.mutex);
    return c.appName;
}

std::shared_ptr<DAWDriver> Orvane::driver() {
    Configuration& c = configuration();
    std::lock_guard lock(c.mutex);
    // A null driver, even one passed to configure(), is replaced here under the lock, so
    // concurrent first callers share one object.
    if (!c.driver)
        c.driver = std::make_shared<NoDAWDriver>();
    return c.driver;
}

bool Orvane::isConfigured() {
    Configuration& c = configuration();
    std::lock_guard lock(c.mutex);
    return c.configured;
}

QString Orvane::supportDirectory() {
    const QString& support =
        platform::AppPaths::writable(platform::AppPaths::shared().applicationSupport, "applicationSupport");
    // With the name "Orvane" this gives the support folder followed by "/Orvane/".
    return QDir(support).filePath(appName()) + u'/';
}

// Swaps all three values under one lock, so no reader sees a mix. The saved driver may be null if
// none had been made yet.
Orvane::ConfigurationScope::ConfigurationScope(const QString& appName, std::shared_ptr<DAWDriver> driver) {
    Configuration& c = configuration();
    std::lock_guard lock(c.mutex);
    appName_ = std::exchange(c.appName, appName);
    driver_ = std::exchange(c.driver, std::move(driver));
    configured_ = std::exchange(c.configured, true);
}

// Nested scopes must end in reverse order, or an outer one's values are put back too early.
Orvane::ConfigurationScope::~ConfigurationScope() {
    Configuration& c = configuration();
    std::lock_guard lock(c.mutex);
    c.appName = std::move(appName_);
    c.driver = std::move(driver_);
    c.configured = configured_;
}

} // namespace orvane
