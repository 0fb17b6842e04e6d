/*
 * Searches a window's accessibility tree breadth-first for the rows that are track headers and
 * turns each into a TrackHeader. walkTrackHeaders does the search and hands each row to a visitor;
 * trackHeaders collects the rows and orders them by position; tracksWindow falls back on
 * trackHeaders when no window title settles the matter. No headers are kept between calls, so each
 * call reads the interface again and may answer differently.
 */
#include "LogicOrvane/driver/TrackList.h"

#include "LogicOrvane/driver/Controls.h"
#include "LogicOrvane/driver/Windows.h"

#include <algorithm>
#include <deque>
#include <utility>
#include <vector>

namespace orvane::logic {

namespace {

constexpr int headerWalkLimit = 8000;
constexpr int headerWalkDepth = 24;
constexpr qreal headerMaxHeight = 500;

TrackHeader headerFrom(const AXNode& row, const AXNode::Snapshot& snapshot, const QList<ElementWithSnapshot>& children,
                       const ElementWithSnapshot& radioButton) {
    TrackHeader header;
    const auto field = std::find_if(children.begin(), children.end(), [](const ElementWithSnapshot& child) {
        return child.second.role == QLatin1String("AXTextField");
    });
    if (field != children.end())
        header.name = field->second.description.value_or(QString());
    header.axDescription = snapshot.description.value_or(QString());
    const auto selected = row.attribute(QStringLiteral("AXSelected"));
    const auto flag = selected ? selected->asBoolean() : std::nullopt;
    // The row's own AXSelected decides whenever it reads as a boolean, even false; the radio
    // button's "1" counts only when it does not.
    header.selected = flag ? *flag : radioButton.second.value == QStringLiteral("1");
    const auto triangle = std::find_if(children.begin(), children.end(), [](const ElementWithSnapshot& child) {
        return child.second.role == QLatin1String("AXDisclosureTriangle");
    });
    header.isStack = triangle != children.end();
    header.stackExpanded = header.isStack && triangle->second.value == QStringLiteral("1");
    return header;
}

} // namespace

TrackList::TrackList(const LogicContext& context, LogicBrowser& browser) : context_(context), browser_(browser) {}

std::optional<AXNode> TrackList::tracksWindow() {
    QList<AXNode> standard;
    for (const AXNode& window : elementList(context_.app.attribute(QStringLiteral("AXWindows")))) {
        if (isStandardWindow(window))
            standard << window;
    }
    for (const AXNode& window : standard) {
        if (isMainWindowTitle(window.title()))
            return window;
    }
    // This may walk each window's tree, so it comes after the titles of all the standard windows
    // have been tried.
    for (const AXNode& window : standard) {
        if (!trackHeaders(window).isEmpty())
            return window;
    }
    return std::nullopt;
}

void TrackList::walkTrackHeaders(const AXNode& window, const HeaderVisit& visit) {
    std::deque<std::pair<AXNode, int>> queue{{window, 0}};
    for (int examined = 0; examined < headerWalkLimit && !queue.empty(); ++examined) {
        const auto [element, depth] = std::move(queue.front());
        queue.pop_front();
        const AXNode::Snapshot snapshot = element.snapshot();
        if (browser_.skipsPanel(snapshot, depth))
            continue;
        if (snapshot.role == QLatin1String("AXLayoutItem") && snapshot.frame) {
            // A layout item this tall is dropped with its whole subtree; a shorter one without the
            // header controls falls through and has its children queued.
            if (snapshot.frame->height() >= headerMaxHeight)
                continue;
            const QList<ElementWithSnapshot> children = withSnapshots(snapshot.children);
            if (const auto controls = trackHeaderCheckbox(children)) {
                if (!visit(element, snapshot, children, *controls))
                    return;
                continue;
            }
        }
        // Elements at depth 24 still queue their children, so depth 25 is the deepest examined.
        if (depth <= headerWalkDepth) {
            for (const AXNode& child : snapshot.children)
                queue.emplace_back(child, depth + 1);
        }
    }
}

QList<TrackHeader> TrackList::trackHeaders(const AXNode& window) {
    std::vector<std::pair<qreal, TrackHeader>> found;
    walkTrackHeaders(window, [&](const AXNode& row, const AXNode::Snapshot& snapshot,
                                 const QList<ElementWithSnapshot>& children, const TrackHeaderControls& controls) {
        // The frame can be dereferenced because the walk visits only rows that have one.
        found.emplace_back(snapshot.frame->top(), headerFrom(row, snapshot, children, controls.radioButton));
        return true;
    });
    // The walk meets rows in tree order, which need not be screen order; rows with the same top
    // keep the order they were met in.
    std::stable_sort(found.begin(), found.end(),
                     [](const auto& first, const auto& second) { return first.first < second.first; });
    QList<TrackHeader> headers;
    for (auto& [top, header] : found)
        headers << std::move(header);
    return headers;
}

} // namespace orvane::logic
