#pragma once
// A running application on Linux: a process whose executable (/proc/<pid>/exe) is
// `Name.app/Contents/MacOS/<exe>`. Its identity is the pid together with the process's start
// time, so a reused pid is never taken for it. Made by LinuxWorkspace.

#include "platform/RunningApplication.h"

#include <atomic>
#include <memory>

namespace orvane::platform {

class LinuxRunningApplication : public RunningApplication {
public:
    // None when the process does not exist or is not an application bundle's executable.
    static std::shared_ptr<LinuxRunningApplication> inspect(qint64 pid);
    // The kernel's start time of the process (clock ticks since boot); none when it is gone or a zombie.
    static std::optional<quint64> startTimeOf(qint64 pid);
    // Where our own single-instance programs listen for "activate": a socket named after the
    // bundle identifier in $XDG_RUNTIME_DIR when set, else in the temporary folder.
    static QString instanceSocketPath(const QString& bundleIdentifier);

    LinuxRunningApplication(qint64 pid, quint64 startTime, QString bundleIdentifier, QString bundlePath, QString name);

    qint64 processIdentifier() const override { return pid_; }
    QString bundleIdentifier() const override { return bundleIdentifier_; }
    QString bundlePath() const override { return bundlePath_; }
    QString localizedName() const override { return name_; }
    // Whether the window manager's active window is this process's; always false without X11.
    bool isActive() const override;
    bool isTerminated() const override;
    // The process's start: the boot time of /proc/stat plus its start time in clock ticks.
    std::optional<QDateTime> launchDate() const override;
    // Best effort: sends "activate" to the program's single-instance socket; failing that (no
    // socket, or no answer within a fraction of a second), asks the window manager to activate
    // the process's window. False when neither could be asked.
    bool activate() override;
    // SIGTERM, which our programs treat as an orderly quit request.
    bool terminate() override;

    quint64 startTime() const { return startTime_; }

private:
    // "activate" through our own programs' single-instance socket.
    bool requestInstanceActivation() const;

    qint64 pid_;
    quint64 startTime_;
    QString bundleIdentifier_;
    QString bundlePath_;
    QString name_;
    mutable std::atomic<bool> terminated_{false};
};

} // namespace orvane::platform
