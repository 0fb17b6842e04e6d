/*
 * Chooses which plug-ins a batch capture takes, words the reasons for those it leaves out, and
 * opens the run. The caller's list is grouped into families, planned() keeps at most one variant
 * of each, and skipCause() decides whether a variant is eligible, with skipReason() turning its
 * answer into text. startCapture() chains the steps: plan, journal summary, then startRun(), which
 * makes the last checks and resets the counters before handing the list to startRunTask(). The
 * options and the key sets for crashes, failures and fallbacks are shared state that the plan
 * reads anew on each call.
 */
#include "OrvaneCore/capture/VisualCaptureService.h"
#include "OrvaneCore/favorites/FavoritesStore.h"
#include "OrvaneCore/insertion/InsertionCenter.h"
#include "OrvaneCore/library/PluginVariantStore.h"
#include "OrvaneCore/model/DAWDriver.h"
#include "OrvaneCore/model/Orvane.h"
#include "OrvaneCore/model/PluginFamily.h"
#include "OrvaneCore/visuals/ThumbnailStore.h"
#include "family/French.h"
#include "platform/MainThread.h"
#include "platform/text/LocalizedCollator.h"

#include <algorithm>
#include <vector>

namespace orvane {

// The tests run in order and the first that applies wins: a native plug-in is reported as native
// whatever its format, and only an Audio Unit is asked for its component codes. The key is a
// parameter because planned() already holds one for each member. No value means the variant is
// eligible.
std::optional<VisualCaptureService::SkipCause> VisualCaptureService::skipCause(const AudioPlugin& plugin,
                                                                               const QString& key) const {
    if (plugin.isNativeDAWPlugin)
        return SkipCause::native;
    if (plugin.format != PluginFormat::au)
        return SkipCause::vst;
    if (!plugin.componentCodes())
        return plugin.isLegacy ? SkipCause::notInRegistry : SkipCause::unreadableCodes;
    if (scope_ == Scope::favorites && !favorites_.keys().contains(key))
        return SkipCause::notFavorite;
    // A crash mark excludes the plug-in whatever the options, while a failure mark below counts
    // only with skipPreviousFailures_ on. dawFallbackKeys_ is not consulted, so a plug-in marked
    // only there is tried again.
    if (crashedKeys_.contains(key))
        return SkipCause::crashed;
    if (skipPreviousFailures_ && failedKeys_.contains(key))
        return SkipCause::failed;
    return std::nullopt;
}

std::optional<QString> VisualCaptureService::skipReason(const AudioPlugin& plugin) const {
    const QString key = plugin.componentKey();
    const std::optional<SkipCause> cause = skipCause(plugin, key);
    if (!cause)
        return std::nullopt;
    const QString daw = Orvane::driver()->displayName();
    switch (*cause) {
    case SkipCause::native:
        return QStringLiteral("plugin natif %1 (« Capturer via %2 »)").arg(French::de(daw), daw);
    case SkipCause::vst:
        return QStringLiteral("plugin %1 : visuel par la capture via %2")
            .arg(plugin.format == PluginFormat::vst2 ? QStringLiteral("VST2") : QStringLiteral("VST3"), daw);
    case SkipCause::notInRegistry:
        return QStringLiteral(
            "bundle sans section AudioComponents, introuvable (ou ambigu) dans le registre Audio Unit de macOS");
    case SkipCause::unreadableCodes:
        return QStringLiteral("codes de composant illisibles (%1)").arg(plugin.registryMismatchText());
    case SkipCause::notFavorite:
        return QStringLiteral("pas en favori (portée « Favoris uniquement »)");
    case SkipCause::crashed:
        return QStringLiteral("a fait planter l'app lors d'une capture précédente — marqué « à capturer via %1 »")
            .arg(daw);
    case SkipCause::failed: {
        QString reason =
            QStringLiteral("marqué en échec lors d'une capture précédente (option « ignorer les échecs précédents »)");
        // The fallback mark only lengthens the text; it is the failure mark that excluded the
        // plug-in.
        if (dawFallbackKeys_.contains(key))
            reason += QStringLiteral(", marqué « à capturer via %1 »").arg(daw);
        return reason;
    }
    }
    // Each case above returns, and the switch has no default so that a compiler can warn when a
    // new SkipCause has no text.
    Q_UNREACHABLE();
    return std::nullopt;
}

const QList<CaptureFamilies::Family>& VisualCaptureService::captureFamilies(const QList<AudioPlugin>& plugins) const {
    // Main thread only; release builds normally compile this check out.
    Q_ASSERT(platform::MainThread::isCurrent());
    return captureFamilies_.of(plugins);
}

VisualCaptureService::Plan VisualCaptureService::capturePlan(const QList<AudioPlugin>& plugins) const {
    Plan plan;
    plan.first = planned(captureFamilies(plugins), &plan.second);
    return plan;
}

// Same choice as capturePlan(), but the null list spares the wording of the reasons.
QList<AudioPlugin> VisualCaptureService::captureList(const QList<CaptureFamilies::Family>& families) const {
    return planned(families, nullptr);
}

// The result follows the order of the families. A family either gives one variant, or is added to
// skipped, or is passed over without a trace because it already has a picture or its key was taken
// by an earlier family.
QList<AudioPlugin> VisualCaptureService::planned(const QList<CaptureFamilies::Family>& families,
                                                 QList<Skipped>* skipped) const {
    QList<AudioPlugin> capture;
    QSet<QString> chosenKeys;
    chosenKeys.reserve(families.size());
    const QSet<QString>& existing = thumbnails_.existing();
    std::vector<bool> eligible; // of each member
    for (const auto& [family, keys, visualKeys] : families) {
        // One pictured key is enough to pass over the whole family, and no Skipped entry is made,
        // so the journal stays silent about it. With includeExisting_ on, the pictures are not
        // looked at.
        if (!includeExisting_ && std::any_of(visualKeys.cbegin(), visualKeys.cend(),
                                             [&](const QString& key) { return existing.contains(key); }))
            continue;
        const QList<AudioPlugin>& variants = family.variants;
        // Most families have one member: it is the preferred one, and is not copied.
        std::optional<AudioPlugin> chosenOfMany;
        // A reference in both cases: to the list's own element, or to the copy held by
        // chosenOfMany, which must therefore live as long as preferred does.
        const AudioPlugin& preferred = variants.size() == 1
                                           ? variants.first()
                                           : chosenOfMany.emplace(variants_.preferredVariant(variants, family.id));
        // Only a family made entirely of shells stops here; a single other member sends it on to
        // the eligibility test.
        if (std::all_of(variants.cbegin(), variants.cend(), [](const AudioPlugin& v) { return v.isWavesShell(); })) {
            // Eligibility has not been tested yet, so skipReason() may find no cause; the fallback
            // text covers that case. The final true marks the entry as showing the default
            // picture, which the summary counts apart.
            if (skipped)
                skipped->append({preferred,
                                 skipReason(preferred).value_or(QStringLiteral("WaveShell non instanciable")) +
                                     QStringLiteral(" — visuel Waves par défaut affiché"),
                                 true});
            continue;
        }
        // Emptied for each family, so that eligible[i] always speaks of variants[i] and keys[i] of
        // the current one.
        eligible.clear();
        for (qsizetype i = 0; i < variants.size(); ++i)
            eligible.push_back(!skipCause(variants[i], keys[i]));
        if (std::find(eligible.cbegin(), eligible.cend(), true) == eligible.cend()) {
            if (skipped)
                skipped->append(
                    {preferred, skipReason(preferred).value_or(QStringLiteral("aucune variante éligible")), false});
            continue;
        }
        // The preferred member is one of the variants: its key is known.
        const qsizetype preferredIndex = chosenOfMany ? variants.indexOf(preferred) : 0;
        // The key is computed again only if indexOf() finds no equal member.
        const QString preferredKey = preferredIndex >= 0 ? keys[preferredIndex] : preferred.componentKey();
        qsizetype same = 0;
        // Looks for the first eligible member with the preferred member's key, which need not be
        // the preferred member itself. With keys A, B, B, only the first and last eligible and the
        // second preferred, same stops at 2 and variants[2] is captured.
        while (same < variants.size() && !(eligible[same] && keys[same] == preferredKey))
            ++same;
        if (same < variants.size()) {
            // Two families can lead to the same key; the later one adds nothing, so a key is
            // captured once per run.
            if (!chosenKeys.contains(preferredKey)) {
                chosenKeys.insert(preferredKey);
                capture.append(variants[same]);
            }
            continue;
        }
        // No eligible member has the preferred key, so the preference is asked again among the
        // eligible ones alone. The list cannot be empty: a family without an eligible member has
        // left the loop above.
        QList<AudioPlugin> candidates;
        for (qsizetype i = 0; i < variants.size(); ++i)
            if (eligible[i])
                candidates.append(variants[i]);
        const AudioPlugin chosen = variants_.preferredVariant(candidates, family.id);
        const QString chosenKey = chosen.componentKey();
        if (!chosenKeys.contains(chosenKey)) {
            chosenKeys.insert(chosenKey);
            capture.append(chosen);
        }
    }
    return capture;
}

void VisualCaptureService::startCapture(const QList<AudioPlugin>& plugins, const std::optional<QString>& hiddenNote) {
    // startRun() makes the same test, but by then a summary of a run that never starts would be in
    // the journal.
    if (isRunning_)
        return;
    const auto [capture, skipped] = capturePlan(plugins);
    if (hiddenNote)
        journal().log(
            LogLevel::info,
            QStringLiteral("Capture groupée : seuls les plugins visibles sont concernés — %1.").arg(*hiddenNote));
    logSelectionSummary(skipped, capture);
    startRun(capture, true);
}

// Writes one line of totals, then the retried plug-ins, then a warning for each third-party Audio
// Unit left out within the scope.
void VisualCaptureService::logSelectionSummary(const QList<Skipped>& skipped, const QList<AudioPlugin>& plugins) {
    const auto driver = Orvane::driver();
    const QString daw = driver->displayName();
    const bool favoritesOnly = scope_ == Scope::favorites;
    QList<Skipped> inScope;
    int shells = 0, natives = 0, vsts = 0, outOfScope = 0;
    for (const Skipped& entry : skipped) {
        if (entry.plugin.isNativeDAWPlugin) {
            ++natives;
        } else if (entry.plugin.format != PluginFormat::au) {
            // The tests are exclusive and ordered: a shell in another format than Audio Unit
            // counts here and not among the shells.
            ++vsts;
        } else if (favoritesOnly && !favorites_.keys().contains(entry.plugin.componentKey())) {
            ++outOfScope;
        } else {
            // Shells are kept in this list too, so they get a warning line of their own; others
            // subtracts them below. Five entries with two shells give three others.
            inScope.append(entry);
            if (entry.hasDefaultVisual)
                ++shells;
        }
    }
    const qsizetype n = plugins.size();
    const qsizetype others = inScope.size() - shells;
    QString line = QStringLiteral("Sélection : %1 %2 à capturer hors %3, %4 %5")
                       .arg(QString::number(n), n < 2 ? QStringLiteral("plugin") : QStringLiteral("plugins"),
                            driver->shortName(), QString::number(others),
                            others < 2 ? QStringLiteral("plugin tiers sans image non capturé")
                                       : QStringLiteral("plugins tiers sans image non capturés"));
    if (shells)
        line += QStringLiteral(", %1 WaveShell non capturable%2 (visuel Waves par défaut)")
                    .arg(QString::number(shells), shells == 1 ? QString() : QStringLiteral("s"));
    if (natives)
        line += QStringLiteral(", %1 %2 (via %3)")
                    .arg(QString::number(natives),
                         natives == 1 ? QStringLiteral("plugin natif") : QStringLiteral("plugins natifs"), daw);
    if (vsts)
        line += QStringLiteral(", %1 %2 VST3/VST2 sans AU (à capturer via %3)")
                    .arg(QString::number(vsts), vsts == 1 ? QStringLiteral("plugin") : QStringLiteral("plugins"), daw);
    if (outOfScope)
        line += QStringLiteral(", %1 hors favoris").arg(QString::number(outOfScope));
    journal().log(LogLevel::info, line + QLatin1Char('.'));

    QStringList retried;
    for (const AudioPlugin& plugin : plugins)
        if (dawFallbackKeys_.contains(plugin.componentKey()))
            retried.append(plugin.name);
    if (!retried.isEmpty()) {
        const bool one = retried.size() < 2;
        journal().log(LogLevel::info,
                      QStringLiteral("%1 %2 « à capturer via %3 » %4 hors %5 : %6.")
                          .arg(QString::number(retried.size()),
                               one ? QStringLiteral("plugin marqué") : QStringLiteral("plugins marqués"), daw,
                               one ? QStringLiteral("retenté") : QStringLiteral("retentés"), driver->shortName(),
                               retried.join(QStringLiteral(", "))));
    }

    const platform::LocalizedCollator& collator = platform::LocalizedCollator::current();
    // A stable sort keeps plug-ins of equal name in the order of the plan.
    std::stable_sort(inScope.begin(), inScope.end(), [&](const Skipped& a, const Skipped& b) {
        return collator.lessThan(a.plugin.name, b.plugin.name);
    });
    // The three texts go into one arg() call, so a plug-in name that contains %3 is not itself
    // filled in.
    for (const Skipped& entry : inScope)
        journal().log(LogLevel::warning, QStringLiteral("Non capturé : %1 (%2) — %3.")
                                             .arg(entry.plugin.name, entry.plugin.manufacturer, entry.reason));
}

void VisualCaptureService::startRun(const QList<AudioPlugin>& plugins, bool batch) {
    if (isRunning_)
        return;
    setMode(Mode::audioUnit);
    // An empty list ends here, before the permission is looked at; the mode has already been set.
    if (plugins.isEmpty()) {
        setLastMessage(QStringLiteral("Aucun plugin à capturer."));
        return;
    }
    if (!ensureScreenRecordingPermission()) {
        report(QStringLiteral("Autorisation « Enregistrement de l'écran » requise : les plugins sont instanciés hors "
                              "processus et leur interface ne peut être capturée que par ScreenCaptureKit."),
               LogLevel::error);
        return;
    }
    if (const auto folder = blockedLaunchFolderLabel()) {
        report(QStringLiteral("%1 est lancé depuis « %2 » : macOS y interdit la capture hors processus (erreur -10875 "
                              "pour tous les plugins). Placez l'app dans /Applications, puis relancez-la.")
                   .arg(Orvane::appName(), *folder),
               LogLevel::error);
        return;
    }
    // From here on the guards on isRunning_ turn away a second start. The counters, message and
    // results of the previous run are cleared before the task begins, so it starts from zero.
    setRunning(true);
    setTotal(int(plugins.size()));
    setProcessed(0);
    setSucceeded(0);
    setFailed(0);
    setLastMessage(std::nullopt);
    results_.clear();
    emit resultsChanged();
    journal().log(LogLevel::info, QStringLiteral("──── Capture automatique de %1 %2 (instanciation hors processus)")
                                      .arg(QString::number(plugins.size()),
                                           plugins.size() == 1 ? QStringLiteral("visuel") : QStringLiteral("visuels")));
    startRunTask(plugins, batch);
}

// Leaves the message in three places: the last message, the journal and a toast. Any level other
// than error gives a warning toast.
void VisualCaptureService::report(const QString& message, LogLevel level) {
    setLastMessage(message);
    journal().log(level, message);
    journal().showToast(level == LogLevel::error ? ToastStyle::error : ToastStyle::warning,
                        QStringLiteral("Capture %1 — %2").arg(Orvane::driver()->displayName(), message));
}

} // namespace orvane
