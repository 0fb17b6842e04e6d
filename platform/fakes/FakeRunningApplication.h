#pragma once
// A running application for tests: every answer settable, requests counted. activate() makes it
// active unless `activeOnActivate` is cleared (an application that never comes to the front);
// `activeWhen` scripts isActive() over time instead (set it before any other thread asks).

#include "platform/RunningApplication.h"

#include <atomic>
#include <functional>

namespace orvane::platform {

class FakeRunningApplication : public RunningApplication {
public:
    FakeRunningApplication(qint64 pid = 4242, QString bundleId = QStringLiteral("com.example.daw"), QString path = {},
                           QString name = QStringLiteral("DAW"))
        : pid_(pid), bundleId_(std::move(bundleId)), path_(std::move(path)), name_(std::move(name)) {}

    qint64 processIdentifier() const override { return pid_; }
    QString bundleIdentifier() const override { return bundleId_; }
    QString bundlePath() const override { return path_; }
    QString localizedName() const override { return name_; }
    bool isActive() const override { return activeWhen ? activeWhen() : active.load(); }
    bool isTerminated() const override { return terminated.load(); }
    std::optional<QDateTime> launchDate() const override { return launched; }

    bool activate() override {
        ++activations;
        if (activeOnActivate)
            active = true;
        return activationAccepted;
    }
    bool terminate() override {
        ++terminations;
        if (terminateAccepted)
            terminated = true;
        return terminateAccepted;
    }

    std::atomic<bool> active{false};
    std::atomic<bool> terminated{false};
    std::atomic<bool> activeOnActivate{true};
    std::function<bool()> activeWhen;
    std::optional<QDateTime> launched; // set before other threads ask
    bool activationAccepted = true;
    bool terminateAccepted = true;
    std::atomic<int> activations{0};
    std::atomic<int> terminations{0};

private:
    qint64 pid_;
    QString bundleId_;
    QString path_;
    QString name_;
};

} // namespace orvane::platform
