#pragma once
// Waits for a system tray that is not there yet, as at a login start when the panel comes up
// after the program: asks again every `interval` until `patience` has passed, and says once when
// a tray is there. Made by the Hub when it starts without a tray.

#include "platform/MainQueue.h"

#include <QObject>
#include <chrono>
#include <functional>

namespace orvane::platform {

class TrayWatch : public QObject {
    Q_OBJECT

public:
    // Whether a tray exists; QSystemTrayIcon::isSystemTrayAvailable in the programs.
    using Availability = std::function<bool()>;

    static constexpr std::chrono::seconds interval{1};
    static constexpr std::chrono::minutes patience{3};

    TrayWatch(Availability available, MainQueue& queue, QObject* parent = nullptr);
    ~TrayWatch() override;

    // Starts asking; appeared() at the first answer yes, nothing more after `patience`.
    void start();

signals:
    void appeared();

private:
    void check(int left);

    Availability available_;
    MainQueue& queue_;
    DelayedWork next_;
};

} // namespace orvane::platform
