/*
 * Turns a UAD system profile file into a list of the library's Universal Audio plug-ins marked
 * shown or masked, and holds what the window displays about it. Reading and parsing happen in the
 * caller's thread; matching goes to a worker, whose answer is accepted only if no newer reading
 * has started. A failure at either stage clears the profile and the entries and leaves a message.
 * The user's checks change the entries in memory until apply() hands them to the store. The text
 * methods derive from this state, and changed tells listeners to ask again.
 */
#include "OrvaneCore/uad/UADAuthorizationModel.h"

#include "OrvaneCore/library/PluginLibrary.h"
#include "OrvaneCore/model/DAWDriver.h"
#include "OrvaneCore/model/FrenchDate.h"
#include "OrvaneCore/model/Journal.h"
#include "OrvaneCore/model/Orvane.h"
#include "OrvaneCore/model/Plural.h"
#include "OrvaneCore/services/ToastController.h"
#include "family/French.h"
#include "platform/MainThread.h"
#include "platform/OrShared.h"
#include "platform/Worker.h"

#include <QFileInfo>
#include <QStringDecoder>
#include <QThread>
#include <algorithm>

namespace orvane {

namespace {

std::optional<QString> decodedStrictly(const QByteArray& bytes, QStringConverter::Encoding encoding) {
    // Stateless: a sequence cut off at the end is an error, not a wait for more bytes.
    QStringDecoder decoder(encoding, QStringDecoder::Flag::Stateless);
    // The decoder works lazily: the conversion to QString does the decoding, so hasError() means
    // something only after this line.
    QString text = decoder(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

} // namespace

UADAuthorizationModel::UADAuthorizationModel(PluginLibrary& library, Collaborators with, QObject* parent)
    : QObject(parent), library_(library), store_(platform::orShared(with.store)),
      journal_(platform::orShared(with.journal)), toasts_(platform::orShared(with.toasts)),
      prompter_(platform::orShared(with.prompter)), clock_(platform::orShared(with.clock)),
      paths_(with.paths ? *with.paths : platform::AppPaths::shared()), queue_(platform::orShared(with.queue)) {
    // The store's signal is relayed as the model's own, so a listener needs a single connection.
    connect(&store_, &UADAuthorizationStore::changed, this, &UADAuthorizationModel::changed);
}

UADAuthorizationModel::UADAuthorizationModel(PluginLibrary& library, QObject* parent)
    : UADAuthorizationModel(library, Collaborators{}, parent) {}

// Emits only on a real change, so a view that writes its state back while handling changed does
// not start another round.
void UADAuthorizationModel::setExpanded(Verdict verdict, bool open) {
    if (expanded_.contains(verdict) == open)
        return;
    if (open)
        expanded_.insert(verdict);
    else
        expanded_.remove(verdict);
    emit changed();
}

// Tries the default path first, then the path of the saved profile, provided the file still
// exists; at most one of them is read. With neither, the model goes back to no profile and no
// error message, and still emits changed.
void UADAuthorizationModel::loadInitialProfile() {
    const QString desktopFile = UADAuthorizationStore::defaultProfilePath(paths_);
    if (QFileInfo::exists(desktopFile)) {
        read(desktopFile);
        return;
    }
    if (const auto& saved = store_.savedProfile(); saved && QFileInfo::exists(saved->path)) {
        read(saved->path);
        return;
    }
    // A classification may still be running from an earlier reading; the new number makes its
    // answer be dropped when it arrives.
    ++reading_;
    working_ = false;
    profile_.reset();
    entries_.clear();
    errorMessage_.reset();
    emit changed();
}

void UADAuthorizationModel::chooseFile() {
    const std::optional<QStringList> chosen =
        prompter_.openPanel({.title = QStringLiteral("Profil système UAD"),
                             .message = QStringLiteral("Choisissez le fichier enregistré par %1.")
                                            .arg(French::quoted(QStringLiteral("Save Detailed System Profile"))),
                             .prompt = {},
                             .directory = paths_.desktop,
                             .allowedSuffixes = {QStringLiteral("txt")},
                             .canChooseFiles = true,
                             .canChooseDirectories = false,
                             .allowsMultipleSelection = false});
    // A cancelled panel leaves the current profile and entries as they were.
    if (chosen && !chosen->isEmpty())
        read(chosen->first());
}

// Goes from file to bytes to text to profile to entries, and the first step that fails ends in
// fail(). The path and date are stored before the file is opened, so the window still names the
// file when reading fails. The reading number and the flags have no lock, which is why the call
// has to come from the main thread.
void UADAuthorizationModel::read(const QString& path) {
    Q_ASSERT(platform::MainThread::isCurrent());
    ++reading_;
    working_ = false;
    fileURL_ = path;
    const QFileInfo info(path);
    const QDateTime modified = info.lastModified();
    // An invalid time is stored as no date: the date line and the age warning then stay empty, and
    // apply() uses the clock's date.
    fileDate_ = modified.isValid() ? std::optional<QDateTime>(modified) : std::nullopt;

    platform::LimitedFile::Failure failure;
    const std::optional<QByteArray> bytes = platform::LimitedFile::read(path, maxFileBytes, &failure);
    if (!bytes) {
        fail(path, description(failure));
        return;
    }
    try {
        profile_ = UADProfile::parse(decoded(*bytes));
    } catch (const UADProfile::ParseError& error) {
        fail(path, error.description());
        return;
    }
    errorMessage_.reset();
    // The old entries were matched against the previous profile, so they must go before the new
    // one is shown.
    entries_.clear();
    // Without a Universal Audio plug-in there is nothing to match, and no index to build.
    const QList<AudioPlugin> plugins = UADAuthorizationStore::uadPlugins(library_.thirdPartyPlugins());
    if (!plugins.isEmpty())
        classify(plugins, path);
    // Emitted while the worker may still run: listeners get the new profile with workingText(),
    // and another changed follows with the entries.
    emit changed();
}

// Matches the plug-ins against the licences on the worker queue; profile_ must be set. The job
// gets its own plug-ins, licences and corrections and does not touch the model, so another file
// can be loaded meanwhile.
void UADAuthorizationModel::classify(const QList<AudioPlugin>& plugins, const QString& path) {
    working_ = true;
    classifiedPlugins_ = plugins.size();
    const quint64 reading = reading_;
    platform::Worker::run(
        this,
        [plugins, licenses = profile_->licenses, corrections = store_.corrections()] {
            return UADAuthorizationStore::entries(plugins, licenses, plugins, corrections);
        },
        [this, reading, path](platform::WorkOutcome<QList<Entry>> outcome) {
            // If file A is reading 4 and file B is opened before A's answer comes, reading_ is 5.
            // A's answer finds 4 != 5 and is dropped, and working_ is left as B's reading set it.
            if (reading != reading_)
                return;
            working_ = false;
            if (!outcome.isSuccess()) {
                fail(path, platform::Worker::describe(outcome.error()));
                return;
            }
            entries_ = std::move(outcome.value());
            emit changed();
        },
        queue_);
}

// Common end of a failed read, parse or classification. Profile and entries go together, so
// summary(), footerCount() and workingText() turn empty and placeholderDescription() gives this
// message. fileURL_ is kept.
void UADAuthorizationModel::fail(const QString& path, const QString& description) {
    profile_.reset();
    entries_.clear();
    errorMessage_ = description;
    journal_.log(LogLevel::error, QStringLiteral("Profil UAD — lecture impossible de %1 : %2").arg(path, description));
    emit changed();
}

// Tries strict UTF-8 first; the marks FF FE and FE FF cannot occur in valid UTF-8, so a UTF-16
// file that starts with one fails there and reaches the second test. FF FE 41 00, for example, has
// an even length of 4, loses its mark and decodes as little-endian "A". What neither attempt
// accepts is read as UTF-8 with replacement characters for the bad bytes.
QString UADAuthorizationModel::decoded(const QByteArray& bytes) {
    if (auto text = decodedStrictly(bytes, QStringConverter::Utf8))
        return *text;
    const bool littleEndian = bytes.startsWith("\xFF\xFE");
    // Qt's decoder drops a lone last byte without an error.
    if ((littleEndian || bytes.startsWith("\xFE\xFF")) && bytes.size() % 2 == 0) {
        const auto encoding = littleEndian ? QStringConverter::Utf16LE : QStringConverter::Utf16BE;
        if (auto text = decodedStrictly(bytes.sliced(2), encoding))
            return *text;
    }
    return QString::fromUtf8(bytes);
}

QString UADAuthorizationModel::description(platform::LimitedFile::Failure failure) {
    using Failure = platform::LimitedFile::Failure;
    switch (failure) {
    case Failure::missing:
        return QStringLiteral("fichier introuvable");
    case Failure::notRegularFile:
        return QStringLiteral("ce n'est pas un fichier ordinaire");
    case Failure::permissionDenied:
        return QStringLiteral("lecture non autorisée (permissions du fichier)");
    case Failure::tooLarge:
        // The size is written out here, so it has to be changed together with maxFileBytes.
        return QStringLiteral("fichier trop volumineux (plus de 16 Mo)");
    case Failure::unreadable:
        break;
    }
    return QStringLiteral("le fichier n'a pas pu être lu");
}

bool UADAuthorizationModel::isStale(const QDateTime& date) const {
    // Stale means strictly older than the limit: a profile dated exactly staleDays ago is not.
    // Without a valid limit the date is compared with itself, which is false, so no warning
    // appears.
    const QDateTime limit = clock_.date().toLocalTime().addDays(-staleDays);
    return date < (limit.isValid() ? limit : date);
}

// Shows or hides a card together with those that share its key: the stereo card's, or its own when
// it follows none. Unchecking a mono card whose stereoKey is S hides the entry with identifier S
// and each entry that follows S; unchecking S itself does the same. An index out of range is
// ignored.
void UADAuthorizationModel::setVisible(bool visible, int index) {
    if (index < 0 || index >= entries_.size())
        return;
    const QString key = entries_[index].stereoKey.value_or(entries_[index].id());
    for (Entry& entry : entries_) {
        if (entry.id() == key || entry.stereoKey == key)
            entry.visible = visible;
    }
    emit changed();
}

// Hands the edited entries to the store with the profile's licences and unknown statuses, then
// reports the number hidden and asks for the window to be dismissed. The user's checks do not
// reach the store before this call.
void UADAuthorizationModel::apply() {
    if (!canApply() || !fileURL_)
        return;
    store_.apply(entries_, profile_->licenses, profile_->unknownStatuses, *fileURL_, fileDate_.value_or(clock_.date()));
    toasts_.show(ToastStyle::success, QStringLiteral("Profil UAD appliqué : %1.")
                                          .arg(Plural::counted(hiddenCount(), QStringLiteral("plugin UAD masqué"),
                                                               QStringLiteral("plugins UAD masqués"))));
    emit dismissRequested();
}

bool UADAuthorizationModel::autoReapply() const {
    return store_.autoReapply();
}

void UADAuthorizationModel::setAutoReapply(bool autoReapply) {
    store_.setAutoReapply(autoReapply);
}

// Counts by the current checks, the user's corrections included, not by the verdict.
qsizetype UADAuthorizationModel::hiddenCount() const {
    return std::count_if(entries_.begin(), entries_.end(), [](const Entry& entry) { return !entry.visible; });
}

QString UADAuthorizationModel::title() {
    return QStringLiteral("Masquer les plugins UAD non autorisés");
}

QString UADAuthorizationModel::instructions() {
    return QStringLiteral("1. Ouvrez « UAD Meter & Control Panel » › onglet « System Info ».\n"
                          "2. Cliquez sur « Save Detailed System Profile ».\n"
                          "3. Enregistrez le fichier sur le Bureau (UADSystemProfile.txt).");
}

QString UADAuthorizationModel::caption() {
    const std::shared_ptr<DAWDriver> driver = Orvane::driver();
    return QStringLiteral("Les plugins sont seulement masqués dans %1 : aucun fichier n'est déplacé ni renommé, %2 "
                          "n'est pas modifié.")
        .arg(Orvane::appName(), driver ? driver->displayName() : QString());
}

QString UADAuthorizationModel::chooseFileTitle() {
    return QStringLiteral("Choisir un fichier…");
}

QString UADAuthorizationModel::reloadHelp() {
    return QStringLiteral("Relire le fichier");
}

QString UADAuthorizationModel::fileSymbol() const {
    return fileURL_ ? QStringLiteral("doc.text") : QStringLiteral("doc.badge.ellipsis");
}

QString UADAuthorizationModel::fileText() const {
    if (fileURL_)
        return *fileURL_;
    return QStringLiteral("Aucun fichier %1 sur le Bureau.").arg(UADProfile::defaultFileName);
}

QString UADAuthorizationModel::fileDateText() const {
    return fileURL_ && fileDate_ ? QStringLiteral("Modifié le ") + FrenchDate::longDateTime(*fileDate_) : QString();
}

QString UADAuthorizationModel::ageWarning() const {
    if (!fileDate_ || !isStale(*fileDate_))
        return {};
    return QStringLiteral("Ce profil a plus de %1 jours : enregistrez-en un nouveau si vous avez acheté ou essayé des "
                          "plugins depuis.")
        .arg(staleDays);
}

QString UADAuthorizationModel::summary() const {
    // While the worker runs, entries_ is empty and the installed count would read zero, so nothing
    // is shown until it ends.
    if (!profile_ || working_)
        return {};
    const QList<UADLicense>& licenses = profile_->licenses;
    QString unknown;
    if (!profile_->unknownStatuses.isEmpty())
        unknown = QStringLiteral(" (dont %1)")
                      .arg(Plural::counted(profile_->unknownStatuses.size(), QStringLiteral("état inconnu"),
                                           QStringLiteral("états inconnus")));
    return QStringLiteral("%1 : %2, %3 en démo, %4%5 — %6.")
        .arg(Plural::counted(licenses.size(), QStringLiteral("licence lue"), QStringLiteral("licences lues")),
             Plural::counted(UADProfile::authorizedCount(licenses), QStringLiteral("autorisée")),
             QString::number(UADProfile::demoCount(licenses)),
             Plural::counted(UADProfile::notAuthorizedCount(licenses), QStringLiteral("non autorisée")), unknown,
             Plural::counted(entries_.size(), QStringLiteral("plugin UAD installé"),
                             QStringLiteral("plugins UAD installés")));
}

QString UADAuthorizationModel::workingText() const {
    if (!working_ || !profile_)
        return {};
    // The plug-in count comes from classifiedPlugins_ because the entries stay empty until the
    // worker answers.
    return QStringLiteral("Classement de %1 selon %2…")
        .arg(Plural::counted(classifiedPlugins_, QStringLiteral("plugin UAD"), QStringLiteral("plugins UAD")),
             Plural::counted(profile_->licenses.size(), QStringLiteral("licence")));
}

QString UADAuthorizationModel::placeholderTitle() {
    return QStringLiteral("Aucun profil UAD chargé");
}

QString UADAuthorizationModel::placeholderDescription() const {
    return errorMessage_.value_or(
        QStringLiteral("Enregistrez le profil système UAD sur le Bureau, ou choisissez le fichier."));
}

QString UADAuthorizationModel::listIntroduction() {
    return QStringLiteral("Case cochée = plugin affiché. Vos corrections sont mémorisées et prioritaires sur les "
                          "prochains imports.");
}

QString UADAuthorizationModel::listConclusion() {
    return QStringLiteral("Le profil UAD ne liste que les licences UAD-2 (DSP) : une licence UADx native achetée seule "
                          "n'y figure pas. Ces plugins restent affichés ; décochez ceux que vous ne possédez pas.");
}

// Sorts the entries into fixed groups by verdict, in display order, empty groups included. The
// indices are positions in entries_, the same numbers setVisible() takes, and hold only until the
// list is replaced: verdicts authorized, notAuthorized, authorized give 0 and 2 to the first group
// and 1 to the second. A corrected entry stays in its verdict's group and raises that group's
// corrected count.
QList<UADAuthorizationModel::Group> UADAuthorizationModel::groups() const {
    QList<Group> result = {
        {Verdict::authorized,
         QStringLiteral("checkmark.seal.fill"),
         Tint::green,
         QStringLiteral("Autorisés — affichés"),
         {},
         {},
         {}},
        {Verdict::notAuthorized,
         QStringLiteral("eye.slash.fill"),
         Tint::orange,
         QStringLiteral("Non autorisés — masqués"),
         {},
         {},
         {}},
        {Verdict::unrecognized,
         QStringLiteral("questionmark.circle.fill"),
         Tint::secondary,
         QStringLiteral("Non reconnus — laissés visibles"),
         {},
         {},
         {}},
        {Verdict::nativeUnverified,
         QStringLiteral("exclamationmark.magnifyingglass"),
         Tint::yellow,
         QStringLiteral("UADx — à vérifier (licence native possible)"),
         {},
         {},
         {}},
    };
    for (Group& group : result) {
        qsizetype corrected = 0;
        for (int i = 0; i < entries_.size(); ++i) {
            if (entries_[i].result.verdict != group.verdict)
                continue;
            group.indices.append(i);
            if (entries_[i].isCorrected())
                ++corrected;
        }
        group.countText = FrenchDate::locale().toString(group.indices.size());
        if (corrected > 0)
            group.correctedText = Plural::counted(corrected, QStringLiteral("corrigé"));
    }
    return result;
}

// Empty for an entry at its default, and for a mono card that follows a stereo one, since its
// check is the stereo card's.
QString UADAuthorizationModel::badge(const Entry& entry) {
    if (!entry.isCorrected() || entry.stereoKey)
        return {};
    return entry.visible ? QStringLiteral("corrigé : affiché") : QStringLiteral("corrigé : masqué");
}

// The order of the tests decides the wording: a followed stereo card is named first, with or
// without a licence; then comes the entry's own licence; only without one does the verdict tell a
// possible native licence from no match.
QString UADAuthorizationModel::explanation(const Entry& entry) {
    const std::optional<UADLicense>& license = entry.result.license;
    if (entry.stereoName) {
        const QString licenseText = license ? QStringLiteral(" : %1 — %2").arg(license->name, license->status)
                                            : QStringLiteral(" : aucune licence");
        return QStringLiteral("(m) → même licence que %1%2").arg(French::quoted(*entry.stereoName), licenseText);
    }
    if (license)
        return QStringLiteral("%1 — %2%3")
            .arg(license->name, license->status,
                 entry.result.isExplicit ? QStringLiteral(" (table explicite)") : QString());
    if (entry.result.verdict == Verdict::nativeUnverified)
        return QStringLiteral("Aucune licence UAD-2 dans le profil (produit UADx uniquement ?)");
    return QStringLiteral("Aucune licence correspondante dans le profil");
}

QString UADAuthorizationModel::autoReapplyTitle() {
    return QStringLiteral("Réappliquer automatiquement aux nouveaux plugins UAD (au prochain scan)");
}

QString UADAuthorizationModel::autoReapplyHelp() {
    return QStringLiteral("Après une mise à jour UAD, les nouveaux plugins sont classés avec le dernier profil "
                          "importé.");
}

// Says how many would be hidden if apply() ran now; empty during classification, when the count
// would be a false zero.
QString UADAuthorizationModel::footerCount() const {
    if (!profile_ || working_)
        return {};
    return Plural::counted(hiddenCount(), QStringLiteral("sera masqué"), QStringLiteral("seront masqués"));
}

} // namespace orvane
