/*
 * Takes one plug-in insertion from the request to the French success text. insert resets the
 * session's per-insertion state, runs one pass on the selected strip and, when that pass throws
 * InstrumentTrackNeeded, creates a software-instrument track and runs the same pass on it. A pass
 * settles the slot kind, finds the window and strip, chooses a slot, presses the plug-in in its
 * menu and hands over to confirmLoad, which polls the strip for evidence of the load. Failures
 * travel as InsertionError exceptions, and the state shared with the session sits in underWay_,
 * which has to be given its guard before it is asked whether a capture is running.
 */
#include "LogicOrvane/driver/InsertionRoad.h"

#include "LogicOrvane/driver/InsertionError.h"
#include "LogicOrvane/driver/InstrumentTrackCreation.h"
#include "LogicOrvane/driver/LogicApp.h"
#include "LogicOrvane/driver/LogicNames.h"
#include "LogicOrvane/driver/LogicProDriver.h"
#include "LogicOrvane/driver/MenuItems.h"
#include "LogicOrvane/driver/SecondsSince.h"
#include "LogicOrvane/driver/StripSlots.h"
#include "LogicOrvane/driver/TrackCreationFailure.h"
#include "OrvaneCore/model/TextNormalization.h"

#include <QScopeGuard>

#include <algorithm>
#include <chrono>
#include <cmath>

