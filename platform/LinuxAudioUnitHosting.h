#pragma once
// Out-of-process hosting on Linux: our simulated hosting service (the AUHostingService helper
// beside the program's executable), started at the first instantiation and again after it dies,
// and spoken to over a private socket pair. A reader thread per helper delivers the answers; when
// the helper's socket closes, the pending calls fail, every invalidation subscriber hears it and
// the helper is reaped.

#include "platform/AudioUnitHosting.h"

#include <QString>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace orvane::platform {

class LinuxAudioUnitHosting : public AudioUnitHosting {
public:
    // Status of a unit's call once its service is gone.
    static constexpr int instanceInvalidated = -66749;

    // `servicePath` must be absolute; by default AUHostingService next to the running executable.
    explicit LinuxAudioUnitHosting(QString servicePath = defaultServicePath());
    // Ends the helper.
    ~LinuxAudioUnitHosting() override;
    LinuxAudioUnitHosting(const LinuxAudioUnitHosting&) = delete;
    LinuxAudioUnitHosting& operator=(const LinuxAudioUnitHosting&) = delete;

    void instantiate(const Description& description, Completion completion) override;
    // The helper now running, none before the first instantiation and once it has died.
    std::optional<qint64> servicePid() const;

    static QString defaultServicePath();

    class Connection;

private:
    std::shared_ptr<Connection> connection();

    QString servicePath_;
    mutable std::mutex mutex_;
    std::shared_ptr<Connection> current_;
    std::vector<std::shared_ptr<Connection>> previous_; // dead helpers whose readers may still run
};

} // namespace orvane::platform
