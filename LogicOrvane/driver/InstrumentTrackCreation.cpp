/*
 * Creates one software-instrument track through Logic's menu and returns only once that track is
 * the selected strip. The track names read before the press are compared with those read after it,
 * so the new track is known by a name that gained an occurrence. The code then watches the
 * inspector for the selection moving away, reselects when Logic went back to the start track, and
 * checks strip, header and settled name a last time. Failures leave as exceptions, and nothing
 * here deletes a track that was created before one.
 */
#include "LogicOrvane/driver/InstrumentTrackCreation.h"

#include "LogicOrvane/driver/ElementText.h"
#include "LogicOrvane/driver/InsertionError.h"
#include "LogicOrvane/driver/LogicContext.h"
#include "LogicOrvane/driver/LogicNames.h"
#include "LogicOrvane/driver/LogicProDriver.h"
#include "LogicOrvane/driver/TrackCreationFailure.h"
#include "LogicOrvane/driver/TrackHeader.h"
#include "OrvaneCore/model/Plural.h"

#include <algorithm>
#include <chrono>

namespace orvane::logic {

namespace {

using namespace std::chrono_literals;

constexpr auto appearanceWait = 4s;
constexpr auto appearancePoll = 300ms;
constexpr auto stabilityWait = 1500ms;
constexpr auto stabilityPoll = 250ms;
constexpr auto stableNameWait = 1200ms;
// The first pass only watches, so three passes leave room for two reselections.
constexpr int stabilityPasses = 3;

// The position counts from 0; it is the first one when several headers are selected, and nothing
// when none is.
std::optional<qsizetype> firstSelectedHeader(const QList<TrackHeader>& headers) {
    const auto found =
        std::find_if(headers.cbegin(), headers.cend(), [](const TrackHeader& header) { return header.selected; });
    return found == headers.cend() ? std::nullopt : std::optional<qsizetype>(found - headers.cbegin());
}

std::optional<QString> stripName(const StripLocation& location) {
    return location.strip ? location.strip->stringAttribute(QStringLiteral("AXDescription")) : std::nullopt;
}

// An absent text denotes no track, so callers can pass the result of a failed read directly.
bool denotes(const std::optional<QString>& shown, const QString& name) {
    return shown && sameTrackName(*shown, name);
}

// The names that occur more often now than before, each once, in the list's order.
QStringList addedNames(const QList<TrackHeader>& headers, const QStringList& before) {
    QStringList names;
    for (const TrackHeader& header : headers)
        names << header.name;
    QStringList added;
    for (const QString& name : std::as_const(names)) {
        // With A, B before and A, B, B now, B counts 2 against 1 and is added; `contains` then
        // skips its second occurrence. Comparing counts rather than presence is what reveals a new
        // track that shares an old name.
        if (!added.contains(name) && names.count(name) > before.count(name))
            added << name;
    }
    return added;
}

} // namespace

InstrumentTrackCreation::InstrumentTrackCreation(LogicProDriver& session)
    : session_(session), context_(session.context()), windows_(session.windows()), selection_(session.selection()),
      trackList_(session.trackList()), strips_(session.strips()) {}

CaptureTracks InstrumentTrackCreation::create(bool forInsertion) {
    const WindowFrame main = windows_.ensureMainWindow(QStringLiteral("travailler sur les pistes"));
    const AXNode& window = main.window;
    const QRectF& frame = main.frame;
    const QString trackWord = forInsertion ? QStringLiteral("nouvelle piste") : QStringLiteral("piste de test");

    // Must be read before the menu press: it is the name that later tells a return to the start
    // track from a jump to some other track.
    const auto startName = selection_.stableStripName(window, frame, stableNameWait);
    if (!startName)
        throw InsertionError::slotsNotFound(InsertionSlot::instrument);
    const QString start = *startName;
    const QList<TrackHeader> before = trackList_.trackHeaders(window);
    QStringList namesBefore;
    for (const TrackHeader& header : before)
        namesBefore << header.name;
    // The name locates the start track only when exactly one header bears it. With two headers of
    // that name, or none, the selected header decides, and the index stays empty if no header is
    // selected.
    const std::optional<qsizetype> startIndex =
        headersNamed(before, start) == 1 ? firstHeaderNamed(before, start) : firstSelectedHeader(before);
    CaptureGuard* const guard = session_.guard();
    // Recorded before the press, so that the guard already knows the start track if a later step
    // throws.
    if (!forInsertion && guard)
        guard->recordStart(TestTrackStart{start, startIndex, before.size(), namesBefore});
    const qsizetype count = before.size();
    context_.log(
        LogLevel::info,
        QStringLiteral("Piste sélectionnée %1 : « %2 » (elle ne sera pas modifiée) ; %3 de piste %4%5.")
            .arg(forInsertion ? QStringLiteral("au départ") : QStringLiteral("avant la capture"), start,
                 Plural::counted(count, QStringLiteral("en-tête")),
                 count < 2 ? QStringLiteral("visible") : QStringLiteral("visibles"),
                 startIndex ? QStringLiteral(", piste de départ en position %1").arg(*startIndex + 1) : QString()));

    // Also taken before the press: it is the reference that the mixer check compares with when no
    // new header shows up.
    const QStringList mixerBefore = session_.mixerStripNames();
    if (const auto failed = session_.pressTrackMenuItem(LogicLabel::newSoftwareInstrumentTrack))
        throw TrackCreationFailure::notCreated(*failed);

    std::optional<QString> created;
    bool confirmed = false;
    const auto appearanceDeadline = context_.clock.now() + appearanceWait;
    do {
        // Sleeping first gives Logic time to add the header, and the do-while makes sure of at
        // least one reading.
        context_.clock.sleep(appearancePoll);
        const QList<TrackHeader> headers = trackList_.trackHeaders(window);
        const QStringList added = addedNames(headers, namesBefore);
        // No added name means that the track has not shown yet; several leave it undecided which
        // one is new. In this loop `continue` jumps to the condition, so the deadline still
        // applies.
        if (added.size() != 1)
            continue;
        const QString name = added.first();
        // The later steps find the track by name alone, so a name borne twice could lead them to
        // the user's own track. This fails at once instead of waiting for the deadline.
        if (headersNamed(headers, name) > 1)
            throw TrackCreationFailure::notCreated(
                QStringLiteral("la nouvelle piste « %1 » porte le même nom qu'une autre piste existante ; elle est "
                               "restée dans le projet (deux pistes portent ce nom : vérifiez laquelle a été créée "
                               "par l'app avant d'en supprimer une)")
                    .arg(name));
        // Kept even if the strip is not confirmed: a track that appeared without being selected
        // goes on to the passes below and is not reported as never created.
        created = name;
        const StripLocation location = strips_.selectedStrip(window, frame);
        // The name test must come first: it fails when there is no strip, which keeps
        // `*location.strip` from being reached then.
        confirmed = denotes(stripName(location), name) && session_.isInstrumentStrip(*location.strip);
    } while (!confirmed && context_.clock.now() < appearanceDeadline);
    if (!created)
        throw TrackCreationFailure::notCreated(QStringLiteral("aucune nouvelle piste n'est apparue dans la liste des "
                                                              "pistes") +
                                               session_.verifyMixerAfterFailedCreation(mixerBefore, trackWord));
    const QString name = *created;

    for (int pass = 0; pass < stabilityPasses; ++pass) {
        // Later passes are reached only after the previous watch saw the selection move, so they
        // begin by finding out where it went.
        if (pass > 0) {
            const auto shown = selection_.stableStripName(window, frame, stableNameWait);
            if (!denotes(shown, name)) {
                const QList<TrackHeader> headers = trackList_.trackHeaders(window);
                const auto newIndex = firstHeaderNamed(headers, name);
                const auto selectedIndex = firstSelectedHeader(headers);
                std::optional<qsizetype> startNow = startIndex;
                // A header inserted at or above the start track pushes it down by one: with the
                // start at 2 and the new track at 2, the start is now at 3; with the new track at
                // 3, it stays at 2.
                if (startNow && newIndex && *newIndex <= *startNow)
                    ++*startNow;
                // Recognises the start track by position when the shown name does not match.
                // Exactly one more header than before is required, because the shift above
                // accounts for a single insertion.
                const bool startSelectedAgain =
                    startNow && selectedIndex && *selectedIndex == *startNow && headers.size() == before.size() + 1;
                if (shown && (sameTrackName(*shown, start) || startSelectedAgain)) {
                    context_.log(
                        LogLevel::warning,
                        QStringLiteral("Logic est revenu sur la piste de départ « %1 » juste après la création (essai "
                                       "%2/2) : nouvelle sélection de la %3 « %4 »…")
                            .arg(start, QString::number(pass), trackWord, name));
                    // No check follows directly; the watch below and the next pass judge whether
                    // the selection held.
                    selection_.selectTrack(name, window, frame);
                } else {
                    const QString shownName = shown.value_or(QStringLiteral("aucune tranche"));
                    context_.log(
                        LogLevel::error,
                        QStringLiteral("Après la création, l'inspecteur montre « %1 » (sélection : %2) au lieu de la "
                                       "%3 « %4 »%5 ; piste de départ « %6 »%7 : ce n'est pas un retour de Logic sur "
                                       "la piste de départ, pas de resélection automatique.")
                            .arg(shownName, selectedHeadersText(headers), trackWord, name,
                                 newIndex ? QStringLiteral(" (position %1)").arg(*newIndex + 1)
                                          : QStringLiteral(" (en-tête introuvable)"),
                                 start, startNow ? QStringLiteral(" (position %1)").arg(*startNow + 1) : QString()));
                    // Only a capture records the track shown instead, and only when a strip name
                    // could be read.
                    if (!forInsertion && shown && guard)
                        guard->setForeign(*shown);
                    throw TrackCreationFailure::notSelected(name);
                }
            }
        }
        bool moved = false;
        const auto deadline = context_.clock.now() + stabilityWait;
        while (!moved && context_.clock.now() < deadline) {
            context_.clock.sleep(stabilityPoll);
            // A move needs both readings to disagree with the name. The slower stable reading runs
            // only when the quick one fails, so a passing flicker of the inspector does not count
            // as a move.
            moved = !denotes(stripName(strips_.selectedStrip(window, frame)), name) &&
                    !denotes(selection_.stableStripName(window, frame, stableNameWait), name);
        }
        // One whole watch without a move ends the passes. If the last pass saw a move, the loop
        // ends too and the check below decides.
        if (!moved)
            break;
    }

    // Everything is read afresh, since the loop may have ended on a move or long after the strip
    // was confirmed.
    const StripLocation location = strips_.selectedStrip(window, frame);
    const QList<TrackHeader> headers = trackList_.trackHeaders(window);
    if (!denotes(stripName(location), name) || !session_.isInstrumentStrip(*location.strip)) {
        context_.log(LogLevel::error, QStringLiteral("La %1 « %2 » n'est pas restée sélectionnée (sélection : %3).")
                                          .arg(trackWord, name, selectedHeadersText(headers)));
        throw TrackCreationFailure::notSelected(name);
    }
    const auto newIndex = firstHeaderNamed(headers, name);
    if (!newIndex)
        throw TrackCreationFailure::notSelected(name);
    // Logic may still rename the new track, so the name and index used from here on are the
    // settled ones.
    const HeaderPosition settled = selection_.settledHeaderPosition(name, *newIndex, window);
    const QString subject = forInsertion ? QStringLiteral("Nouvelle piste") : QStringLiteral("Piste de test");
    if (settled.name != name)
        context_.log(
            LogLevel::info,
            QStringLiteral("%1 « %2 » renommée « %3 » par Logic (nom par défaut équivalent) : référence « %3 ».")
                .arg(subject, name, settled.name));
    context_.log(LogLevel::success,
                 QStringLiteral("%1 « %2 » créée et sélectionnée (position %3 sur %4).")
                     .arg(forInsertion ? QStringLiteral("Nouvelle piste d'instrument logiciel") : subject, settled.name,
                          QString::number(settled.index + 1), QString::number(headers.size())));
    // The positions returned count from 0, whereas the journal adds 1. The start index and the
    // start count are those from before the creation, not shifted by the new track.
    return {settled.name, start, namesBefore, settled.index, headers.size(), startIndex, before.size()};
}

} // namespace orvane::logic
