#pragma once
// The insertion road: from the request to the success text, the slot chosen on the selected strip
// (a Track Stack's, a Mono track's, a track without Instrument slot), the plug-in pressed in the
// slot's menu, the load watched for in the strip, and the new software-instrument track made when
// the selected track cannot take the instrument. A MIDI-controlled effect (an Audio Unit of type
// "aumf") goes where Logic offers it, never removing an instrument without the user's consent.
// Made for one insertion on the session's thread; it works with the session's slots, menus,
// guards and windows, and keeps the insertion's state in the session's InsertionUnderWay.

#include "LogicOrvane/driver/InstrumentTrackNeeded.h"
#include "LogicOrvane/driver/NewTrackTarget.h"
#include "LogicOrvane/driver/Slot.h"
#include "LogicOrvane/driver/WindowFrame.h"
#include "OrvaneCore/insertion/AXNode.h"
#include "OrvaneCore/model/InsertionRequest.h"
#include "platform/Clock.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <utility>

namespace orvane::logic {

class InsertionUnderWay;
class LogicProDriver;
class MIDIControlledPolicy;
class ProjectWindows;
class StripFinder;
class TrackList;
struct LogicContext;

class InsertionRoad {
public:
    explicit InsertionRoad(LogicProDriver& session);

    // The road on the selected track and, when that track cannot take the instrument, on a new
    // software-instrument track; the insertion's state forgotten however it ends.
    QString insert(const InsertionRequest& request);
    // One pass of the road on the selected track, or on the new track of `target`: the slot
    // chosen, the plug-in pressed in its menu (retried once on the Stéréo strip), the load
    // confirmed. Throws InsertionError, or InstrumentTrackNeeded when the track cannot take the
    // instrument and a new track may be proposed.
    QString insertIntoSelectedStrip(const InsertionRequest& request, const std::optional<NewTrackTarget>& target);
    // A MIDI-controlled effect into the Instrument slot or after the last effect, never removing an
    // instrument without the user's consent; `target` as for insertIntoSelectedStrip.
    QString insertMIDIControlledEffect(const InsertionRequest& request,
                                       const std::optional<NewTrackTarget>& target = std::nullopt);
    // Whether the plug-in an Instrument slot shows is one of the library's MIDI-controlled effects;
    // a shortened name an instrument shares counts as an instrument.
    bool isMIDIControlledEffectName(const QString& name);
    // Watches the selected strip for 1.5 s for the plug-in pressed into `chosen` on `strip` (named
    // `stripName` before the press): by its names, by the slot's place, by what changed since
    // `loadedBefore` (the strip's plug-ins before the press), else by the slot's own texts. The
    // success text with the time since `started`, else the "envoyé à Logic" text with a warning
    // (the load may have happened all the same). Another track's strip is never read as this one.
    QString confirmLoad(const InsertionRequest& request, const Slot& chosen, const AXNode& strip,
                        const QString& stripName, const QStringList& loadedBefore, const WindowFrame& window,
                        platform::Clock::TimePoint started);

private:
    // The road's fallback: the user asked (unless told never to ask), the Browser closed, a new
    // software-instrument track created and the road run again on it.
    QString insertOnNewTrack(const InsertionRequest& request, const InstrumentTrackNeeded& needed);
    // The names of the plug-ins loaded on the strip, top first.
    QStringList loadedNames(const AXNode& strip);
    // The library's names of MIDI-controlled effects, and of instruments and generators, by their
    // effective type, read on the main thread.
    std::pair<QStringList, QStringList> libraryNamesForInstrumentSlot();
    // Logic's application element no longer answers and no Logic of this process runs.
    bool logicHasQuit() const;

    LogicProDriver& session_;
    const LogicContext& context_;
    ProjectWindows& windows_;
    StripFinder& strips_;
    TrackList& trackList_;
    InsertionUnderWay& underWay_;
    MIDIControlledPolicy& midiControlledPolicy_;
};

} // namespace orvane::logic
