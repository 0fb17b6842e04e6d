/*
 * Captures a list of plug-ins one after the other on Logic's test track. For each one, capture
 * reuses a variant's picture or checks Logic and the track, prepares the track for the plug-in's
 * type, runs the capture, and hands the outcome to captured or failed. Their answer decides
 * whether the run goes on, and a stop they decide leaves its reason in the shared run state. That
 * state also carries the track mode, the MIDI FX baseline and the skipped names from one plug-in
 * to the next. The service and the journal are reached through the queue.
 */
#include "LogicOrvane/capture/LogicCaptureLoop.h"

#include "LogicOrvane/capture/ChannelVariantKind.h"
#include "LogicOrvane/capture/LogicCaptureRun.h"
#include "LogicOrvane/capture/LogicCaptureRunState.h"
#include "LogicOrvane/capture/LogicCaptureSession.h"
#include "LogicOrvane/capture/LogicCaptureTexts.h"
#include "LogicOrvane/capture/LogicVisualCapture.h"
#include "LogicOrvane/driver/InsertionError.h"
#include "LogicOrvane/driver/LogicApp.h"
#include "LogicOrvane/driver/LogicPluginTables.h"
#include "OrvaneCore/capture/CaptureCancelled.h"
#include "OrvaneCore/capture/CaptureTask.h"
#include "OrvaneCore/capture/VisualCaptureService.h"
#include "OrvaneCore/insertion/InsertionCenter.h"

#include <algorithm>
#include <initializer_list>
#include <optional>

