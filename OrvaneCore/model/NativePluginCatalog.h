#pragma once
// The DAW's own built-in devices, offered as plug-in records, with what the catalogue has to
// report about finding them. Owned by the edition's driver; the library scan and the capture
// read it.

#include "OrvaneCore/model/AudioPlugin.h"
#include "OrvaneCore/model/LogLevel.h"
#include "OrvaneCore/model/NativeOptionalCategory.h"

#include <QList>
#include <QString>

namespace orvane {

class NativePluginCatalog {
public:
    // One line the library scan writes to the journal, in order.
    struct LogLine {
        LogLevel level{};
        QString message{};

        bool operator==(const LogLine&) const = default;
    };

    struct Loaded {
        QList<AudioPlugin> plugins{}; // each with isNativeDAWPlugin set
        QList<LogLine> lines{};

        bool operator==(const Loaded&) const = default;
    };

    virtual ~NativePluginCatalog() = default;

    // The manufacturer name the devices carry.
    virtual QString manufacturer() const = 0;
    // A few device names shown with the setting that shows native devices.
    virtual QString examples() const = 0;
    // SF Symbols name of the devices' icon.
    virtual QString symbolName() const = 0;
    // Prefix of the devices' component keys; never changes between runs. Read from any thread.
    virtual QString keyPrefix() const = 0;
    virtual Loaded loadPlugins() = 0;
    // The categories the user can show or hide apart, in display order.
    virtual QList<NativeOptionalCategory> optionalCategories() const = 0;
};

} // namespace orvane
