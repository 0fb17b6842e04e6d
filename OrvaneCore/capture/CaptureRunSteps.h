#pragma once
// What a capture run asks of the outside, one plug-in at a time, on the run's own thread: capture
// one Audio Unit, probe, recycle and recover the hosting service, its memory and its status line.
// The capture service's own steps call itself, AUHost and AUHostingServiceMonitor; tests script
// outcomes per plug-in.

#include "OrvaneCore/model/AudioPlugin.h"
#include "platform/CancellationToken.h"

#include <QString>

namespace orvane {

class CaptureRunSteps {
public:
    virtual ~CaptureRunSteps() = default;

    // The success text; throws as VisualCaptureService::captureAudioUnit does.
    virtual QString capture(const AudioPlugin& plugin, const platform::CancellationToken& cancel) = 0;
    virtual bool probe(double timeoutSeconds) = 0;
    virtual bool recycle(const QString& reason, int number, bool probeAvailable,
                         const platform::CancellationToken& cancel) = 0;
    virtual bool recover(bool probeAvailable, const platform::CancellationToken& cancel) = 0;
    // Bytes of the hosting-service processes that are ours or of unknown owner.
    virtual quint64 footprint() = 0;
    virtual QString statusText() = 0;
};

} // namespace orvane
