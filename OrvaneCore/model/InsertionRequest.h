#pragma once
// What a DAW session is asked to insert on the selected track. Built on the main thread just
// before a session call, from a library plug-in or from a chain item alone, and handed to the
// session's thread.

#include "OrvaneCore/model/InsertionSlot.h"
#include "OrvaneCore/model/PluginFormat.h"
#include "OrvaneCore/model/PluginType.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace orvane {

struct AudioPlugin;

struct InsertionRequest {
    // From four values; every other field keeps its default (a chain item without its plug-in).
    InsertionRequest(QString pluginName, QString manufacturer, PluginType type, QString componentKey);
    // From a plug-in record: its listed manufacturer, `type` if given else its effective type, and
    // its component key with the current driver.
    explicit InsertionRequest(const AudioPlugin& plugin, std::optional<PluginType> type = std::nullopt);

    // A copy with another type (to retry under another slot kind).
    InsertionRequest withType(PluginType newType) const;

    QString pluginName;
    QString manufacturer;
    PluginType type;
    QString componentKey;
    bool loadStereoPlaceholder = false; // put a stereo placeholder instrument on the track first
    bool isNative = false;
    std::optional<QString> nativeCategory;
    bool replaceFirstEffect = false; // replace the first audio effect instead of adding one
    bool isCapture = false;          // part of a picture capture inside the DAW
    PluginFormat format = PluginFormat::au;
    std::optional<QStringList> browserPath; // outermost first
    std::optional<InsertionSlot> forcedSlot;

    bool operator==(const InsertionRequest&) const = default;
};

} // namespace orvane
