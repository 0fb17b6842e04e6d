#pragma once
// Which variant stands for a family: the one the user made its default, else the one last
// inserted, else a stereo one, in the preferred format across formats. Both memories map a
// family key to a component key and live in the user defaults. One app-wide instance, on the
// main thread; families ask preferredVariant(), views listen to the change signals.

#include "OrvaneCore/model/AudioPlugin.h"
#include "OrvaneCore/model/PluginFormatPreference.h"
#include "platform/UserDefaults.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <memory>

namespace orvane {

class PluginVariantStore : public QObject {
    Q_OBJECT

public:
    static inline const QString explicitDefaultsKey = QStringLiteral("familyDefaultVariants");
    static inline const QString lastUsedDefaultsKey = QStringLiteral("familyLastUsedVariants");

    // Reads both maps once; a missing value, or anything but a dictionary of strings, gives an
    // empty map. Writes nothing. `formats` decides the format across formats.
    PluginVariantStore(platform::UserDefaults& defaults, PluginFormatPreference& formats, QObject* parent = nullptr);

    static PluginVariantStore& shared();
    static std::unique_ptr<PluginVariantStore> makeShared();

    // Family key -> component key. Entries are added or replaced, never removed; one that no
    // current variant carries is ignored when choosing.
    const QMap<QString, QString>& explicitVariants() const { return explicit_; }
    const QMap<QString, QString>& lastUsed() const { return lastUsed_; }

    // One of `variants` (a family's members in variant order; not empty) for the family `familyKey`.
    AudioPlugin preferredVariant(const QList<AudioPlugin>& variants, const QString& familyKey) const;
    // The same for a family in several formats: the channel variant comes from the default, else
    // the last used, else the stereo fallback; the format from the default, else the user's
    // preferred format among those that carry that channel variant.
    AudioPlugin preferredVariantAcrossFormats(const QList<AudioPlugin>& variants, const QString& familyKey) const;

    // Makes `plugin` its family's default; notifies and writes the whole map on every call.
    void setDefaultVariant(const AudioPlugin& plugin);
    // Remembers an inserted plug-in that has a variant code; writes and notifies only a change.
    void recordLastUsed(const AudioPlugin& plugin);
    bool isDefault(const AudioPlugin& plugin) const;

signals:
    void explicitVariantsChanged();
    void lastUsedChanged();

private:
    platform::UserDefaults& defaults_;
    PluginFormatPreference& formats_;
    QMap<QString, QString> explicit_;
    QMap<QString, QString> lastUsed_;
};

} // namespace orvane
