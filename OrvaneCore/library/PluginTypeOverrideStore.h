#pragma once
// The user's corrections of plug-in types, per component key ("pluginTypeOverrides"), and the
// question that settles an Audio Unit whose type could not be detected. One app-wide instance
// on the main thread; the library applies the corrections to its lists, the insertion centre
// to what it inserts.

#include "OrvaneCore/model/AudioPlugin.h"
#include "OrvaneCore/model/PluginType.h"
#include "platform/Prompter.h"
#include "platform/UserDefaults.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <memory>
#include <optional>

namespace orvane {

class PluginTypeOverrideStore : public QObject {
    Q_OBJECT

public:
    static inline const QString defaultsKey = QStringLiteral("pluginTypeOverrides");

    // Reads the stored map; a malformed one gives no correction. Writes nothing.
    PluginTypeOverrideStore(platform::UserDefaults& defaults, platform::Prompter& prompter, QObject* parent = nullptr);

    static PluginTypeOverrideStore& shared();
    static std::unique_ptr<PluginTypeOverrideStore> makeShared();

    // Component key -> the type the user chose.
    const QHash<QString, PluginType>& overrides() const { return overrides_; }
    // Notifies a change, writes nothing.
    void assignOverrides(const QHash<QString, PluginType>& overrides);

    std::optional<PluginType> override(const AudioPlugin& plugin) const;
    // The stored correction, else the detected type (the record's own override is not consulted).
    PluginType effectiveType(const AudioPlugin& plugin) const;
    // Sets or (with none) removes the plug-in's correction, then writes the whole map, also
    // when nothing changed.
    void setOverride(std::optional<PluginType> type, const AudioPlugin& plugin);

    // Asks whether the plug-in is an instrument or an effect; stores and returns the answer,
    // or stores nothing and returns none when the user cancels. Blocks until answered.
    std::optional<PluginType> askType(const AudioPlugin& plugin);

signals:
    void overridesChanged();

private:
    platform::UserDefaults& defaults_;
    platform::Prompter& prompter_;
    QHash<QString, PluginType> overrides_;
};

} // namespace orvane
