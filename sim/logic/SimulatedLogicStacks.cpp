// The simulated Logic's Track Stacks: where a new track goes beside one, a stack deleted with its
// sub-tracks after Logic's question (a dialog or a sheet) that the project's user may answer, and
// Drum Machine Designer: the stack it makes of its track and its window.

#include "sim/logic/SimulatedLogic.h"

#include "platform/ax/Node.h"

#include <algorithm>

namespace orvane::sim::logic {

using Kind = LogicProject::Kind;
using Text = LogicTexts::Text;
using Place = SimulatedLogic::NewTrackLook::Place;

std::optional<qsizetype> SimulatedLogic::newTrackRow(int selected) const {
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

QList<int> SimulatedLogic::deletedWith(int number) const {
    QList<int> deleted{number};
    if (const LogicProject::Track* track = project_.track(number); track && track->kind == Kind::stack)
        deleted << track->members;
    return deleted;
}

void SimulatedLogic::askBeforeDeleting(const LogicProject::Track& track) {
    const LogicProject::DeletionQuestion& question = project_.deletionQuestion;
    pendingDeletion_ = track.number;
    showQuestion(text(Text::deleteTrackQuestion).arg(track.name),
                 question.form == LogicProject::DeletionQuestion::Form::sheet);
    if (!question.answer)
        return;
    // The user answers this question, not one shown after it.
    const std::weak_ptr<platform::ax::Node> shown = tree_.value(QStringLiteral("dialog"));
    context_.after(std::chrono::milliseconds(question.answerAfterMs), [this, shown, ok = *question.answer] {
        if (const NodePtr dialog = shown.lock(); dialog && dialog == tree_.value(QStringLiteral("dialog"))) {
            context_.record(QStringLiteral("user answers"));
            answerDialog(ok);
        }
    });
}

void SimulatedLogic::turnIntoDrumStack(int number) {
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
        project_.track(number)->members << pads[index].number;
        project_.tracks.insert(row + 1 + index, pads[index]);
    }
    context_.record(QStringLiteral("stack %1 made by %2").arg(number).arg(project_.track(number)->strip.instrument));
}

} // namespace orvane::sim::logic
