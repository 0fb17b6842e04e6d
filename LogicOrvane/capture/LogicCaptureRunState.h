#pragma once
// What one batch capture inside Logic knows while it runs: the user's Browser, window and track
// at the start, the test track and how to tell it apart, the test track's channel mode and its
// MIDI FX, and what the summary will count beside the capture service's counters. Owned by the
// run's thread; nothing of it is kept after the run.

#include "LogicOrvane/capture/StripStart.h"
#include "LogicOrvane/driver/BrowserPanelState.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace orvane::logic {

struct LogicCaptureRunState {
    // Its name as last seen; its position at creation, unknown when Logic selected another track.
    struct TestTrack {
        QString name;
        std::optional<qsizetype> position;
    };
    struct StartTrack {
        std::optional<QString> name;
        std::optional<qsizetype> position;
        std::optional<qsizetype> headerCount;
    };
    enum class TrackMode { unknown, stereo, mono };

    BrowserPanelState browserAtStart = BrowserPanelState::unknown;
    std::optional<StripStart> captureStart;
    std::optional<TestTrack> testTrack;
    StartTrack startTrack;
    QStringList existingNames;
    std::optional<qsizetype> headerCount;
    // Set once the test track exists: it is re-identified before each insertion.
    std::optional<QString> verifyName;
    bool identityUncertain = false;
    TrackMode trackMode = TrackMode::unknown;
    // The Stéréo utility is on the test track for the audio effects.
    bool effectsReady = false;
    // The plug-ins on the test track before its first MIDI FX, measured once.
    bool needsMIDIBaseline = true;
    std::optional<int> midiBaseline;
    // Why the later MIDI FX are passed over: one stayed on the test track.
    std::optional<QString> stuckMIDIFX;
    int reusedCount = 0;
    int ignoredCount = 0;
    QStringList surroundSkipped;
    QStringList unavailableNames;
    std::optional<QString> stopReason;
};

} // namespace orvane::logic
