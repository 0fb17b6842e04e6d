#pragma once
// The plug-ins of a batch capture inside Logic, one after the other on the test track: a stop,
// Logic gone or a test track it can no longer tell apart ends the loop before anything is
// inserted; MIDI FX are undone after their capture and passed over once one stays; audio effects
// get the test track in Stéréo, or in Mono for a Mono → Stéréo variant; each outcome is counted,
// listed and journalled; Drum Machine Designer's Track Stack is undone; the Browser Logic reopened
// is closed; and a short pause separates two plug-ins. Runs on the run's thread between the
// test track's creation and the run's end.

#include "LogicOrvane/capture/LogicCaptureReport.h"
#include "OrvaneCore/model/AudioPlugin.h"
#include "platform/Clock.h"

#include <QList>
#include <chrono>
#include <exception>

namespace orvane {
class CaptureTask;
}

namespace orvane::logic {

class InsertionError;
class LogicCaptureRun;
class LogicCaptureSession;
struct LogicCaptureRunState;

class LogicCaptureLoop {
public:
    static constexpr platform::Clock::Duration pause = std::chrono::milliseconds(800);

    // The failures after which the run inserts nothing more: the test track, its strip or
    // Logic's window is no longer what a capture needs.
    static bool isFatal(const InsertionError& error);

    LogicCaptureLoop(LogicCaptureRun& run, LogicCaptureSession& steps, LogicCaptureRunState& state,
                     const CaptureTask& task);

    // Until the last plug-in or a stop; a stop leaves its reason in the state (none for a stop
    // asked by the user).
    void run(const QList<AudioPlugin>& plugins);

private:
    // What follows a plug-in: the pause, then the next one; the next one at once; the run's end.
    enum class Next { pause, atOnce, stop };

    Next capture(const AudioPlugin& plugin, bool last);
    // False when the test track cannot be told apart: the run is stopped.
    bool testTrackIdentified(const AudioPlugin& plugin);
    // False when the MIDI FX is passed over.
    bool prepareMIDIFX(const AudioPlugin& plugin);
    // False when a fatal failure stopped the run.
    bool prepareTrackMode(const AudioPlugin& plugin, bool mono);
    // False when the run stops.
    bool captured(const AudioPlugin& plugin, const QString& text, bool last);
    // False when the run stops.
    bool failed(const AudioPlugin& plugin, std::exception_ptr error, bool effectsReadyAtInsertion);
    void removeMIDIFX();
    QString testTrackName() const;

    LogicCaptureRun& run_;
    LogicCaptureSession& steps_;
    LogicCaptureRunState& state_;
    const CaptureTask& task_;
    LogicCaptureReport report_;
};

} // namespace orvane::logic
