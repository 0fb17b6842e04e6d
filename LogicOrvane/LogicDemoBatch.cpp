/*
 * Picks the plug-ins of a demo capture by looking up a fixed list of names among those passed in,
 * or passes them all through.
 */
#include "LogicOrvane/LogicDemoBatch.h"

#include <QtGlobal>

#include <algorithm>

namespace orvane::logic {

const QStringList& LogicDemoBatch::names() {
    static const QStringList list = {"Alchemy",    "Retro Synth", "Arpeggiator", "Chord Trigger",
                                     "Channel EQ", "Compressor",  "ChromaVerb",  "Drum Machine Designer"};
    return list;
}

bool LogicDemoBatch::isEveryRequested() {
    return qEnvironmentVariable(everyVariable) == QStringLiteral("1");
}

QList<AudioPlugin> LogicDemoBatch::pick(const QList<AudioPlugin>& natives, bool every) {
    if (every)
        return natives;
    QList<AudioPlugin> picked;
    // The outer loop walks the names, so the result keeps their order whatever the order of
    // natives. A name without a match is skipped, which shortens the batch.
    for (const QString& name : names()) {
        const auto found = std::find_if(natives.cbegin(), natives.cend(),
                                        [&name](const AudioPlugin& plugin) { return plugin.name == name; });
        if (found != natives.cend())
            picked.append(*found);
    }
    return picked;
}

} // namespace orvane::logic
