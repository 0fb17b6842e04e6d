// The capture run's bookkeeping of its tracks: where the run started, the test track followed
// when Logic renames it, the Mixer's strips read around a creation that showed no track, the test
// track deleted only once it is certainly the selected one, and the start track and window
// brought back. Logic renames tracks by itself, so a track is known by its name and, when the
// name has gone, by its position only under strict conditions.

#include "LogicOrvane/driver/Controls.h"
#include "LogicOrvane/driver/InsertionError.h"
#include "LogicOrvane/driver/LogicNames.h"
#include "LogicOrvane/driver/LogicProDriver.h"
#include "LogicOrvane/driver/TrackHeader.h"
#include "LogicOrvane/driver/Windows.h"
#include "OrvaneCore/model/Plural.h"

#include <algorithm>
#include <chrono>

namespace orvane::logic {

namespace {

using namespace std::chrono_literals;

// Counts by sameTrackName, not by plain equality, so two spellings that it holds equivalent add
// up. Callers rely on two results: 0 means the name is free, 1 means it points to a single track.
qsizetype countOf(const QStringList& names, const QString& name) {
    return std::count_if(names.cbegin(), names.cend(), [&](const QString& each) { return sameTrackName(each, name); });
}

// Gives nothing both when there is no element and when the element has no description. Callers can
// pass the result of a search straight in and treat both cases as an unknown name.
std::optional<QString> descriptionOf(const std::optional<AXNode>& element) {
    if (!element)
        return std::nullopt;
    return element->stringAttribute(QStringLiteral("AXDescription"));
}

// An unread name matches nothing, so a failed read is never taken as proof that the right strip is
// shown.
bool bears(const std::optional<QString>& shown, const QString& name) {
    return shown && sameTrackName(*shown, name);
}

} // namespace

// Gives one name per described strip, duplicates included, because the caller compares how often
// each name occurs. The result is empty when no standard window shows a Mixer, or when no strip in
// one has a description.
QStringList LogicProDriver::mixerStripNames() {
    QStringList longest;
    for (const AXNode& window : elementList(app.attribute(QStringLiteral("AXWindows")))) {
        if (!isStandardWindow(window))
            continue;
        const auto mixer = strips_.mixerArea(window);
        if (!mixer)
            continue;
        QStringList names;
        for (const AXNode& strip : mixer->children()) {
            if (const auto name = strip.stringAttribute(QStringLiteral("AXDescription")))
                names << *name;
        }
        // Several windows may each show a Mixer; the one with the most named strips wins, and on a
        // tie the first one met is kept. Lists are not merged, since the same strip seen in two
        // windows would then count twice.
        if (names.size() > longest.size())
            longest = names;
    }
    return longest;
}

// Returns the end of the caller's error message, not a status: each branch words what the project
// now holds. namesBefore has to come from mixerStripNames before the creation attempt, otherwise
// the counts cannot be compared.
QString LogicProDriver::verifyMixerAfterFailedCreation(const QStringList& namesBefore, const QString& kind) {
    services_.clock.sleep(300ms);
    const QStringList names = mixerStripNames();
    // An empty list says that nothing could be read, not that no track was added, so the user is
    // asked to check in Logic.
    if (names.isEmpty()) {
        log(LogLevel::info, QStringLiteral("Aucun Mixer ouvert : création non vérifiable dans un Mixer."));
        return QStringLiteral(" ; aucune piste n'a été modifiée (vérifiez dans Logic qu'aucune piste « Inst » n'a été "
                              "ajoutée)");
    }
    QStringList added;
    // A name is new when it occurs more often than before, which also catches a new strip that
    // takes an existing name: with « Inst 1 » once before and twice now, 2 > 1 adds it, and the
    // contains test keeps it from being listed twice.
    for (const QString& name : names) {
        if (!added.contains(name) && countOf(names, name) > countOf(namesBefore, name))
            added << name;
    }
    if (added.isEmpty()) {
        log(LogLevel::info, QStringLiteral("Mixer vérifié : aucune nouvelle tranche (%1).")
                                .arg(Plural::counted(names.size(), QStringLiteral("tranche"))));
        return QStringLiteral(" ni dans le Mixer ; aucune piste n'a été modifiée");
    }
    // Deletion needs one new name borne by one strip. In the case of « Inst 1 » going from one to
    // two, there is one added name but a count of 2, so nothing tells the new track from the old
    // one and the user is left to choose.
    if (added.size() == 1 && countOf(names, added.first()) == 1) {
        const QString name = added.first();
        log(LogLevel::warning,
            QStringLiteral("La %1 « %2 » a été créée par Logic (nouvelle tranche dans le Mixer) sans "
                           "apparaître dans la liste des pistes : suppression…")
                .arg(kind, name));
        // deleteTestTrack does its own search among the track headers and refuses if it finds none
        // or several, so a strip seen only in the Mixer ends here with the request to delete it by
        // hand.
        if (!deleteTestTrack(name))
            return QStringLiteral(" ; la piste « %1 » créée malgré tout par Logic est restée dans le projet : "
                                  "supprimez-la à la main")
                .arg(name);
        log(LogLevel::info, QStringLiteral("Piste « %1 », créée malgré l'échec, supprimée.").arg(name));
        return QStringLiteral(" ; la piste « %1 » créée malgré tout par Logic a été supprimée, aucune autre piste n'a "
                              "été modifiée")
            .arg(name);
    }
    std::sort(added.begin(), added.end());
    QStringList quoted;
    for (const QString& name : std::as_const(added))
        quoted << QStringLiteral("« %1 »").arg(name);
    const QString list = quoted.join(QStringLiteral(", "));
    log(LogLevel::error, QStringLiteral("Nouvelles tranches dans le Mixer malgré l'échec : %1 ; pas de suppression "
                                        "automatique (piste créée par l'app incertaine).")
                             .arg(list));
    return QStringLiteral(", mais le Mixer montre de nouvelles tranches (%1) : vérifiez dans Logic et supprimez à la "
                          "main celle créée par l'app")
        .arg(list);
}

// Finds the single header of that name, selects it, checks the selection again, presses the menu
// item, then waits until the list confirms it. True means a confirmed deletion; false covers both
// a refusal before anything was pressed and a deletion that could not be confirmed.
bool LogicProDriver::deleteTestTrack(const QString& name) {
    // Logs the reason and returns false, so each refusal below stays a single return statement.
    const auto notDeleted = [&](const QString& reason) {
        log(LogLevel::warning,
            QStringLiteral("Piste de test « %1 » non supprimée (%2) : supprimez la piste « %1 » à la "
                           "main (Piste › Supprimer la piste).")
                .arg(name, reason));
        return false;
    };
    std::optional<WindowFrame> main;
    try {
        main = ensureMainWindow(QStringLiteral("travailler sur les pistes"));
    } catch (const InsertionError&) {
        return false;
    }
    // Checked before selecting, since a selection by name could land on either of two tracks with
    // the same name.
    const qsizetype named = headersNamed(trackList_.trackHeaders(main->window), name);
    if (named == 0)
        return notDeleted(QStringLiteral("en-tête introuvable"));
    if (named > 1)
        return notDeleted(QStringLiteral("nom porté par %1 pistes").arg(named));
    const QString unselectable = QStringLiteral("elle n'a pas pu être sélectionnée");
    if (!selectTrack(name, main->window, main->frame))
        return notDeleted(unselectable);
    // Logic may have moved the selection since: Delete Track acts on whatever is selected now.
    const auto shown = stableStripName(main->window, main->frame, 1200ms);
    // Read after the wait for a stable strip, so that this one list serves both the last check
    // before the deletion and the header count it is compared with afterwards.
    const QList<TrackHeader> before = trackList_.trackHeaders(main->window);
    // With several tracks selected the command would reach more than the test track, so the number
    // of selected headers counts as much as which one is selected.
    const auto selected =
        std::count_if(before.cbegin(), before.cend(), [](const TrackHeader& h) { return h.selected; });
    const auto header =
        std::find_if(before.cbegin(), before.cend(), [&](const TrackHeader& h) { return sameTrackName(h.name, name); });
    // The inspector's strip and the header list must agree: the strip bears the name, one header
    // is selected, it is the one with that name, and no other header shares it. The test for a
    // missing header comes before header is dereferenced.
    if (!shown || !sameTrackName(*shown, name) || selected != 1 || header == before.cend() || !header->selected ||
        headersNamed(before, name) != 1)
        return notDeleted(unselectable);
    // The call gives back a reason when it fails and nothing when the item was pressed.
    if (const auto failed = pressTrackMenuItem(LogicLabel::deleteTrack))
        return notDeleted(*failed);
    // An unreadable list reads empty: only one header fewer, none of that name, is a deletion.
    const auto deadline = services_.clock.now() + 3s;
    do {
        services_.clock.sleep(300ms);
        const QList<TrackHeader> headers = trackList_.trackHeaders(main->window);
        // Both conditions are needed: from 12 headers, 11 without the name is a deletion, while 12
        // without the name is only a rename and 11 with the name still there means another track
        // went.
        if (headers.size() == before.size() - 1 && headersNamed(headers, name) == 0) {
            log(LogLevel::success, QStringLiteral("Piste de test « %1 » supprimée.").arg(name));
            return true;
        }
    } while (services_.clock.now() < deadline);
    // The menu item has been pressed by now, so the track may still disappear after this false;
    // the message therefore asks for a check instead of calling the track undeleted.
    log(LogLevel::warning,
        QStringLiteral("Suppression de la piste de test « %1 » non confirmée (Logic demande peut-être "
                       "une confirmation) : vérifiez dans Logic.")
            .arg(name));
    return false;
}

// Gives nothing without a main window that has a frame. A window whose selected strip cannot be
// named still gives a start, with an empty stripName, and returnToCaptureStart then brings back
// the window alone.
std::optional<StripStart> LogicProDriver::recordCaptureStart() {
    const auto window = currentMainWindow(app);
    const auto frame = window ? window->frame() : std::nullopt;
    if (!frame)
        return std::nullopt;
    // A missing title is stored as an empty string, the same fallback that returnToCaptureStart
    // uses when it compares titles.
    const StripStart start{window->title().value_or(QString()),
                           descriptionOf(strips_.awaitSelectedStrip(*window, *frame).strip)};
    log(LogLevel::info, QStringLiteral("Départ de la capture : fenêtre « %1 », tranche « %2 ».")
                            .arg(start.windowTitle, start.stripName.value_or(QStringLiteral("aucune"))));
    return start;
}

// Looks the window up again by its title, brings it forward and, if asked, selects the starting
// strip through the Mixer. Nothing is returned: the log alone tells how far it got.
void LogicProDriver::returnToCaptureStart(const StripStart& start, bool reselectStrip) {
    const QString& title = start.windowTitle;
    std::optional<AXNode> window;
    for (const AXNode& each : elementList(app.attribute(QStringLiteral("AXWindows")))) {
        if (isStandardWindow(each) && each.title().value_or(QString()) == title) {
            window = each;
            break;
        }
    }
    const auto frame = window ? window->frame() : std::nullopt;
    if (!frame) {
        log(LogLevel::info, QStringLiteral("Fenêtre de départ « %1 » fermée : pas de retour sur elle.").arg(title));
        return;
    }
    // The application comes first, then the window is raised and made main. Their results are not
    // checked; the pause gives Logic time to react before the inspector is read.
    app.setAttribute(QStringLiteral("AXFrontmost"), platform::ax::Value::boolean(true));
    window->perform(QStringLiteral("AXRaise"));
    window->setAttribute(QStringLiteral("AXMain"), platform::ax::Value::boolean(true));
    services_.clock.sleep(300ms);
    if (!reselectStrip || !start.stripName) {
        log(LogLevel::info, QStringLiteral("Fenêtre de départ « %1 » remise au premier plan.").arg(title));
        return;
    }
    const QString& strip = *start.stripName;
    // When the inspector already shows the strip, the Mixer's selection is left untouched.
    if (bears(descriptionOf(strips_.awaitSelectedStrip(*window, *frame).strip), strip)) {
        log(LogLevel::success,
            QStringLiteral("Retour à la fenêtre « %1 », tranche « %2 » sélectionnée.").arg(title, strip));
        return;
    }
    // Without a Mixer target stays empty and the function leaves below, which is what makes the
    // later use of mixer valid.
    const auto mixer = strips_.mixerArea(*window);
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
        log(LogLevel::warning, QStringLiteral("Fenêtre « %1 » remise au premier plan, mais la tranche « %2 » est "
                                              "introuvable dans son Mixer : resélectionnez-la à la main.")
                                   .arg(title, strip));
        return;
    }
    // A list of one element asks for that strip alone to be selected. The error is kept only for
    // the final warning: success is judged by reading the selection back.
    const platform::ax::Error error = mixer->setAttribute(
        QStringLiteral("AXSelectedChildren"), platform::ax::Value(platform::ax::Value::List{target->element()}));
    services_.clock.sleep(300ms);
    // Logic may have drawn its Mixer anew on the selection.
    const AXNode selection = strips_.mixerArea(*window).value_or(*mixer);
    // A selected strip without a description is listed as « ? » rather than dropped, so it still
    // counts and a selection of two strips cannot pass for one.
    QStringList selected;
    for (const AXNode& each : selectedChildren(selection))
        selected << descriptionOf(each).value_or(QStringLiteral("?"));
    if (selected.size() == 1 && sameTrackName(selected.first(), strip)) {
        log(LogLevel::success,
            QStringLiteral("Retour à la fenêtre « %1 », tranche « %2 » resélectionnée dans le Mixer.")
                .arg(title, strip));
        return;
    }
    log(LogLevel::warning,
        QStringLiteral("Tranche « %1 » non resélectionnée dans le Mixer (erreur AX %2, sélection : %3) : "
                       "resélectionnez-la à la main.")
            .arg(strip)
            .arg(platform::ax::code(error))
            .arg(selected.isEmpty() ? QStringLiteral("aucune") : selected.join(QStringLiteral(", "))));
}

