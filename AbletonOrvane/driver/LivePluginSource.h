#pragma once
// Live's own list of its VST3 and VST2 plug-ins, as the library shows and inserts them: Live's
// entries (format, browser path, name) turned into plug-in records, completed from the bundles on
// disk, with the types Live reported on earlier insertions ("learnedVSTPluginTypes").
//
// A record's component key is built from its maker and name, or, when two entries would share
// that key, from its browser path: so a second plug-in of the same maker and name, once
// installed, changes the key of the one the user had (the older one moves to its path key).

#include "AbletonOrvane/driver/VST2BundleIndex.h"
#include "OrvaneCore/model/AudioPlugin.h"
#include "OrvaneCore/model/PluginType.h"
#include "platform/AppPaths.h"
#include "platform/UserDefaults.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <exception>
#include <optional>

namespace orvane::live {

class LivePluginSource {
public:
    // One item of Live's plug-in list.
    struct Entry {
        QString format;   // "AU", "VST3", or "VST" for VST2
        QStringList path; // Live's browser path, top folder first, the item last
        QString name;

        bool operator==(const Entry&) const = default;
    };

    // The failure of a refresh of Live's plug-in or device list; its message is its description.
    class SourceError : public std::exception {
    public:
        explicit SourceError(QString message) : message(std::move(message)), what_(this->message.toUtf8()) {}
        const char* what() const noexcept override { return what_.constData(); }

        QString message;

    private:
        QByteArray what_;
    };

    static QString learnedTypesKey() { return QStringLiteral("learnedVSTPluginTypes"); }

    explicit LivePluginSource(platform::UserDefaults& defaults = platform::UserDefaults::standard(),
                              const platform::AppPaths& paths = platform::AppPaths::shared());

    // The VST3 and VST2 entries as records, sorted by their joined browser paths; the Audio Unit
    // entries only name the vendor folders.
    QList<AudioPlugin> makePlugins(const QList<Entry>& entries) const;

    // The maker: Live's first inner folder (VST2: after "Local" or "User"), else for VST3 "VST3",
    // for VST2 the bundle's vendor, else the unknown-maker label.
    static QString manufacturer(const QStringList& path, const QString& format,
                                const std::optional<VST2BundleIndex::Bundle>& bundle, const QStringList& folders);
    // Where the bundle of a plug-in found in neither index probably is: the first existing
    // candidate of the system's, then the user's plug-in folder, else the system folder itself.
    QUrl guessedBundleURL(const Entry& entry, const QString& format) const;

    // Stores the type Live reported for the key; true when the stored value changed.
    bool learnPluginType(PluginType type, const QString& key);
    // The stored types; entries that are not a type's name are left out.
    QHash<QString, PluginType> learnedPluginTypes() const;

private:
    platform::UserDefaults& defaults_;
    platform::AppPaths paths_;
};

inline size_t qHash(const LivePluginSource::Entry& entry, size_t seed = 0) {
    return qHashMulti(seed, entry.format, entry.path, entry.name);
}

} // namespace orvane::live
