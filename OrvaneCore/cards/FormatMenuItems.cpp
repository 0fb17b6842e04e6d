/*
 * Builds the format entries of a family around its representative variant, whose variant code and
 * format decide what is offered and ticked. For each offered format there is a toggle that changes
 * the default variant, and an insert entry when the family has such a variant. Lines of plain text
 * then report a VST2-only variant and the preferred format. The actions refer to the stores, which
 * must outlive the menu.
 */
#include "OrvaneCore/cards/FormatMenuItems.h"

namespace orvane {

using platform::MenuItem;

QList<MenuItem> FormatMenuItems::items(const PluginFamily& family, PluginVariantStore& variants,
                                       PluginFormatPreference& formats, InsertionCenter& insertion) {
    const AudioPlugin representative = family.representative();
    const std::optional<QString> code = representative.variantCode();
    const QList<PluginFormat> offered = family.formats(code);

    QList<MenuItem> toggles;
    QList<MenuItem> inserts;
    for (const PluginFormat format : offered) {
        const std::optional<AudioPlugin> variant = family.variant(code, format);
        // A click on the ticked format changes nothing, nor does one on a format for which no
        // variant was found.
        const bool on = format == representative.format;
        toggles.append(MenuItem::toggle(format.label(), on, [&variants, variant, on] {
            if (!on && variant)
                variants.setDefaultVariant(*variant);
        }));
        if (variant) {
            inserts.append(
                MenuItem::button(format.label() + QStringLiteral(" — « ") + variant->name + QStringLiteral(" »"),
                                 [&insertion, plugin = *variant] { insertion.insert(plugin); }));
        }
    }

    QList<MenuItem> items = {MenuItem::section(QStringLiteral("Format de la carte"), toggles),
                             MenuItem::submenu(QStringLiteral("Insérer en…"), inserts)};
    // Shown only when the code is available in VST2 alone while the family has other formats, so
    // the user knows to pick another variant to reach them.
    if (offered == QList<PluginFormat>{PluginFormat::vst2} && family.formats().size() >= 2 && code) {
        items.append(MenuItem::text(family.channelLabel(representative) +
                                    QStringLiteral(" : VST2 seulement (autres formats : choisir une autre variante)")));
    }
    const PluginFormat preferred = formats.preferred();
    QString line = QStringLiteral("Format préféré : ") + preferred.label();
    // When the preferred format is not offered, the line also names the one the preference picks
    // among those offered, or "?" if it picks none.
    if (!offered.contains(preferred)) {
        const std::optional<PluginFormat> used = formats.preferredFormat(offered);
        line += QStringLiteral(" (absent : ") + (used ? used->label() : QStringLiteral("?")) + u')';
    }
    items.append(MenuItem::text(line));
    return items;
}

} // namespace orvane