// Searches by name first and by position only when no header matches. Returns the name and index
// to use from now on, or nothing when the track cannot be told with certainty; creationIndex,
// headerCount and existingNames describe the list the position is judged against.
std::optional<TestTrackIdentity> LogicProDriver::followTestTrackRename(const QString& testName, qsizetype creationIndex,
                                                                       const QStringList& existingNames,
                                                                       qsizetype headerCount) {
    std::optional<WindowFrame> main;
    try {
        main = ensureMainWindow(QStringLiteral("travailler sur les pistes"));
    } catch (const InsertionError&) {
        return std::nullopt;
    }
    // Copied out under the record's lock, compared outside it, written back under it.
    const auto keepTestIndex = [&](qsizetype index) {
        // Writes only when a layout exists and its index differs, so a run without a guard or
        // without a recorded layout is left as it is.
        CaptureGuard* const guard = services_.captureGuard;
        const auto layout = guard ? guard->layout() : std::nullopt;
        if (layout && layout->testIndex != index)
            guard->setTestIndex(index);
    };
    const QList<TrackHeader> headers = trackList_.trackHeaders(main->window);
    QList<qsizetype> matches;
    for (qsizetype index = 0; index < headers.size(); ++index) {
        if (sameTrackName(headers[index].name, testName))
            matches << index;
    }
    QString reason;
    if (matches.size() == 1) {
        const qsizetype found = matches.first();
        // sameTrackName also accepts equivalent names, so one match may still be spelled
        // differently. Only an identical name is returned at once; its index is the one found now,
        // which may differ from creationIndex.
        if (headers[found].name == testName) {
            keepTestIndex(found);
            return TestTrackIdentity{testName, found};
        }
        // The name and index given back by this call, not those first read, are logged, recorded
        // and returned, so all three agree.
        const HeaderPosition settled = settledHeaderPosition(headers[found].name, found, main->window);
        log(LogLevel::info, QStringLiteral("Piste de test « %1 » renommée « %2 » par Logic (nom par défaut équivalent, "
                                           "position %3) : suivie sous ce nom.")
                                .arg(testName, settled.name)
                                .arg(settled.index + 1));
        keepTestIndex(settled.index);
        return TestTrackIdentity{settled.name, settled.index};
    }
    // Several matches end the search: the position is not used to choose between tracks that share
    // the name.
    if (matches.size() > 1) {
        reason = QStringLiteral("nom porté par %1 pistes").arg(matches.size());
    } else if (headers.size() != headerCount) {
        // A position means something only while the number of headers is unchanged. If the test
        // track was at index 4 of 10 and a track is inserted above it, there are 11 headers and
        // index 4 holds another track.
        reason = QStringLiteral("%1 au lieu de %2 à la création")
                     .arg(Plural::counted(headers.size(), QStringLiteral("en-tête")))
                     .arg(headerCount);
    } else if (creationIndex < 0 || creationIndex >= headers.size()) {
        reason = QStringLiteral("position %1 absente").arg(creationIndex + 1);
    } else {
        const TrackHeader& header = headers[creationIndex];
        const QString position = QString::number(creationIndex + 1);
        // The header at the old position is accepted only if its name is absent from
        // existingNames, is borne by no other header, is selected and is shown by the inspector.
        // The first condition that fails gives the reason.
        if (countOf(existingNames, header.name) > 0)
            reason = QStringLiteral("la piste en position %1 porte un nom qui existait avant la capture").arg(position);
        else if (headersNamed(headers, header.name) != 1)
            reason = QStringLiteral("le nom « %1 » est porté par plusieurs pistes").arg(header.name);
        else if (!header.selected)
            reason = QStringLiteral("la piste en position %1 n'est pas sélectionnée").arg(position);
        else if (!bears(descriptionOf(strips_.awaitSelectedStrip(main->window, main->frame).strip), header.name))
            reason = QStringLiteral("l'inspecteur ne montre pas « %1 »").arg(header.name);
        else {
            log(LogLevel::info, QStringLiteral("Piste de test « %1 » renommée « %2 » par Logic (même position %3, "
                                               "sélectionnée, nom nouveau et unique) : suivie sous ce nom.")
                                    .arg(testName, header.name, position));
            keepTestIndex(creationIndex);
            return TestTrackIdentity{header.name, creationIndex};
        }
    }
    // Every refusal after the headers were read arrives here with its reason set, and the recorded
    // test index has not been touched.
    warnTestTrackUnidentified(testName, reason);
    return std::nullopt;
}

