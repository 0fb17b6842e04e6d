/*
 * Builds the merge and split entries for one card, each shown only when it applies. The merge is
 * handed to the caller's panel, while the split is carried out here through the link store, the
 * journal and the library. Each action holds its own copy of the card, but the split refers to
 * those three objects, which must outlive the menu.
 */
#include "OrvaneCore/cards/FormatCorrectionMenuItems.h"

#include "OrvaneCore/library/PluginLibrary.h"
#include "OrvaneCore/matching/FormatLinkStore.h"
#include "OrvaneCore/model/Journal.h"

#include <QStringList>

namespace orvane {

std::optional<QString> FormatCorrectionMenuItems::splitTitle(const PluginFamily& card) {
    const QList<PluginFormat> formats = card.formats();
    if (formats.size() < 2)
        return std::nullopt;
    QStringList labels;
    for (PluginFormat format : formats)
        labels.append(format.label());
    return QStringLiteral("Séparer les formats (%1)").arg(labels.join(QStringLiteral(", ")));
}

QList<platform::MenuItem> FormatCorrectionMenuItems::items(const AudioPlugin& plugin,
                                                           const std::optional<PluginFamily>& family,
                                                           std::function<void(const PluginFamily&)> openMergePanel,
                                                           FormatLinkStore& formatLinks, Journal& journal,
                                                           PluginLibrary& library) {
    using platform::MenuItem;
    // Without a family, the plug-in is grouped alone to get a card; value(0) would give an empty
    // family if grouping returned none.
    const PluginFamily card = family ? *family : PluginFamily::group({plugin}).value(0);
    QList<MenuItem> items;
    // An empty function means there is no panel to open, so the merge entry is left out.
    if (openMergePanel) {
        items.append(MenuItem::button(QStringLiteral("Fusionner avec…"),
                                      [open = std::move(openMergePanel), card] { open(card); }));
    }
    if (const std::optional<QString> title = splitTitle(card)) {
        items.append(MenuItem::button(*title, [&formatLinks, &journal, &library, card] {
            // split() returns the sentence to log and runs first, so the rebuild that follows
            // works with the changed links.
            journal.log(LogLevel::info, formatLinks.split(card));
            library.rebuild(false);
        }));
    }
    return items;
}

} // namespace orvane
