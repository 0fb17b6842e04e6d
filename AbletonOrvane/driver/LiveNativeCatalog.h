#pragma once
// Live's own devices (instruments, effects, MIDI effects, Max for Live) as the core's native
// catalogue: read from OrvaneBridge ("native_list") on request, kept in "live-natives.json" in
// the edition's Application Support folder, held in memory with an index from component key to
// device that the insertion and the capture use to load a device by name, category and URI.

#include "AbletonOrvane/bridge/BridgeClient.h"
#include "AbletonOrvane/bridge/BridgeReply.h"
#include "OrvaneCore/model/NativePluginCatalog.h"
#include "OrvaneCore/model/PluginType.h"
#include "platform/AppPaths.h"
#include "platform/Clock.h"
#include "platform/Workspace.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <mutex>
#include <optional>

namespace orvane::live {

class LiveNativeCatalog : public NativePluginCatalog {
public:
    // One device as OrvaneBridge lists it.
    struct Device {
        QString category;
        QStringList path; // folder path in Live's browser, top folder first
        QString name;
        std::optional<QString> uri;

        bool operator==(const Device&) const = default;

        // An element of the reply's "devices"; none without a text category and name and a path
        // of texts.
        static std::optional<Device> fromReply(const BridgeReply& element);
    };

    // A read of the list, as "live-natives.json" holds it.
    struct Cache {
        QDateTime date;
        std::optional<QString> liveVersion;
        std::optional<QString> language;
        QList<Device> devices;

        bool operator==(const Cache&) const = default;

        // Indented, keys sorted, absent values left out, the date in seconds since 2001-01-01 UTC.
        QByteArray encoded() const;
        // Strict: any missing or mistyped required value makes the whole file unreadable.
        static std::optional<Cache> decoded(const QByteArray& bytes);
    };

    // The list in memory and its index, shared by every catalogue of the process under one lock.
    class Memory {
    public:
        static Memory& shared();

    private:
        friend class LiveNativeCatalog;
        std::mutex mutex;
        std::optional<Cache> cache;
        QHash<QString, Device> index;
    };

    struct Refreshed {
        QString summary;
        bool changed = false;
    };

    struct Made {
        QList<AudioPlugin> plugins;
        QList<LogLine> notes;
        QHash<QString, Device> index;
    };

    static QString fileName() { return QStringLiteral("live-natives.json"); }
    static constexpr qint64 maxFileBytes = 64 * 1024 * 1024;

    // `folder` is where the file lies (Orvane::supportDirectory() in the program).
    LiveNativeCatalog(BridgeClient client, QString folder, Memory& memory = Memory::shared(),
                      const platform::Workspace& workspace = platform::Workspace::shared(),
                      const platform::AppPaths& paths = platform::AppPaths::shared(),
                      platform::Clock& clock = platform::Clock::shared());

    QString manufacturer() const override { return QStringLiteral("Ableton"); }
    QString examples() const override;
    QString symbolName() const override { return QStringLiteral("square.stack.3d.down.right"); }
    QString keyPrefix() const override { return QStringLiteral("live-"); }
    Loaded loadPlugins() override;
    QList<NativeOptionalCategory> optionalCategories() const override;

    // The list as last read: from memory, else from the file (loaded once while it is readable).
    std::optional<Cache> cachedCatalog() const;
    // The device behind a plug-in's component key.
    std::optional<Device> device(const QString& key) const;
    // Reads the list from Live and rewrites the file and the memory. Throws
    // LivePluginSource::SourceError; the previous list stays on any failure.
    Refreshed refresh();

    // The devices as records, in the cache's order, with the scan's notes and the index.
    Made makePlugins(const Cache& cache) const;
    static std::optional<PluginType> deviceType(const Device& device);
    static QString deviceKey(const QString& category, const QString& name);

private:
    QString filePath() const;

    BridgeClient client_;
    QString folder_;
    Memory& memory_;
    const platform::Workspace& workspace_;
    const platform::AppPaths& paths_;
    platform::Clock& clock_;
};

} // namespace orvane::live
