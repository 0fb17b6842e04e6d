#pragma once
// A channel layout tried when a unit is prepared for rendering: numbers of input and output
// channels (an instrument has no input).

#include <QDebug>

namespace orvane {

struct ChannelConfiguration {
    int inputs = 0;
    int outputs = 0;

    bool operator==(const ChannelConfiguration&) const = default;
};

inline QDebug operator<<(QDebug debug, const ChannelConfiguration& configuration) {
    QDebugStateSaver saver(debug);
    debug.nospace() << '(' << configuration.inputs << ", " << configuration.outputs << ')';
    return debug;
}

} // namespace orvane
