/*
 * Mirrors the project's tracks and regions as accessibility nodes in the shared tree. layout() is
 * the entry point and can be repeated after a change: it drops the headers of vanished tracks,
 * refreshes the others in place, refills the pane if the visible tracks changed, and then builds
 * the lanes anew. Header nodes are cached by track number and survive from one layout to the next,
 * while lanes and regions do not. Presses on a header go to the LogicTracks object; the project is
 * only read here.
 */
#include "sim/logic/LogicTrackList.h"

#include "platform/ax/Node.h"
#include "sim/logic/LogicTracks.h"
#include "sim/logic/LogicTree.h"

#include <algorithm>

namespace orvane::sim::logic {

using platform::ax::Value;
using Kind = LogicProject::Kind;
using Text = LogicTexts::Text;

// Creates no nodes; headers and lanes first appear with a call to layout() or setListedReversed().
LogicTrackList::LogicTrackList(LogicTree& tree, const LogicProject& project, LogicTracks& tracks)
    : tree_(tree), project_(project), tracks_(tracks) {}

QString LogicTrackList::text(Text text) const {
    return LogicTexts::text(text, project_.language);
}

// Lists the visible tracks in the project's order as of the last layout, even while the pane lists
// them reversed.
const QList<int>& LogicTrackList::shown() const {
    return shown_;
}

// Clearing shown_ makes the comparison in layout() fail. Without it the same visible tracks would
// count as unchanged and the pane would keep its old order.
void LogicTrackList::setListedReversed(bool reversed) {
    reversed_ = reversed;
    shown_.clear();
    layout();
}

void LogicTrackList::layout() {
    // Headers of tracks that are gone leave the tree for good.
    for (auto header = headers_.begin(); header != headers_.end();) {
        // The iterator advances here only for a kept header; for a dropped one, erase() returns
        // the next position.
        if (project_.track(header.key())) {
            ++header;
            continue;
        }
        header.value()->removeFromParent();
        // Built before the erase, which invalidates the key. The closing slash ends the number, so
        // "track/1/" does not also cover "track/12/".
        const QString prefix = QStringLiteral("track/%1/").arg(header.key());
        tree_.removeUnder(prefix);
        header = headers_.erase(header);
    }
    const QList<int> visible = project_.visibleTracks();
    // Hidden tracks get a header too. This has to come before the pane is filled, which looks up
    // each visible track's node in headers_.
    for (const LogicProject::Track& track : std::as_const(project_.tracks))
        updateHeader(track);
    if (visible != shown_) {
        // The pane must already be in the tree, as the result is used unchecked. Reversal changes
        // only the order of the children: with three tracks, index 0 takes visible[2], while the
        // frames still follow the project's order.
        const NodePtr pane = tree_.value(QStringLiteral("tracksPane"));
        pane->removeAllChildren();
        for (qsizetype index = 0; index < visible.size(); ++index)
            pane->addChild(headers_.value(visible[reversed_ ? visible.size() - 1 - index : index]));
        shown_ = visible;
    }
    layoutLanes();
    // Comes last, when the headers and the new lanes are all in place.
    tree_.applyFaults();
}

void LogicTrackList::layoutLanes() {
    const NodePtr group = tree_.value(QStringLiteral("regions"));
    if (!group)
        return;
    group->removeAllChildren();
    // Old handles go as well, so a track that lost its regions leaves no "track/3/region/0"
    // behind. Header handles such as "track/3/mute" match neither test and stay.
    tree_.removeIf([](const QString& handle) {
        return handle.startsWith(QLatin1String("track/")) &&
               (handle.endsWith(QLatin1String("/lane")) || handle.contains(QLatin1String("/region/")));
    });
    // Where Logic draws its bars: 80 pt each, from 8 pt into the lane.
    constexpr double barWidth = 80;
    // Only the left and top edges move, so the lanes fill the rest of the window's width. They
    // begin 6 pt right of the headers, which start at 240 + 8.
    const QRectF area = project_.mainWindow.adjusted(240 + 8 + headerWidth + 6, 80, 0, 0);
    const QList<int> visible = project_.visibleTracks();
    // The row counts visible tracks without regions too, which keeps each lane level with its
    // header.
    for (qsizetype row = 0; row < visible.size(); ++row) {
        const LogicProject::Track* track = project_.track(visible[row]);
        const QList<int> regions = project_.regions.value(track->number);
        if (regions.isEmpty())
            continue;
        const QString prefix = QStringLiteral("track/%1/").arg(track->number);
        const QRectF frame(area.left(), area.top() + 8 + headerHeight * double(row), area.width(), headerHeight - 2);
        const NodePtr lane = tree_.make(prefix + QStringLiteral("lane"), QStringLiteral("AXLayoutArea"), frame);
        // The number is filled in before the name, so a track name that itself contains "%1" is
        // left as typed.
        lane->set(QStringLiteral("AXDescription"),
                  text(Text::trackHeader).arg(project_.shownNumber(track->number)).arg(track->name));
        for (qsizetype index = 0; index < regions.size(); ++index) {
            // The stored value is the bar a region starts at, counted from 1. Bar 3 gives 8 + 80 *
            // 2 = 168 pt into the lane, and the width of 158 pt covers two bars less a small gap.
            const QRectF at(frame.left() + 8 + barWidth * double(regions[index] - 1), frame.top() + 3, 2 * barWidth - 2,
                            frame.height() - 6);
            lane->addChild(
                    tree_.make(prefix + QStringLiteral("region/%1").arg(index), QStringLiteral("AXLayoutItem"), at))
                ->set(QStringLiteral("AXDescription"), text(Text::region).arg(index + 1));
        }
        group->addChild(lane);
    }
}

// Builds the nodes on a track's first layout and afterwards only updates them, so a client holding
// a header node keeps a live one.
void LogicTrackList::updateHeader(const LogicProject::Track& track) {
    const QString prefix = QStringLiteral("track/%1/").arg(track.number);
    NodePtr header = headers_.value(track.number);
    if (!header) {
        header = tree_.make(prefix + QStringLiteral("header"), QStringLiteral("AXLayoutItem"));
        const struct {
            const char* id;
            const char* role;
        } parts[] = {
            {"radio", "AXRadioButton"}, {"name", "AXTextField"}, {"mute", "AXCheckBox"}, {"solo", "AXCheckBox"}};
        for (const auto& part : parts)
            header->addChild(tree_.make(prefix + QLatin1String(part.id), QString::fromLatin1(part.role)));
        const int number = track.number;
        // Captures the number by value, because the action outlives this call and the reference to
        // the track. It also captures this, so the list must outlive the tree's actions.
        tree_.addAction(prefix + QStringLiteral("radio"), QStringLiteral("AXPress"),
                        [this, number] { tracks_.select(number); });
        tree_.value(prefix + QStringLiteral("mute"))->set(QStringLiteral("AXDescription"), text(Text::mute));
        tree_.value(prefix + QStringLiteral("solo"))->set(QStringLiteral("AXDescription"), text(Text::solo));
        for (const char* toggle : {"mute", "solo"})
            tree_.value(prefix + QLatin1String(toggle))->set(QStringLiteral("AXValue"), Value::integer(0));
        headers_.insert(track.number, header);
    }
    // A track Drum Machine Designer turns into a stack gains the triangle, and loses it again on undo.
    const QString triangle = prefix + QStringLiteral("triangle");
    if (track.kind == Kind::stack && !tree_.contains(triangle)) {
        header->addChild(tree_.make(triangle, QStringLiteral("AXDisclosureTriangle")));
        tree_.addAction(triangle, QStringLiteral("AXPress"),
                        [this, number = track.number] { tracks_.toggleStack(number); });
    } else if (track.kind != Kind::stack && tree_.contains(triangle)) {
        tree_.take(triangle)->removeFromParent();
    }
    // Members of a stack sit indented below it.
    double indent = 0;
    // The indent is assigned, not added up: a member of a stack within a stack also gets 16.
    for (const LogicProject::Track& stack : std::as_const(project_.tracks))
        if (stack.members.contains(track.number))
            indent = 16;
    // A track that is not visible gives -1, which is raised to row 0 below; its header is not put
    // in the pane.
    const qsizetype row = project_.visibleTracks().indexOf(track.number);
    const QRectF area = project_.mainWindow.adjusted(240, 80, 0, 0);
    // The indent moves the left edge and shortens the width by the same amount, so the right edges
    // of all headers line up.
    const QRectF frame(area.left() + 8 + indent, area.top() + 8 + headerHeight * double(std::max<qsizetype>(row, 0)),
                       headerWidth - indent, headerHeight - 2);
    const bool selected = project_.selected == track.number;
    header->set(QStringLiteral("AXPosition"), Value::point(frame.topLeft()))
        .set(QStringLiteral("AXSize"), Value::size(frame.size()))
        .set(QStringLiteral("AXSelected"), Value::boolean(selected))
        .set(QStringLiteral("AXDescription"),
             text(Text::trackHeader).arg(project_.shownNumber(track.number)).arg(track.name));
    const auto place = [&](const char* part, QRectF partFrame) {
        tree_.value(prefix + QLatin1String(part))
            ->set(QStringLiteral("AXPosition"), Value::point(partFrame.topLeft()))
            .set(QStringLiteral("AXSize"), Value::size(partFrame.size()));
    };
    place("radio", QRectF(frame.left() + 4, frame.top() + 14, 18, 18));
    place("name", QRectF(frame.left() + 40, frame.top() + 4, 140, 18));
    place("mute", QRectF(frame.left() + 40, frame.top() + 24, 18, 18));
    place("solo", QRectF(frame.left() + 62, frame.top() + 24, 18, 18));
    tree_.value(prefix + QStringLiteral("radio"))->set(QStringLiteral("AXValue"), selected ? "1" : "0");
    tree_.value(prefix + QStringLiteral("name"))
        ->set(QStringLiteral("AXDescription"), track.name)
        .set(QStringLiteral("AXValue"), track.name);
    // The triangle's node exists only for stacks, so it is placed only here, after the step above
    // has added it. It spans 24 to 38 pt, between the radio button ending at 22 and the name
    // starting at 40.
    if (track.kind == Kind::stack) {
        place("triangle", QRectF(frame.left() + 24, frame.top() + 14, 14, 14));
        tree_.value(prefix + QStringLiteral("triangle"))->set(QStringLiteral("AXValue"), track.expanded ? "1" : "0");
    }
}

} // namespace orvane::sim::logic
