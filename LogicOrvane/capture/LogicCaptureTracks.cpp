// Logic renames tracks by itself, so a track is known by its name and, when the name has gone, by
// its position only under strict conditions.

#include "LogicOrvane/capture/LogicCaptureTracks.h"

#include "LogicOrvane/driver/Controls.h"
#include "LogicOrvane/driver/InsertionError.h"
#include "LogicOrvane/driver/LogicNames.h"
#include "LogicOrvane/driver/LogicProDriver.h"
#include "LogicOrvane/driver/TrackHeader.h"
#include "LogicOrvane/driver/Windows.h"
#include "OrvaneCore/model/Plural.h"

#include <chrono>

namespace orvane::logic {

namespace {

using namespace std::chrono_literals;

// An absent element and an element without a description both give none, so callers can chain a
// lookup that may fail.
std::optional<QString> descriptionOf(const std::optional<AXNode>& element) {
    if (!element)
        return std::nullopt;
    return element->stringAttribute(QStringLiteral("AXDescription"));
}

// An unread description matches nothing. The comparison is looser than equality:
// followTestTrackRename handles names that match here and yet are spelled differently.
bool bears(const std::optional<QString>& shown, const QString& name) {
    return shown && sameTrackName(*shown, name);
}

} // namespace

LogicCaptureTracks::LogicCaptureTracks(LogicProDriver& session)
    : session_(session), context_(session.context()), guard_(session.guard()) {}

// None means that there is no main window or that its frame cannot be read. A missing strip is not
// a failure: the start is still returned, with an empty strip name, and returnToCaptureStart then
// restores the window alone.
std::optional<StripStart> LogicCaptureTracks::recordCaptureStart() {
    const auto window = currentMainWindow(context_.app);
    const auto frame = window ? window->frame() : std::nullopt;
    if (!frame)
        return std::nullopt;
    const StripStart start{window->title().value_or(QString()),
                           descriptionOf(session_.strips().awaitSelectedStrip(*window, *frame).strip)};
    context_.log(LogLevel::info, QStringLiteral("Départ de la capture : fenêtre « %1 », tranche « %2 ».")
                                     .arg(start.windowTitle, start.stripName.value_or(QStringLiteral("aucune"))));
    return start;
}

// Finds the window by title, brings it forward, then checks the strip and, if needed, selects it
// through the Mixer. There is no return value: each way out writes its result to the journal.
void LogicCaptureTracks::returnToCaptureStart(const StripStart& start, bool reselectStrip) {
    const QString& title = start.windowTitle;
    std::optional<AXNode> window;
    for (const AXNode& each : elementList(context_.app.attribute(QStringLiteral("AXWindows")))) {
        // An untitled window reads as an empty string, as in recordCaptureStart, so the two still
        // compare equal. When several windows share the title, the first one listed is taken.
        if (isStandardWindow(each) && each.title().value_or(QString()) == title) {
            window = each;
            break;
        }
    }
    const auto frame = window ? window->frame() : std::nullopt;
    if (!frame) {
        context_.log(LogLevel::info,
                     QStringLiteral("Fenêtre de départ « %1 » fermée : pas de retour sur elle.").arg(title));
        return;
    }
    // The application comes forward before its window is raised and made main. The answers are not
    // tested.
    context_.app.setAttribute(QStringLiteral("AXFrontmost"), platform::ax::Value::boolean(true));
    window->perform(QStringLiteral("AXRaise"));
    window->setAttribute(QStringLiteral("AXMain"), platform::ax::Value::boolean(true));
    // Leaves Logic time to act on the three requests before the selected strip is read.
    context_.clock.sleep(300ms);
    if (!reselectStrip || !start.stripName) {
        context_.log(LogLevel::info, QStringLiteral("Fenêtre de départ « %1 » remise au premier plan.").arg(title));
        return;
    }
    const QString& strip = *start.stripName;
    // When the strip is already selected, the Mixer is not needed and the selection is left as it
    // is.
    if (bears(descriptionOf(session_.strips().awaitSelectedStrip(*window, *frame).strip), strip)) {
        context_.log(LogLevel::success,
                     QStringLiteral("Retour à la fenêtre « %1 », tranche « %2 » sélectionnée.").arg(title, strip));
        return;
    }
    // Without a Mixer area `target` stays empty, so a hidden Mixer and a missing strip end in the
    // same warning.
    const auto mixer = session_.strips().mixerArea(*window);
    std::optional<AXNode> target;
    if (mixer) {
        for (const AXNode& child : mixer->children()) {
            if (bears(descriptionOf(child), strip)) {
                target = child;
                break;
            }
        }
    }
    if (!target) {
        context_.log(LogLevel::warning,
                     QStringLiteral("Fenêtre « %1 » remise au premier plan, mais la tranche « %2 » est "
                                    "introuvable dans son Mixer : resélectionnez-la à la main.")
                         .arg(title, strip));
        return;
    }
    // The list holds the one strip wanted, as the whole selection is being set. The error code is
    // kept for the journal only; success is judged below by reading the selection back.
    const platform::ax::Error error = mixer->setAttribute(
        QStringLiteral("AXSelectedChildren"), platform::ax::Value(platform::ax::Value::List{target->element()}));
    context_.clock.sleep(300ms);
    // Logic may have drawn its Mixer anew on the selection.
    const AXNode selection = session_.strips().mixerArea(*window).value_or(*mixer);
    QStringList selected;
    for (const AXNode& each : selectedChildren(selection))
        selected << descriptionOf(each).value_or(QStringLiteral("?"));
    // Exactly one strip must be selected: if the right one is selected together with another, this
    // counts as a failure and the warning lists both.
    if (selected.size() == 1 && sameTrackName(selected.first(), strip)) {
        context_.log(LogLevel::success,
                     QStringLiteral("Retour à la fenêtre « %1 », tranche « %2 » resélectionnée dans le Mixer.")
                         .arg(title, strip));
        return;
    }
    context_.log(LogLevel::warning,
                 QStringLiteral("Tranche « %1 » non resélectionnée dans le Mixer (erreur AX %2, sélection : %3) : "
                                "resélectionnez-la à la main.")
                     .arg(strip)
                     .arg(platform::ax::code(error))
                     .arg(selected.isEmpty() ? QStringLiteral("aucune") : selected.join(QStringLiteral(", "))));
}

// Looks for the test track by name first and falls back on its creation position only when no
// header bears the name. None means that it could not be identified, and the caller must then not
// treat any track as the test track. `headerCount` is the number of headers at creation.
std::optional<TestTrackIdentity> LogicCaptureTracks::followTestTrackRename(const QString& testName,
                                                                           qsizetype creationIndex,
                                                                           const QStringList& existingNames,
                                                                           qsizetype headerCount) {
    std::optional<WindowFrame> main;
    try {
        main = session_.windows().ensureMainWindow(QStringLiteral("travailler sur les pistes"));
    } catch (const InsertionError&) {
        return std::nullopt;
    }
    // Copied out under the record's lock, compared outside it, written back under it.
    const auto keepTestIndex = [&](qsizetype index) {
        // The guard may be null and may hold no layout; in both cases there is nothing to update.
        // The index is written only when it differs from the recorded one.
        const auto layout = guard_ ? guard_->layout() : std::nullopt;
        if (layout && layout->testIndex != index)
            guard_->setTestIndex(index);
    };
    const QList<TrackHeader> headers = session_.trackList().trackHeaders(main->window);
    QList<qsizetype> matches;
    for (qsizetype index = 0; index < headers.size(); ++index) {
        if (sameTrackName(headers[index].name, testName))
            matches << index;
    }
    QString reason;
    // One match is enough to identify the track without looking at its position. An identical
    // spelling is returned at once; a different one means that Logic has renamed the track.
    if (matches.size() == 1) {
        const qsizetype found = matches.first();
        if (headers[found].name == testName) {
            keepTestIndex(found);
            return TestTrackIdentity{testName, found};
        }
        // Both name and position are taken from the settled answer rather than from the headers
        // read above, so the record and the returned identity agree even if the header has changed
        // since.
        const HeaderPosition settled =
            session_.selection().settledHeaderPosition(headers[found].name, found, main->window);
        context_.log(LogLevel::info,
                     QStringLiteral("Piste de test « %1 » renommée « %2 » par Logic (nom par défaut équivalent, "
                                    "position %3) : suivie sous ce nom.")
                         .arg(testName, settled.name)
                         .arg(settled.index + 1));
        keepTestIndex(settled.index);
        return TestTrackIdentity{settled.name, settled.index};
    }
    // The tests run from the least certain case on. Several matches cannot be told apart, and a
    // changed number of headers may have shifted the positions. The range test must come before
    // `headers[creationIndex]` is read.
    if (matches.size() > 1) {
        reason = QStringLiteral("nom porté par %1 pistes").arg(matches.size());
    } else if (headers.size() != headerCount) {
        reason = QStringLiteral("%1 au lieu de %2 à la création")
                     .arg(Plural::counted(headers.size(), QStringLiteral("en-tête")))
                     .arg(headerCount);
    } else if (creationIndex < 0 || creationIndex >= headers.size()) {
        reason = QStringLiteral("position %1 absente").arg(creationIndex + 1);
    } else {
        // From here the position is trusted only if the name is new, borne by one header,
        // selected, and shown by the inspector too. A name known before the capture would point to
        // one of the user's tracks. Positions are shown from 1, so index 4 reads 5.
        const TrackHeader& header = headers[creationIndex];
        const QString position = QString::number(creationIndex + 1);
        if (trackNamesCount(existingNames, header.name) > 0)
            reason = QStringLiteral("la piste en position %1 porte un nom qui existait avant la capture").arg(position);
        else if (headersNamed(headers, header.name) != 1)
            reason = QStringLiteral("le nom « %1 » est porté par plusieurs pistes").arg(header.name);
        else if (!header.selected)
            reason = QStringLiteral("la piste en position %1 n'est pas sélectionnée").arg(position);
        else if (!bears(descriptionOf(session_.strips().awaitSelectedStrip(main->window, main->frame).strip),
                        header.name))
            reason = QStringLiteral("l'inspecteur ne montre pas « %1 »").arg(header.name);
        else {
            context_.log(LogLevel::info,
                         QStringLiteral("Piste de test « %1 » renommée « %2 » par Logic (même position %3, "
                                        "sélectionnée, nom nouveau et unique) : suivie sous ce nom.")
                             .arg(testName, header.name, position));
            // The position has not moved, but the guard's record may hold another index, so it is
            // brought in line here as well.
            keepTestIndex(creationIndex);
            return TestTrackIdentity{header.name, creationIndex};
        }
    }
    warnTestTrackUnidentified(testName, reason);
    return std::nullopt;
}

// Looks for the track by name, then by its starting position under strict conditions, and changes
// the selection only once a target is settled. False means that the track was not selected again,
// with the reason in the journal.
bool LogicCaptureTracks::reselectOriginalTrack(const QString& name, std::optional<qsizetype> startIndex,
                                               std::optional<qsizetype> expectedHeaderCount,
                                               const QStringList& existingNames) {
    std::optional<WindowFrame> main;
    try {
        main = session_.windows().ensureMainWindow(QStringLiteral("travailler sur les pistes"));
    } catch (const InsertionError&) {
        context_.log(LogLevel::warning,
                     QStringLiteral("Piste « %1 » non resélectionnée : fenêtre du projet introuvable.").arg(name));
        return false;
    }
    const QList<TrackHeader> headers = session_.trackList().trackHeaders(main->window);
    QString target;
    // The header's own spelling is kept, since the later comparisons and the selection work on the
    // name as Logic now shows it.
    if (const auto found = firstHeaderNamed(headers, name)) {
        target = headers[*found].name;
    } else if (!startIndex || !expectedHeaderCount) {
        context_.log(LogLevel::warning,
                     QStringLiteral("Piste « %1 » introuvable (renommée ?) et position de départ inconnue : "
                                    "aucune piste n'est resélectionnée.")
                         .arg(name));
        return false;
    } else {
        const qsizetype index = *startIndex;
        // The count must be unchanged, and the range is tested before the header is read. The name
        // must be new and unique, as an old name there belongs to another track. With start index
        // 2 and 8 headers expected, 8 headers and a new name at index 2 are accepted; 9 headers
        // are refused.
        const bool certain = headers.size() == *expectedHeaderCount && index >= 0 && index < headers.size() &&
                             trackNamesCount(existingNames, headers[index].name) == 0 &&
                             headersNamed(headers, headers[index].name) == 1;
        if (!certain) {
            context_.log(LogLevel::warning,
                         QStringLiteral(
                             "Piste de départ « %1 » introuvable sous son nom (renommée par Logic ?) ; position %2 et "
                             "nombre d'en-têtes (%3, %4 au départ) ne concordent pas avec certitude : aucune piste "
                             "n'est resélectionnée.")
                             .arg(name)
                             .arg(index + 1)
                             .arg(headers.size())
                             .arg(*expectedHeaderCount));
            return false;
        }
        target = headers[index].name;
        context_.log(LogLevel::info,
                     QStringLiteral("Piste de départ « %1 » renommée « %2 » par Logic (même position %3, même "
                                    "nombre d'en-têtes) : retour sur « %2 ».")
                         .arg(name, target)
                         .arg(index + 1));
    }
    // Tested before the Browser is touched, so a track that is already selected causes no change
    // on screen.
    if (bears(descriptionOf(session_.strips().awaitSelectedStrip(main->window, main->frame).strip), target)) {
        context_.log(LogLevel::info,
                     QStringLiteral("Piste de départ « %1 » déjà sélectionnée (rien à faire).").arg(target));
        return true;
    }
    const BrowserClosing browser =
        session_.windows().closeBrowserWhileWorking(QStringLiteral("resélectionner « %1 »").arg(target));
    // Stops before any selection is tried. Of the other outcomes, only `closed` calls for
    // reopening the Browser at the end.
    if (browser == BrowserClosing::failed) {
        context_.log(
            LogLevel::warning,
            QStringLiteral("Piste de départ « %1 » non resélectionnée : le Browser de Logic n'a pas pu être fermé.")
                .arg(target));
        return false;
    }
    const bool selected = session_.selection().selectTrack(target, main->window, main->frame);
    if (selected)
        context_.log(LogLevel::success, QStringLiteral("Piste « %1 » resélectionnée.").arg(target));
    else
        context_.log(LogLevel::warning,
                     QStringLiteral("Piste de départ « %1 » non resélectionnée (voir ci-dessus).").arg(target));
    // Reopened whether or not the selection succeeded, and only if this call closed it, so the
    // user finds the Browser as it was.
    if (browser == BrowserClosing::closed)
        session_.setBrowserOpen(true);
    return selected;
}

// Only writes the warning; it is the none returned by followTestTrackRename that tells the caller
// to leave the track alone.
void LogicCaptureTracks::warnTestTrackUnidentified(const QString& trackName, const QString& reason) const {
    context_.log(LogLevel::warning, QStringLiteral("Piste de test « %1 » introuvable sous son nom et non identifiable "
                                                   "avec certitude (%2) : elle ne sera ni utilisée ni supprimée.")
                                        .arg(trackName, reason));
}

} // namespace orvane::logic
