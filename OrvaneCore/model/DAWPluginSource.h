#pragma once
// A plug-in list the DAW itself provides (the VST3 and VST2 plug-ins it knows), kept in a cache
// of the edition's so that every scan can read it without contacting the DAW.

#include "OrvaneCore/model/AudioPlugin.h"
#include "OrvaneCore/model/PluginFormat.h"

#include <QList>
#include <QString>

namespace orvane {

class DAWPluginSource {
public:
    virtual ~DAWPluginSource() = default;

    // The formats the source lists, in its order.
    virtual QList<PluginFormat> formats() const = 0;
    // Title of the command that refreshes the list from the DAW.
    virtual QString refreshTitle() const = 0;
    // The cached list, quickly; used by every library scan.
    virtual QList<AudioPlugin> loadCachedPlugins() = 0;
    // Asks the running DAW for a fresh list, rewrites the cache and returns a summary. Slow; on a
    // worker thread. Throws a std::exception whose what() is the French description (UTF-8).
    virtual QString refresh() = 0;
};

} // namespace orvane
