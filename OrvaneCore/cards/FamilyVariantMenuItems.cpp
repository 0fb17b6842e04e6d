/*
 * Builds the variant part of a family's menu from its display variants, then appends the format
 * items. With two display variants or more, a single loop fills two parallel lists, one that
 * inserts a variant and one that makes it the default. Both mark the variant the store prefers,
 * and both disable a variant for which the family has a VST2-only note. The actions copy their
 * variant but refer to the stores, which must outlive the menu.
 */
#include "OrvaneCore/cards/FamilyVariantMenuItems.h"

#include "OrvaneCore/cards/FormatMenuItems.h"

namespace orvane {

using platform::MenuItem;

QString FamilyVariantMenuItems::itemText(const PluginFamily& family, const AudioPlugin& variant) {
    const std::optional<QString> code = variant.variantCode();
    if (!code)
        return variant.name;
    return family.channelLabel(variant) + QStringLiteral("   (") + *code +
           (family.vst2OnlyNote(variant) ? QStringLiteral(") — VST2 seulement") : QStringLiteral(")"));
}

QList<MenuItem> FamilyVariantMenuItems::items(const PluginFamily& family, PluginVariantStore& variants,
                                              PluginFormatPreference& formats, InsertionCenter& insertion) {
    QList<MenuItem> items;
    const QList<AudioPlugin> shown = family.displayVariants();
    if (shown.size() >= 2) {
        // The choice is made among all the variants, not just the shown ones, so no entry is
        // marked when none of those shown has this key.
        const QString currentKey = variants.preferredVariant(family.variants, family.id).componentKey();
        QList<MenuItem> insertItems;
        QList<MenuItem> defaultItems;
        for (const AudioPlugin& variant : shown) {
            const QString text = itemText(family, variant);
            const bool current = variant.componentKey() == currentKey;
            const std::optional<QString> note = family.vst2OnlyNote(variant);

            MenuItem insert = MenuItem::button(text, [&insertion, variant] { insertion.insert(variant); });
            if (current)
                insert.symbol = QStringLiteral("checkmark");
            if (note) {
                // The entry stays visible but disabled, and its help sends the user to the format
                // menu instead.
                insert.enabled = false;
                insert.help = *note + QStringLiteral(" : choisissez VST2 dans le menu de format");
            }
            insertItems.append(insert);

            // `current` is the state at the time the menu was built; a click on the marked entry
            // leaves the store as it is.
            MenuItem makeDefault = MenuItem::toggle(text, current, [&variants, variant, current] {
                if (!current) // switching the chosen one off does nothing
                    variants.setDefaultVariant(variant);
            });
            makeDefault.enabled = !note;
            defaultItems.append(makeDefault);
        }
        items.append(MenuItem::section(QStringLiteral("Insérer la variante"), insertItems));
        items.append(MenuItem::submenu(QStringLiteral("Définir comme variante par défaut"), defaultItems));
    }
    // Independent of the test above: a family with one display variant but two formats still gets
    // the format items.
    if (family.formats().size() >= 2)
        items.append(FormatMenuItems::items(family, variants, formats, insertion));
    return items;
}

} // namespace orvane
