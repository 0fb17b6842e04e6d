#pragma once
// The simulated Logic's project as Logic changes it: the selection (and its returns to another
// track), Track Stacks, regions, the history and its undo, new software-instrument tracks with the
// ways Logic has of showing them late, under another name or with the selection gone back, deleted
// tracks and Logic's question before deleting one marked to confirm, and the stack Drum Machine
// Designer makes of its track. It owns the project; the other pieces read it, and what changes is
// drawn through its hooks. Its callers hold the context's lock.

#include "platform/Clock.h"
#include "sim/logic/LogicProject.h"

#include <QList>
#include <QRectF>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace orvane::sim::logic {

class LogicContext;
class LogicDialogs;
class LogicFaults;
class LogicMenuBar;
class LogicTree;

class LogicTracks {
public:
    using Duration = platform::Clock::Duration;

    struct NewTrackLook {
        // Until the track shows.
        Duration delay{std::chrono::milliseconds(200)};
        // The name it gets instead of the default one (one an existing track bears…).
        std::optional<QString> name;
        // The selection goes back to the start track this many times, each `returnAfter` after
        // the new track became selected.
        int returns = 0;
        Duration returnAfter{std::chrono::milliseconds(400)};
        // Logic renames it with the long default word ("Inst 8" becomes "Instrument 8") this long
        // after it shows.
        std::optional<Duration> renamedAfter;
        // Its header shows this long after the track; none: only its Mixer strip shows.
        std::optional<Duration> listedAfter{Duration::zero()};
        // Where it comes: below the selected track (below a stack's sub-tracks), above it, or
        // nowhere (the command does nothing).
        enum class Place { below, above, none };
        Place place = Place::below;
    };

    // How what changed is drawn: the track headers, the selected strip (and the Mixer), an element
    // hidden until now.
    struct Hooks {
        std::function<void()> drawHeaders;
        std::function<void()> drawStrip;
        std::function<void(const QString& handle)> unhide;
    };

    LogicTracks(LogicProject project, LogicContext& context, LogicTree& tree, LogicMenuBar& menuBar,
                LogicDialogs& dialogs, const LogicFaults& faults, Hooks hooks);

    const LogicProject& project() const;
    // The track to change in place (its strip, its name), null when there is none.
    LogicProject::Track* track(int number);
    // Runs after each change of the project, with the project as it now is.
    void setOnChange(std::function<void(const LogicProject&)> onChange);
    void changed();

    void setMainWindow(const QRectF& frame);
    void noteCommand(const QString& command);
    void showMixer();
    void toggleBrowser();
    // A step of the history that undoing restores `before` from.
    void pushUndo(const QString& action, const QList<LogicProject::Track>& before);
    void undo();

    void select(int number);
    void toggleStack(int number);
    // The selected track's first region moves `bars` bars.
    void moveRegion(int bars);
    // Each time track `from` becomes selected, the selection moves to track `to` `after` later,
    // `times` times at most.
    void returnSelection(int from, int to, Duration after, int times);

    void setNewTrackLook(const NewTrackLook& look);
    const NewTrackLook& newTrackLook() const;
    void createTrack();
    void markToConfirm(int number);
    // Deletes the selected track, or asks first for one marked to confirm.
    void deleteSelectedTrack();
    void deleteTrack(int number);
    // Logic's question answered: OK deletes the track it asked about.
    void answered(bool ok);
    // Track `number` becomes the Track Stack Drum Machine Designer makes of it.
    void turnIntoDrumStack(int number);

    LogicTracks(const LogicTracks&) = delete;
    LogicTracks& operator=(const LogicTracks&) = delete;

private:
    struct SelectionReturn {
        int from = 0;
        int to = 0;
        Duration after{};
        int times = 0;
    };

    QString text(LogicTexts::Text text) const;
    // The returns of the selection due once track `number` is selected.
    void scheduleSelectionReturns(int number);
    // Where a track created while `selected` is selected goes in the project's list, none for nowhere.
    std::optional<qsizetype> newTrackRow(int selected) const;
    // The tracks deleting `number` deletes: it, and a stack's sub-tracks.
    QList<int> deletedWith(int number) const;
    // Logic's question before deleting `track`, and the project's user answering it.
    void askBeforeDeleting(const LogicProject::Track& track);

    LogicProject project_;
    LogicContext& context_;
    LogicTree& tree_;
    LogicMenuBar& menuBar_;
    LogicDialogs& dialogs_;
    const LogicFaults& faults_;
    Hooks hooks_;
    std::function<void(const LogicProject&)> onChange_;
    NewTrackLook newTrackLook_;
    std::vector<SelectionReturn> selectionReturns_;
    // The track Logic's question asks to delete.
    std::optional<int> pendingDeletion_;
};

} // namespace orvane::sim::logic
