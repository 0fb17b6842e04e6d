#pragma once
// What the VST3 bundles on disk say of their audio classes ("moduleinfo.json"): type, version and
// bundle, by name and vendor. Built afresh by each conversion of Live's plug-in list, which gives
// a VST3 plug-in its type and bundle from it; never stored.

#include "OrvaneCore/model/PluginType.h"
#include "platform/AppPaths.h"

#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <optional>

namespace orvane::live {

class VST3ModuleInfo {
public:
    struct Info {
        PluginType type = PluginType::effect; // instrument or effect
        std::optional<QString> version;
        QString bundle;

        bool operator==(const Info&) const = default;
    };

    static constexpr qint64 maxFileBytes = 4 * 1024 * 1024;

    // nameKey(name) + "|" + nameKey(vendor) -> the last class read with that key.
    QHash<QString, Info> byNameAndVendor;
    // nameKey(name) -> every class with that name key, in reading order.
    QHash<QString, QList<Info>> byName;

    // Every VST3 bundle of the system's and the user's VST3 folders.
    static VST3ModuleInfo load(const platform::AppPaths& paths = platform::AppPaths::shared());
    // The bytes as a JSON object. The file is JSON5: when strict JSON gives none, its comments and
    // the commas before "}" and "]" are taken out (never inside a string) and the text read
    // again; none when it is no UTF-8 or that gives no object either.
    static std::optional<QJsonObject> jsonObject(const QByteArray& bytes);

    // The class of that name and vendor, else the only class of that name; none otherwise.
    std::optional<Info> info(const QString& name, const QString& manufacturer) const;

private:
    void read(const QString& bundle);
};

} // namespace orvane::live
