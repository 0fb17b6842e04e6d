#pragma once
// Live's own list of its VST3 and VST2 plug-ins, as the library shows and inserts them: read from
// OrvaneBridge ("plugin_list") on request and kept in "live-plugins.json"; Live's entries (format,
// browser path, name) turned into plug-in records, completed from the bundles on disk, with the
// types Live reported on earlier insertions ("learnedVSTPluginTypes").
//
// A record's component key is built from its maker and name, or, when two entries would share
// that key, from its browser path: so a second plug-in of the same maker and name, once
// installed, changes the key of the one the user had (the older one moves to its path key).

#include "AbletonOrvane/bridge/BridgeClient.h"
#include "AbletonOrvane/bridge/BridgeReply.h"
#include "AbletonOrvane/driver/LiveNativeCatalog.h"
#include "AbletonOrvane/driver/VST2BundleIndex.h"
#include "OrvaneCore/model/AudioPlugin.h"
#include "OrvaneCore/model/DAWPluginSource.h"
#include "OrvaneCore/model/PluginType.h"
#include "platform/AppPaths.h"
#include "platform/Clock.h"
#include "platform/MainQueue.h"
#include "platform/UserDefaults.h"
#include "platform/Workspace.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <exception>
#include <functional>
#include <optional>

namespace orvane::live {

class LivePluginSource : public DAWPluginSource {
public:
    // One item of Live's plug-in list.
    struct Entry {
        QString format;   // "AU", "VST3", or "VST" for VST2
        QStringList path; // Live's browser path, top folder first, the item last
        QString name;

        bool operator==(const Entry&) const = default;

        // An element of the reply's "plugins"; none without a text format and name and a path of texts.
        static std::optional<Entry> fromReply(const BridgeReply& element);
    };

    // A read of the list, as "live-plugins.json" holds it.
    struct Cache {
        QDateTime date;
        std::optional<QString> liveVersion;
        QList<Entry> entries;

        bool operator==(const Cache&) const = default;

        // Indented, keys sorted, no "liveVersion" when absent, the date in seconds since 2001-01-01 UTC.
        QByteArray encoded() const;
        // Strict: any missing or mistyped required value makes the whole file unreadable.
        static std::optional<Cache> decoded(const QByteArray& bytes);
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

    // What the refresh and the cached list work with; what is left empty takes the program's own.
    struct Environment {
        // BridgeClient() when absent.
        std::optional<BridgeClient> client;
        // Where both list files lie; Orvane::supportDirectory() when empty.
        QString folder;
        LiveNativeCatalog::Memory* memory = nullptr;
        const platform::Workspace* workspace = nullptr;
        platform::Clock* clock = nullptr;
        platform::MainQueue* queue = nullptr;
        // Rescans the library after Live's device list changed; nothing when empty.
        std::function<void()> rescan;
    };

    static QString learnedTypesKey() { return QStringLiteral("learnedVSTPluginTypes"); }
    static QString fileName() { return QStringLiteral("live-plugins.json"); }
    static constexpr qint64 maxFileBytes = 64 * 1024 * 1024;

    explicit LivePluginSource(platform::UserDefaults& defaults = platform::UserDefaults::standard(),
                              const platform::AppPaths& paths = platform::AppPaths::shared());
    LivePluginSource(platform::UserDefaults& defaults, const platform::AppPaths& paths, Environment environment);

    QList<PluginFormat> formats() const override;
    QString refreshTitle() const override;
    // The stored list as records, read and converted afresh on every call; empty when unreadable.
    QList<AudioPlugin> loadCachedPlugins() override;
    // Reads Live's list and rewrites the file, then rereads Live's devices; when they changed, the
    // library is rescanned a second later. Throws SourceError; the previous file stays on failure.
    QString refresh() override;
    // The stored list; none when absent or unreadable.
    std::optional<Cache> cachedList() const;
    // The device catalogue over the same client and folder.
    LiveNativeCatalog nativeCatalog() const;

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
    QString filePath() const;
    BridgeClient client() const;
    // The library's rescan, a second later on the main queue; the refresh does not wait for it.
    void scheduleLibraryRescan() const;

    platform::UserDefaults& defaults_;
    platform::AppPaths paths_;
    Environment environment_;
};

inline size_t qHash(const LivePluginSource::Entry& entry, size_t seed = 0) {
    return qHashMulti(seed, entry.format, entry.path, entry.name);
}

} // namespace orvane::live
