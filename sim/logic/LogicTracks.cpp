/*
 * Applies edits to the LogicProject it holds; the larger ones then log to the context, redraw
 * through the hooks and end in changed(). Creating and deleting tracks first copy the track list,
 * so that undo() can put it back whole. Deleting a marked track takes two steps: the question
 * stores the number in pendingDeletion_, and answered() consumes it. Delayed effects are queued on
 * the context and carry a track number or handle, not a pointer, since the list may have changed
 * by the time they run.
 */
#include "sim/logic/LogicTracks.h"

#include "platform/ax/Node.h"
#include "sim/logic/LogicContext.h"
#include "sim/logic/LogicDialogs.h"
#include "sim/logic/LogicFaults.h"
#include "sim/logic/LogicMenuBar.h"
#include "sim/logic/LogicTree.h"

#include <algorithm>
#include <utility>

namespace orvane::sim::logic {

using Kind = LogicProject::Kind;
using Text = LogicTexts::Text;
using Place = LogicTracks::NewTrackLook::Place;

LogicTracks::LogicTracks(LogicProject project, LogicContext& context, LogicTree& tree, LogicMenuBar& menuBar,
                         LogicDialogs& dialogs, const LogicFaults& faults, Hooks hooks)
    : project_(std::move(project)), context_(context), tree_(tree), menuBar_(menuBar), dialogs_(dialogs),
      faults_(faults), hooks_(std::move(hooks)) {}

const LogicProject& LogicTracks::project() const {
    return project_;
}

// The pointer leads into the project's list, so it does not outlast an insertion or removal there.
// A caller that changes the track through it has to redraw and call changed() itself.
LogicProject::Track* LogicTracks::track(int number) {
    return project_.track(number);
}

void LogicTracks::setOnChange(std::function<void(const LogicProject&)> onChange) {
    onChange_ = std::move(onChange);
}

void LogicTracks::changed() {
    if (onChange_)
        onChange_(project_);
}

QString LogicTracks::text(Text text) const {
    return LogicTexts::text(text, project_.language);
}

void LogicTracks::setMainWindow(const QRectF& frame) {
    project_.mainWindow = frame;
}

void LogicTracks::noteCommand(const QString& command) {
    project_.commands.append(command);
}

void LogicTracks::showMixer() {
    project_.mixerShown = true;
}

void LogicTracks::toggleBrowser() {
    project_.browserShown = !project_.browserShown;
}

void LogicTracks::pushUndo(const QString& action, const QList<LogicProject::Track>& before) {
    project_.undoHistory.append({action, before});
}

// The history must not be empty, since its last entry is read at once. A stuck entry stays in
// place, so a later undo meets the same one.
void LogicTracks::undo() {
    if (faults_.undoStuck(project_.undoHistory.last())) {
        context_.record(QStringLiteral("undo stuck %1").arg(project_.undoHistory.last().action));
        return;
    }
    const LogicProject::UndoEntry entry = project_.undoHistory.takeLast();
    context_.record(QStringLiteral("undo %1").arg(entry.action));
    if (entry.tracksBefore) {
        project_.tracks = *entry.tracksBefore;
        // Undoing a creation can remove the selected track; the first in the list is then
        // selected, or 0 when the list is empty. The selection is set directly, not through
        // select(), so no scripted return is queued.
        if (!project_.track(project_.selected))
            project_.selected = project_.tracks.isEmpty() ? 0 : project_.tracks.first().number;
        hooks_.drawHeaders();
        hooks_.drawStrip();
    }
    menuBar_.refresh();
    changed();
}

// Selecting the track already selected, or an unknown number, does nothing and so uses up no
// scripted return.
void LogicTracks::select(int number) {
    if (number == project_.selected || !project_.track(number))
        return;
    project_.selected = number;
    context_.record(QStringLiteral("select %1").arg(number));
    hooks_.drawHeaders();
    hooks_.drawStrip();
    menuBar_.refresh();
    changed();
    scheduleSelectionReturns(number);
}

void LogicTracks::toggleStack(int number) {
    LogicProject::Track* stack = project_.track(number);
    if (!stack || stack->kind != Kind::stack)
        return;
    stack->expanded = !stack->expanded;
    context_.record(QStringLiteral("stack %1 %2").arg(number).arg(stack->expanded ? "expanded" : "collapsed"));
    // A member hidden with its stack cannot stay selected.
    if (!project_.visibleTracks().contains(project_.selected))
        project_.selected = number;
    hooks_.drawHeaders();
    hooks_.drawStrip();
    changed();
}

void LogicTracks::moveRegion(int bars) {
    const auto regions = project_.regions.find(project_.selected);
    if (regions == project_.regions.end() || regions->isEmpty())
        return;
    // A region cannot start before bar 1: one at bar 3 moved by -5 stops at 1, not -2.
    regions->first() = std::max(1, regions->first() + bars);
    context_.record(QStringLiteral("region %1/0 at bar %2").arg(project_.selected).arg(regions->first()));
    hooks_.drawHeaders();
    changed();
}

void LogicTracks::returnSelection(int from, int to, Duration after, int times) {
    selectionReturns_.push_back({from, to, after, times});
}

// The count drops when a return is queued, not when it runs. With a rule from 8 to 2 and `times`
// 2, the first two selections of 8 each queue a move to 2, and after the third the selection stays
// on 8.
void LogicTracks::scheduleSelectionReturns(int number) {
    for (SelectionReturn& rule : selectionReturns_) {
        if (rule.from != number || rule.times <= 0)
            continue;
        --rule.times;
        // `to` is copied because createTrack() can grow the vector before the delay ends, which
        // would leave a reference to the rule dangling.
        context_.after(rule.after, [this, to = rule.to] { select(to); });
    }
}

void LogicTracks::setNewTrackLook(const NewTrackLook& look) {
    newTrackLook_ = look;
}

const LogicTracks::NewTrackLook& LogicTracks::newTrackLook() const {
    return newTrackLook_;
}

void LogicTracks::createTrack() {
    const int start = project_.selected;
    const std::optional<qsizetype> row = newTrackRow(start);
    if (!row) {
        context_.record(QStringLiteral("create nothing"));
        return;
    }
    const QList<LogicProject::Track> before = project_.tracks;
    // One above the highest number in use, so gaps are not filled: tracks 1, 2 and 7 give 8, and
    // an empty list gives 1.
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
    // The rule has to be in place before select(number) at the end, which queues the first return.
    // If nothing was selected at the start, there is no track to return to.
    if (start != 0 && newTrackLook_.returns > 0)
        selectionReturns_.push_back({number, start, newTrackLook_.returnAfter, newTrackLook_.returns});
    hooks_.drawHeaders();
    const QString header = QStringLiteral("track/%1/header").arg(number);
    // An absent `listedAfter` also differs from zero, so the header is hidden in both cases, but
    // only a positive delay queues unhide(). Drawing comes first because hide() can remember a
    // parent only for an element already in the tree.
    if (newTrackLook_.listedAfter != Duration::zero())
        tree_.hide(header);
    if (newTrackLook_.listedAfter && *newTrackLook_.listedAfter > Duration::zero())
        context_.after(*newTrackLook_.listedAfter, [this, header] { hooks_.unhide(header); });
    if (newTrackLook_.renamedAfter)
        context_.after(*newTrackLook_.renamedAfter, [this, number] {
            LogicProject::Track* created = project_.track(number);
            if (!created)
                return;
            created->name = text(Text::renamedTrackName).arg(number);
            context_.record(QStringLiteral("rename %1 %2").arg(number).arg(created->name));
            hooks_.drawHeaders();
            hooks_.drawStrip();
            changed();
        });
    menuBar_.refresh();
    changed();
    // changed() has by now reported the new track with the old selection; select() redraws and
    // reports again with the new one.
    select(number);
}

// The result is an index into project_.tracks, collapsed sub-tracks included. With a stack at row
// 1 and its members at rows 2 and 3, `below` gives 4 and `above` gives 1. If the selected number
// is not in the list, `above` gives 0 and `below` the end.
std::optional<qsizetype> LogicTracks::newTrackRow(int selected) const {
    const QList<LogicProject::Track>& tracks = project_.tracks;
    const auto row = [&](int number) -> qsizetype {
        const auto found = std::find_if(tracks.cbegin(), tracks.cend(),
                                        [number](const LogicProject::Track& track) { return track.number == number; });
        return found == tracks.cend() ? -1 : found - tracks.cbegin();
    };
    const qsizetype at = row(selected);
    switch (newTrackLook_.place) {
    case Place::none:
        return std::nullopt;
    case Place::above:
        return std::max<qsizetype>(at, 0);
    case Place::below:
        break;
    }
    if (at < 0)
        return tracks.size();
    // Below a stack means below its sub-tracks, shown or not.
    qsizetype last = at;
    for (int member : tracks[at].members)
        last = std::max(last, row(member));
    return last + 1;
}

void LogicTracks::markToConfirm(int number) {
    if (!project_.deletionQuestion.tracks.contains(number))
        project_.deletionQuestion.tracks.append(number);
}

void LogicTracks::deleteSelectedTrack() {
    const LogicProject::Track* track = project_.track(project_.selected);
    if (!track)
        return;
    if (project_.deletionQuestion.tracks.contains(track->number)) {
        askBeforeDeleting(*track);
        return;
    }
    deleteTrack(track->number);
}

QList<int> LogicTracks::deletedWith(int number) const {
    QList<int> deleted{number};
    if (const LogicProject::Track* track = project_.track(number); track && track->kind == Kind::stack)
        deleted << track->members;
    return deleted;
}

void LogicTracks::askBeforeDeleting(const LogicProject::Track& track) {
    const LogicProject::DeletionQuestion& question = project_.deletionQuestion;
    pendingDeletion_ = track.number;
    dialogs_.ask(text(Text::deleteTrackQuestion).arg(track.name),
                 question.form == LogicProject::DeletionQuestion::Form::sheet);
    if (!question.answer)
        return;
    // The user answers this question, not one shown after it.
    const std::weak_ptr<platform::ax::Node> shown = tree_.value(QStringLiteral("dialog"));
    // The dialog is recognised by its element: if the handle is empty by then or leads to another
    // node, the scripted answer is dropped. The weak pointer avoids keeping a closed dialog's
    // element alive.
    context_.after(std::chrono::milliseconds(question.answerAfterMs), [this, shown, ok = *question.answer] {
        if (const auto dialog = shown.lock(); dialog && dialog == tree_.value(QStringLiteral("dialog"))) {
            context_.record(QStringLiteral("user answers"));
            dialogs_.answer(ok);
        }
    });
}

void LogicTracks::answered(bool ok) {
    // The exchange clears the pending number for either answer, so a second call deletes nothing.
    if (const auto pending = std::exchange(pendingDeletion_, std::nullopt); pending && ok)
        deleteTrack(*pending);
}

void LogicTracks::deleteTrack(int number) {
    const QList<LogicProject::Track> before = project_.tracks;
    // The row has to be read before the removal. Deleting 2 from visible tracks 1, 2, 3 leaves 1
    // and 3, and its row 1 now holds 3; deleting 3 instead gives row 2, clamped to 1, which is
    // track 2.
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
        const QList<int> left = project_.visibleTracks();
        project_.selected = left.isEmpty() ? 0 : left[std::clamp<qsizetype>(row, 0, left.size() - 1)];
    }
    hooks_.drawHeaders();
    hooks_.drawStrip();
    menuBar_.refresh();
    changed();
}

