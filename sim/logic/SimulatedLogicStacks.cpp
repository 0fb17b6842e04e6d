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

bool SimulatedLogic::isDrumMachineDesigner(const QString& plugin) {
    return plugin.startsWith(QLatin1String("Drum Machine Designer"));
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

void SimulatedLogic::buildDrumMachineDesigner(const QString& handle, const QRectF& frame) {
    // Logic's title bar, then the pads, sixteen to a row, in a scroll area below it.
    constexpr double titleBar = 28;
    tree_.value(handle)->addChild(tree_.make(handle + QStringLiteral("/titleBar"), QStringLiteral("AXGroup"),
                                             QRectF(frame.topLeft(), QSizeF(frame.width(), titleBar))));
    const QRectF area = frame.adjusted(0, titleBar, 0, 0);
    const NodePtr pads = tree_.make(handle + QStringLiteral("/pads"), QStringLiteral("AXScrollArea"), area);
    const NodePtr grid = tree_.make(handle + QStringLiteral("/pads/grid"), QStringLiteral("AXGroup"), area);
    for (int pad = 0; pad < 16; ++pad)
        grid->addChild(tree_.make(handle + QStringLiteral("/pads/%1").arg(pad), QStringLiteral("AXButton"),
                                  QRectF(area.left() + 8 + 60 * (pad % 4), area.top() + 8 + 60 * (pad / 4), 56, 56)))
            ->set(QStringLiteral("AXDescription"), QStringLiteral("Pad %1").arg(pad + 1));
    pads->addChild(grid);
    tree_.value(handle)->addChild(pads);
}

} // namespace orvane::sim::logic
