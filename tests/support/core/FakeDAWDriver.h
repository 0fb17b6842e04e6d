/*
 * Stands in for a real DAW, with behaviour a test can change while it runs. Overrides look at
 * `answers` at the moment of the call, so a changed field shows from the next call on. makeSession
 * passes the shared script to each new session and records the process identifier under a mutex.
 * The count of stereo questions is atomic, but `answers` has no lock, so a test must not change it
 * while another thread may be calling the driver.
 */
#pragma once
// A DAW driver for tests: every requirement answers from `answers` (values, or functions for
// those that take arguments), sessions come from the shared `sessions` script, and the calls a
// test may want to check are recorded. Install it with Orvane::ConfigurationScope.
//     auto driver = std::make_shared<FakeDAWDriver>();
//     driver->answers.runningApplication = std::make_shared<platform::FakeRunningApplication>();
//     Orvane::ConfigurationScope scope("LogicOrvane", driver);

#include "OrvaneCore/model/DAWDriver.h"
#include "tests/support/core/FakeDAWSession.h"

#include <QList>
#include <atomic>
#include <functional>
#include <mutex>

namespace orvane::testing {

class FakeDAWDriver : public DAWDriver {
public:
    // The defaults describe a DAW that is not running, accepts every plug-in and offers no
    // optional service. A test sets only the fields it cares about. Function fields with a default
    // are called without a check, so replace them with another function and never with an empty
    // one, which would throw std::bad_function_call.
    struct Answers {
        QString displayName = QStringLiteral("Fake DAW");
        QString shortName = QStringLiteral("FakeDAW");
        std::shared_ptr<platform::RunningApplication> runningApplication; // null: not running
        QString notRunningMessage = QString::fromUtf8("FakeDAW n'est pas lancé.");
        QString installationSummary = QStringLiteral("FakeDAW 1.0");
        // Unset: a FakeDAWInsertionError whose message quotes what() of a std::exception.
        std::function<std::shared_ptr<const DAWInsertionError>(std::exception_ptr)> insertionError;
        // Ignored as soon as onConfirmStereoPlaceholder is set.
        bool confirmStereoPlaceholder = false;
        // When set, answers the stereo-placeholder question in place of confirmStereoPlaceholder
        // (on the main thread, like the modal question it stands for).
        std::function<bool()> onConfirmStereoPlaceholder;
        // All three cleanups are offered by default; a test for a DAW with fewer shortens this
        // list.
        QList<StripCleanup> stripCleanups = {StripCleanup::audioFX, StripCleanup::instrument, StripCleanup::all};
        QString diagnosticMenuTitle = QStringLiteral("Exporter le diagnostic");
        QString diagnosticTitle = QStringLiteral("Diagnostic FakeDAW");
        // The default gives the same text for whatever process identifier it gets. A test that
        // checks which one is passed needs its own function.
        std::function<QString(qint64)> diagnosticReport = [](qint64) { return QStringLiteral("rapport"); };
        std::function<QString(std::optional<qint64>, bool)> languageSummary = [](std::optional<qint64>, bool) {
            return QStringLiteral("fr");
        };
        std::function<QStringList(const QString&)> diagnosticHeaderLines = [](const QString&) { return QStringList(); };
        // This pointer and the two below are null by default, and the driver hands them out as
        // they are.
        std::shared_ptr<NativePluginCatalog> nativeCatalog;
        std::shared_ptr<DAWVisualCapture> visualCapture;
        std::shared_ptr<DAWPluginSource> pluginSource;
        bool requiresAccessibility = false;
        std::optional<QString> diagnosticFileBaseName; // none: the shared default
        // This and the two functions below accept everything, so a test about a refusal must
        // replace the one it concerns.
        std::function<bool(PluginType)> supportsType = [](PluginType) { return true; };
        std::function<bool(const AudioPlugin&)> canInsert = [](const AudioPlugin&) { return true; };
        std::function<bool(const AudioPlugin&)> acceptsInEffectChain = [](const AudioPlugin&) { return true; };
        // No value means the driver has no label of its own for the type.
        std::function<std::optional<QString>(PluginType)> typeLabel = [](PluginType) {
            return std::optional<QString>();
        };
        // An empty list means that the driver offers no choice of slot for the plug-in.
        std::function<QList<InsertionSlotChoice>(const AudioPlugin&)> slotChoices = [](const AudioPlugin&) {
            return QList<InsertionSlotChoice>();
        };
    };

