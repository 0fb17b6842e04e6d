/*
 * Builds a LogicScene, a snapshot of what is to be drawn, from two main sources: frames come from
 * the element tree, while names, kinds and the selection come from the project. Since the tree
 * gives no frame for a hidden element, scripted hiding carries over into the scene. scene() fills
 * in the main window's parts first, then has the menu bar, slot menus, dialogs and extra windows
 * append theirs in that order. drawnStrip() serves both the inspector's strip and those of the
 * Mixer.
 */
#include "sim/logic/LogicView.h"

#include "platform/ax/Node.h"
#include "sim/logic/LogicContext.h"
#include "sim/logic/LogicDialogs.h"
#include "sim/logic/LogicExtraWindows.h"
#include "sim/logic/LogicInput.h"
#include "sim/logic/LogicMenuBar.h"
#include "sim/logic/LogicTexts.h"
#include "sim/logic/LogicTree.h"

#include <algorithm>
#include <utility>

namespace orvane::sim::logic {

using platform::ax::Value;
using NodePtr = LogicTree::NodePtr;

LogicView::LogicView(Parts parts) : parts_(std::move(parts)) {}

LogicScene LogicView::scene() const {
    LogicScene scene;
    // A hidden or missing element becomes an empty rectangle here; where a part must be left out
    // altogether, the code below asks the tree directly.
    const auto frame = [this](const QString& handle) { return parts_.tree.frameOf(handle).value_or(QRectF()); };
    const auto text = [this](LogicTexts::Text text) { return LogicTexts::text(text, parts_.project.language); };
    scene.mainWindow = parts_.project.mainWindow;
    scene.mainWindowShown = !parts_.tree.isHidden(QStringLiteral("window/main"));
    scene.title = parts_.project.mainWindowTitle();
    scene.closeButton = frame(QStringLiteral("window/main/close"));
    scene.controlBar = frame(QStringLiteral("controlBar"));
    scene.libraryButton = {frame(QStringLiteral("controlBar/libraryButton")), text(LogicTexts::Text::library),
                           parts_.project.browserShown};
    scene.inspector = frame(QStringLiteral("inspector"));
    scene.tracksArea = frame(QStringLiteral("tracksArea"));
    scene.tracksFocused = parts_.input.tracksFocused();
    scene.editor = {frame(QStringLiteral("editor")), text(LogicTexts::Text::pianoRoll),
                    parts_.input.focus() == QLatin1String("editor")};
    for (int number : parts_.shownHeaders()) {
        const LogicProject::Track* track = parts_.project.track(number);
        const QString prefix = QStringLiteral("track/%1/").arg(number);
        // A header whose element is hidden is left out even though its track exists, as with a new
        // track listed late; its Mixer strip has a handle of its own and can still appear.
        if (!track || !parts_.tree.frameOf(prefix + QStringLiteral("header")))
            continue;
        LogicScene::Header header;
        header.number = number;
        header.name = track->name;
        header.kind = track->kind;
        header.selected = number == parts_.project.selected;
        // Membership is read from the stack's side: the track is a member if some track lists its
        // number.
        header.member =
            std::any_of(parts_.project.tracks.cbegin(), parts_.project.tracks.cend(),
                        [number](const LogicProject::Track& stack) { return stack.members.contains(number); });
        header.frame = frame(prefix + QStringLiteral("header"));
        header.radio = frame(prefix + QStringLiteral("radio"));
        header.mute = frame(prefix + QStringLiteral("mute"));
        header.solo = frame(prefix + QStringLiteral("solo"));
        header.triangle = frame(prefix + QStringLiteral("triangle"));
        header.expanded = track->expanded;
        // One entry per region of the project, with an empty rectangle where no element is drawn,
        // so that positions in this list stay equal to the region indexes.
        for (qsizetype index = 0; index < parts_.project.regions.value(number).size(); ++index)
            header.regions << frame(prefix + QStringLiteral("region/%1").arg(index));
        scene.headers.append(header);
    }
    // drawnStrip() uses the strip's element unchecked, hence the test here; the track it gets may
    // be null when nothing is selected.
    if (parts_.tree.shown(QStringLiteral("inspector/strip")))
        scene.strip = drawnStrip(QStringLiteral("inspector/strip"), parts_.project.track(parts_.project.selected));
    if (const auto mixer = parts_.tree.frameOf(QStringLiteral("mixer"))) {
        scene.mixer = mixer;
        for (int number : parts_.project.visibleTracks())
            if (const QString handle = QStringLiteral("mixer/strip/%1").arg(number); parts_.tree.shown(handle))
                scene.mixerStrips.append(drawnStrip(handle, parts_.project.track(number)));
    }
    // The first output track with a non-empty name gives the label.
    for (const LogicProject::Track& track : std::as_const(parts_.project.tracks))
        if (track.kind == LogicProject::Kind::output && scene.outputStrip.isEmpty())
            scene.outputStrip = track.name;
    if (parts_.project.browserShown && parts_.tree.frameOf(QStringLiteral("browser")))
        scene.browser = LogicScene::Control{frame(QStringLiteral("browser")), text(LogicTexts::Text::library), true};
    parts_.menuBar.appendTo(scene);
    parts_.appendSlotMenus(scene);
    parts_.dialogs.appendTo(scene);
    parts_.windows.appendTo(scene);
    scene.frontmost = parts_.input.frontmost() && !parts_.context.hasQuit();
    return scene;
}

// `handle` must have an element. A null `track` gives an empty name and the kind audio.
LogicScene::Strip LogicView::drawnStrip(const QString& handle, const LogicProject::Track* track) const {
    const NodePtr strip = parts_.tree.value(handle);
    const NodePtr input = parts_.tree.value(handle + QStringLiteral("/input"));
    const NodePtr format = parts_.tree.value(handle + QStringLiteral("/format"));
    // A missing attribute and one that holds no string both read as empty.
    const auto string = [](const NodePtr& node, const char* name) {
        const auto value = node->value(QLatin1String(name));
        return value && value->asString() ? *value->asString() : QString();
    };
    const auto position = strip->value(QStringLiteral("AXPosition"));
    const auto size = strip->value(QStringLiteral("AXSize"));
    LogicScene::Strip drawn{position && size ? QRectF(*position->asPoint(), *size->asSize()) : QRectF(),
                            track ? track->name : QString(),
                            track ? track->kind : LogicProject::Kind::audio,
                            {},
                            {},
                            {}};
    // Children are told apart by identity, not by role: the elements registered under "/input" and
    // "/format" fill their own fields, and any other child with a frame becomes a plug-in slot. A
    // child without a position or size is skipped.
    for (const NodePtr& control : strip->children()) {
        const auto at = control->value(QStringLiteral("AXPosition"));
        const auto extent = control->value(QStringLiteral("AXSize"));
        if (!at || !extent)
            continue;
        const QRectF frame(*at->asPoint(), *extent->asSize());
        // A slot's text is its AXDescription, or its AXHelp when the description is empty, so a
        // slot with only a help text still gets a label.
        if (control == input)
            drawn.input = LogicScene::Control{frame, string(control, "AXDescription"), false};
        else if (control == format)
            drawn.format = LogicScene::Control{frame, string(control, "AXValue"),
                                               track && track->strip.input == LogicProject::Input::mono};
        else
            drawn.pluginSlots.append({frame,
                                      string(control, "AXDescription").isEmpty() ? string(control, "AXHelp")
                                                                                 : string(control, "AXDescription"),
                                      control->value(QStringLiteral("AXRole")) == Value("AXGroup")});
    }
    return drawn;
}

} // namespace orvane::sim::logic