// True means the track is selected, whether it already was or has just been. The position is tried
// only when no header bears the name, and only if the caller knows both the start index and the
// header count to expect.
bool LogicProDriver::reselectOriginalTrack(const QString& name, std::optional<qsizetype> startIndex,
                                           std::optional<qsizetype> expectedHeaderCount,
                                           const QStringList& existingNames) {
    std::optional<WindowFrame> main;
    try {
        main = ensureMainWindow(QStringLiteral("travailler sur les pistes"));
    } catch (const InsertionError&) {
        log(LogLevel::warning,
            QStringLiteral("Piste « %1 » non resélectionnée : fenêtre du projet introuvable.").arg(name));
        return false;
    }
    const QList<TrackHeader> headers = trackList_.trackHeaders(main->window);
    QString target;
    if (const auto found = firstHeaderNamed(headers, name)) {
        // Takes the header's own spelling, which may differ from name while being equivalent, for
        // the comparison and selection that follow.
        target = headers[*found].name;
    } else if (!startIndex || !expectedHeaderCount) {
        log(LogLevel::warning, QStringLiteral("Piste « %1 » introuvable (renommée ?) et position de départ inconnue : "
                                              "aucune piste n'est resélectionnée.")
                                   .arg(name));
        return false;
    } else {
        const qsizetype index = *startIndex;
        // The bounds are tested before headers[index] is read. The name found there must be new
        // and unique: at index 2 of 8, a name already in existingNames points to another track
        // that moved there, not to the start track renamed. Unlike followTestTrackRename, no
        // selection is required, since selecting is the aim here.
        const bool certain = headers.size() == *expectedHeaderCount && index >= 0 && index < headers.size() &&
                             countOf(existingNames, headers[index].name) == 0 &&
                             headersNamed(headers, headers[index].name) == 1;
        if (!certain) {
            log(LogLevel::warning,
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
        log(LogLevel::info, QStringLiteral("Piste de départ « %1 » renommée « %2 » par Logic (même position %3, même "
                                           "nombre d'en-têtes) : retour sur « %2 ».")
                                .arg(name, target)
                                .arg(index + 1));
    }
    // Checked before the Browser is touched, so a track that is already selected causes no closing
    // and reopening of the panel.
    if (bears(descriptionOf(strips_.awaitSelectedStrip(main->window, main->frame).strip), target)) {
        log(LogLevel::info, QStringLiteral("Piste de départ « %1 » déjà sélectionnée (rien à faire).").arg(target));
        return true;
    }
    const BrowserClosing browser = closeBrowserWhileWorking(QStringLiteral("resélectionner « %1 »").arg(target));
    if (browser == BrowserClosing::failed) {
        log(LogLevel::warning,
            QStringLiteral("Piste de départ « %1 » non resélectionnée : le Browser de Logic n'a pas pu être fermé.")
                .arg(target));
        return false;
    }
    const bool selected = selectTrack(target, main->window, main->frame);
    if (selected)
        log(LogLevel::success, QStringLiteral("Piste « %1 » resélectionnée.").arg(target));
    else
        log(LogLevel::warning,
            QStringLiteral("Piste de départ « %1 » non resélectionnée (voir ci-dessus).").arg(target));
    // Reopened only if this call closed it, and also when the selection failed. Its result does
    // not change the returned value, which speaks only of the track.
    if (browser == BrowserClosing::closed)
        setBrowserOpen(true);
    return selected;
}

} // namespace orvane::logic
