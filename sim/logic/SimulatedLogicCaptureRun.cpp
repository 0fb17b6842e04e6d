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

// Only a later nameAfterInstrument call reads the flag; switching it leaves the names tracks
// already have.
void SimulatedLogic::setRenamedToInstrument(bool renamed) {
    std::lock_guard lock(context_.mutex());
    renamedToInstrument_ = renamed;
}

// Leaves a name the user chose alone: only a track still under a default name takes the
// instrument's. Headers are laid out here but strips are not; placePlugin compares the name before
// and after, and rebuilds them when it changed.
void SimulatedLogic::nameAfterInstrument(LogicProject::Track& track, const QString& instrument) {
    // The track's own number goes into both wordings, so a default name carrying another track's
    // number counts as a chosen one.
    const bool defaultName = track.name == text(Text::newTrackName).arg(track.number) ||
                             track.name == text(Text::renamedTrackName).arg(track.number);
    if (!renamedToInstrument_ || !defaultName || instrument.isEmpty())
        return;
    track.name = instrument;
    context_.record(QStringLiteral("rename %1 %2").arg(track.number).arg(instrument));
    layoutHeaders();
}

// The user's rename has no condition on the old name, unlike nameAfterInstrument, and pushes no
// undo entry here. An unknown number does nothing.
void SimulatedLogic::renameTrack(int number, const QString& name) {
    std::lock_guard lock(context_.mutex());
    LogicProject::Track* track = project_.track(number);
    if (!track)
        return;
    track->name = name;
    context_.record(QStringLiteral("rename %1 %2").arg(number).arg(name));
    layoutHeaders();
    buildStrip();
    changed();
}

void SimulatedLogic::deleteTrackNow(int number) {
    std::lock_guard lock(context_.mutex());
    deleteTrack(number);
}

void SimulatedLogic::closeMainWindow() {
    hide(QStringLiteral("window/main"));
}

// An error makes selectInMixer return it before it records or changes anything; nullopt lifts the
// refusal.
void SimulatedLogic::setMixerSelectionRefused(std::optional<Error> error) {
    std::lock_guard lock(context_.mutex());
    mixerSelectionRefused_ = error;
}

// Turns the written strip elements back into track numbers. A value that is not a list is refused,
// while elements matching no visible track's strip are dropped and the write still succeeds.
Error SimulatedLogic::selectInMixer(const Value& strips) {
    std::lock_guard lock(context_.mutex());
    if (mixerSelectionRefused_)
        return *mixerSelectionRefused_;
    const Value::List* list = strips.asList();
    if (!list)
        return Error::IllegalArgument;
    QList<int> numbers;
    for (const Value& each : *list) {
        const auto element = each.asElement();
        // Numbers come out in the order written, not in track order, and a strip written twice
        // gives its number twice. Strips of tracks 5 and 2 are recorded as "mixer select 5,2".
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
    // Cleared first, so a single strip becomes the ordinary track selection with no separate Mixer
    // one. None or several are kept in mixerSelection_ instead, without a call to select.
    mixerSelection_.reset();
    if (numbers.size() == 1)
        select(numbers.first());
    else
        mixerSelection_ = numbers;
    context_.touch();
    return Error::Success;
}

void SimulatedLogic::setBrowserReopenedOnInsertion(bool reopened) {
    std::lock_guard lock(context_.mutex());
    browserReopened_ = reopened;
}

void SimulatedLogic::setLibraryButtonStuck(bool stuck) {
    std::lock_guard lock(context_.mutex());
    libraryButtonStuck_ = stuck;
}

// undoStuck compares the name with an undo entry's action. For an insertion that is the plug-in's
// name as pressed, not the shortened one its slot may show.
void SimulatedLogic::setUndoStuck(const QString& plugin, bool stuck) {
    std::lock_guard lock(context_.mutex());
    if (stuck)
        stuckUndos_.insert(plugin);
    else
        stuckUndos_.remove(plugin);
}

void SimulatedLogic::setStackUndone(bool undone) {
    std::lock_guard lock(context_.mutex());
    stackUndone_ = undone;
}

bool SimulatedLogic::undoStuck(const LogicProject::UndoEntry& entry) const {
    return stuckUndos_.contains(entry.action) ||
           (!stackUndone_ && LogicExtraWindows::isDrumMachineDesigner(entry.action));
}

// The count starts again with each call, so insertions made before it do not bring the new moment
// nearer. nullopt cancels the quit.
void SimulatedLogic::setQuitMoment(std::optional<QuitMoment> moment) {
    std::lock_guard lock(context_.mutex());
    quitMoment_ = moment;
    insertionsBeforeQuit_ = 0;
}

void SimulatedLogic::setOnQuit(std::function<void()> onQuit) {
    std::lock_guard lock(context_.mutex());
    context_.setOnQuit(std::move(onQuit));
}

// The count is relative to the insertions already shown: after 2 of them, a count of 1 is stored
// under 3 and runs at the next. A count of 0 would miss its turn, since runInsertionReactions adds
// one before it looks.
void SimulatedLogic::afterInsertion(int count, std::function<void()> reaction) {
    std::lock_guard lock(context_.mutex());
    insertionReactions_.emplace(insertionsShown_ + count, std::move(reaction));
}

void SimulatedLogic::runInsertionReactions() {
    ++insertionsShown_;
    const auto [first, last] = insertionReactions_.equal_range(insertionsShown_);
    // Due reactions leave the map before the first one runs, so a reaction may call afterInsertion
    // without disturbing the range being walked, and none runs twice.
    std::vector<std::function<void()>> due;
    for (auto reaction = first; reaction != last; ++reaction)
        due.push_back(std::move(reaction->second));
    insertionReactions_.erase(first, last);
    for (const auto& reaction : due)
        reaction();
}

// True tells the caller that Logic has quit and that it must go no further.
bool SimulatedLogic::quitsAt(QuitMoment::When when) {
    if (!quitMoment_ || quitMoment_->when != when)
        return false;
    // Only insertions asked about while an insertion moment is set are counted. With a count of 3,
    // the first two calls give 1 and 2 and return false; the third reaches 3 and quits.
    if (when == QuitMoment::When::insertion && ++insertionsBeforeQuit_ < quitMoment_->count)
        return false;
    quit();
    return true;
}

} // namespace orvane::sim::logic
