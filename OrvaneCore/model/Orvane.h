#pragma once
// The process-wide configuration of the core: the edition's name and its DAW driver, set once by
// the edition at start-up. Until then the name is "Orvane" and the driver a NoDAWDriver made on
// first use. Read from any thread.

#include <QString>
#include <memory>

namespace orvane {

class DAWDriver;

class Orvane {
public:
    Orvane() = delete;

    // Called once by the edition before any window or scan exists; a second call replaces the values.
    static void configure(const QString& appName, std::shared_ptr<DAWDriver> driver);

    static QString appName();
    // The current driver. A task that runs a session keeps this pointer until it ends.
    static std::shared_ptr<DAWDriver> driver();
    static bool isConfigured();

    // The edition's folder in Application Support, with a final "/"; not created here. Paths
    // without an Application Support folder throw AppPaths::MissingFolder.
    static QString supportDirectory();

    // Configures the core for a test's duration, then puts back what was there (even "not
    // configured").
    class ConfigurationScope {
    public:
        ConfigurationScope(const QString& appName, std::shared_ptr<DAWDriver> driver);
        ~ConfigurationScope();
        ConfigurationScope(const ConfigurationScope&) = delete;
        ConfigurationScope& operator=(const ConfigurationScope&) = delete;

    private:
        QString appName_;
        std::shared_ptr<DAWDriver> driver_;
        bool configured_;
    };
};

} // namespace orvane
