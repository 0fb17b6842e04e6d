#include "OrvaneCore/capture/VisualCaptureService.h"
#include "OrvaneCore/favorites/FavoritesStore.h"
#include "OrvaneCore/insertion/InsertionCenter.h"
#include "OrvaneCore/library/PluginVariantStore.h"
#include "OrvaneCore/model/DAWDriver.h"
#include "OrvaneCore/model/Orvane.h"
#include "OrvaneCore/model/PluginFamily.h"
#include "OrvaneCore/visuals/ThumbnailStore.h"
#include "family/French.h"
#include "platform/text/LocalizedCollator.h"

#include <algorithm>

namespace orvane {

std::optional<QString> VisualCaptureService::skipReason(const AudioPlugin& plugin) const {
    // Asked for every variant of a library: the DAW's name only once there is a reason.
    const auto dawName = [] { return Orvane::driver()->displayName(); };
    if (plugin.isNativeDAWPlugin) {
        const QString daw = dawName();
        return QStringLiteral("plugin natif %1 (« Capturer via %2 »)").arg(French::de(daw), daw);
    }
    if (plugin.format != PluginFormat::au)
        return QStringLiteral("plugin %1 : visuel par la capture via %2")
            .arg(plugin.format == PluginFormat::vst2 ? QStringLiteral("VST2") : QStringLiteral("VST3"), dawName());
    if (!plugin.componentCodes()) {
        if (plugin.isLegacy)
            return QStringLiteral(
                "bundle sans section AudioComponents, introuvable (ou ambigu) dans le registre Audio Unit de macOS");
        return QStringLiteral("codes de composant illisibles (%1)").arg(plugin.registryMismatchText());
    }
    const QString key = plugin.componentKey();
    if (scope_ == Scope::favorites && !favorites_.keys().contains(key))
        return QStringLiteral("pas en favori (portée « Favoris uniquement »)");
    if (crashedKeys_.contains(key))
        return QStringLiteral("a fait planter l'app lors d'une capture précédente — marqué « à capturer via %1 »")
            .arg(dawName());
    if (skipPreviousFailures_ && failedKeys_.contains(key)) {
        QString reason =
            QStringLiteral("marqué en échec lors d'une capture précédente (option « ignorer les échecs précédents »)");
        if (dawFallbackKeys_.contains(key))
            reason += QStringLiteral(", marqué « à capturer via %1 »").arg(dawName());
        return reason;
    }
    return std::nullopt;
}

VisualCaptureService::Plan VisualCaptureService::capturePlan(const QList<AudioPlugin>& plugins) const {
    Plan plan;
    QSet<QString> chosenKeys;
    const QSet<QString>& existing = thumbnails_.existing();
    for (const PluginFamily& family : PluginFamily::group(plugins)) {
        const auto& variants = family.variants;
        if (!includeExisting_ && std::any_of(variants.begin(), variants.end(), [&](const AudioPlugin& variant) {
                return existing.contains(variant.visualKey());
            }))
            continue;
        const AudioPlugin preferred = variants_.preferredVariant(variants, family.id);
        if (std::all_of(variants.begin(), variants.end(), [](const AudioPlugin& v) { return v.isWavesShell(); })) {
            plan.second.append({preferred,
                                skipReason(preferred).value_or(QStringLiteral("WaveShell non instanciable")) +
                                    QStringLiteral(" — visuel Waves par défaut affiché"),
                                true});
            continue;
        }
        QList<AudioPlugin> eligible;
        for (const AudioPlugin& variant : variants)
            if (!skipReason(variant))
                eligible.append(variant);
        if (eligible.isEmpty()) {
            plan.second.append(
                {preferred, skipReason(preferred).value_or(QStringLiteral("aucune variante éligible")), false});
            continue;
        }
        const QString preferredKey = preferred.componentKey();
        const auto same = std::find_if(eligible.begin(), eligible.end(),
                                       [&](const AudioPlugin& v) { return v.componentKey() == preferredKey; });
        const AudioPlugin chosen = same != eligible.end() ? *same : variants_.preferredVariant(eligible, family.id);
        const QString chosenKey = chosen.componentKey();
        if (!chosenKeys.contains(chosenKey)) {
            chosenKeys.insert(chosenKey);
            plan.first.append(chosen);
        }
    }
    return plan;
}

void VisualCaptureService::startCapture(const QList<AudioPlugin>& plugins, const std::optional<QString>& hiddenNote) {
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
            ++vsts;
        } else if (favoritesOnly && !favorites_.keys().contains(entry.plugin.componentKey())) {
            ++outOfScope;
        } else {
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
    std::stable_sort(inScope.begin(), inScope.end(), [&](const Skipped& a, const Skipped& b) {
        return collator.lessThan(a.plugin.name, b.plugin.name);
    });
    for (const Skipped& entry : inScope)
        journal().log(LogLevel::warning, QStringLiteral("Non capturé : %1 (%2) — %3.")
                                             .arg(entry.plugin.name, entry.plugin.manufacturer, entry.reason));
}

void VisualCaptureService::startRun(const QList<AudioPlugin>& plugins, bool batch) {
    if (isRunning_)
        return;
    setMode(Mode::audioUnit);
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

void VisualCaptureService::report(const QString& message, LogLevel level) {
    setLastMessage(message);
    journal().log(level, message);
    journal().showToast(level == LogLevel::error ? ToastStyle::error : ToastStyle::warning,
                        QStringLiteral("Capture %1 — %2").arg(Orvane::driver()->displayName(), message));
}

} // namespace orvane
