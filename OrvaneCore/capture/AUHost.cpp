/*
 * Bounds plug-in calls that may answer late or not at all. The caller blocks on a shared answer
 * while a callback or background work, the time-out and, where there is one, the watcher's handler
 * compete to fill it; the first claim decides and later ones are dropped. Instantiation and the
 * view throw their failure, render preparation returns it. Negotiation and release run on pools of
 * their own, which keep the unit alive through a box.
 */
#include "OrvaneCore/capture/AUHost.h"

#include "OrvaneCore/capture/AUHostOnce.h"

#include <QStringList>
#include <QThread>
#include <QThreadPool>
#include <chrono>
#include <mutex>

namespace orvane {

namespace {

using Hosting = platform::AudioUnitHosting;

// A negative time-out counts as zero.
std::chrono::nanoseconds duration(double seconds) {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::duration<double>(std::max(seconds, 0.0)));
}

// The outcome of one call, written by the claim's winner before it wakes the waiter.
template <typename T> struct Answer {
    // Decides the single winner among the threads that may answer; the mutex below only guards the
    // outcome's hand-over.
    AUHostOnce once;
    platform::CancellationToken answered;
    std::mutex mutex;
    std::optional<std::variant<T, AUHostFailure>> outcome;

    // False means another answer came first and the value was dropped; the caller must then undo
    // whatever the value stood for.
    bool give(std::variant<T, AUHostFailure> value) {
        if (!once.claim())
            return false;
        {
            std::lock_guard lock(mutex);
            outcome = std::move(value);
        }
        answered.cancel();
        return true;
    }

    // Waits for the answer or the time-out, whichever claims first.
    std::variant<T, AUHostFailure> await(platform::Clock& clock, double timeoutSeconds, const QString& step) {
        // An answer cancels the token and so ends the sleep early.
        clock.sleep(duration(timeoutSeconds), answered);
        // This loses the claim when an answer already came. It also loses when a callback has
        // claimed but not yet written, the gap that the wait below covers.
        give(AUHostFailure::timedOut(step, timeoutSeconds));
        // The winner fires the token right after writing its outcome.
        answered.waitFor(std::chrono::minutes(1));
        std::lock_guard lock(mutex);
        return *outcome;
    }
};

template <typename T> T valueOrThrow(std::variant<T, AUHostFailure> outcome) {
    if (auto* failure = std::get_if<AUHostFailure>(&outcome))
        throw *failure;
    return std::get<T>(std::move(outcome));
}

// The render negotiation calls into the plug-in synchronously and may block: it has threads of
// its own rather than the shared worker pool's.
QThreadPool& renderPool() {
    // The pool is never deleted: QThreadPool's destructor waits for its threads, so a plug-in call
    // that never returns would hold up the exit.
    static QThreadPool* pool = [] {
        auto* p = new QThreadPool;
        // A negotiation that outlives its time-out keeps its thread. With four stuck, a fifth
        // stays queued while its own time-out runs.
        p->setMaxThreadCount(4);
        return p;
    }();
    return *pool;
}

QThreadPool& releaseThread() {
    static QThreadPool* pool = [] {
        auto* p = new QThreadPool;
        // With one thread, releases run one after another, and one that blocks delays those behind
        // it.
        p->setMaxThreadCount(1);
        p->setThreadPriority(QThread::LowPriority);
        return p;
    }();
    return *pool;
}

QString channelLabel(const ChannelConfiguration& configuration) {
    if (configuration.inputs >= 1)
        return QStringLiteral("%1→%2 can.").arg(configuration.inputs).arg(configuration.outputs);
    return QStringLiteral("%1 can. en sortie").arg(configuration.outputs);
}

std::optional<ChannelConfiguration> nameHint(const QString& name) {
    // Case and spaces are dropped first, so "Mono -> Stereo" is compared as "mono->stereo".
    const QString n = name.toLower().remove(QLatin1Char(' '));
    // These marks must be tested before the plain ones: "mono->stereo" also contains "stereo" and
    // would otherwise give (2, 2).
    for (const char* mark : {"m->s", "m>s", "mono->stereo", "monotostereo", "mono/stereo"}) {
        if (n.contains(QLatin1String(mark)))
            return ChannelConfiguration{1, 2};
    }
    if (n.contains(QLatin1String("(m)")) || n.endsWith(QLatin1String("mono")) || n.contains(QLatin1String("(mono)")))
        return ChannelConfiguration{1, 1};
    if (n.contains(QLatin1String("(s)")) || n.contains(QLatin1String("stereo")))
        return ChannelConfiguration{2, 2};
    return std::nullopt;
}

// -1 means "any number", -2 "any number, independently of the other side".
void addDeclared(QList<ChannelConfiguration>& candidates, int in, int out) {
    // A concrete pair is taken as it stands. A lone -1 copies the other side: (-1, 2) gives (2, 2)
    // and (1, -1) gives (1, 1). A pair without a usable output, such as (2, 0), adds nothing.
    if (in >= 0 && out >= 1)
        candidates.append({in, out});
    else if (in == -2 || (in == -1 && out == -1) || out == -2)
        candidates.append({{2, 2}, {1, 1}});
    else if (in == -1 && out >= 1)
        candidates.append({out, out});
    else if (out == -1 && in >= 1)
        candidates.append({in, in});
}

} // namespace