namespace orvane::logic {

namespace {

using Case = InsertionError::Case;
using TrackMode = LogicCaptureRunState::TrackMode;

// An empty text gives two empty halves, so it needs no check of its own.
QString upperFirst(const QString& text) {
    return text.left(1).toUpper() + text.mid(1);
}

} // namespace

// Tells errors that end the whole run from those that cost one plug-in. A kind not listed here
// lets the run go on, so a new kind that leaves the track unusable has to be added.
bool LogicCaptureLoop::isFatal(const InsertionError& error) {
    switch (error.kind()) {
    case Case::slotsNotFound:
    case Case::trackIsStack:
    case Case::testTrackNotCreated:
    case Case::captureTrackNotSelected:
    case Case::instrumentTrackRequired:
    case Case::cancelledByUser:
    case Case::stackNotReplaced:
    case Case::noStripSelected:
    case Case::stripWithoutSlots:
    case Case::mainWindowUnavailable:
    case Case::noMainWindow:
    case Case::notInstrumentTrack:
        return true;
    default:
        return false;
    }
}

LogicCaptureLoop::LogicCaptureLoop(LogicCaptureRun& run, LogicCaptureSession& steps, LogicCaptureRunState& state,
                                   const CaptureTask& task)
    : run_(run), steps_(steps), state_(state), task_(task) {}

void LogicCaptureLoop::run(const QList<AudioPlugin>& plugins) {
    for (qsizetype index = 0; index < plugins.size(); ++index) {
        const bool last = index + 1 == plugins.size();
        const Next next = capture(plugins[index], last);
        if (next == Next::stop)
            return;
        // The wait comes only after a plug-in that went through Logic and has a successor; a
        // reused or ignored one moves on at once. A false return from sleep ends the run.
        if (next == Next::pause && !last && !run_.tools_.clock.sleep(pause, task_.token()))
            return;
    }
}

LogicCaptureLoop::Next LogicCaptureLoop::capture(const AudioPlugin& plugin, bool last) {
    const LogicCaptureRun::Collaborators& tools = run_.tools_;
    if (task_.isCancelled())
        return Next::stop;
    tools.queue.invoke([&] { tools.service.setCurrentName(plugin.name); });

    const ChannelVariantKind kind = LogicVisualCapture::reusableVariantKind(plugin);
    // Tried before the checks on Logic, since a picture taken over from another variant needs
    // neither the application nor the test track.
    if (kind != ChannelVariantKind::none && tools.capture.reuseVariantVisual(plugin)) {
        ++state_.reusedCount;
        return Next::atOnce;
    }

    // invoke returns the block's result, so the loop waits here for the answer. The check is
    // repeated for each plug-in because Logic can be quit between two captures.
    const bool logicRuns = tools.queue.invoke([&] { return LogicApp::runningApplication(tools.workspace) != nullptr; });
    if (!logicRuns) {
        run_.log(LogLevel::error, QStringLiteral("Logic Pro a été fermé — capture arrêtée (") +
                                      LogicApp::notRunningMessage(tools.workspace) + QLatin1Char(')'));
        state_.stopReason = QStringLiteral("Logic Pro a été fermé");
        return Next::stop;
    }
    if (!testTrackIdentified(plugin))
        return Next::stop;

    const PluginType type = plugin.effectiveType();
    const bool isMIDIFX = type == PluginType::midiProcessor;
    const bool isEffect = type == PluginType::effect;
    // A refused MIDI FX has already been counted and reported by prepareMIDIFX, so the run goes
    // straight to the next plug-in.
    if (isMIDIFX && !prepareMIDIFX(plugin))
        return Next::atOnce;
    // Only the Mono → Stéréo kind asks for a mono track; a surround effect is tried on the stereo
    // one.
    if (isEffect && !prepareTrackMode(plugin, kind == ChannelVariantKind::monoToStereo))
        return Next::stop;

    // Copied before the insertion because failed must judge a missing effect by the track as it
    // was then, not by what state_ holds afterwards.
    const bool effectsReadyAtInsertion = state_.effectsReady;
    std::optional<QString> text;
    std::exception_ptr error;
    try {
        text = tools.captureInLogic(steps_, plugin, task_.token());
    } catch (const CaptureCancelled&) {
        // A cancelled capture is neither a success nor a failure: it adds no count and no result.
        return Next::stop;
    } catch (...) {
        error = std::current_exception();
    }
    // text stays empty when the capture threw, and error then holds the exception. Both handlers
    // return true to go on.
    if (text ? !captured(plugin, *text, last) : !failed(plugin, error, effectsReadyAtInsertion))
        return Next::stop;
    // The third count rises once per finished plug-in. captured and failed add it themselves only
    // where they stop the run, because this line is then not reached.
    tools.queue.invoke([&] { tools.service.addCounts(0, 0, 1); });

    if (task_.isCancelled())
        return Next::stop;
    steps_.closeOpenMenu();
    // Without a baseline nothing tells an added MIDI FX from those already there, so no removal is
    // tried.
    if (isMIDIFX && state_.midiBaseline)
        removeMIDIFX();
    // When the panel's state at the start could not be told, it is left as it is.
    if (state_.browserAtStart != BrowserPanelState::unknown)
        steps_.closeBrowserIfOpen();
    return Next::pause;
}

// Must pass before anything is inserted. With verifyName the track has to be found again for each
// plug-in; without it a recorded test track is enough. Otherwise the run stops, so that no plug-in
// lands on a track that may be another one.
bool LogicCaptureLoop::testTrackIdentified(const AudioPlugin& plugin) {
    if (state_.verifyName) {
        if (run_.followTestTrack(steps_, state_))
            return true;
        state_.identityUncertain = true;
    } else if (state_.testTrack) {
        return true;
    }
    const QString reason = QStringLiteral("la piste de test « ") + testTrackName() +
                           QStringLiteral(" » n'est plus identifiable avec certitude (renommée par Logic ?)");
    run_.log(LogLevel::error, plugin.name + QStringLiteral(" : rien n'a été inséré — ") + reason +
                                  QStringLiteral(" — capture arrêtée."));
    state_.stopReason = reason;
    return false;
}

bool LogicCaptureLoop::prepareMIDIFX(const AudioPlugin& plugin) {
    const LogicCaptureRun::Collaborators& tools = run_.tools_;
    // One MIDI FX that could not be removed blocks the later ones. They are counted as done here,
    // since capture returns before its own count, and go into ignoredCount rather than the
    // failures.
    if (state_.stuckMIDIFX) {
        const QString stuck = *state_.stuckMIDIFX;
        tools.queue.invoke([&] {
            tools.service.addCounts(0, 0, 1);
            tools.service.appendResult(plugin.name, false, QStringLiteral("ignoré : ") + stuck);
            tools.journal.log(LogLevel::warning,
                              plugin.name + QStringLiteral(" : ignoré (") + stuck + QStringLiteral(")."));
        });
        ++state_.ignoredCount;
        return false;
    }
    if (state_.needsMIDIBaseline) {
        // An unreadable strip leaves the baseline to the next MIDI FX.
        if (const auto names = steps_.loadedPluginNames(); names && *names) {
            const int count = int((*names)->size());
            // Taken once, before the MIDI FX is inserted, and later compared by removeMIDIFX: with
            // a baseline of 1, a strip showing 2 names has one to remove.
            state_.midiBaseline = count;
            state_.needsMIDIBaseline = false;
            run_.log(LogLevel::info, QStringLiteral("Piste test : ") + QString::number(count) +
                                         QStringLiteral(" MIDI FX déjà ") +
                                         (count < 2 ? QStringLiteral("chargé") : QStringLiteral("chargés")) +
                                         QStringLiteral(" avant la capture des MIDI FX."));
        }
    }
    return true;
}

// Loads the utility that puts the track in the mode the effect needs, and does nothing when the
// mode is already right. Only a fatal error returns false; after any other failure the effect is
// still tried.
bool LogicCaptureLoop::prepareTrackMode(const AudioPlugin& plugin, bool mono) {
    const TrackMode required = mono ? TrackMode::mono : TrackMode::stereo;
    if (state_.trackMode == required)
        return true;
    const LogicCaptureRun::Collaborators& tools = run_.tools_;
    const QString word = mono ? QStringLiteral("Mono") : QStringLiteral("Stéréo");
    tools.queue.invoke([&] {
        tools.journal.showToast(ToastStyle::running, tools.service.progressText() +
                                                         QStringLiteral(" — passage de la piste test en ") + word +
                                                         QStringLiteral("…"));
    });
    if (mono)
        run_.log(LogLevel::info, plugin.name + QStringLiteral(" : variante Mono → Stéréo, proposée par Logic sur une "
                                                              "piste mono seulement : piste test passée en Mono "
                                                              "(External Instrument › Mono)."));
    const auto outcome = steps_.loadStereoUtility(mono, state_.trackMode != TrackMode::unknown);
    // No outcome is logged as Logic not running and does not stop the run here; capture checks the
    // application again before the next plug-in.
    if (!outcome) {
        run_.log(LogLevel::warning, QStringLiteral("Préparation de la piste test impossible : ") +
                                        LogicApp::notRunningMessage(tools.workspace));
    } else if (const auto* text = std::get_if<QString>(&*outcome)) {
        run_.log(LogLevel::info, QStringLiteral("Piste test prête pour les effets (") + word + QStringLiteral(") : ") +
                                     *text + QLatin1Char('.'));
        // Only the Stéréo utility makes the track ready. After a switch to Mono this is false,
        // which keeps failed from marking an absent effect as unavailable.
        state_.effectsReady = !mono;
    } else {
        const InsertionError& error = std::get<InsertionError>(*outcome);
        const QString failure =
            LogicCaptureTexts::testTrackFailureText(std::make_exception_ptr(error), testTrackName());
        if (isFatal(error)) {
            tools.queue.invoke([&] {
                // Counts the failure and the finished plug-in together, because capture stops
                // without reaching its own count.
                tools.service.addCounts(0, 1, 1);
                tools.service.appendResult(plugin.name, false, QStringLiteral("insertion impossible : ") + failure);
            });
            run_.log(LogLevel::error, QStringLiteral("Préparation ") + word + QStringLiteral(" de la piste test : ") +
                                          failure + QStringLiteral(" — capture arrêtée."));
            state_.stopReason = failure;
            return false;
        }
        run_.log(LogLevel::warning,
                 mono ? QStringLiteral("Utilitaire Mono non chargé (") + failure +
                            QStringLiteral(") : les variantes Mono → Stéréo risquent d'être introuvables.")
                      : QStringLiteral("Utilitaire Stéréo non chargé (") + failure +
                            QStringLiteral(") : les effets stéréo uniquement risquent d'être introuvables."));
        state_.effectsReady = false;
    }
    // Recorded even when the utility did not load, so the next effect of the same mode does not
    // try it again; a new attempt comes with the next change of mode.
    state_.trackMode = required;
    return true;
}

bool LogicCaptureLoop::captured(const AudioPlugin& plugin, const QString& text, bool last) {
    const LogicCaptureRun::Collaborators& tools = run_.tools_;
    tools.queue.invoke([&] {
        tools.service.addCounts(1, 0, 0);
        tools.service.clearMarks(plugin);
        tools.service.appendResult(plugin.name, true, text);
        tools.journal.log(LogLevel::success, plugin.name + QStringLiteral(" : ") + text);
    });
    // Other plug-ins are finished here. This one turns the test track into a stack, which has to
    // be undone before the next insertion.
    if (!LogicPluginTables::isDrumMachineDesignerName(plugin.name))
        return true;
    run_.log(LogLevel::info, QStringLiteral("« ") + plugin.name +
                                 QStringLiteral(" » a transformé la piste en pile : tentative d'annulation…"));
    // No answer counts as not restored.
    if (steps_.restoreInstrumentSlot().value_or(false))
        return true;
    // The track is followed again before the message is built, because testTrackName reads the
    // name from state_.
    if (state_.verifyName && !run_.followTestTrack(steps_, state_))
        state_.identityUncertain = true;
    const QString message = QStringLiteral("la piste de test « ") + testTrackName() +
                            QStringLiteral(" » a été transformée en pile par ") + plugin.name +
                            QStringLiteral(" et n'a pas pu être rétablie");
    // After the last plug-in nothing more needs the track, so the loss is only a warning and
    // capture adds the final count as usual.
    if (last) {
        run_.log(LogLevel::warning, upperFirst(message) + QLatin1Char('.'));
        return true;
    }
    tools.queue.invoke([&] { tools.service.addCounts(0, 0, 1); });
    run_.log(LogLevel::error, upperFirst(message) + QStringLiteral(" — capture arrêtée."));
    state_.stopReason = message;
    return false;
}

bool LogicCaptureLoop::failed(const AudioPlugin& plugin, std::exception_ptr error, bool effectsReadyAtInsertion) {
    const LogicCaptureRun::Collaborators& tools = run_.tools_;
    std::optional<InsertionError> insertion;
    try {
        // Rethrowing is how the stored exception gets its type back. insertion stays empty for any
        // other type, and then none of the tests on kinds below can match.
        std::rethrow_exception(error);
    } catch (const InsertionError& failure) {
        insertion = failure;
    } catch (...) {
    }
    const QString failure = LogicCaptureTexts::testTrackFailureText(error, testTrackName());
    const auto is = [&](std::initializer_list<Case> cases) {
        return insertion && std::find(cases.begin(), cases.end(), insertion->kind()) != cases.end();
    };

    if (insertion && isFatal(*insertion)) {
        tools.queue.invoke([&] {
            tools.service.addCounts(0, 1, 1);
            tools.service.appendResult(plugin.name, false, QStringLiteral("insertion impossible : ") + failure);
        });
        run_.log(LogLevel::error,
                 plugin.name + QStringLiteral(" : ") + failure + QStringLiteral(" — capture arrêtée."));
        state_.stopReason = failure;
        // Closed here because the stop skips the closing that capture does after a plug-in.
        steps_.closeOpenMenu();
        return false;
    }
    // Tested before the unavailable case, so a surround variant absent from the stereo track's
    // menu is noted as skipped, without a failure count or an unavailable mark.
    if (is({Case::menuItemNotFound, Case::notInLogicMenus, Case::auPluginNotInMenu}) &&
        LogicVisualCapture::reusableVariantKind(plugin) == ChannelVariantKind::surround) {
        state_.surroundSkipped << plugin.name;
        run_.log(LogLevel::info,
                 plugin.name + QStringLiteral(" : non capturable via Logic (surround : absent du menu sur la piste de "
                                              "test stéréo), et aucune autre variante de sa carte n'a de visuel à "
                                              "reprendre."));
        return true;
    }
    // Without the Stéréo utility a stereo-only effect may be missing from the menus of this very version.
    const bool utilityMissing = plugin.effectiveType() == PluginType::effect && !effectsReadyAtInsertion;
    // The mark needs all three conditions. A native effect not found while the Stéréo utility was
    // not loaded, for example, falls through to the ordinary failure below.
    if (is({Case::notInLogicMenus}) && plugin.isNativeDAWPlugin && !utilityMissing) {
        state_.unavailableNames << plugin.name;
        const QString message = QStringLiteral("absent des menus de cette version de Logic (renommé ou retiré ?) — "
                                               "marqué indisponible");
        tools.queue.invoke([&] {
            tools.service.addCounts(0, 1, 0);
            tools.capture.markNativeUnavailable(plugin.componentKey());
            tools.service.appendResult(plugin.name, false, message);
            tools.journal.log(LogLevel::warning, plugin.name + QStringLiteral(" : ") + message + QLatin1Char('.'));
        });
        return true;
    }
    // Only an InsertionError gets the insertion prefix; other failures keep their own text.
    const QString message = insertion ? QStringLiteral("insertion impossible : ") + failure : failure;
    tools.queue.invoke([&] {
        tools.service.addCounts(0, 1, 0);
        tools.service.appendResult(plugin.name, false, message);
        tools.journal.log(LogLevel::error, plugin.name + QStringLiteral(" : ") + message);
    });
    return true;
}

// Undoes the MIDI FX just captured. The caller must have checked that midiBaseline has a value, as
// it is read here without a test.
void LogicCaptureLoop::removeMIDIFX() {
    const auto names = steps_.loadedPluginNames();
    // An unreadable strip or a count not above the baseline leaves nothing to undo. Past this line
    // the list holds at least one name, which last() needs.
    if (!names || !*names || (*names)->size() <= *state_.midiBaseline)
        return;
    const QString loaded = (*names)->last();
    run_.log(LogLevel::info, QStringLiteral("Retrait de « ") + loaded + QStringLiteral(" » par Édition › Annuler…"));
    if (steps_.removeMIDIFX(*state_.midiBaseline).value_or(false))
        return;
    // From here on prepareMIDIFX ignores each further MIDI FX and gives this text as the reason,
    // while instruments and effects go on.
    state_.stuckMIDIFX =
        QStringLiteral("le MIDI FX « ") + loaded + QStringLiteral(" » n'a pas pu être retiré par Annuler");
    run_.log(LogLevel::error, QStringLiteral("Le MIDI FX « ") + loaded +
                                  QStringLiteral(" » est resté sur la piste test (Annuler sans effet) : les MIDI FX "
                                                 "suivants sont ignorés, la capture continue avec les autres plugins. "
                                                 "Retirez-le à la main puis capturez les MIDI FX restants."));
}

// Gives the messages a question mark when no test track is recorded, so callers need no check.
QString LogicCaptureLoop::testTrackName() const {
    return state_.testTrack ? state_.testTrack->name : QStringLiteral("?");
}

} // namespace orvane::logic
