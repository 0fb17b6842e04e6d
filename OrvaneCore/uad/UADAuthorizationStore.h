#pragma once
// What a UAD profile did to the library and the user's corrections: classifies the Universal Audio
// plug-ins against a profile, applies the window's entries and re-applies the saved profile after
// each scan. One app-wide instance on the main thread; the window, the scan and the hidden items use it.

#include "OrvaneCore/library/UADProfileFollower.h"
#include "OrvaneCore/model/AudioPlugin.h"
#include "OrvaneCore/uad/UADAuthorizationEntry.h"
#include "OrvaneCore/uad/UADLicenseMatcher.h"
#include "OrvaneCore/uad/UADSavedProfile.h"
#include "platform/AppPaths.h"
#include "platform/Clock.h"
#include "platform/UserDefaults.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <memory>
#include <optional>

namespace orvane {

class HiddenItemsStore;
class Journal;

class UADAuthorizationStore : public QObject, public UADProfileFollower {
    Q_OBJECT

public:
    using Entry = UADAuthorizationEntry;
    using SavedProfile = UADSavedProfile;

    static inline const QString lastProfileKey = QStringLiteral("uadLastProfile");
    static inline const QString correctionsKey = QStringLiteral("uadCorrections");
    static inline const QString classifiedPluginsKey = QStringLiteral("uadClassifiedPlugins");
    static inline const QString autoReapplyKey = QStringLiteral("uadAutoReapply");

    // Reads the four settings (an undecodable profile is none; values of the wrong type among the
    // corrections and classified keys are dropped, the others kept). Writes nothing.
    UADAuthorizationStore(platform::UserDefaults& defaults, HiddenItemsStore& hiddenItems, Journal& journal,
                          platform::Clock& clock, QObject* parent = nullptr);

    static UADAuthorizationStore& shared();
    static std::unique_ptr<UADAuthorizationStore> makeShared();

    const std::optional<SavedProfile>& savedProfile() const { return savedProfile_; }
    // Per component key, the visibility the user chose against the profile's verdict (true = shown).
    const QHash<QString, bool>& corrections() const { return corrections_; }
    // The plug-ins already classified with a profile.
    const QSet<QString>& classifiedKeys() const { return classifiedKeys_; }
    bool autoReapply() const { return autoReapply_; }
    // Written at every assignment, also when the value stays.
    void setAutoReapply(bool autoReapply);

    // Replaces any earlier correction of the key, then saves.
    void setCorrection(const QString& componentKey, bool visible) override;
    // The profile (when one is saved), the corrections and the classified keys.
    void save();

    // Hides the entries not visible and shows the others again, keeps the corrections, saves the
    // profile and writes the report to the journal. Mono cards first follow their stereo card.
    void apply(QList<Entry> entries, const QList<UADLicense>& licenses, const QStringList& unknownStatuses,
               const QString& filePath, const QDateTime& fileDate);
    // Called after every scan with the library's third-party plug-ins: classifies the Universal
    // Audio plug-ins not classified yet against the saved profile, and realigns mono cards
    // with their stereo card. Nothing without a saved profile or with autoReapply() off.
    void reapplyToNewPlugins(const QList<AudioPlugin>& plugins) override;

    // The Desktop's "UADSystemProfile.txt", the file the window proposes first.
    static QString defaultProfilePath(const platform::AppPaths& paths = platform::AppPaths::shared());

    // Classification of the library's plug-ins.

    // "Universal Audio…", "…uaudio…", or a word "uad", "uadx" or "uad2".
    static bool isUADManufacturer(QStringView manufacturer);
    // Maximal runs of letters and numbers.
    static QStringList words(QStringView text);
    // Not the DAW's own devices, made by Universal Audio, in the localized order of names.
    static QList<AudioPlugin> uadPlugins(const QList<AudioPlugin>& plugins);
    // One entry per plug-in, in order; stereo cards are looked up in `among`, by default the
    // plug-ins themselves. The corrections decide the visibility they name.
    QList<Entry> entries(const QList<AudioPlugin>& plugins, const QList<UADLicense>& licenses,
                         const std::optional<QList<AudioPlugin>>& among = std::nullopt) const;
    // entries() with the corrections given, for any thread. The matcher's index is built only
    // when there are plug-ins to classify.
    static QList<Entry> entries(const QList<AudioPlugin>& plugins, const QList<UADLicense>& licenses,
                                const QList<AudioPlugin>& among, const QHash<QString, bool>& corrections);
    // A mono "(m)" card follows its stereo card, or is matched without its "(m)".
    static Entry entry(const AudioPlugin& plugin, const UADLicenseMatcher::Index& index,
                       const QList<AudioPlugin>& among, const QHash<QString, bool>& corrections);
    // The matcher's result under `name`, with the UADx rule and the plug-in's correction.
    static Entry matchEntry(const AudioPlugin& plugin, QStringView name, const UADLicenseMatcher::Index& index,
                            const QHash<QString, bool>& corrections);
    // Through the visual-key override, else among the family's members by format (AU first).
    static std::optional<AudioPlugin> stereoSibling(const AudioPlugin& mono, const QList<AudioPlugin>& among);

signals:
    void correctionsChanged();
    // The saved profile, the classified keys or autoReapply() changed.
    void changed();

private:
    // The name without its "(m)" suffix, for a mono card only.
    static std::optional<QString> monoBaseName(const AudioPlugin& plugin);
    void logApplyReport(const QList<Entry>& entries, const QList<UADLicense>& licenses,
                        const QStringList& unknownStatuses, const QString& filePath, const QDateTime& fileDate);
    void assignCorrections(const QHash<QString, bool>& corrections);

    platform::UserDefaults& defaults_;
    HiddenItemsStore& hiddenItems_;
    Journal& journal_;
    platform::Clock& clock_;
    std::optional<SavedProfile> savedProfile_;
    QHash<QString, bool> corrections_;
    QSet<QString> classifiedKeys_;
    bool autoReapply_;
};

} // namespace orvane
