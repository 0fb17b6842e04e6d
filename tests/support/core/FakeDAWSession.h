#pragma once
// A DAW session for tests. What it does is scripted, and what it was asked recorded, in a Script
// shared by every session a FakeDAWDriver makes, so a test scripts the driver once and reads the
// record after the insertion task ran on its worker thread.

#include "OrvaneCore/model/DAWSession.h"

#include <QList>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

namespace orvane::testing {

class FakeDAWSession : public DAWSession {
public:
    class Script {
    public:
        // Handlers may write to the session's log and throw. Unset: logEnvironment does nothing,
        // insert answers "« <name> » inséré.", clear answers the clean-up's title.
        // Set them before a session runs.
        std::function<void(const Log&)> onLogEnvironment;
        std::function<QString(const InsertionRequest&, const Log&)> onInsert;
        std::function<QString(StripCleanup, const Log&)> onClear;

        QList<InsertionRequest> insertedRequests() const;
        QList<StripCleanup> clears() const;
        int environmentLogs() const;

        // From hold() to release(), every session call waits after its handler, before it
        // returns: a session a test keeps open (a handler that throws does not wait).
        void hold();
        void release();
        // Calls waiting at the hold now.
        int waiting() const;

    private:
        friend class FakeDAWSession;
        void waitWhileHeld();

        mutable std::mutex mutex_;
        std::condition_variable released_;
        bool held_ = false;
        int waiting_ = 0;
        QList<InsertionRequest> inserted_;
        QList<StripCleanup> clears_;
        int environmentLogs_ = 0;
    };

    FakeDAWSession(std::shared_ptr<Script> script, qint64 processIdentifier, Log log);

    qint64 processIdentifier() const { return processIdentifier_; }

    void logEnvironment() override;
    QString insert(const InsertionRequest& request) override;
    QString clear(StripCleanup cleanup) override;

private:
    std::shared_ptr<Script> script_;
    qint64 processIdentifier_;
    Log log_;
};

} // namespace orvane::testing
