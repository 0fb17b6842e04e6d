#include "OrvaneCore/capture/AUHost.h"

namespace orvane {

namespace {

std::optional<ChannelConfiguration> nameHint(const QString& name) {
    const QString n = name.toLower().remove(QLatin1Char(' '));
    for (const char* mark : {"m->s", "m>s", "mono->stereo", "monotostereo", "mono/stereo"}) {
        if (n.contains(QLatin1String(mark)))
            return ChannelConfiguration{1, 2};
    }
    if (n.contains(QLatin1String("(m)")) || n.endsWith(QLatin1String("mono")) || n.contains(QLatin1String("(mono)")))
        return ChannelConfiguration{1, 1};
    if (n.contains(QLatin1String("(s)")) || n.contains(QLatin1String("stereo")))
        return ChannelConfiguration{2, 2};
    return std::nullopt;
}

// -1 means "any number", -2 "any number, independently of the other side".
void addDeclared(QList<ChannelConfiguration>& candidates, int in, int out) {
    if (in >= 0 && out >= 1)
        candidates.append({in, out});
    else if (in == -2 || (in == -1 && out == -1) || out == -2)
        candidates.append({{2, 2}, {1, 1}});
    else if (in == -1 && out >= 1)
        candidates.append({out, out});
    else if (out == -1 && in >= 1)
        candidates.append({in, in});
}

} // namespace

QList<ChannelConfiguration> AUHost::channelConfigurations(const std::optional<QList<int>>& capabilities,
                                                          const QString& name) {
    QList<ChannelConfiguration> candidates;
    if (const auto hint = nameHint(name))
        candidates.append(*hint);
    if (capabilities) {
        for (qsizetype i = 0; i + 1 < capabilities->size(); i += 2)
            addDeclared(candidates, capabilities->at(i), capabilities->at(i + 1));
    }
    candidates.append({{2, 2}, {1, 1}, {1, 2}});

    QList<ChannelConfiguration> kept;
    for (const ChannelConfiguration& candidate : candidates) {
        const bool usable = candidate.inputs <= 2 && (candidate.outputs == 1 || candidate.outputs == 2);
        if (usable && !kept.contains(candidate))
            kept.append(candidate);
    }
    return kept;
}

} // namespace orvane
