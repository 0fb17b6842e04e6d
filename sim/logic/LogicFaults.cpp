/*
 * Stores the scripted misbehaviour for callers to query, and does the counting for the faults that
 * depend on how often something happened. Two separate counters follow plug-in insertions: quitsAt
 * counts loads about to happen while a quit at an insertion is set, and countInsertion counts
 * plug-ins already shown and runs what afterInsertion registered. Most other members simply keep a
 * value.
 */
#include "sim/logic/LogicFaults.h"

#include "sim/logic/LogicContext.h"
#include "sim/logic/LogicExtraWindows.h"

#include <utility>
#include <vector>

namespace orvane::sim::logic {

LogicFaults::LogicFaults(LogicContext& context) : context_(context) {}

// Starting over at zero makes `count` relative to this call, whatever was loaded before.
void LogicFaults::setQuitMoment(std::optional<QuitMoment> moment) {
    quitMoment_ = moment;
    insertionsBeforeQuit_ = 0;
}

bool LogicFaults::quitsAt(QuitMoment::When when) {
    if (!quitMoment_ || quitMoment_->when != when)
        return false;
    // With a count of 3 the first two loads return false and the third quits. Other moments skip
    // the counter and quit at once.
    if (when == QuitMoment::When::insertion && ++insertionsBeforeQuit_ < quitMoment_->count)
        return false;
    context_.quit();
    return true;
}

// Stored under an absolute number: with 4 shown, a count of 2 waits for the sixth. A count below 1
// names a number already passed and does not run.
void LogicFaults::afterInsertion(int count, std::function<void()> reaction) {
    insertionReactions_.emplace(insertionsShown_ + count, std::move(reaction));
}

void LogicFaults::countInsertion() {
    ++insertionsShown_;
    const auto [first, last] = insertionReactions_.equal_range(insertionsShown_);
    // Due reactions are moved out and erased before any runs, since one may call afterInsertion
    // and change the map. They run in the order they were registered.
    std::vector<std::function<void()>> due;
    for (auto reaction = first; reaction != last; ++reaction)
        due.push_back(std::move(reaction->second));
    insertionReactions_.erase(first, last);
    for (const auto& reaction : due)
        reaction();
}

void LogicFaults::setUndoStuck(const QString& plugin, bool stuck) {
    if (stuck)
        stuckUndos_.insert(plugin);
    else
        stuckUndos_.remove(plugin);
}

void LogicFaults::setStackUndone(bool undone) {
    stackUndone_ = undone;
}

bool LogicFaults::undoStuck(const LogicProject::UndoEntry& entry) const {
    return stuckUndos_.contains(entry.action) ||
           (!stackUndone_ && LogicExtraWindows::isDrumMachineDesigner(entry.action));
}

void LogicFaults::setLibraryButtonStuck(bool stuck) {
    libraryButtonStuck_ = stuck;
}

bool LogicFaults::libraryButtonStuck() const {
    return libraryButtonStuck_;
}

void LogicFaults::setBrowserReopened(bool reopened) {
    browserReopened_ = reopened;
}

bool LogicFaults::browserReopened() const {
    return browserReopened_;
}

void LogicFaults::setRenamedToInstrument(bool renamed) {
    renamedToInstrument_ = renamed;
}

bool LogicFaults::renamedToInstrument() const {
    return renamedToInstrument_;
}

void LogicFaults::setMixerSelectionRefused(std::optional<platform::ax::Error> error) {
    mixerSelectionRefused_ = error;
}

std::optional<platform::ax::Error> LogicFaults::mixerSelectionRefused() const {
    return mixerSelectionRefused_;
}

void LogicFaults::showEffectsMenuOnInstrument(int times) {
    effectsMenusOnInstrument_ = times;
}

// Uses up one of the scripted times per call: after showEffectsMenuOnInstrument(2), two calls
// return true and later ones false.
bool LogicFaults::takeEffectsMenuOnInstrument() {
    if (effectsMenusOnInstrument_ <= 0)
        return false;
    --effectsMenusOnInstrument_;
    return true;
}

void LogicFaults::setFormatSwitch(const FormatSwitch& behaviour) {
    formatSwitch_ = behaviour;
}

const LogicFaults::FormatSwitch& LogicFaults::formatSwitch() const {
    return formatSwitch_;
}

void LogicFaults::setFormatPressRefused(std::optional<platform::ax::Error> error) {
    formatPressRefused_ = error;
}

std::optional<platform::ax::Error> LogicFaults::formatPressRefused() const {
    return formatPressRefused_;
}

void LogicFaults::setMainWindowReopenDelay(std::optional<Duration> delay) {
    mainWindowReopenDelay_ = delay;
}

std::optional<LogicFaults::Duration> LogicFaults::mainWindowReopenDelay() const {
    return mainWindowReopenDelay_;
}

void LogicFaults::setBrowserDelay(Duration delay) {
    browserDelay_ = delay;
}

LogicFaults::Duration LogicFaults::browserDelay() const {
    return browserDelay_;
}

void LogicFaults::setRemovalDelay(std::optional<Duration> delay) {
    removalDelay_ = delay;
}

std::optional<LogicFaults::Duration> LogicFaults::removalDelay() const {
    return removalDelay_;
}

} // namespace orvane::sim::logic
