/*
 * Turns periodic and on-demand probes of the bridge's port into one warning that is shown or
 * withdrawn. start() sets off a chain of ticks; tick() probes on a worker and gets the result back
 * through the queue, while checkNow() probes in place. Both end in evaluate(), which alone updates
 * the warning centre. The generation counter settles which result counts when the two overlap.
 */
#include "AbletonOrvane/bridge/BridgeMonitor.h"

#include "AbletonOrvane/bridge/AbletonApp.h"
#include "platform/Worker.h"

namespace orvane::live {

// The client is held by value and copied for each worker probe; centre, queue, clock and workspace
// are references and must outlive the monitor.
BridgeMonitor::BridgeMonitor(BridgeClient client, DAWWarningCenter& center, BridgeClient::Journal journal,
                             QDateTime startDate, platform::MainQueue& queue, platform::Clock& clock,
                             const platform::Workspace& workspace)
    : client_(std::move(client)), center_(center), journal_(std::move(journal)), startDate_(std::move(startDate)),
      queue_(queue), clock_(clock), workspace_(workspace) {}

DAWWarning BridgeMonitor::bridgeSilenceWarning() {
    // The texts are assigned by position, so their order has to follow DAWWarning's fields.
    return {
        QStringLiteral("⚠︎ Live : surface de contrôle OrvaneBridge non réglée…"),
        QStringLiteral("Live ne répond pas : la surface de contrôle OrvaneBridge n'est pas réglée. Aucune insertion "
                       "n'est possible."),
        QStringLiteral("Insertion impossible : Live ne répond pas (surface de contrôle OrvaneBridge non réglée). "
                       "Cliquez sur « Comment faire… » dans le bandeau orange."),
        QStringLiteral("Live : la surface de contrôle OrvaneBridge n'est pas réglée"),
        QStringLiteral(
            "AbletonOrvane pilote Live par son Remote Script OrvaneBridge, mais Live ne l'a pas démarré : aucune "
            "insertion n'est possible.\n\nDans Live :\n1. Live › Réglages… (Settings…), ou ⌘ ,\n2. Onglet Tempo & "
            "MIDI, section MIDI.\n3. Sur une ligne libre : Surface de contrôle (Control Surface) = OrvaneBridge, "
            "Entrée (Input) et Sortie (Output) = Aucun (None).\n\nSi OrvaneBridge n'est pas dans la liste : quittez "
            "et relancez Live (AbletonOrvane l'a installé dans votre User Library).\n\nCet avertissement disparaît "
            "dès que le script répond."),
    };
}

std::optional<QDateTime> BridgeMonitor::liveLaunchDate() const {
    const auto live = AbletonApp::runningApplication(workspace_);
    if (!live)
        return std::nullopt;
    // No date must not look like a closed Live, which is what an empty result means. With the
    // epoch, evaluate() counts the grace time from the program's start alone.
    return live->launchDate().value_or(QDateTime::fromMSecsSinceEpoch(0, Qt::UTC));
}

void BridgeMonitor::start() {
    if (started_)
        return;
    started_ = true;
    // The centre's callback and the queued ticks hold `this`, so the monitor has to stay alive as
    // long as they can run.
    center_.setRecheck([this] { checkNow(); });
    scheduleTick();
    tick();
}

void BridgeMonitor::scheduleTick() {
    // Each run posts the next one, so a single call keeps the ticks going; a second call would
    // double them.
    queue_.postDelayed(tickInterval, [this] {
        tick();
        scheduleTick();
    });
}

void BridgeMonitor::tick() {
    if (probeInFlight_)
        return;
    const auto launched = liveLaunchDate();
    // A closed Live is settled here without a worker or a socket.
    if (!launched) {
        evaluate(Outcome::liveNotRunning, std::nullopt);
        return;
    }
    probeInFlight_ = true;
    // If checkNow() raises the generation from 4 to 5 during the probe, the result still carries 4
    // and is dropped.
    const quint64 generation = generation_;
    // The worker gets its own copy of the client and touches no member of the monitor; the second
    // function runs on queue_.
    platform::Worker::run([client = client_] { return client.isListening(probeTimeout); },
                          [this, generation, launched](bool listening) {
                              // Cleared before the generation test: a dropped result would
                              // otherwise leave the flag set and stop all later probes.
                              probeInFlight_ = false;
                              if (generation != generation_)
                                  return;
                              evaluate(listening ? Outcome::listening : Outcome::silent, launched);
                          },
                          queue_);
}

void BridgeMonitor::checkNow() {
    // Raised before the blocking probe, so a worker result that comes in afterwards is already out
    // of date.
    ++generation_;
    const bool listening = client_.isListening(probeTimeout);
    // The port is probed even if Live is closed; evaluate() then sees no launch date and treats it
    // as not running.
    evaluate(listening ? Outcome::listening : Outcome::silent, liveLaunchDate());
}

void BridgeMonitor::evaluate(Outcome outcome, const std::optional<QDateTime>& launchDate) {
    // Read before any update, since it tells a change of state, which is journalled, from a
    // repeat, which is not.
    const bool warned = center_.current().has_value();
    if (outcome == Outcome::liveNotRunning || !launchDate) {
        if (warned)
            journal_(LogLevel::info, QStringLiteral("Live fermé : avertissement « surface de contrôle » retiré."));
        center_.update(std::nullopt);
        return;
    }
    if (outcome == Outcome::listening) {
        if (warned)
            journal_(
                LogLevel::success,
                QStringLiteral("Remote Script OrvaneBridge de nouveau à l'écoute dans Live : avertissement retiré."));
        center_.update(std::nullopt);
        return;
    }
    // The later of the two starts counts: with Live launched at 10:00:00 and the program at
    // 10:00:30, silence raises the warning from 10:01:30 on.
    const QDateTime reference = std::max(*launchDate, startDate_);
    // Within the grace time the centre is left as it is, so a warning already shown stays.
    if (reference.secsTo(clock_.date()) < graceSeconds)
        return;
    if (!warned)
        journal_(LogLevel::warning,
                 QStringLiteral(
                     "Remote Script OrvaneBridge muet (rien n'écoute sur le port %1) : avertissement affiché "
                     "dans le menu 🧩 et la bibliothèque. Dans Live : Réglages (Settings) › Tempo & MIDI › "
                     "Surface de contrôle (Control Surface) = OrvaneBridge.")
                     .arg(client_.port()));
    center_.update(bridgeSilenceWarning());
}

} // namespace orvane::live
