#pragma once
// Out-of-process Audio Unit calls of the capture, each bounded by the caller's time-out:
// instantiation, render preparation and the view, with the invalidation of the hosting
// connection deciding early; the health probe, the release of a unit away from the caller, and
// the channel layouts to try. Blocking code for the capture's worker thread.

#include "OrvaneCore/capture/AUHostFailure.h"
#include "OrvaneCore/capture/AUHostInvalidationWatcher.h"
#include "OrvaneCore/capture/AUHostUnitBox.h"
#include "OrvaneCore/capture/ChannelConfiguration.h"
#include "platform/AudioUnitHosting.h"
#include "platform/Clock.h"

#include <QList>
#include <QString>
#include <memory>
#include <optional>
#include <variant>

namespace orvane {

class AUHost {
public:
    using Failure = AUHostFailure;
    using InvalidationWatcher = AUHostInvalidationWatcher;
    using UnitBox = AUHostUnitBox;
    using Unit = std::shared_ptr<platform::AudioUnitHosting::Unit>;
    using View = platform::AudioUnitHosting::View;
    // The render set-up: its text on success ("44100 Hz, 2 can. en sortie"), else why not.
    using Preparation = std::variant<QString, Failure>;

    // Apple's AUDelay, which every hosting service offers.
    static constexpr platform::AudioUnitHosting::Description probeComponent{
        0x61756678 /* aufx */, 0x64656c79 /* dely */, 0x6170706c /* appl */, 0, 0};

    explicit AUHost(platform::AudioUnitHosting& hosting = platform::AudioUnitHosting::shared(),
                    platform::Clock& clock = platform::Clock::shared());

    std::shared_ptr<InvalidationWatcher> makeWatcher() const { return InvalidationWatcher::make(hosting_); }

    // Throws Failure: instantiation (refused, or "aucune instance"), timeout, interrupted. A unit
    // that arrives after the time-out is dropped.
    Unit instantiateOutOfProcess(const platform::AudioUnitHosting::Description& description,
                                 InvalidationWatcher& watcher, double timeoutSeconds);
    // Tries the channel layouts at 44,100 then 48,000 Hz; never throws. After a time-out the
    // negotiation goes on in the background and undoes a late success.
    Preparation prepareRendering(const Unit& unit, const QString& name, double timeoutSeconds);
    // Throws Failure: noView, timeout, interrupted.
    View requestView(const Unit& unit, InvalidationWatcher& watcher, double timeoutSeconds);

    // Whether the hosting service still instantiates AUDelay within the time-out; never throws.
    bool probeHostingService(double timeoutSeconds);
    // Returns at once; the render resources are deallocated and the unit let go on a
    // low-priority thread of its own.
    static void release(Unit unit, std::shared_ptr<void> owner = nullptr);

    // `capabilities` are the unit's declared (input, output) numbers in a row, none when it
    // declares nothing. Ordered: the name's hint, the declared layouts, then (2, 2), (1, 1),
    // (1, 2); only inputs up to 2 and outputs of 1 or 2, each layout once.
    static QList<ChannelConfiguration> channelConfigurations(const std::optional<QList<int>>& capabilities,
                                                             const QString& name);

private:
    platform::AudioUnitHosting& hosting_;
    platform::Clock& clock_;
};

} // namespace orvane