namespace orvane::logic {

using namespace std::chrono_literals;

namespace {

// The budget runs from before the first wait. If the reads themselves took no time they would fall
// at 500, 750, 1000 and 1250 ms, and the check at 1500 ms would end the watch.
constexpr auto confirmationTime = 1500ms;
constexpr auto firstConfirmationWait = 500ms;
constexpr auto confirmationPoll = 250ms;
// A slot whose top edge lies this close to the chosen slot's is taken for it.
constexpr qreal samePlace = 4;

// "0.42": the seconds since `started`, in the C locale.
QString secondsText(const platform::Clock& clock, platform::Clock::TimePoint started) {
    return QString::number(secondsSince(clock, started), 'f', 2);
}

// A strip without a description is called "?", so messages and the later comparison in confirmLoad
// have a non-empty name to work with.
QString stripNameOf(const AXNode& strip) {
    const QString name = strip.stringAttribute(QStringLiteral("AXDescription")).value_or(QString());
    return name.isEmpty() ? QStringLiteral("?") : name;
}

} // namespace

// Keeps references into the session rather than copies, so the session must outlive this object.
InsertionRoad::InsertionRoad(LogicProDriver& session)
    : session_(session), context_(session.context()), windows_(session.windows()), strips_(session.strips()),
      trackList_(session.trackList()), underWay_(session.insertionUnderWay()),
      midiControlledPolicy_(session.midiControlledPolicy()) {}

QString InsertionRoad::insert(const InsertionRequest& request) {
    // The old track reselections and strip choice are dropped before anything is read, so this
    // insertion does not start from the previous one's state. The guard below covers both passes,
    // including the one run from the catch block, and finishes the window work before ending the
    // insertion.
    session_.newTrackReselections().start();
    strips_.forgetChoice();
    const auto forget = qScopeGuard([this] {
        windows_.finishWork();
        underWay_.end();
    });
    try {
        // The first pass has no target, which is a condition of each throw of
        // InstrumentTrackNeeded in insertIntoSelectedStrip. The second pass has one, so it cannot
        // ask for yet another track.
        return insertIntoSelectedStrip(request, std::nullopt);
    } catch (const InstrumentTrackNeeded& needed) {
        return insertOnNewTrack(request, needed);
    }
}

// The order matters: main window, then consent, then the Browser, then the track. A refusal or a
// Browser that will not close therefore ends the insertion before a track has been created.
QString InsertionRoad::insertOnNewTrack(const InsertionRequest& request, const InstrumentTrackNeeded& needed) {
    const QString& name = request.pluginName;
    windows_.ensureMainWindow(QStringLiteral("créer une nouvelle piste d'instrument logiciel"));
    // A missing setting reads as false, so the user is asked unless "Ne plus demander" was ticked.
    if (context_.defaults.boolValue(LogicAlerts::alwaysCreateSetting(), false)) {
        context_.log(LogLevel::info,
                     QStringLiteral("La piste « %1 » %2 : « Ne plus demander » est coché, une nouvelle piste "
                                    "d'instrument logiciel est créée.")
                         .arg(needed.track, needed.what));
    } else {
        context_.log(
            LogLevel::info,
            QStringLiteral("La piste « %1 » %2 : proposition de créer une nouvelle piste d'instrument logiciel…")
                .arg(needed.track, needed.what));
        if (!session_.confirmNewInstrumentTrack(needed.track, needed.what, name)) {
            context_.log(LogLevel::info,
                         QStringLiteral("Nouvelle piste refusée : rien n'a été inséré, aucune piste modifiée."));
            throw InsertionError::cancelledByUser(
                QStringLiteral("Insertion annulée à votre demande : « %1 » %2 ; aucune piste n'a été modifiée.")
                    .arg(needed.track, needed.what));
        }
        context_.log(LogLevel::info, QStringLiteral("Nouvelle piste acceptée."));
    }
    context_.app.setAttribute(QStringLiteral("AXFrontmost"), platform::ax::Value::boolean(true));
    // `failed` stops here, `closed` obliges the method to reopen the Browser on both ways out, and
    // any other result leaves nothing to restore.
    const BrowserClosing browser = windows_.closeBrowserWhileWorking(QStringLiteral("créer la nouvelle piste"));
    if (browser == BrowserClosing::failed)
        throw InsertionError::instrumentTrackRequired(
            QStringLiteral("Fermez le Browser de Logic (touche B) puis recommencez. Aucune piste n'a été créée."));
    // Creation and second pass are wrapped in one lambda so that success and failure each have a
    // single place where the Browser is put back.
    const auto onNewTrack = [&] {
        CaptureTracks created;
        try {
            created = InstrumentTrackCreation(session_).create(true);
        } catch (const TrackCreationFailure& failure) {
            // The two messages differ in what is left behind. For notSelected the track exists and
            // the failure's text is its name, so the user is told it stays in the project;
            // otherwise the text is the reason no track was made.
            if (failure.kind() == TrackCreationFailure::Case::notSelected)
                throw InsertionError::instrumentTrackRequired(
                    QStringLiteral("La nouvelle piste « %1 » a été créée mais n'est pas restée sélectionnée : rien n'a "
                                   "été inséré. Elle reste dans le projet (supprimez-la si vous n'en voulez pas).")
                        .arg(failure.text()));
            throw InsertionError::instrumentTrackRequired(
                QStringLiteral("Nouvelle piste d'instrument logiciel non créée : %1. Rien n'a été inséré.")
                    .arg(failure.text()));
        }
        const NewTrackTarget target{created.test,
                                    {created.original, created.originalIndex, created.index, created.headerCount, 2}};
        // The request is passed unchanged, so a MIDI-controlled effect goes through its slot
        // decision again, this time for the new track.
        const QString text = insertIntoSelectedStrip(request, target);
        context_.log(LogLevel::info,
                     QStringLiteral(
                         "Nouvelle piste « %1 » gardée et laissée sélectionnée ; la piste « %2 » n'a pas été modifiée.")
                         .arg(target.name, needed.track));
        return text + QStringLiteral(" (nouvelle piste « %1 »)").arg(target.name);
    };
    QString text;
    try {
        text = onNewTrack();
    } catch (...) {
        // The Browser is reopened for whatever exception comes through, then the same exception
        // goes on to the caller.
        if (browser == BrowserClosing::closed)
            session_.setBrowserOpen(true);
        throw;
    }
    if (browser == BrowserClosing::closed)
        session_.setBrowserOpen(true);
    return text;
}

// Can be entered twice for a MIDI-controlled effect: once to be sent to
// insertMIDIControlledEffect, then again from there with the slot settled. The kind starts as
// Instrument, which is what such an effect keeps on its second entry or in a capture.
QString InsertionRoad::insertIntoSelectedStrip(const InsertionRequest& request,
                                               const std::optional<NewTrackTarget>& target) {
    const QString& name = request.pluginName;
    InsertionSlot kind = InsertionSlot::instrument;
    if (request.type == PluginType::musicEffect) {
        // A forced Instrument slot alone is not enough to skip the detour, because the request may
        // already carry it from a right click. The policy must also have recorded the decision, or
        // a loaded instrument could be replaced without the question being asked. Captures skip
        // the detour.
        if (!request.isCapture &&
            !(request.forcedSlot == InsertionSlot::instrument && midiControlledPolicy_.slotDecided()))
            return insertMIDIControlledEffect(request, target);
        context_.log(LogLevel::info,
                     QStringLiteral("« %1 » est un effet MIDI-contrôlé (AU aumf) : insertion dans le slot "
                                    "Instrument, rubrique « %2 », sans changer le format Mono / Stéréo de la "
                                    "piste.")
                         .arg(name, LogicLabel(LogicLabel::auMIDIControlledEffects).primaryText()));
    } else {
        const auto slot = logicSlot(request.type);
        if (!slot)
            throw InsertionError::unsupportedType(request.type);
        kind = *slot;
    }
    const auto started = context_.clock.now();
    // The guard has to be in place before forCapture is read, since the choice of window, of strip
    // and of error handling below depends on that answer.
    underWay_.runUnder(session_.captureGuard(request));
    const bool capturing = underWay_.forCapture();
    const QString slotTitle = kind.title();

    context_.app.setAttribute(QStringLiteral("AXFrontmost"), platform::ax::Value::boolean(true));
    const WindowFrame window = windows_.findInsertionWindow(capturing);
    // A capture holds on to its test track and an ordinary insertion takes the strip from
    // safeStrip. With a target, the result must also pass keepNewTrackSelected, so the plug-in
    // goes to the created track. Either keeper may come back empty.
    std::optional<AXNode> strip =
        capturing ? session_.keepTestTrackSelected(strips_.selectedStrip(window.window, window.frame).strip,
                                                   window.window, window.frame)
                  : std::optional<AXNode>(windows_.safeStrip(window));
    if (target)
        strip = session_.keepNewTrackSelected(strip, *target, window.window, window.frame);
    // Stops before any slot is touched. slotsNotFound is also the one case for which
    // suggestsInterfaceAnalysis answers true.
    if (!strip) {
        context_.log(LogLevel::warning,
                     QStringLiteral("Tranche de la piste sélectionnée introuvable : rien n'est inséré."));
        throw InsertionError::slotsNotFound(kind);
    }
    // The name is fixed here, before the press. `strip` may be replaced further down, but
    // confirmLoad still compares against this name to recognise the track.
    const QString stripName = stripNameOf(*strip);
    context_.log(
        LogLevel::info,
        QStringLiteral("Tranche trouvée : « %1 » (%2 s).").arg(stripName, secondsText(context_.clock, started)));
    underWay_.announce(*strip, stripName);

    const QList<StripSlot> slotList = session_.stripSlots(*strip);
    // An empty list does not stop an instrument: chooseSlot is left to report notInstrumentTrack,
    // which can lead to the offer of a new track.
    if (slotList.isEmpty() && kind != InsertionSlot::instrument) {
        context_.log(LogLevel::warning,
                     QStringLiteral("La tranche « %1 » n'a aucun emplacement de plugin (Master ?).").arg(stripName));
        throw InsertionError::stripWithoutSlots(stripName);
    }

    bool replaceFirstEffect = request.replaceFirstEffect;
    // On a Drum Machine Designer stack, an effect that replaces nothing goes on to an Audio FX
    // slot. An instrument outside a capture and without a target asks for a new track. Everything
    // else, including an effect meant to replace the first one, ends in trackIsStack.
    if (const auto creatorSlot = drumMachineDesignerSlot(slotList)) {
        const QString creator = creatorSlot->pluginName.value_or(QStringLiteral("?"));
        if (kind != InsertionSlot::audioFX || replaceFirstEffect) {
            if (!capturing && kind == InsertionSlot::instrument && !target) {
                context_.log(
                    LogLevel::info,
                    QStringLiteral("Tranche « pile » créée par « %1 » : pas de slot Instrument normal.").arg(creator));
                throw InstrumentTrackNeeded{stripName, QStringLiteral("est une pile ") + creator};
            }
            context_.log(
                LogLevel::error,
                QStringLiteral("Tranche « pile » créée par « %1 » : insertion %2 impossible.").arg(creator, slotTitle));
            throw InsertionError::trackIsStack(creator);
        }
        context_.log(
            LogLevel::info,
            QStringLiteral("Tranche « pile » créée par « %1 » : l'effet va dans le slot Audio FX libre de la pile.")
                .arg(creator));
        replaceFirstEffect = false;
    }

    Slot chosen = [&] {
        try {
            return session_.chooseSlot(*strip, kind, true, replaceFirstEffect);
        } catch (const InsertionError& error) {
            // Only a missing Instrument slot met while looking for one is handled here; other
            // failures pass through untouched.
            if (error.kind() != InsertionError::Case::notInstrumentTrack || kind != InsertionSlot::instrument)
                throw;
            if (!capturing && !target) {
                const QList<TrackHeader> headers =
                    trackList_.trackHeaders(trackList_.tracksWindow().value_or(window.window));
                const auto selected = std::find_if(headers.cbegin(), headers.cend(),
                                                   [](const TrackHeader& header) { return header.selected; });
                QString what = QStringLiteral("n'a pas de slot Instrument (piste audio, aux ou sortie)");
                // The selected header must be a stack and also bear the strip's name, since the
                // header list and the strip are read separately. If either test fails, the general
                // wording about an audio, aux or output track stays.
                if (selected != headers.cend() && selected->isStack && sameTrackName(selected->name, stripName)) {
                    const QList<StripSlot> loaded = occupiedSlots(slotList);
                    const std::optional<QString> first = loaded.isEmpty() ? std::nullopt : loaded.first().pluginName;
                    context_.log(LogLevel::info,
                                 QStringLiteral(
                                     "Tranche « %1 » sans slot Instrument, en-tête de pile (triangle des sous-pistes)")
                                         .arg(stripName) +
                                     (first ? QStringLiteral(", premier slot occupé « %1 »").arg(*first) : QString()) +
                                     QStringLiteral("."));
                    what = first ? QStringLiteral("est une pile ") + *first
                                 : QStringLiteral("est une pile de pistes (Track Stack)");
                } else {
                    context_.log(LogLevel::info,
                                 QStringLiteral("Tranche « %1 » sans slot Instrument (piste audio, aux ou sortie ?).")
                                     .arg(stripName));
                }
                throw InstrumentTrackNeeded{stripName, what};
            }
            // Reached only in a capture or on the new track, where no further track may be
            // proposed. The error case stays the same; the log line adds where such an effect can
            // be loaded.
            if (request.type == PluginType::musicEffect) {
                context_.log(LogLevel::error,
                             QStringLiteral("« %1 » (effet MIDI-contrôlé) se charge uniquement dans le slot "
                                            "Instrument d'une piste d'instrument logiciel : sélectionnez-en une.")
                                 .arg(name));
                throw InsertionError(InsertionError::Case::notInstrumentTrack);
            }
            throw;
        }
    }();

    // A Mono track without instrument shows no stereo-only effect: the stereo placeholder first
    // when asked, else the strip switched to Stéréo.
    if (kind == InsertionSlot::audioFX && session_.remembered().isStereoOnly(request.componentKey)) {
        // The plug-in is already known to be missing from Mono menus, so the strip is prepared
        // before the first press. Whenever the strip is replaced, the slot is chosen again,
        // because the old choice was made on the earlier strip. If ensureStereoInput returns
        // nothing, both stay as they were.
        if (session_.isInstrumentSlotEmpty(*strip)) {
            if (!request.loadStereoPlaceholder)
                throw InsertionError::emptyInstrumentSlotMono(name);
            strip = session_.fillEmptyInstrumentSlot(*strip, window.window, window.frame);
            chosen = session_.chooseSlot(*strip, kind, true, false);
        } else if (const auto stereo = session_.ensureStereoInput(*strip, window.window, window.frame)) {
            strip = *stereo;
            chosen = session_.chooseSlot(*strip, kind, true, false);
        }
    }

    // Read after any placeholder has been loaded and just before the press, so the placeholder is
    // not mistaken for the new plug-in.
    QStringList loadedBefore = loadedNames(*strip);
    try {
        session_.insertThroughSlotMenu(chosen, kind, request);
    } catch (const InsertionError& error) {
        // Only an effect absent from the menu is worth a second try, as a Mono strip hides
        // stereo-only effects. A capture guard that knows this variant is not offered ends the
        // attempt without changing the strip.
        if (kind != InsertionSlot::audioFX || !LogicProDriver::isMissingFromMenu(error))
            throw;
        if (const CaptureGuard* const guard = underWay_.guard(); guard && guard->isUnofferedVariant(name))
            throw;
        if (session_.isInstrumentSlotEmpty(*strip)) {
            context_.log(LogLevel::warning,
                         QStringLiteral("Slot Instrument vide : la piste est en Mono, « %1 » est masqué.").arg(name));
            if (!request.loadStereoPlaceholder)
                throw InsertionError::emptyInstrumentSlotMono(name);
            strip = session_.fillEmptyInstrumentSlot(*strip, window.window, window.frame);
        } else {
            const auto stereo = session_.ensureStereoInput(*strip, window.window, window.frame);
            // With no Stéréo strip to try, the original "missing from menu" error is thrown again.
            if (!stereo)
                throw;
            strip = *stereo;
        }
        chosen = session_.chooseSlot(*strip, kind, true, false);
        // The baseline is taken again because filling the Instrument slot may just have added a
        // name that would otherwise count as the load.
        loadedBefore = loadedNames(*strip);
        context_.log(LogLevel::info, QStringLiteral("Nouvelle tentative d'insertion sur la tranche Stéréo…"));
        session_.insertThroughSlotMenu(chosen, kind, request);
        // Remembered only once the second press has returned without throwing. The next insertion
        // of this component then prepares the strip before its first press.
        session_.remembered().rememberStereoOnly(request.componentKey);
        context_.log(LogLevel::info, QStringLiteral("« %1 » mémorisé comme plugin stéréo uniquement.").arg(name));
    }
    return confirmLoad(request, chosen, *strip, stripName, loadedBefore, window, started);
}

// Each round tries the evidence from strongest to weakest and returns at the first that holds: a
// known name in the strip, a changed name at the chosen place, a name not there before, then the
// slot element's own texts.
QString InsertionRoad::confirmLoad(const InsertionRequest& request, const Slot& chosen, const AXNode& strip,
                                   const QString& stripName, const QStringList& loadedBefore, const WindowFrame& window,
                                   platform::Clock::TimePoint started) {
    const QString& name = request.pluginName;
    const QString slotTitle = chosen.kind.value_or(InsertionSlot::instrument).title();
    const QStringList expected = nativeMenuNames(name);
    const QString verb =
        chosen.content.isEmpty() ? QStringLiteral("inséré") : QStringLiteral("remplace « %1 »").arg(chosen.content);
    // The parenthesis is left open for `done` to complete. Replacing "Gain" after 0.62 s with no
    // extra detail gives "« X » remplace « Gain » (slot title) en 0.62 s."
    const QString head = QStringLiteral("« %1 » %2 (%3").arg(name, verb, slotTitle);
    const auto done = [&](const QString& inParentheses, const QString& after = {}) {
        return head + inParentheses + QStringLiteral(")") + after +
               QStringLiteral(" en %1 s.").arg(secondsText(context_.clock, started));
    };

    const auto deadline = context_.clock.now() + confirmationTime;
    context_.clock.sleep(firstConfirmationWait);
    AXNode current = strip;
    QStringList now;
    for (;;) {
        // The strip of another track (Logic's selection moved on) would confirm a load that is not there.
        std::optional<AXNode> found = strips_.selectedStrip(window.window, window.frame).strip;
        if (found && !sameTrackName(stripNameOf(*found), stripName))
            found.reset();
        // When the selected strip is missing or another track's, `current` keeps the last strip
        // accepted, and that one is read again.
        if (found)
            current = *found;
        const QList<StripSlot> slotList = session_.stripSlots(current);
        const QList<StripSlot> loaded = occupiedSlots(slotList);
        now.clear();
        for (const StripSlot& slot : loaded)
            now << slot.pluginName.value_or(QString());

        for (const QString& shown : std::as_const(now)) {
            if (matchesAnyName(shown, expected)) {
                const bool sameKey = alphanumericKey(shown) == alphanumericKey(name);
                return done({}, sameKey ? QString() : QStringLiteral(" (affiché « %1 »)").arg(shown));
            }
        }
        // With the chosen top at 300, a slot at 303.5 is taken and one at 304 is not. A name equal
        // to the former content proves nothing, since the slot may simply not have changed yet.
        // The break leaves this inner loop only, so the weaker tests still run.
        for (const StripSlot& slot : slotList) {
            if (std::abs(slot.frame.top() - chosen.frame.top()) >= samePlace)
                continue;
            const QString shown = slot.pluginName.value_or(QString());
            if (!shown.isEmpty() && shown != chosen.content)
                return done(QStringLiteral(", affiché « %1 »").arg(shown));
            break;
        }
        // With two names before, three now reads as "nouveau slot occupé", while two now, one of
        // them new, reads as "nouveau nom dans la tranche".
        const QStringList added = addedNames(now, loadedBefore);
        if (!added.isEmpty())
            return done(QStringLiteral(", affiché « %1 », %2")
                            .arg(added.last(), now.size() > loadedBefore.size()
                                                   ? QStringLiteral("nouveau slot occupé")
                                                   : QStringLiteral("nouveau nom dans la tranche")));
        // The chosen slot's own element is consulted only when the track's strip could not be
        // found. An empty key is excluded because every string contains the empty string, which
        // would confirm any load.
        if (!found) {
            const AXNode::Snapshot own = chosen.node.snapshot();
            const QString key = alphanumericKey(name);
            if ((!key.isEmpty() && alphanumericKey(own.summary()).contains(key)) ||
                matchesAnyName(own.titleAndValue(), expected))
                return done({});
        }
        context_.clock.sleep(confirmationPoll);
        if (context_.clock.now() >= deadline)
            break;
    }
    // What Logic never showed it did not load if it quit meanwhile. A capture run finds out itself
    // before its next plug-in and says so in its own words.
    if (!underWay_.forCapture() && logicHasQuit())
        throw InsertionError::mainWindowUnavailable(LogicApp::notRunningMessage(session_.services().workspace));
    context_.log(LogLevel::warning,
                 QStringLiteral("Impossible de confirmer le chargement : aucun nouveau slot occupé et aucun nom "
                                "reconnu dans la tranche (slots occupés lus : « %1 »).")
                     .arg(now.isEmpty() ? QStringLiteral("aucun") : now.join(QStringLiteral(" | "))));
    // An unconfirmed load is not an error: the caller gets a text without a time, and the doubt is
    // left to the log.
    return QStringLiteral("« %1 » envoyé à Logic (%2).").arg(name, slotTitle);
}

// A slot without a readable name adds an empty string, so the list's length stays the number of
// occupied slots, which confirmLoad compares.
QStringList InsertionRoad::loadedNames(const AXNode& strip) {
    QStringList names;
    for (const StripSlot& slot : occupiedSlots(session_.stripSlots(strip)))
        names << slot.pluginName.value_or(QString());
    return names;
}

// An answering role settles it at once. Otherwise a Logic running under another process identifier
// still counts as quit, because the session belongs to the process it was opened on.
bool InsertionRoad::logicHasQuit() const {
    if (context_.app.role())
        return false;
    const auto running = LogicApp::runningApplication(session_.services().workspace);
    return !running || running->processIdentifier() != session_.pid;
}

} // namespace orvane::logic
