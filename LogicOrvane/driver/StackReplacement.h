#pragma once
// Track Stacks met by the strip clean-up, and a Drum Machine Designer stack replaced by a new
// empty track, working on one Logic session. Logic's own dialogs are waited for, never answered.
// It blocks while it waits; made for one operation, on the session's thread.

#include "LogicOrvane/driver/CaptureTracks.h"
#include "LogicOrvane/driver/InsertionError.h"
#include "LogicOrvane/driver/LogicBrowser.h"
#include "LogicOrvane/driver/LogicContext.h"
#include "LogicOrvane/driver/LogicLabel.h"
#include "LogicOrvane/driver/ProjectWindows.h"
#include "LogicOrvane/driver/SelectedStack.h"
#include "LogicOrvane/driver/Slot.h"
#include "LogicOrvane/driver/StripFinder.h"
#include "LogicOrvane/driver/StripSlot.h"
#include "LogicOrvane/driver/TrackHeader.h"
#include "LogicOrvane/driver/TrackList.h"
#include "LogicOrvane/driver/TrackSelection.h"
#include "OrvaneCore/insertion/AXNode.h"

#include <QList>
#include <QRectF>
#include <QString>
#include <functional>
#include <optional>

namespace orvane::logic {

class StackReplacement {
public:
    // What the session does for a replacement.
    struct Commands {
        // The strip's plug-in slots, top first.
        std::function<QList<StripSlot>(const AXNode& strip)> stripSlots;
        // A software-instrument strip with an Instrument slot the slot choice finds.
        std::function<bool(const AXNode& strip)> isInstrumentStrip;
        // The slot choice's Instrument slot, unlogged; throws as the slot choice does.
        std::function<Slot(const AXNode& strip)> instrumentSlot;
        // The user's agreement, asked on the main thread.
        std::function<bool(const QString& name, const QString& dmdName, std::optional<qint64> subtracks,
                           std::optional<qint64> regions)>
            confirmStackReplacement;
        // Why arrows may not be sent to the Tracks area, its focus given once; none when they may.
        std::function<std::optional<QString>(const AXNode& window)> ensureTracksFocus;
        // Opens or closes the Browser; whether it is in that state at the end.
        std::function<bool(bool open)> setBrowserOpen;
        // A new software-instrument track for an insertion; throws TrackCreationFailure.
        std::function<CaptureTracks()> createTrack;
        // Presses a command of the Track menu; none once pressed, else why not.
        std::function<std::optional<QString>(LogicLabel label)> pressTrackMenuItem;
    };

    StackReplacement(const LogicContext& context, LogicBrowser& browser, TrackList& trackList, StripFinder& strips,
                     TrackSelection& selection, ProjectWindows& windows, Commands commands);

    // The selected track as a stack whose main strip is `strip`; none for any other track.
    std::optional<SelectedStack> selectedStack(const AXNode& strip, const AXNode& window);
    // The regions on the track's lane (0 without a lane); none when the walk stopped at its cap
    // before it met the lane, or the header has no description to know the lane by.
    std::optional<qint64> regionCount(const TrackHeader& header, const AXNode& window);
    // What the clean-up does with the stack's instrument: nothing for a plain, a still loaded or
    // an expanded stack (the phrase says why); else, once the user agrees, the stack replaced.
    // Throws StackReplacementCancelled, stackNotReplaced and the replacement's failures.
    QString clearStack(const SelectedStack& stack, const AXNode& window, const QRectF& frame);
    // Closes the stack's plug-in windows (untitled or titled as the stack, with a scroll area and
    // without a default or cancel button); their count.
    int closeStackPluginWindows(const QString& name);
    // Logic shows a dialog, a system dialog or a sheet.
    bool isConfirmationShowing();

private:
    // A new empty track created below the stack, the stack reselected and deleted, each step
    // checked on the headers. Throws stackNotReplaced, StackReplacementCancelled (the deletion
    // cancelled in Logic, with the note of the new track's removal) and the creation's failures.
    QString replaceStackWithNewTrack(const SelectedStack& stack, const QString& dmdName, const AXNode& window,
                                     const QRectF& frame);
    // The stack left in place after the new track came: logged, and the error that says so.
    InsertionError stackNotDeletedError(const QString& stackName, const QString& reason, const QString& newTrack);
    // The new track deleted once it is safe; none once the project is back as it was, else the
    // note saying why the track stays.
    std::optional<QString> removeNewEmptyTrack(const QString& newTrack, qsizetype newIndex, const SelectedStack& stack,
                                               const AXNode& window, const QRectF& frame);
    // Why the new track may not be deleted (its place, regions, selection, strip); none when it may.
    std::optional<QString> newTrackRemovalProblem(bool selected, const SelectedStack& stack, const QString& newTrack,
                                                  qsizetype newIndex, const AXNode& window, const QRectF& frame);
    // The new track left in the project: logged, and the note that says so.
    QString newTrackLeftNote(const QString& reason, const QString& newTrack);

    const LogicContext& context_;
    LogicBrowser& browser_;
    TrackList& trackList_;
    StripFinder& strips_;
    TrackSelection& selection_;
    ProjectWindows& windows_;
    const Commands commands_;
};

} // namespace orvane::logic
