#pragma once
// What a test scripts the simulated Logic to do late, wrongly or at a set moment, beside what is
// told to its elements (LogicTree) and its menus' delay (LogicMenuBar): quitting at an insertion,
// a new track or a deletion; reactions as the n-th plug-in shows; undo steps that do nothing; a
// Library button that sticks and a Browser reopened; the Mixer refusing a selection; the wrong menu
// on an Instrument slot; tracks renamed after their instrument; the input format switch; how late
// the main window, the Browser and an emptied slot show. Its callers hold the context's lock.

#include "platform/Clock.h"
#include "platform/ax/Error.h"
#include "sim/logic/LogicProject.h"

#include <QSet>
#include <QString>

#include <functional>
#include <map>
#include <optional>

namespace orvane::sim::logic {

class LogicContext;

class LogicFaults {
public:
    using Duration = platform::Clock::Duration;

    // Logic quits as it is about to load its `count`-th plug-in from now on (every load counts, a
    // utility's too), when asked for a new track, or when asked to delete a track.
    struct QuitMoment {
        enum class When { insertion, newTrack, deleteTrack };
        When when = When::insertion;
        int count = 1;
        bool operator==(const QuitMoment&) const = default;
    };
    // An audio strip's input format switch: `delay` after the press; never (`ignored`); once
    // switched the button shows no value (`unreadableAfter`).
    struct FormatSwitch {
        Duration delay{std::chrono::milliseconds(100)};
        bool ignored = false;
        bool unreadableAfter = false;
    };

    explicit LogicFaults(LogicContext& context);

    void setQuitMoment(std::optional<QuitMoment> moment);
    // Whether Logic quits now instead of doing `when` (it has quit when true).
    bool quitsAt(QuitMoment::When when);
    // `reaction` runs once the `count`-th plug-in from now on shows in its slot.
    void afterInsertion(int count, std::function<void()> reaction);
    // Counts a plug-in shown in its slot and runs the reactions due at that count.
    void countInsertion();

    void setUndoStuck(const QString& plugin, bool stuck);
    void setStackUndone(bool undone);
    // Whether Edit › Undo leaves the step as it is.
    bool undoStuck(const LogicProject::UndoEntry& entry) const;

    void setLibraryButtonStuck(bool stuck);
    bool libraryButtonStuck() const;
    void setBrowserReopened(bool reopened);
    bool browserReopened() const;
    void setRenamedToInstrument(bool renamed);
    bool renamedToInstrument() const;
    void setMixerSelectionRefused(std::optional<platform::ax::Error> error);
    std::optional<platform::ax::Error> mixerSelectionRefused() const;
    void showEffectsMenuOnInstrument(int times);
    // Whether this opening of an Instrument slot's menu shows the Audio FX menu (it counts one).
    bool takeEffectsMenuOnInstrument();

    void setFormatSwitch(const FormatSwitch& behaviour);
    const FormatSwitch& formatSwitch() const;
    void setFormatPressRefused(std::optional<platform::ax::Error> error);
    std::optional<platform::ax::Error> formatPressRefused() const;

    // None: never.
    void setMainWindowReopenDelay(std::optional<Duration> delay);
    std::optional<Duration> mainWindowReopenDelay() const;
    void setBrowserDelay(Duration delay);
    Duration browserDelay() const;
    // None: the slot never shows empty.
    void setRemovalDelay(std::optional<Duration> delay);
    std::optional<Duration> removalDelay() const;

    LogicFaults(const LogicFaults&) = delete;
    LogicFaults& operator=(const LogicFaults&) = delete;

private:
    LogicContext& context_;
    std::optional<QuitMoment> quitMoment_;
    int insertionsBeforeQuit_ = 0;
    int insertionsShown_ = 0;
    std::multimap<int, std::function<void()>> insertionReactions_;
    QSet<QString> stuckUndos_;
    bool stackUndone_ = true;
    bool libraryButtonStuck_ = false;
    bool browserReopened_ = false;
    bool renamedToInstrument_ = false;
    std::optional<platform::ax::Error> mixerSelectionRefused_;
    int effectsMenusOnInstrument_ = 0;
    FormatSwitch formatSwitch_;
    std::optional<platform::ax::Error> formatPressRefused_;
    std::optional<Duration> mainWindowReopenDelay_{Duration::zero()};
    Duration browserDelay_{0};
    std::optional<Duration> removalDelay_{Duration::zero()};
};

} // namespace orvane::sim::logic