AUHost::AUHost(platform::AudioUnitHosting& hosting, platform::Clock& clock) : hosting_(hosting), clock_(clock) {}

AUHost::Unit AUHost::instantiateOutOfProcess(const Hosting::Description& description, InvalidationWatcher& watcher,
                                             double timeoutSeconds) {
    // Shared with the callbacks, since one may still arrive after this call has timed out and
    // returned.
    auto answer = std::make_shared<Answer<Unit>>();
    // Set before the request, so that a connection lost during it ends the wait at once.
    watcher.setHandler([answer] { answer->give(Failure(Failure::Case::interrupted)); });
    hosting_.instantiate(description, [answer](std::shared_ptr<Hosting::Unit> unit, std::optional<QString> error) {
        if (unit)
            answer->give(std::move(unit));
        else
            answer->give(Failure(Failure::Case::instantiation, error.value_or(QStringLiteral("aucune instance"))));
    });
    auto outcome = answer->await(clock_, timeoutSeconds, QStringLiteral("instanciation"));
    // Cleared before the outcome can throw, so the handler goes on success and failure alike.
    watcher.clearHandler();
    return valueOrThrow(std::move(outcome));
}

AUHost::View AUHost::requestView(const Unit& unit, InvalidationWatcher& watcher, double timeoutSeconds) {
    auto answer = std::make_shared<Answer<View>>();
    watcher.setHandler([answer] { answer->give(Failure(Failure::Case::interrupted)); });
    unit->requestView([answer](std::optional<View> view) {
        if (view)
            answer->give(std::move(*view));
        else
            answer->give(Failure(Failure::Case::noView));
    });
    auto outcome = answer->await(clock_, timeoutSeconds, QStringLiteral("interface"));
    watcher.clearHandler();
    return valueOrThrow(std::move(outcome));
}

