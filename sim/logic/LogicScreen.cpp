/*
 * Turns one snapshot of the simulated Logic into window list entries and pictures that share the
 * same window numbers, so a test can look up an entry's picture by its number. The scene is taken
 * once, which keeps frames, titles and pictures consistent with each other. Entries are gathered
 * front to back and handed over together at the end.
 */
#include "sim/logic/LogicScreen.h"

#include "sim/logic/LogicPainter.h"
#include "sim/logic/SimulatedLogic.h"

namespace orvane::sim::logic {

namespace {

const QString owner = QStringLiteral("Logic Pro");
// The X server's layer of a utility window.
constexpr int floatingLayer = 3;

} // namespace

void LogicScreen::publish(const SimulatedLogic& logic, platform::FakeWindowList& list,
                          platform::FakeScreenCapture& screen) {
    const LogicScene scene = logic.scene();
    QList<QVariantMap> entries;
    // Pictures of windows closed since the last call would otherwise remain.
    screen.windows.clear();
    for (const LogicScene::Window& window : scene.windows) {
        QVariantMap entry = platform::FakeWindowList::entry(window.number, logic.pid(), owner, window.title,
                                                            window.frame, window.utility ? floatingLayer : 0);
        entry.insert(platform::WindowList::alphaKey, window.opacity);
        entries.append(entry);
        screen.windows.insert(window.number, {LogicPainter::picture(window), 1});
    }
    // Appended last because the order is front to back and the other windows lie above the main
    // one.
    entries.append(platform::FakeWindowList::entry(LogicScene::mainWindowNumber, logic.pid(), owner, scene.title,
                                                   scene.mainWindow));
    screen.windows.insert(LogicScene::mainWindowNumber, {LogicPainter::mainWindowPicture(scene), 1});
    list.setWindows(entries);
}

} // namespace orvane::sim::logic
