#include "OrvaneCore/capture/VisualCaptureService.h"
#include "OrvaneCore/visuals/SharedVisuals.h"
#include "OrvaneCore/visuals/ThumbnailStore.h"

namespace orvane {

VisualCaptureService::ClearSelection VisualCaptureService::clearSelection(bool otherMakersOnly,
                                                                          const QList<AudioPlugin>& visible,
                                                                          const QList<AudioPlugin>& hidden) {
    const QSet<QString>& existing = thumbnails_.existing();
    ClearSelection selection;
    QSet<QString> hiddenPictures;
    QSet<QString> known = nativeKeys();
    for (const AudioPlugin& plugin : hidden) {
        const QString picture = plugin.visualKey();
        selection.hiddenKeys.insert(plugin.componentKey());
        hiddenPictures.insert(picture);
        known.insert(picture);
    }
    known.unite(selection.hiddenKeys);
    for (const AudioPlugin& plugin : visible) {
        const QString picture = plugin.visualKey();
        known.insert(picture);
        known.insert(plugin.componentKey());
        if (otherMakersOnly && plugin.isNativeDAWPlugin)
            continue;
        if (existing.contains(picture) && !hiddenPictures.contains(picture))
            selection.keys.insert(picture);
    }
    const bool shared = thumbnails_.usesSharedFolder();
    for (const QString& key : existing) {
        // In the shared folder another edition may own a picture we do not know.
        if (known.contains(key) || (shared && !SharedVisuals::isNativeKey(key)))
            continue;
        selection.keys.insert(key);
        ++selection.orphans;
    }
    for (const QString& picture : hiddenPictures)
        if (existing.contains(picture))
            ++selection.keptHidden;
    return selection;
}

QSet<QString> VisualCaptureService::manufacturerVisualKeys(const QString& manufacturer,
                                                           const QList<AudioPlugin>& visible,
                                                           const QList<AudioPlugin>& hidden) const {
    const QSet<QString>& existing = thumbnails_.existing();
    QSet<QString> own;
    QSet<QString> protectedKeys;
    for (const AudioPlugin& plugin : visible) {
        const QString picture = plugin.visualKey();
        if (existing.contains(picture))
            (plugin.manufacturer == manufacturer ? own : protectedKeys).insert(picture);
    }
    for (const AudioPlugin& plugin : hidden) {
        const QString picture = plugin.visualKey();
        if (existing.contains(picture))
            protectedKeys.insert(picture);
    }
    return own.subtract(protectedKeys);
}

std::optional<QString> VisualCaptureService::keptHiddenText(int hiddenFamilies, int keptPictures) {
    if (hiddenFamilies < 1)
        return std::nullopt;
    const QString p = hiddenFamilies == 1 ? QString() : QStringLiteral("s");
    QString text = QStringLiteral("%1 plugin%2 masqué%2 non concerné%2").arg(QString::number(hiddenFamilies), p);
    if (keptPictures >= 1)
        text += QStringLiteral(" : %1 %2")
                    .arg(QString::number(keptPictures),
                         keptPictures == 1 ? QStringLiteral("visuel conservé") : QStringLiteral("visuels conservés"));
    return text;
}

} // namespace orvane
