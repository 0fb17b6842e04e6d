/*
 * Computes the capture sheet's state in one pass and formats its French texts. make() first
 * settles the scope, which picks the candidates; their families then give the title and the
 * eligible count. The DAW part comes last and is filled only when the driver offers such a
 * capture, with lists that depend on the same scope. The text functions below keep no state: they
 * work from their arguments, or from the service passed to them.
 */
#include "OrvaneCore/capture/CaptureSheetContent.h"

#include "OrvaneCore/capture/VisualCaptureService.h"
#include "OrvaneCore/model/DAWDriver.h"
#include "OrvaneCore/model/DAWVisualCapture.h"
#include "OrvaneCore/model/PluginFamily.h"
#include "OrvaneCore/model/Plural.h"
#include "OrvaneCore/visuals/ThumbnailStore.h"
#include "family/French.h"

#include <algorithm>

namespace orvane {

namespace {

QList<AudioPlugin> matching(const QList<AudioPlugin>& plugins, const CaptureFilter& filter) {
    QList<AudioPlugin> kept;
    std::copy_if(plugins.cbegin(), plugins.cend(), std::back_inserter(kept), filter.matches);
    return kept;
}

} // namespace

CaptureSheetContent CaptureSheetContent::make(const Sources& sources, const std::optional<QString>& manufacturer,
                                              const std::optional<CaptureFilter>& filter) {
    const PluginLibrary& library = sources.library;
    CaptureSheetContent content;
    content.scope = manufacturer ? Scope::manufacturer : filter ? Scope::filter : Scope::library;

    switch (content.scope) {
    case Scope::manufacturer: {
        const auto byName = [&manufacturer](const AudioPlugin& plugin) { return plugin.manufacturer == *manufacturer; };
        // The name must match exactly, and only third-party plug-ins are searched, so this scope
        // has no native ones.
        content.candidates = library.visualScope(library.thirdPartyPlugins()).filtered(byName);
        break;
    }
    case Scope::filter:
        content.candidates = library.visualScope(library.plugins()).filtered(filter->matches);
        break;
    case Scope::library:
        content.candidates = library.visualScope(library.plugins());
        break;
    }

    if (content.scope == Scope::library) {
        content.title = QStringLiteral("Capturer automatiquement les visuels");
        // The whole library's title carries no counts, so the families are needed only for the
        // size of the capture list.
        content.eligibleCount =
            int(sources.service.captureList(sources.service.captureFamilies(content.candidates.visible)).size());
    } else {
        // One grouping for the title's counts and the plan.
        const QList<CaptureFamilies::Family>& families = sources.service.captureFamilies(content.candidates.visible);
        // One variant with a picture is enough for the family to count as pictured; each variant
        // is looked up with the visual key at the same index.
        const auto pictured = [&sources](const CaptureFamilies::Family& entry) {
            for (qsizetype i = 0; i < entry.family.variants.size(); ++i)
                if (sources.thumbnails.hasVisual(entry.family.variants[i], entry.visualKeys[i]))
                    return true;
            return false;
        };
        // Families are counted, not single plug-ins: 12 families of which 9 have a picture give
        // "12 plugins, 3 sans visuel".
        const int unpictured = int(std::count_if(families.cbegin(), families.cend(), std::not_fn(pictured)));
        const QString scopeText =
            content.scope == Scope::manufacturer ? French::de(*manufacturer) : QStringLiteral("— ") + filter->label;
        // All three texts go in with one arg() call, so a percent sign in a manufacturer's name or
        // a filter's label is not read as a place marker.
        content.title = QStringLiteral("Capturer automatiquement les visuels %1 — %2, %3 sans visuel")
                            .arg(scopeText, Plural::counted(families.size(), QStringLiteral("plugin")),
                                 QString::number(unpictured));
        // This number comes from the service's capture list, not from the unpictured count in the
        // title, so the two need not agree.
        content.eligibleCount = int(sources.service.captureList(families).size());
    }
    content.hiddenNote = PluginLibrary::hiddenExcludedText(content.candidates.hidden);

    // The DAW lists feed only the section of a capture through the DAW.
    const std::shared_ptr<DAWVisualCapture> daw = sources.driver.visualCapture();
    // Without a capture through the DAW, the lists stay empty, the counts 0 and the section off,
    // as their defaults say.
    if (!daw)
        return content;
    // The candidates are already this manufacturer's visible third-party plug-ins, so they serve
    // as they are, with the same hidden note; the natives stay empty.
    if (content.scope == Scope::manufacturer) {
        content.dawThirdParty = content.candidates.visible;
        content.dawHiddenNote = content.hiddenNote;
    } else {
        const PluginLibrary::VisualScope natives = library.visualScope(library.shownNativePlugins());
        const PluginLibrary::VisualScope thirdParty = library.visualScope(library.thirdPartyPlugins());
        content.dawNatives = natives.visible;
        content.dawThirdParty = thirdParty.visible;
        // The filter was applied to the candidates but not to these two lists, which were fetched
        // anew, so it has to be applied here as well.
        if (content.scope == Scope::filter) {
            content.dawNatives = matching(content.dawNatives, *filter);
            content.dawThirdParty = matching(content.dawThirdParty, *filter);
            content.dawHiddenNote = content.hiddenNote;
        } else {
            // Here the section draws on two separate scopes, so its note covers what was hidden
            // from both and can differ from the sheet's main note.
            content.dawHiddenNote = PluginLibrary::hiddenExcludedText(natives.hidden + thirdParty.hidden);
        }
    }

    content.dawSelection = daw->capturablePlugins(content.dawNatives, content.dawThirdParty, false);
    content.dawSelectedThirdParty =
        int(std::count_if(content.dawSelection.cbegin(), content.dawSelection.cend(),
                          [](const AudioPlugin& plugin) { return !plugin.isNativeDAWPlugin; }));
    // Whatever is not third-party is native: a selection of 10 with 7 third-party plug-ins leaves
    // 3.
    content.dawSelectedNatives = int(content.dawSelection.size()) - content.dawSelectedThirdParty;
    // For the whole library, the section shows as soon as there are native plug-ins or fallback
    // keys, even when nothing is selected for capture. A manufacturer or a filter needs a
    // selection that is not empty.
    content.showsDAWSection = content.scope == Scope::library
                                  ? !content.dawNatives.isEmpty() || !sources.service.dawFallbackKeys().isEmpty()
                                  : !content.dawSelection.isEmpty();
    return content;
}

QString CaptureSheetContent::hiddenNoteLine(const QString& note) {
    return QStringLiteral("Plugins visibles uniquement — %1 (leurs visuels sont conservés).").arg(note);
}

QString CaptureSheetContent::startTitle(int eligible) {
    return QStringLiteral("Démarrer (%1)").arg(eligible);
}

QString CaptureSheetContent::eligibleCaption(int eligible) {
    return QStringLiteral("%1 à capturer. Les fenêtres des plugins vont apparaître brièvement à l'écran : évitez "
                          "d'utiliser l'ordinateur pendant la capture.")
        .arg(Plural::counted(eligible, QStringLiteral("plugin")));
}

QString CaptureSheetContent::failedMarksText(int failed) {
    return QStringLiteral("%1 en échec").arg(Plural::counted(failed, QStringLiteral("plugin")));
}

QString CaptureSheetContent::dawMarksText(int marked, int crashed, const QString& shortName) {
    QString text =
        QStringLiteral("%1 à capturer via %2").arg(Plural::counted(marked, QStringLiteral("plugin")), shortName);
    // The crashed plug-ins are part of the marked count, not added to it: 5 marked and 2 crashed
    // reads as 5, of which 2. With no crash, the bracket is left out.
    if (crashed > 0)
        text += QStringLiteral(" (dont %1 ayant fait planter l'app, jamais retentés ici)").arg(crashed);
    return text;
}

QString CaptureSheetContent::unavailableText(int unavailable, const QString& shortName,
                                             const std::optional<QString>& version) {
    return QStringLiteral("%1 %2 des menus %3 %4 (non proposés)")
        .arg(Plural::counted(unavailable, QStringLiteral("plugin")),
             Plural::word(unavailable, QStringLiteral("absent")), French::de(shortName), version.value_or(QString()));
}

QString CaptureSheetContent::dawCaption(const std::optional<QString>& manufacturer, int natives, int thirdParty,
                                        const QString& shortName) {
    // The manufacturer form leaves the natives argument unused, since that scope has none; the
    // general form gives both counts, even when one is 0.
    if (manufacturer)
        return QStringLiteral("%1 %2 en échec hors %3.")
            .arg(Plural::counted(thirdParty, QStringLiteral("plugin")), French::de(*manufacturer), shortName);
    return QStringLiteral("%1 sans image, %2 en échec hors %3.")
        .arg(Plural::counted(natives, QStringLiteral("plugin natif"), QStringLiteral("plugins natifs")),
             Plural::counted(thirdParty, QStringLiteral("plugin tiers"), QStringLiteral("plugins tiers")), shortName);
}

QString CaptureSheetContent::dawButtonTitle(const QString& displayName, int selected) {
    return QStringLiteral("Capturer via %1 (%2)").arg(displayName).arg(selected);
}

QString CaptureSheetContent::progressLabel(const VisualCaptureService& service) {
    // A batch through the DAW words its own progress; the other mode shows plain counts, such as
    // "3 / 12".
    if (service.mode() == VisualCaptureService::Mode::daw)
        return service.progressText();
    return QStringLiteral("%1 / %2").arg(service.processed()).arg(service.total());
}

QString CaptureSheetContent::currentLabel(const std::optional<QString>& name) {
    // With no plug-in under way the label is empty, not a sentence without a name.
    return name ? QStringLiteral("Capture de %1…").arg(French::quoted(*name)) : QString();
}

QString CaptureSheetContent::succeededText(int succeeded) {
    return QStringLiteral("%1 %2").arg(succeeded).arg(Plural::word(succeeded, QStringLiteral("capturé")));
}

QString CaptureSheetContent::failedText(int failed) {
    return QStringLiteral("%1 %2").arg(failed).arg(Plural::word(failed, QStringLiteral("échec")));
}

QString CaptureSheetContent::delayText(double seconds) {
    // One decimal is shown even for whole seconds: 2 gives "2.0 s".
    return QString::asprintf("%.1f s", seconds);
}

} // namespace orvane
