#pragma once
// The plug-ins the user removed from the library's lists without uninstalling them: hidden by
// hand (one plug-in or a family), by manufacturer, by type, or by the UAD profile. Tells for any
// plug-in or family whether and why it is hidden, and undoes a hiding by its cause. One
// app-wide instance on the main thread; the library's lists, the cards, the sidebar and the
// hidden-items window read it and listen to changed().

#include "OrvaneCore/library/HiddenItemsReason.h"
#include "OrvaneCore/model/AudioPlugin.h"
#include "OrvaneCore/model/PluginType.h"
#include "platform/UserDefaults.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace orvane {

class PluginListKeys;

class HiddenItemsStore : public QObject {
    Q_OBJECT

public:
    using Reason = HiddenItemsReason;
    // A plug-in and whether the UAD profile hides it.
    using UADVerdict = std::pair<AudioPlugin, bool>;

    static inline const QString pluginsKey = QStringLiteral("hiddenPlugins");
    static inline const QString manufacturersKey = QStringLiteral("hiddenManufacturers");
    static inline const QString typesKey = QStringLiteral("hiddenTypes");
    static inline const QString uadProfilePluginsKey = QStringLiteral("hiddenByUADProfile");

    // Reads the four settings; a missing or malformed one gives an empty collection. Writes nothing.
    explicit HiddenItemsStore(platform::UserDefaults& defaults, QObject* parent = nullptr);

    static HiddenItemsStore& shared();
    static std::unique_ptr<HiddenItemsStore> makeShared();

    // Keys are component keys or visual-key overrides; values the plug-in's "name — manufacturer"
    // when it was hidden, for listing plug-ins that are gone.
    const QHash<QString, QString>& plugins() const { return plugins_; }
    // Compared exactly with AudioPlugin::manufacturer (case and accents count).
    const QSet<QString>& manufacturers() const { return manufacturers_; }
    const QSet<PluginType>& types() const { return types_; }
    const QHash<QString, QString>& uadProfilePlugins() const { return uadProfilePlugins_; }

    // Whole-collection assignments: they notify a change and write nothing.
    void assignPlugins(const QHash<QString, QString>& plugins);
    void assignManufacturers(const QSet<QString>& manufacturers);
    void assignTypes(const QSet<PluginType>& types);
    void assignUADProfilePlugins(const QHash<QString, QString>& plugins);

    bool isEmpty() const;
    // Type, then manufacturer, then the component key (by hand, then UAD), then the visual key.
    std::optional<Reason> hiddenReason(const AudioPlugin& plugin) const;
    // The same, with the plug-in's component key already at hand.
    std::optional<Reason> hiddenReason(const AudioPlugin& plugin, const QString& componentKey) const;
    // By record of `plugins`, whose keys are `keys`: whether hiddenReason() gives a reason; one
    // test per manufacturer and per type rather than per record.
    std::vector<bool> hiddenFlags(const QList<AudioPlugin>& plugins, const PluginListKeys& keys) const;
    // Hidden by hand, under its component key or its visual-key override.
    bool isHidden(const AudioPlugin& plugin) const;
    bool isHiddenForAnyReason(const AudioPlugin& plugin) const { return hiddenReason(plugin).has_value(); }
    bool isManufacturerHidden(const QString& name) const { return manufacturers_.contains(name); }
    bool isTypeHidden(PluginType type) const { return types_.contains(type); }
    bool isHiddenByUADProfile(const AudioPlugin& plugin) const;

    // Every operation below writes the four settings at its end, also when nothing changed.

    // Showing again also removes the plug-in's visual-key override entry.
    void setPlugin(bool hidden, const AudioPlugin& plugin);
    void setManufacturer(bool hidden, const QString& name);
    void setType(bool hidden, PluginType type);
    void unhidePlugin(const QString& componentKey);
    // Removes the cause the reason names (a type or manufacturer from its payload).
    void unhide(const Reason& reason, const AudioPlugin& plugin);
    // Records no UAD correction.
    void removeAll();

    // Hidden plug-ins are recorded, shown ones removed (by component key only); one write.
    void applyUADProfile(const QList<UADVerdict>& verdicts);
    // Removes the key, writes, then tells the UAD profile's follower the user wants the plug-in shown.
    void unhideUADProfilePlugin(const QString& componentKey);
    // Its visual-key override first when that is listed, then always its component key.
    void unhideFromUADProfile(const AudioPlugin& plugin);
    // Records no UAD correction.
    void clearUADProfile();

    // Families: a family is its members, in the family's variant order.

    // None when any member is visible (or there is none); else the first type or manufacturer
    // reason, else plugin when a member is hidden by hand, else uadProfile.
    std::optional<Reason> hiddenReasonForFamily(const QList<AudioPlugin>& variants) const;
    // Every member hidden by hand; true without members.
    bool isFamilyHidden(const QList<AudioPlugin>& variants) const;
    // Hides by component keys; showing also removes each member's visual-key override entry, as
    // setPlugin() does. One write.
    void setFamily(bool hidden, const QList<AudioPlugin>& variants);
    void unhideFamily(const Reason& reason, const QList<AudioPlugin>& variants);

    void save();

signals:
    // Once for every operation or assignment that changed a collection.
    void changed();

private:
    template <typename Collection> void assign(Collection& field, const Collection& value);
    template <typename T> void setMembership(QSet<T>& set, bool member, const T& value);
    // Saves, then notifies when the operation changed a collection.
    void finish(bool didChange);

    platform::UserDefaults& defaults_;
    QHash<QString, QString> plugins_;
    QSet<QString> manufacturers_;
    QSet<PluginType> types_;
    QHash<QString, QString> uadProfilePlugins_;
};

} // namespace orvane