AUHost::Preparation AUHost::prepareRendering(const Unit& unit, const QString& name, double timeoutSeconds) {
    auto answer = std::make_shared<Answer<QString>>();
    // The box keeps the unit alive for the background work even if the caller lets go of it after
    // a time-out.
    auto box = std::make_shared<UnitBox>(UnitBox{unit, nullptr});
    renderPool().start([answer, box, name] {
        Hosting::Unit& u = *box->unit;
        QStringList refused;
        const QList<ChannelConfiguration> candidates = channelConfigurations(u.channelCapabilities(), name);
        const bool hasOutput = u.busCount(Hosting::Bus::output) > 0;
        const bool hasInput = u.busCount(Hosting::Bus::input) > 0;
        for (const ChannelConfiguration& candidate : candidates) {
            const QString label = channelLabel(candidate);
            // Both rates are tried for a layout before the next layout, so the order of the
            // candidates matters more than the rate.
            for (const double rate : {44100.0, 48000.0}) {
                const QString attempt = QStringLiteral("%1 Hz ").arg(qint64(rate)) + label;
                if (hasOutput) {
                    // A non-zero status is a refusal: it is noted for the summary and the next
                    // attempt starts.
                    if (const int status = u.setFormat(Hosting::Bus::output, 0, rate, candidate.outputs)) {
                        refused.append(QStringLiteral("%1 : %2").arg(attempt).arg(status));
                        continue;
                    }
                }
                // A layout without inputs leaves the input bus's format as it is.
                if (hasInput && candidate.inputs >= 1) {
                    if (const int status = u.setFormat(Hosting::Bus::input, 0, rate, candidate.inputs)) {
                        refused.append(QStringLiteral("%1 : %2").arg(attempt).arg(status));
                        continue;
                    }
                }
                if (const int status = u.allocateRenderResources()) {
                    refused.append(QStringLiteral("%1 : %2").arg(attempt).arg(status));
                    continue;
                }
                // A success after the time-out is undone: the caller has gone on without it.
                if (!answer->give(QStringLiteral("%1 Hz, ").arg(qint64(rate)) + label))
                    u.deallocateRenderResources();
                return;
            }
        }
        const QString summary = refused.isEmpty()
                                    ? QStringLiteral("aucun format applicable")
                                    : QStringLiteral("formats refusés — ") + refused.join(QStringLiteral(", "));
        // Reached only when no attempt succeeded; the refusals are listed in the order they were
        // tried.
        answer->give(Failure(Failure::Case::instantiation, summary));
    });
    auto outcome = answer->await(clock_, timeoutSeconds, QStringLiteral("allocateRenderResources"));
    if (auto* failure = std::get_if<Failure>(&outcome))
        return *failure;
    return std::get<QString>(outcome);
}

bool AUHost::probeHostingService(double timeoutSeconds) {
    const auto watcher = makeWatcher();
    bool answered = false;
    try {
        Unit unit = instantiateOutOfProcess(probeComponent, *watcher, timeoutSeconds);
        watcher->clearHandler();
        // The unit is let go in the background, so its teardown does not lengthen the probe.
        release(std::move(unit));
        answered = true;
    } catch (const Failure&) {
        watcher->clearHandler();
    }
    // Runs on both paths, since the failure was caught above.
    watcher->stop();
    return answered;
}

void AUHost::release(Unit unit, std::shared_ptr<void> owner) {
    auto box = std::make_shared<UnitBox>(UnitBox{std::move(unit), std::move(owner)});
    // The box is held only by the work, so the unit ends on that thread.
    releaseThread().start([box = std::move(box)]() mutable {
        // Render resources must go before the unit does, and only if they were allocated.
        if (box->unit && box->unit->renderResourcesAllocated())
            box->unit->deallocateRenderResources();
        box.reset();
    });
}

QList<ChannelConfiguration> AUHost::channelConfigurations(const std::optional<QList<int>>& capabilities,
                                                          const QString& name) {
    QList<ChannelConfiguration> candidates;
    // The hint goes first because prepareRendering stops at the first layout accepted.
    if (const auto hint = nameHint(name))
        candidates.append(*hint);
    if (capabilities) {
        // Numbers are read in pairs; an odd one at the end is ignored.
        for (qsizetype i = 0; i + 1 < capabilities->size(); i += 2)
            addDeclared(candidates, capabilities->at(i), capabilities->at(i + 1));
    }
    // Added whatever was declared, so the result is never empty.
    candidates.append({{2, 2}, {1, 1}, {1, 2}});

    QList<ChannelConfiguration> kept;
    for (const ChannelConfiguration& candidate : candidates) {
        // For "Comp (m)" declaring (-1, 2) and (6, 6), the candidates start (1, 1), (2, 2), (6,
        // 6). The third is dropped here, the repeated fallbacks too, which leaves (1, 1), (2, 2),
        // (1, 2).
        const bool usable = candidate.inputs <= 2 && (candidate.outputs == 1 || candidate.outputs == 2);
        if (usable && !kept.contains(candidate))
            kept.append(candidate);
    }
    return kept;
}

} // namespace orvane