    QString displayName() const override { return answers.displayName; }
    QString shortName() const override { return answers.shortName; }
    // Can return null while `answers` still holds an application, because one that has terminated
    // counts as not running. A test can thus end the application without clearing the field.
    std::shared_ptr<platform::RunningApplication> runningApplication() const override;
    QString notRunningMessage() const override { return answers.notRunningMessage; }
    QString installationSummary() const override { return answers.installationSummary; }
    // Const in the interface, yet it records the process identifier, which is why the members
    // behind it are mutable.
    std::unique_ptr<DAWSession> makeSession(qint64 processIdentifier, DAWSession::Log log) const override;
    std::shared_ptr<const DAWInsertionError> insertionError(std::exception_ptr error) const override;
    bool confirmStereoPlaceholder() override;
    QList<StripCleanup> stripCleanups() const override { return answers.stripCleanups; }
    QString diagnosticMenuTitle() const override { return answers.diagnosticMenuTitle; }
    QString diagnosticTitle() const override { return answers.diagnosticTitle; }
    QString diagnosticReport(qint64 processIdentifier) const override {
        // The stored function runs on the caller's thread, so whatever it captures must outlive
        // the driver's use and suit that thread.
        return answers.diagnosticReport(processIdentifier);
    }
    QString languageSummary(std::optional<qint64> processIdentifier, bool accessibilityGranted) const override {
        return answers.languageSummary(processIdentifier, accessibilityGranted);
    }
    QStringList diagnosticHeaderLines(const QString& language) const override {
        return answers.diagnosticHeaderLines(language);
    }
    std::shared_ptr<NativePluginCatalog> nativeCatalog() const override { return answers.nativeCatalog; }
    std::shared_ptr<DAWVisualCapture> visualCapture() const override { return answers.visualCapture; }
    std::shared_ptr<DAWPluginSource> pluginSource() const override { return answers.pluginSource; }
    bool requiresAccessibility() const override { return answers.requiresAccessibility; }
    // Falls back to the interface's shared default when `answers` has no value. An empty string
    // counts as a value and is returned as it is.
    QString diagnosticFileBaseName() const override;
    bool supportsType(PluginType type) const override { return answers.supportsType(type); }
    bool canInsert(const AudioPlugin& plugin) const override { return answers.canInsert(plugin); }
    bool acceptsInEffectChain(const AudioPlugin& plugin) const override { return answers.acceptsInEffectChain(plugin); }
    std::optional<QString> typeLabel(PluginType type) const override { return answers.typeLabel(type); }
    QList<InsertionSlotChoice> slotChoices(const AudioPlugin& plugin) const override {
        return answers.slotChoices(plugin);
    }

    // The process identifiers sessions were made for, in order.
    QList<qint64> sessionProcessIdentifiers() const;

    // Public so that a test can change it after installing the driver, through the pointer it
    // kept.
    Answers answers;
    // Sessions are given this same script, so the test and the sessions work on one object. Put
    // another script here before the session that should use it is made.
    std::shared_ptr<FakeDAWSession::Script> sessions = std::make_shared<FakeDAWSession::Script>();
    // Goes up by one at each question, whatever the answer. Being atomic, it can be read while
    // another thread asks.
    std::atomic<int> stereoPlaceholderQuestions{0};

private:
    // Guards sessionPids_ alone, so that sessions can be made on one thread while a test reads the
    // list on another.
    mutable std::mutex mutex_;
    // Grows with each makeSession call and is never cleared; a process identifier used twice
    // appears twice. Readers get a copy taken under the lock.
    mutable QList<qint64> sessionPids_;
};

} // namespace orvane::testing