// Draws nothing, adds no undo step and does not call changed(). New numbers start above the
// highest in use: with stack 4 at row 3 and 7 the highest, Kick becomes 8 at row 4 and Snare 9 at
// row 5.
void LogicTracks::turnIntoDrumStack(int number) {
    LogicProject::Track* stack = project_.track(number);
    if (!stack)
        return;
    stack->kind = Kind::stack;
    stack->expanded = false;
    int next = 1;
    for (const LogicProject::Track& track : std::as_const(project_.tracks))
        next = std::max(next, track.number + 1);
    // The kit's pads, each a sub-track playing its sample, just below the stack.
    const auto row = std::find_if(project_.tracks.cbegin(), project_.tracks.cend(),
                                  [number](const LogicProject::Track& track) { return track.number == number; }) -
                     project_.tracks.cbegin();
    QList<LogicProject::Track> pads;
    for (const char* name : {"Kick", "Snare"}) {
        LogicProject::Track pad;
        pad.number = next++;
        pad.name = QString::fromLatin1(name);
        pad.kind = Kind::softwareInstrument;
        pad.strip.instrument = QStringLiteral("Quick Sampler");
        pads << pad;
    }
    for (qsizetype index = 0; index < pads.size(); ++index) {
        // An insert may move the list's storage, so the stack is looked up anew each round and the
        // earlier `stack` pointer is no longer used.
        project_.track(number)->members << pads[index].number;
        project_.tracks.insert(row + 1 + index, pads[index]);
    }
    context_.record(QStringLiteral("stack %1 made by %2").arg(number).arg(project_.track(number)->strip.instrument));
}

} // namespace orvane::sim::logic
