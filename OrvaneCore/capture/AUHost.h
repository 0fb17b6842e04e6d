#pragma once
// Out-of-process Audio Unit calls of the capture: for now the channel layouts to try when a
// unit is prepared for rendering, read from its declared capabilities and its name.

#include "OrvaneCore/capture/ChannelConfiguration.h"

#include <QList>
#include <QString>
#include <optional>

namespace orvane {

class AUHost {
public:
    AUHost() = delete;

    // `capabilities` are the unit's declared (input, output) numbers in a row, none when it
    // declares nothing. Ordered: the name's hint, the declared layouts, then (2, 2), (1, 1),
    // (1, 2); only inputs up to 2 and outputs of 1 or 2, each layout once.
    static QList<ChannelConfiguration> channelConfigurations(const std::optional<QList<int>>& capabilities,
                                                             const QString& name);
};

} // namespace orvane
