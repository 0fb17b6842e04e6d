// Where Logic's keyboard focus lies before an arrow key is sent: arrows move the track selection
// only from a track header or the Tracks pane (in an editor they would move notes), so the
// selection checks the focus and gives it to the Tracks pane once when it lies elsewhere.

#include "LogicOrvane/driver/Controls.h"
#include "LogicOrvane/driver/ElementText.h"
#include "LogicOrvane/driver/LogicProDriver.h"

#include <chrono>

namespace orvane::logic {

namespace {

using namespace std::chrono_literals;

// Bounds the climb in tracksPane(), the header itself included, so that a chain of parents that
// does not meet the window still ends.
constexpr qsizetype paneSearchLength = 30;

// An absent attribute and a value that is not an element give the same answer: no element.
std::optional<AXNode> elementAttribute(const AXNode& element, const QString& name) {
    const auto value = element.attribute(name);
    if (!value)
        return std::nullopt;
    if (const auto found = value->asElement())
        return AXNode(*found);
    return std::nullopt;
}

} // namespace

// Gives the first header marked as selected, else the first header of all, since tracksPane() can
// climb from any row. No value when the walk meets no header.
std::optional<AXNode> LogicProDriver::selectedTrackHeaderElement(const AXNode& window) {
    std::optional<AXNode> first, selected;
    trackList_.walkTrackHeaders(window, [&](const AXNode& row, const AXNode::Snapshot&,
                                            const QList<ElementWithSnapshot>&, const TrackHeaderControls&) {
        const auto flag = row.attribute(QStringLiteral("AXSelected"));
        // A row whose flag is missing or not a boolean counts as not selected.
        if (flag && flag->asBoolean() == true) {
            selected = row;
            return false;
        }
        if (!first)
            first = row;
        return true;
    });
    return selected ? selected : first;
}

// Climbs from a track header towards the window, recording the path, and takes the element just
// inside the outermost one. A path ending in A, B, C with the window as C's parent gives B.
std::optional<AXNode> LogicProDriver::tracksPane(const AXNode& window) {
    const auto header = selectedTrackHeaderElement(window);
    if (!header)
        return std::nullopt;
    QList<AXNode> path;
    std::optional<AXNode> current = header;
    while (!(*current == window)) {
        path << *current;
        if (path.size() == paneSearchLength)
            break;
        current = current->parent();
        if (!current)
            return std::nullopt;
    }
    // With at least three elements the candidate cannot be the header itself, which is path[0].
    if (path.size() < 3)
        return std::nullopt;
    const AXNode& candidate = path[path.size() - 2];
    if (candidate.role() != QLatin1String("AXGroup"))
        return std::nullopt;
    return candidate;
}

// No value means that arrow keys will reach the track list. The beginning of the message matters:
// ensureTracksFocus() acts on those starting with "focus clavier" and returns the others
// unchanged.
std::optional<QString> LogicProDriver::keyboardFocusProblem(const AXNode& window) {
    const auto frontmost = app.attribute(QStringLiteral("AXFrontmost"));
    if (!frontmost || frontmost->asBoolean() != true)
        return QStringLiteral("Logic Pro n'est pas au premier plan");
    // An active window that cannot be read is let through; one that is known to differ is refused.
    if (const auto focusedWindow = elementAttribute(app, QStringLiteral("AXFocusedWindow"));
        focusedWindow && !(*focusedWindow == window))
        return QStringLiteral("la fenêtre active de Logic n'est pas celle du projet");
    const auto focused = elementAttribute(app, QStringLiteral("AXFocusedUIElement"));
    if (!focused)
        return QStringLiteral("focus clavier introuvable");
    std::optional<AXNode> around = focused;
    // Tries the focused element, its parent and its grandparent, as the focus may lie on a field
    // or button inside a header.
    for (int level = 0; level < 3 && around; ++level, around = around->parent()) {
        if (isTrackHeaderRow(*around))
            return std::nullopt;
    }
    if (tracksPane(window) == focused)
        return std::nullopt;
    return QStringLiteral("focus clavier hors de la zone Pistes (") + ancestryText(*focused) + QStringLiteral(")");
}

std::optional<QString> LogicProDriver::ensureTracksFocus(const AXNode& window) {
    const auto problem = keyboardFocusProblem(window);
    // Moving the focus cannot help when Logic is in the background or another window is active, so
    // those problems go straight back.
    if (!problem || !problem->startsWith(QLatin1String("focus clavier")))
        return problem;
    log(LogLevel::info, QStringLiteral("Focus clavier à déplacer : ") + *problem + QStringLiteral("."));
    const auto pane = tracksPane(window);
    if (!pane)
        return *problem + QStringLiteral(" ; volet Pistes introuvable");
    pane->setAttribute(QStringLiteral("AXFocused"), platform::ax::Value::boolean(true));
    // Logic needs a moment to move its focus. The result of setAttribute() is not looked at: the
    // second check decides.
    services_.clock.sleep(300ms);
    if (const auto again = keyboardFocusProblem(window))
        return *again + QStringLiteral(" (même après AXFocused sur le volet Pistes)");
    log(LogLevel::info, QStringLiteral("Focus clavier redonné au volet Pistes."));
    return std::nullopt;
}

} // namespace orvane::logic
