#pragma once
// What both editions' main() run: the application object, the single-instance guard, the dark
// palette, the Qt prompter, the drawn toasts, SIGTERM as quit, the coordinator, the delegate and
// the scenes; then the event loop, and an orderly end that waits a little for running work.

#include "OrvaneCore/shell/ui/DemoCapture.h"
#include "platform/MenuItem.h"

#include <QList>
#include <QObject>
#include <QString>
#include <chrono>
#include <functional>
#include <memory>

namespace orvane {

class DAWDriver;

class EditionProgram : public QObject {
    Q_OBJECT

public:
    struct Edition {
        QString appName; // "LogicOrvane"
        std::function<std::shared_ptr<DAWDriver>()> makeDriver;
        // With ORVANE_SHOTS_DIR set: runs after the first scan and calls `ready` once what the
        // pictures must show is read. Empty: the pictures follow the first scan.
        std::function<void(std::function<void()> ready)> awaitShots = {};
        // With ORVANE_DEMO_CAPTURE=1 as well: the batch asked through the DAW before the pictures.
        DemoCapture::Pick demoCapture = {};
        // The edition's own pictures into the folder, before the windows' (which may cover them).
        std::function<void(const QString& folder)> writeShots = {};
        // The edition's own commands of the application menu, built each time it opens.
        std::function<QList<platform::MenuItem>()> commands = {};
    };

    // How long the end waits for work still running on worker threads.
    static constexpr std::chrono::milliseconds quitGrace{2000};
    static inline const char* shotsVariable = "ORVANE_SHOTS_DIR";

    explicit EditionProgram(Edition edition, QObject* parent = nullptr);

    // The process's exit status: 0 after a quit and after handing a start over to a running
    // instance. With ORVANE_SHOTS_DIR set, writes the window pictures after the first scan (and
    // after the demo's tour, when ORVANE_DEMO_TOUR names one, and the demo's capture, when
    // ORVANE_DEMO_CAPTURE=1), then quits.
    int run(int& argc, char** argv);

signals:
    // Once, after the launch sequence has started.
    void launchFinished();

private:
    Edition edition_;
};

} // namespace orvane
