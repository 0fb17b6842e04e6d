#pragma once
// Writes a synthetic Audio Unit folder for benchmarks and the demo: bundles with deterministic
// names, manufacturers, types and Info.plist formats (XML and binary in turn), a share of legacy
// bundles that describe no components, and the registry entries that would stand for them all.
// The same options always give the same files and entries.

#include "platform/ComponentRegistry.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <vector>

namespace orvane::bench {

class SyntheticPluginFolder {
public:
    struct Options {
        int bundles = 1000;
        int legacyPercent = 20;
        // Registry entries in all: those the bundles stand for, then filler up to this count
        // (other makers' components, a few unreadable or of no Audio Unit type).
        int registryEntries = 0;
        // Every how many modern bundles one holds a Mono and a Stéréo variant; 0 for none.
        int variantPairEvery = 5;
        // The first bundle is plugin(firstIndex), so that folders written in turn hold other products.
        int firstIndex = 0;
        // The makers are the first this many of the table (at most its size); 0 for all.
        int makers = 0;
    };

    struct Result {
        QStringList bundlePaths; // in the order written
        std::vector<platform::ComponentRegistry::Component> registry;
        int plugins = 0; // the records a scan of the folder gives
        // Product name -> its variants' names, for the products written with a Mono and a Stéréo variant.
        QHash<QString, QStringList> variantNames;
    };

    // One synthetic plug-in, derived from its number alone.
    struct Plugin {
        QString name;         // "Velvet Reverb 3"
        QString manufacturer; // "Aurora Audio"
        QString manufacturerCode;
        QString typeCode; // "aumu", "aufx" or "aumf"
        QStringList tags;
        qint64 version; // packed major, minor, bugfix
    };

    static Plugin plugin(int index, int makers = 0);

    // Writes the bundles into `folder`, which is created when missing.
    static Result write(const QString& folder, const Options& options);
};

} // namespace orvane::bench
