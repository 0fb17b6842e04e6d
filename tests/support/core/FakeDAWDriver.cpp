/*
 * Holds the driver's answers that take more than reading a field: hiding a terminated application,
 * recording sessions, turning exceptions into insertion errors and counting questions. A function
 * set in `answers` goes before the built-in behaviour.
 */
#include "tests/support/core/FakeDAWDriver.h"

#include "tests/support/core/FakeDAWInsertionError.h"

namespace orvane::testing {

std::shared_ptr<platform::RunningApplication> FakeDAWDriver::runningApplication() const {
    // Like the workspace: an application that has terminated is no longer running.
    if (answers.runningApplication && answers.runningApplication->isTerminated())
        return nullptr;
    return answers.runningApplication;
}

std::unique_ptr<DAWSession> FakeDAWDriver::makeSession(qint64 processIdentifier, DAWSession::Log log) const {
    {
        // The lock covers only the record and is released before the session is built.
        std::lock_guard lock(mutex_);
        sessionPids_ << processIdentifier;
    }
    return std::make_unique<FakeDAWSession>(sessions, processIdentifier, std::move(log));
}

std::shared_ptr<const DAWInsertionError> FakeDAWDriver::insertionError(std::exception_ptr error) const {
    // A test's own function replaces the whole conversion below.
    if (answers.insertionError)
        return answers.insertionError(error);
    QString what = QStringLiteral("erreur inconnue");
    try {
        // Rethrowing is the only way to reach the exception's type, so `error` must hold one.
        // Anything not derived from std::exception keeps the default text.
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        what = QString::fromUtf8(e.what());
    } catch (...) {
    }
    return std::make_shared<FakeDAWInsertionError>(
        FakeDAWInsertionError::Answers{.message = QStringLiteral("Erreur de FakeDAW : ") + what});
}

bool FakeDAWDriver::confirmStereoPlaceholder() {
    // Counted before answering, so the callback already sees its own question in the total.
    ++stereoPlaceholderQuestions;
    return answers.onConfirmStereoPlaceholder ? answers.onConfirmStereoPlaceholder() : answers.confirmStereoPlaceholder;
}

QString FakeDAWDriver::diagnosticFileBaseName() const {
    return answers.diagnosticFileBaseName.value_or(defaultDiagnosticFileBaseName());
}

QList<qint64> FakeDAWDriver::sessionProcessIdentifiers() const {
    std::lock_guard lock(mutex_);
    return sessionPids_;
}

} // namespace orvane::testing
