#pragma once
// What every simulated application's program does around its own model and windows: the
// application object (its ProgramStart, run first, has it draw offscreen when there is no display),
// SIGTERM and SIGINT as an orderly quit, the single-instance socket of its bundle identifier
// ("activate" brings it to the front, "quit" ends it), the server of its tree and input, the
// ready line, and the pictures of its windows under ORVANE_SHOTS_DIR as it quits.
//
//     SimulatedAppProgram program(argc, argv, "com.apple.logic10", "logic");
//     ... its model and windows, listening to activationRequested and clickPosted ...
//     program.addShot("logic-main", mainWindow);
//     return program.run(application, receiver);

#include "platform/InputReceiver.h"

#include <QList>
#include <QObject>
#include <QPointF>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class QApplication;
class QWidget;

namespace orvane::platform::ax {
class Application;
}

namespace orvane::sim {

class SimulatedAppProgram : public QObject {
    Q_OBJECT

public:
    static inline const char* const shotsVariable = "ORVANE_SHOTS_DIR";

    // Makes the application object; `readyWord` starts the ready line ("logic ready <pid>").
    SimulatedAppProgram(int& argc, char** argv, QString bundleIdentifier, QString readyWord);
    ~SimulatedAppProgram() override;

    // The arguments after the program's name.
    QStringList arguments() const;
    // `window` is written as `<name>.png` under ORVANE_SHOTS_DIR as the program quits.
    void addShot(const QString& name, QWidget* window);
    // Windows that come and go: those `windows` names as the program quits, the same way.
    using Shots = QList<std::pair<QString, QWidget*>>;
    void addShots(std::function<Shots()> windows);
    // `window`'s picture as `<name>.png` under ORVANE_SHOTS_DIR at once; nothing without it.
    static void writeShot(const QString& name, QWidget& window);
    // Claims the single-instance socket (a second start hands "activate" over and ends with 0),
    // serves `application` and `input`, prints the ready line and runs until asked to quit.
    // 1 when the tree cannot be served.
    int run(platform::ax::Application& application, platform::InputReceiver& input);

    SimulatedAppProgram(const SimulatedAppProgram&) = delete;
    SimulatedAppProgram& operator=(const SimulatedAppProgram&) = delete;

signals:
    // "activate" arrived on the single-instance socket.
    void activationRequested();
    // A click posted through the socket landed in one of its windows, at this point of the screen.
    void clickPosted(QPointF point);

private:
    void writeShots() const;

    std::unique_ptr<QApplication> application_;
    QString bundleIdentifier_;
    QString readyWord_;
    Shots shots_;
    std::vector<std::function<Shots()>> moreShots_;
};

} // namespace orvane::sim
