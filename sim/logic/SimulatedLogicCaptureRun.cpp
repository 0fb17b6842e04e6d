// The simulated Logic as a capture run meets it: tracks Logic renames after the instrument they
// receive, a user who renames or deletes a track or closes the main window while the run goes on,
// the Mixer's selection written by the driver, the Browser Logic reopens or will not close, undo
// steps that do nothing, and Logic quitting at a set moment.

#include "sim/logic/SimulatedLogic.h"

#include "platform/ax/Node.h"

namespace orvane::sim::logic {

using platform::ax::Error;
using platform::ax::Node;
using platform::ax::Value;
using Text = LogicTexts::Text;

void SimulatedLogic::setRenamedToInstrument(bool renamed) {
    std::lock_guard lock(context_.mutex());
    faults_.setRenamedToInstrument(renamed);
}

void SimulatedLogic::nameAfterInstrument(LogicProject::Track& track, const QString& instrument) {
    const bool defaultName = track.name == text(Text::newTrackName).arg(track.number) ||
                             track.name == text(Text::renamedTrackName).arg(track.number);
    if (!faults_.renamedToInstrument() || !defaultName || instrument.isEmpty())
        return;
    track.name = instrument;
    context_.record(QStringLiteral("rename %1 %2").arg(track.number).arg(instrument));
    trackList_.layout();
}

void SimulatedLogic::renameTrack(int number, const QString& name) {
    std::lock_guard lock(context_.mutex());
    LogicProject::Track* track = tracks_.track(number);
    if (!track)
        return;
    track->name = name;
    context_.record(QStringLiteral("rename %1 %2").arg(number).arg(name));
    trackList_.layout();
    buildStrip();
    tracks_.changed();
}

void SimulatedLogic::deleteTrackNow(int number) {
    std::lock_guard lock(context_.mutex());
    tracks_.deleteTrack(number);
}

void SimulatedLogic::closeMainWindow() {
    hide(QStringLiteral("window/main"));
}

void SimulatedLogic::setMixerSelectionRefused(std::optional<Error> error) {
    std::lock_guard lock(context_.mutex());
    faults_.setMixerSelectionRefused(error);
}

Error SimulatedLogic::selectInMixer(const Value& strips) {
    std::lock_guard lock(context_.mutex());
    if (const auto refused = faults_.mixerSelectionRefused())
        return *refused;
    const Value::List* list = strips.asList();
    if (!list)
        return Error::IllegalArgument;
    QList<int> numbers;
    for (const Value& each : *list) {
        const auto element = each.asElement();
        for (int number : project_.visibleTracks()) {
            const NodePtr strip = node(QStringLiteral("mixer/strip/%1").arg(number));
            if (element && strip && strip->element() == *element)
                numbers << number;
        }
    }
    QStringList written;
    for (int number : std::as_const(numbers))
        written << QString::number(number);
    context_.record(QStringLiteral("mixer select %1").arg(written.join(u',')));
    mixerSelection_.reset();
    if (numbers.size() == 1)
        tracks_.select(numbers.first());
    else
        mixerSelection_ = numbers;
    context_.touch();
    return Error::Success;
}

void SimulatedLogic::setBrowserReopenedOnInsertion(bool reopened) {
    std::lock_guard lock(context_.mutex());
    faults_.setBrowserReopened(reopened);
}

void SimulatedLogic::setLibraryButtonStuck(bool stuck) {
    std::lock_guard lock(context_.mutex());
    faults_.setLibraryButtonStuck(stuck);
}

void SimulatedLogic::setUndoStuck(const QString& plugin, bool stuck) {
    std::lock_guard lock(context_.mutex());
    faults_.setUndoStuck(plugin, stuck);
}

void SimulatedLogic::setStackUndone(bool undone) {
    std::lock_guard lock(context_.mutex());
    faults_.setStackUndone(undone);
}

void SimulatedLogic::setQuitMoment(std::optional<QuitMoment> moment) {
    std::lock_guard lock(context_.mutex());
    faults_.setQuitMoment(moment);
}

void SimulatedLogic::setOnQuit(std::function<void()> onQuit) {
    std::lock_guard lock(context_.mutex());
    context_.setOnQuit(std::move(onQuit));
}

void SimulatedLogic::afterInsertion(int count, std::function<void()> reaction) {
    std::lock_guard lock(context_.mutex());
    faults_.afterInsertion(count, std::move(reaction));
}

} // namespace orvane::sim::logic
