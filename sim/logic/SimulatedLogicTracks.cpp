// The simulated Logic's Track menu at work: new software-instrument tracks, with the ways Logic
// has of showing them late, under another name or with the selection gone back, deleted tracks
// and Logic's question before deleting one with regions, and the history that undoes them.

#include "sim/logic/SimulatedLogic.h"

#include "platform/ax/Node.h"

#include <algorithm>

namespace orvane::sim::logic {

using Kind = LogicProject::Kind;
using Text = LogicTexts::Text;

void SimulatedLogic::setNewTrackLook(const NewTrackLook& look) {
    std::lock_guard lock(context_.mutex());
    newTrackLook_ = look;
}

// Adds the track once, however often it is marked. The mark counts in deleteSelectedTrack;
// deleteTrack itself doesn't look at it.
void SimulatedLogic::markToConfirm(int number) {
    std::lock_guard lock(context_.mutex());
    if (!project_.deletionQuestion.tracks.contains(number))
        project_.deletionQuestion.tracks.append(number);
}

void SimulatedLogic::returnSelection(int from, int to, Duration after, int times) {
    std::lock_guard lock(context_.mutex());
    selectionReturns_.push_back({from, to, after, times});
}

// A rule is spent when its return is scheduled, not when the selection goes back: with times at 2,
// the first two calls for its track schedule a return and the third finds 0 and skips it. The
// lambda copies the target number, since the rules' vector may have grown and moved by then.
void SimulatedLogic::scheduleSelectionReturns(int number) {
    for (SelectionReturn& rule : selectionReturns_) {
        if (rule.from != number || rule.times <= 0)
            continue;
        --rule.times;
        context_.after(rule.after, [this, to = rule.to] { select(to); });
    }
}

// Keeps the whole track list as it was, so callers copy it before they change anything.
void SimulatedLogic::pushUndo(const QString& action, const QList<LogicProject::Track>& before) {
    project_.undoHistory.append({action, before});
}

void SimulatedLogic::createTrack() {
    const int start = project_.selected;
    const std::optional<qsizetype> row = newTrackRow(start);
    if (!row) {
        context_.record(QStringLiteral("create nothing"));
        return;
    }
    const QList<LogicProject::Track> before = project_.tracks;
    // One above the highest number in use, or 1 in an empty project: tracks 1, 2 and 5 give 6, so
    // the gap is not filled.
    int number = 1;
    for (const LogicProject::Track& track : std::as_const(project_.tracks))
        number = std::max(number, track.number + 1);
    LogicProject::Track track;
    track.number = number;
    track.name = newTrackLook_.name.value_or(text(Text::newTrackName).arg(number));
    track.kind = Kind::softwareInstrument;
    project_.tracks.insert(*row, track);
    pushUndo(text(Text::newSoftwareInstrumentTrack), before);
    context_.record(QStringLiteral("create %1 %2").arg(number).arg(track.name));
    // A start of 0 means no track was selected, so there is nothing to go back to.
    if (start != 0 && newTrackLook_.returns > 0)
        selectionReturns_.push_back({number, start, newTrackLook_.returnAfter, newTrackLook_.returns});
    layoutHeaders();
    const QString header = QStringLiteral("track/%1/header").arg(number);
    // An unset delay also differs from zero: the header is then hidden and no unhide is scheduled.
    // Zero leaves it listed, and a positive delay hides it until the time is up.
    if (newTrackLook_.listedAfter != Duration::zero())
        hide(header);
    if (newTrackLook_.listedAfter && *newTrackLook_.listedAfter > Duration::zero())
        context_.after(*newTrackLook_.listedAfter, [this, header] { unhide(header); });
    if (newTrackLook_.renamedAfter)
        context_.after(*newTrackLook_.renamedAfter, [this, number] {
            // Looked up again by number, because the track may have been deleted or moved in the
            // list during the wait.
            LogicProject::Track* created = project_.track(number);
            if (!created)
                return;
            created->name = text(Text::renamedTrackName).arg(number);
            context_.record(QStringLiteral("rename %1 %2").arg(number).arg(created->name));
            layoutHeaders();
            buildStrip();
            changed();
        });
    menuBar_.refresh();
    changed();
    select(number);
}

void SimulatedLogic::deleteSelectedTrack() {
    const LogicProject::Track* track = project_.track(project_.selected);
    if (!track)
        return;
    if (project_.deletionQuestion.tracks.contains(track->number)) {
        askBeforeDeleting(*track);
        return;
    }
    deleteTrack(track->number);
}

void SimulatedLogic::deleteTrack(int number) {
    const QList<LogicProject::Track> before = project_.tracks;
    // Taken before the removal, while the track still has a row; a track that isn't visible gets
    // -1.
    const QList<int> visible = project_.visibleTracks();
    const qsizetype row = visible.indexOf(number);
    const QList<int> deleted = deletedWith(number);
    project_.tracks.removeIf([&](const LogicProject::Track& track) { return deleted.contains(track.number); });
    if (before.size() == project_.tracks.size())
        return;
    for (LogicProject::Track& track : project_.tracks)
        track.members.removeAll(number);
    pushUndo(text(Text::deleteTrack), before);
    context_.record(QStringLiteral("delete %1").arg(number));
    // The track that takes its row is selected, else the one above.
    if (deleted.contains(project_.selected)) {
        // With three visible tracks, deleting just row 1 leaves two and selects row 1, the old
        // third; deleting just row 2 clamps to row 1. A row of -1 clamps to 0. When no track is
        // left, the selection is 0.
        const QList<int> left = project_.visibleTracks();
        project_.selected = left.isEmpty() ? 0 : left[std::clamp<qsizetype>(row, 0, left.size() - 1)];
    }
    layoutHeaders();
    buildStrip();
    menuBar_.refresh();
    changed();
}

} // namespace orvane::sim::logic
