/*
 * Keeps what a UAD profile decided about the plug-ins: the profile, the user's corrections and the
 * keys already classified are loaded from the settings at construction, then changed in memory and
 * written back by save(). apply() takes a complete set of entries and replaces the classified
 * keys, while reapplyToNewPlugins() reuses the stored licences to add what a later scan brought.
 * Both hand their verdicts to the hidden items store, then update their state, save it and write a
 * report to the journal. The public methods that change state assert the main thread. Listeners
 * learn of corrections through correctionsChanged() and of the rest through changed().
 */
#include "OrvaneCore/uad/UADAuthorizationStore.h"

#include "OrvaneCore/library/HiddenItemsStore.h"
#include "OrvaneCore/model/FrenchDate.h"
#include "OrvaneCore/model/Journal.h"
#include "OrvaneCore/model/Plural.h"
#include "OrvaneCore/uad/UADProfile.h"
#include "platform/MainThread.h"
#include "platform/SharedInstance.h"
#include "platform/text/StandardStringOrder.h"

#include <QThread>
#include <algorithm>

namespace orvane {

namespace {

using platform::UserDefaults;
using Verdict = UADLicenseMatcher::Verdict;

// Asks for the Boolean entries alone, so one badly typed value costs that correction and not the
// whole dictionary. A missing key gives an empty map.
QHash<QString, bool> readCorrections(const UserDefaults& defaults) {
    QHash<QString, bool> corrections;
    const QVariantMap stored =
        defaults.dictionaryEntries(UADAuthorizationStore::correctionsKey, UserDefaults::Type::Boolean);
    for (auto it = stored.begin(); it != stored.end(); ++it)
        corrections.insert(it.key(), it.value().toBool());
    return corrections;
}

QSet<QString> readClassifiedKeys(const UserDefaults& defaults) {
    QSet<QString> keys;
    for (const QVariant& key :
         defaults.arrayElements(UADAuthorizationStore::classifiedPluginsKey, UserDefaults::Type::String))
        keys.insert(key.toString());
    return keys;
}

// The type is checked before decoding, so a missing key or a value that is not data means no saved
// profile.
std::optional<UADSavedProfile> readSavedProfile(const UserDefaults& defaults) {
    if (defaults.typeOf(UADAuthorizationStore::lastProfileKey) != UserDefaults::Type::Data)
        return std::nullopt;
    return UADSavedProfile::decode(defaults.data(UADAuthorizationStore::lastProfileKey));
}

template <typename Predicate> qint64 countOf(const QList<UADAuthorizationEntry>& entries, Predicate predicate) {
    return std::count_if(entries.begin(), entries.end(), predicate);
}

qint64 hiddenCount(const QList<UADAuthorizationEntry>& entries) {
    return countOf(entries, [](const UADAuthorizationEntry& entry) { return !entry.visible; });
}

} // namespace

// autoReapply_ is true until a Boolean has been stored: an absent setting must not read as false,
// hence the type check before boolValue(). The collaborators are held by reference and must
// outlive the store.
UADAuthorizationStore::UADAuthorizationStore(UserDefaults& defaults, HiddenItemsStore& hiddenItems, Journal& journal,
                                             platform::Clock& clock, QObject* parent)
    : QObject(parent), defaults_(defaults), hiddenItems_(hiddenItems), journal_(journal), clock_(clock),
      savedProfile_(readSavedProfile(defaults)), corrections_(readCorrections(defaults)),
      classifiedKeys_(readClassifiedKeys(defaults)),
      autoReapply_(defaults.typeOf(autoReapplyKey) == UserDefaults::Type::Boolean ? defaults.boolValue(autoReapplyKey)
                                                                                  : true) {}

UADAuthorizationStore& UADAuthorizationStore::shared() {
    return platform::SharedInstance<UADAuthorizationStore>::get();
}

std::unique_ptr<UADAuthorizationStore> UADAuthorizationStore::makeShared() {
    return std::make_unique<UADAuthorizationStore>(UserDefaults::standard(), HiddenItemsStore::shared(),
                                                   Journal::shared(), platform::Clock::shared());
}

// The comparison comes before the assignment, and the signal after the write, so listeners read
// the new value. Here the local `changed` hides the signal of the same name, hence `this->`.
// Turning the option on classifies nothing in this method; the flag is read at the next
// reapplyToNewPlugins().
void UADAuthorizationStore::setAutoReapply(bool autoReapply) {
    Q_ASSERT(platform::MainThread::isCurrent());
    const bool changed = autoReapply != autoReapply_;
    autoReapply_ = autoReapply;
    defaults_.set(autoReapplyKey, autoReapply);
    if (changed)
        emit this->changed();
}

// Works on a copy so that assignCorrections() can compare old and new. The hidden items are not
// touched here, and changed() is not emitted.
void UADAuthorizationStore::setCorrection(const QString& componentKey, bool visible) {
    Q_ASSERT(platform::MainThread::isCurrent());
    QHash<QString, bool> corrections = corrections_;
    corrections.insert(componentKey, visible);
    assignCorrections(corrections);
    save();
}

// Signals only a real difference, so applying the same corrections twice stays silent. It does not
// write the settings: each caller must follow it with save().
void UADAuthorizationStore::assignCorrections(const QHash<QString, bool>& corrections) {
    if (corrections == corrections_)
        return;
    corrections_ = corrections;
    emit correctionsChanged();
}

// Without a saved profile its key is left as it is, not removed.
void UADAuthorizationStore::save() {
    if (savedProfile_)
        defaults_.set(lastProfileKey, savedProfile_->encoded());
    QVariantMap corrections;
    for (auto it = corrections_.cbegin(); it != corrections_.cend(); ++it)
        corrections.insert(it.key(), it.value());
    defaults_.set(correctionsKey, corrections);
    // A QSet has no stable iteration order; sorting makes the same keys give the same stored
    // array.
    defaults_.set(classifiedPluginsKey,
                  platform::StandardStringOrder::sorted(QStringList(classifiedKeys_.begin(), classifiedKeys_.end())));
}

QString UADAuthorizationStore::defaultProfilePath(const platform::AppPaths& paths) {
    return paths.desktop + u'/' + UADProfile::defaultFileName;
}

// Takes the entries by value because the mono cards are adjusted before anything is derived from
// them. The corrections, verdicts, classified keys and report below all use the adjusted
// visibility.
void UADAuthorizationStore::apply(QList<Entry> entries, const QList<UADLicense>& licenses,
                                  const QStringList& unknownStatuses, const QString& filePath,
                                  const QDateTime& fileDate) {
    Q_ASSERT(platform::MainThread::isCurrent());
    // A mono card follows what the user last chose for its stereo card; the first entry of a key wins.
    QHash<QString, bool> chosen;
    // value() falls back to this entry only when the key is absent. With two entries of one key,
    // shown then hidden, the second pass reads back true and stores true again.
    for (const Entry& entry : entries)
        chosen.insert(entry.id(), chosen.value(entry.id(), entry.visible));
    // `chosen` is complete before this loop, so a mono card may come before its stereo card in the
    // list. One whose stereo card is not among the entries keeps its own visibility.
    for (Entry& entry : entries) {
        if (entry.stereoKey && chosen.contains(*entry.stereoKey))
            entry.visible = chosen.value(*entry.stereoKey);
    }

    // Starting from the current corrections keeps those of plug-ins that are not in the entries,
    // for example uninstalled ones.
    QHash<QString, bool> corrections = corrections_;
    QList<HiddenItemsStore::UADVerdict> verdicts;
    QSet<QString> classified;
    for (const Entry& entry : entries) {
        // An entry set back to its verdict loses its correction. A linked mono card never keeps
        // one, since its visibility comes from the stereo card.
        if (!entry.stereoKey && entry.isCorrected())
            corrections.insert(entry.id(), entry.visible);
        else
            corrections.remove(entry.id());
        // The verdict's second value means hidden, the opposite of `visible`.
        verdicts.append({entry.plugin, !entry.visible});
        classified.insert(entry.id());
    }
    assignCorrections(corrections);
    hiddenItems_.applyUADProfile(verdicts);
    // Replaced, not merged: a plug-in missing from these entries is no longer classified, so it
    // counts as new if a later scan finds it again.
    classifiedKeys_ = classified;
    // Stored with its licences, so that reapplyToNewPlugins() can classify without reading the
    // file again. It must be set before save(), which writes it together with the corrections and
    // keys.
    savedProfile_ = SavedProfile{filePath, fileDate, clock_.date(), licenses};
    save();
    emit changed();
    logApplyReport(entries, licenses, unknownStatuses, filePath, fileDate);
}

void UADAuthorizationStore::logApplyReport(const QList<Entry>& entries, const QList<UADLicense>& licenses,
                                           const QStringList& unknownStatuses, const QString& filePath,
                                           const QDateTime& fileDate) {
    // Both values go into one arg() call: chained calls would also replace a "%2" that happens to
    // be part of the path.
    journal_.log(
        LogLevel::info,
        QStringLiteral("Profil UAD — fichier : %1 (modifié le %2)").arg(filePath, FrenchDate::longDateTime(fileDate)));
    journal_.log(
        LogLevel::info,
        QStringLiteral("Profil UAD — %1 : %2, %3 en démo, %4.")
            .arg(Plural::counted(licenses.size(), QStringLiteral("licence lue"), QStringLiteral("licences lues")),
                 Plural::counted(UADProfile::authorizedCount(licenses), QStringLiteral("autorisée")),
                 QString::number(UADProfile::demoCount(licenses)),
                 Plural::counted(UADProfile::notAuthorizedCount(licenses), QStringLiteral("non autorisée"))));
    for (const QString& unknown : unknownStatuses)
        journal_.log(LogLevel::warning,
                     QStringLiteral("Profil UAD — état inconnu, traité comme non autorisé : ") + unknown);

    // Shown is derived from hidden, so the two always add up: 40 entries with 12 hidden give 28
    // shown.
    const qint64 total = entries.size();
    const qint64 hidden = hiddenCount(entries);
    const qint64 unrecognized =
        countOf(entries, [](const Entry& entry) { return entry.result.verdict == Verdict::unrecognized; });
    const qint64 native =
        countOf(entries, [](const Entry& entry) { return entry.result.verdict == Verdict::nativeUnverified; });
    // The same condition as in apply(), so a mono card that follows a corrected stereo card is not
    // counted as a correction.
    const qint64 corrected =
        countOf(entries, [](const Entry& entry) { return !entry.stereoKey && entry.isCorrected(); });
    const qint64 monos = countOf(entries, [](const Entry& entry) { return entry.stereoKey.has_value(); });
    journal_.log(LogLevel::success,
                 QStringLiteral("Profil UAD appliqué — %1 : %2, %3, %4, %5 UADx à vérifier, %6, %7 Mono « (m) » %8 sur "
                                "%9 stéréo.")
                     .arg(Plural::counted(total, QStringLiteral("plugin UAD"), QStringLiteral("plugins UAD")),
                          Plural::counted(hidden, QStringLiteral("masqué")),
                          Plural::counted(total - hidden, QStringLiteral("affiché")),
                          Plural::counted(unrecognized, QStringLiteral("non reconnu")), QString::number(native),
                          Plural::counted(corrected, QStringLiteral("correction manuelle"),
                                          QStringLiteral("corrections manuelles")),
                          Plural::counted(monos, QStringLiteral("variante")),
                          Plural::word(monos, QStringLiteral("alignée")),
                          Plural::word(monos, QStringLiteral("sa carte"), QStringLiteral("leur carte"))));
    for (const Entry& entry : entries)
        journal_.log(LogLevel::info, QStringLiteral("Profil UAD · ") + entry.logDescription());
}

// Splits the plug-ins into `fresh`, whose key is not classified yet, and `realigned`, known mono
// cards that no longer agree with their stereo card. Other known plug-ins are left alone, which
// keeps the usual scan cheap.
void UADAuthorizationStore::reapplyToNewPlugins(const QList<AudioPlugin>& plugins) {
    Q_ASSERT(platform::MainThread::isCurrent());
    if (!autoReapply_ || !savedProfile_)
        return;
    const QList<AudioPlugin> universal = uadPlugins(plugins);
    // Only new plug-ins and mono cards are matched: without them the index is not built.
    const bool anyToMatch = std::any_of(universal.begin(), universal.end(), [this](const AudioPlugin& plugin) {
        // Known mono cards are looked at on every scan because their stereo card's visibility may
        // have changed since, for example through setCorrection().
        return !classifiedKeys_.contains(plugin.componentKey()) || monoBaseName(plugin);
    });
    if (!anyToMatch)
        return;
    const UADLicenseMatcher::Index index = UADLicenseMatcher::index(savedProfile_->licenses);
    QList<Entry> fresh;
    QList<Entry> realigned;
    for (const AudioPlugin& plugin : universal) {
        const bool classified = classifiedKeys_.contains(plugin.componentKey());
        if (!classified) {
            // `universal` is passed as the place to look for stereo cards, so a new mono card also
            // finds one that was classified long ago.
            fresh.append(entry(plugin, index, universal, corrections_));
        } else if (monoBaseName(plugin)) {
            Entry mono = entry(plugin, index, universal, corrections_);
            // Equality here means disagreement: in the profile's hidden set (true) but due to be
            // visible (true), or absent from it (false) and due to be hidden (false). A mono card
            // without a stereo card is not realigned.
            if (mono.stereoKey && hiddenItems_.uadProfilePlugins().contains(mono.id()) == mono.visible)
                realigned.append(std::move(mono));
        }
    }
    // Nothing to change: no write, no signal and no journal line.
    if (fresh.isEmpty() && realigned.isEmpty())
        return;

    // Every new plug-in is passed, shown ones too: one hidden by an earlier apply and back after
    // an uninstall must not stay hidden against its verdict.
    QList<HiddenItemsStore::UADVerdict> verdicts;
    for (const Entry& entry : fresh)
        verdicts.append({entry.plugin, !entry.visible});
    for (const Entry& entry : realigned)
        verdicts.append({entry.plugin, !entry.visible});
    hiddenItems_.applyUADProfile(verdicts);
    // Added to the existing keys, unlike in apply(), so plug-ins absent from this scan stay
    // classified. The realigned cards are in the set already.
    for (const Entry& entry : fresh)
        classifiedKeys_.insert(entry.id());
    // A card that follows its stereo card must not hold a correction of its own, the same rule as
    // in apply().
    QHash<QString, bool> corrections = corrections_;
    for (const Entry& entry : realigned)
        corrections.remove(entry.id());
    assignCorrections(corrections);
    save();

    // A realignment alone does not emit changed(), as it alters neither the profile nor the
    // classified keys; removed corrections have their own signal.
    if (!fresh.isEmpty()) {
        emit changed();
        journal_.log(LogLevel::info,
                     QStringLiteral("Profil UAD — %1 avec le profil du %2 (%3) : %4.")
                         .arg(Plural::counted(fresh.size(), QStringLiteral("nouveau plugin UAD classé"),
                                              QStringLiteral("nouveaux plugins UAD classés")),
                              FrenchDate::abbreviatedDateTime(savedProfile_->fileDate), savedProfile_->path,
                              Plural::counted(hiddenCount(fresh), QStringLiteral("masqué"))));
        for (const Entry& entry : fresh)
            journal_.log(LogLevel::info, QStringLiteral("Profil UAD · ") + entry.logDescription());
    }
    if (!realigned.isEmpty()) {
        // With 3 realigned cards of which 1 is hidden, the line reports 1 hidden and 2 shown.
        const qint64 hidden = hiddenCount(realigned);
        journal_.log(LogLevel::info,
                     QStringLiteral("Profil UAD — %1 Mono « (m) » %2 en accord avec %3 stéréo : %4, %5.")
                         .arg(Plural::counted(realigned.size(), QStringLiteral("variante")),
                              Plural::word(realigned.size(), QStringLiteral("remise")),
                              Plural::word(realigned.size(), QStringLiteral("sa carte"), QStringLiteral("leur carte")),
                              Plural::counted(hidden, QStringLiteral("masquée")),
                              Plural::counted(realigned.size() - hidden, QStringLiteral("affichée"))));
        for (const Entry& entry : realigned)
            journal_.log(LogLevel::info, QStringLiteral("Profil UAD · ") + entry.logDescription());
    }
}

} // namespace orvane
