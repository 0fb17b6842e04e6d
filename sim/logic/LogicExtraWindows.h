#pragma once
// The simulated Logic's windows beside the main one, front to back: plug-in windows as their looks
// say, and Logic's own (another project, a Mixer, floating ones). Handles "window/<n>" and
// "window/<n>/close", with "window/<n>/header", "/view" and "/footer" in a plug-in's window and
// "window/<n>/pads" in Drum Machine Designer's. Its callers hold the context's lock.

#include "sim/logic/LogicPluginLook.h"
#include "sim/logic/LogicScene.h"

#include "platform/Clock.h"

#include <QHash>
#include <QRectF>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

namespace orvane::platform::ax {
class Node;
}

namespace orvane::sim::logic {

class LogicContext;
class LogicProject;
class LogicTree;

class LogicExtraWindows {
public:
    using NodePtr = std::shared_ptr<platform::ax::Node>;

    // Logic's own windows beside the main one, shown on request.
    enum class Kind {
        secondProject, // another project's main window, titled "….logicx"
        mixer,
        palette,     // 140 × 90, floating
        transparent, // a floating window at opacity 0
        untitled,    // a floating window without a title or a close button
    };

    // Windows begin at this number in process.
    static constexpr quint32 firstNumber = 100;

    // `buildMixer` fills a Mixer window: its strips' handles under the prefix, in the frame.
    LogicExtraWindows(
        LogicContext& context, LogicTree& tree, const LogicProject& project,
        std::function<void(const QString& prefix, const QRectF& frame, const NodePtr& window)> buildMixer);

    static bool isDrumMachineDesigner(const QString& plugin);

    // How `plugin`'s window shows from its next opening on; the default look otherwise.
    void setLook(const QString& plugin, const LogicPluginLook& look);
    LogicPluginLook look(const QString& plugin) const;

    // Opens `plugin`'s window in front, or brings it to the front when open; nothing when its look
    // opens none.
    void openPlugin(const QString& plugin);
    void show(Kind kind);
    // Front to back.
    QStringList handles() const;

    // The windows as drawn.
    void appendTo(LogicScene& scene) const;

    LogicExtraWindows(const LogicExtraWindows&) = delete;
    LogicExtraWindows& operator=(const LogicExtraWindows&) = delete;

private:
    // `plugin` empty for one of Logic's own.
    void open(const QString& plugin, Kind kind, const LogicPluginLook& look);
    // As its title bar shows it (empty for an untitled one).
    QString title(const QString& plugin, Kind kind) const;
    void close(quint32 number);
    // Drum Machine Designer's window: a dialog titled as its stack, its pads in a scroll area.
    void buildDrumMachineDesigner(const QString& handle, const QRectF& frame);

    struct Open {
        quint32 number = 0;
        QString plugin;
        Kind kind = Kind::palette;
        LogicPluginLook look;
        QRectF frame;
        platform::Clock::TimePoint opened;
    };

    LogicContext& context_;
    LogicTree& tree_;
    const LogicProject& project_;
    std::function<void(const QString&, const QRectF&, const NodePtr&)> buildMixer_;
    QHash<QString, LogicPluginLook> looks_;
    std::vector<Open> open_;
    quint32 nextNumber_ = firstNumber;
};

} // namespace orvane::sim::logic
