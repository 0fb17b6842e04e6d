// A track deleted only once it is certainly the selected one, and the Mixer's strips read around a
// creation that showed no track: a track Logic created all the same is deleted when it is the one
// new strip, else named for the user to delete.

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

} // namespace

// Goes through the standard windows that show a Mixer and keeps the longest list of names; on a
// tie the first one stays. Repeated names are kept, because the comparison after a failed creation
// counts them. The list is empty when no Mixer is found.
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
        if (names.size() > longest.size())
            longest = names;
    }
    return longest;
}

// Compares the strips with namesBefore, which must be a mixerStripNames() list taken before the
// attempt, since a name found more often now is taken as new. The returned text is the end of a
// sentence, to be joined to the caller's failure message, hence its leading punctuation.
QString LogicProDriver::verifyMixerAfterFailedCreation(const QStringList& namesBefore, const QString& kind) {
    services_.clock.sleep(300ms);
    const QStringList names = mixerStripNames();
    // No names means the Mixer could not be read, not that nothing was created, so the text asks
    // the user to check.
    if (names.isEmpty()) {
        log(LogLevel::info, QStringLiteral("Aucun Mixer ouvert : création non vérifiable dans un Mixer."));
        return QStringLiteral(" ; aucune piste n'a été modifiée (vérifiez dans Logic qu'aucune piste « Inst » n'a été "
                              "ajoutée)");
    }
    QStringList added;
    for (const QString& name : names) {
        // Names are compared by count because several strips may share one: "Inst 1" present once
        // before and twice now is new. Testing added first keeps such a name from being listed
        // twice.
        if (!added.contains(name) && trackNamesCount(names, name) > trackNamesCount(namesBefore, name))
            added << name;
    }
    if (added.isEmpty()) {
        log(LogLevel::info, QStringLiteral("Mixer vérifié : aucune nouvelle tranche (%1).")
                                .arg(Plural::counted(names.size(), QStringLiteral("tranche"))));
        return QStringLiteral(" ni dans le Mixer ; aucune piste n'a été modifiée");
    }
    // Deletion goes by name, so it is tried only when one name is new and a single strip bears it.
    // If "Inst 1" went from one strip to two, the older one could be hit, and the user is asked
    // instead.
    if (added.size() == 1 && trackNamesCount(names, added.first()) == 1) {
        const QString name = added.first();
        log(LogLevel::warning,
            QStringLiteral("La %1 « %2 » a été créée par Logic (nouvelle tranche dans le Mixer) sans "
                           "apparaître dans la liste des pistes : suppression…")
                .arg(kind, name));
        // deleteTestTrack makes its own checks on the track headers and may refuse; the track is
        // then reported as still in the project.
        if (!deleteTestTrack(name))
            return QStringLiteral(" ; la piste « %1 » créée malgré tout par Logic est restée dans le projet : "
                                  "supprimez-la à la main")
                .arg(name);
        log(LogLevel::info, QStringLiteral("Piste « %1 », créée malgré l'échec, supprimée.").arg(name));
        return QStringLiteral(" ; la piste « %1 » créée malgré tout par Logic a été supprimée, aucune autre piste n'a "
                              "été modifiée")
            .arg(name);
    }
    // Sorted so that the log and the message do not depend on the order of the strips.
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

// Returns true only once the track list confirms the deletion. False covers both a refusal before
// the menu command and a command whose effect was not seen.
bool LogicProDriver::deleteTestTrack(const QString& name) {
    // Logs the reason and returns false, so that each refusal below is a single return.
    const auto notDeleted = [&](const QString& reason) {
        log(LogLevel::warning,
            QStringLiteral("Piste de test « %1 » non supprimée (%2) : supprimez la piste « %1 » à la "
                           "main (Piste › Supprimer la piste).")
                .arg(name, reason));
        return false;
    };
    std::optional<WindowFrame> main;
    try {
        // Failure to get the main window arrives as an exception and is turned into false, so this
        // step does not throw InsertionError at the caller.
        main = windows_.ensureMainWindow(QStringLiteral("travailler sur les pistes"));
    } catch (const InsertionError&) {
        return false;
    }
    // The name must belong to exactly one header before the selection is touched: with none there
    // is nothing to delete, with several the right one is unknown.
    const qsizetype named = headersNamed(trackList_.trackHeaders(main->window), name);
    if (named == 0)
        return notDeleted(QStringLiteral("en-tête introuvable"));
    if (named > 1)
        return notDeleted(QStringLiteral("nom porté par %1 pistes").arg(named));
    const QString unselectable = QStringLiteral("elle n'a pas pu être sélectionnée");
    if (!selection_.selectTrack(name, main->window, main->frame))
        return notDeleted(unselectable);
    // Logic may have moved the selection since: Delete Track acts on whatever is selected now.
    const auto shown = selection_.stableStripName(main->window, main->frame, 1200ms);
    // Read again after the selection. This list serves twice: for the last checks before the
    // command, and as the count that the confirmation compares with.
    const QList<TrackHeader> before = trackList_.trackHeaders(main->window);
    const auto selected =
        std::count_if(before.cbegin(), before.cend(), [](const TrackHeader& h) { return h.selected; });
    const auto header =
        std::find_if(before.cbegin(), before.cend(), [&](const TrackHeader& h) { return sameTrackName(h.name, name); });
    // The strip and the track list must agree: the strip shows the name, exactly one header is
    // selected, it is the one with that name, and no other header bears it. A second selected
    // track would be deleted along with it.
    if (!shown || !sameTrackName(*shown, name) || selected != 1 || header == before.cend() || !header->selected ||
        headersNamed(before, name) != 1)
        return notDeleted(unselectable);
    // A returned value is the reason why the menu item could not be pressed; no value means that
    // the press went through.
    if (const auto failed = pressTrackMenuItem(LogicLabel::deleteTrack))
        return notDeleted(*failed);
    // An unreadable list reads empty: only one header fewer, none of that name, is a deletion.
    const auto deadline = services_.clock.now() + 3s;
    // Reads at least once and then about every 300 ms until the 3 seconds are over. With 12
    // headers before, success needs exactly 11 now and none of that name.
    do {
        services_.clock.sleep(300ms);
        const QList<TrackHeader> headers = trackList_.trackHeaders(main->window);
        if (headers.size() == before.size() - 1 && headersNamed(headers, name) == 0) {
            log(LogLevel::success, QStringLiteral("Piste de test « %1 » supprimée.").arg(name));
            return true;
        }
    } while (services_.clock.now() < deadline);
    // The command has already been sent at this point, so the message speaks of an unconfirmed
    // deletion and does not say that the track is still there.
    log(LogLevel::warning,
        QStringLiteral("Suppression de la piste de test « %1 » non confirmée (Logic demande peut-être "
                       "une confirmation) : vérifiez dans Logic.")
            .arg(name));
    return false;
}

} // namespace orvane::logic
