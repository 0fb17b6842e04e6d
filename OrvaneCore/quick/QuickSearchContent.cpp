/*
 * Turns the model's state and the library's values into texts, symbol names and colours, keeping
 * nothing between calls. firstRow and secondRow ask the model for scopes, titles and active states
 * and pack them into pills, which label then describes as capsules. Highlights follow the
 * effective scope, not the stored one: when the stored group is gone, the pill for everything
 * lights up. rowName and chips share the threshold of two variants, so a row shows either a base
 * name with chips or one plug-in's name without them.
 */
#include "OrvaneCore/quick/QuickSearchContent.h"

#include "OrvaneCore/favorites/FavoriteGroupsStore.h"
#include "family/French.h"

namespace orvane {

using Scope = QuickSearchModel::Scope;

CapsuleLabel QuickSearchContent::Pill::label() const {
    // Designated initialisers must follow the order in which CapsuleLabel declares its fields. The
    // other builders below leave some out, and those keep their default values.
    return CapsuleLabel{.symbol = symbol,
                        .symbolPointSize = 10,
                        .text = title,
                        .trailingSymbol = showsChevron ? QStringLiteral("chevron.down") : QString(),
                        .trailingSymbolPointSize = 8,
                        .textStyle = TextStyle::caption,
                        .weight = QFont::Medium,
                        .monospaced = false,
                        .foreground = isSelected ? QColor(Qt::black) : QColor::fromRgbF(1, 1, 1, 0.8f),
                        .fill = isSelected ? QColor::fromRgbF(1, 0.84f, 0, 0.85f) : QColor::fromRgbF(1, 1, 1, 0.08f),
                        .horizontalPadding = 10,
                        .verticalPadding = 4,
                        .spacing = 5};
}

// The switch has no default label, so a compiler that checks enum switches can point out a Kind
// added later. A group breaks out to the return at the end.
QString QuickSearchContent::symbol(const Scope& scope) {
    switch (scope.kind) {
    case Scope::Kind::all:
        return QStringLiteral("square.grid.2x2");
    case Scope::Kind::favorites:
        return QStringLiteral("star.fill");
    case Scope::Kind::chains:
        return QStringLiteral("link");
    case Scope::Kind::group:
        break;
    }
    return QStringLiteral("folder.fill");
}

QList<QuickSearchContent::Pill> QuickSearchContent::firstRow(const QuickSearchModel& model) {
    QList<Pill> pills;
    // The chevron test asks for children only when the scope is a group, because the other kinds
    // carry a null groupID.
    for (const Scope& scope : model.topScopes())
        pills.append({scope, model.scopeTitle(scope), symbol(scope), model.isScopeActive(scope),
                      scope.isGroup() && model.groups().hasChildren(scope.groupID)});
    return pills;
}

// For a group A with the leaf sub-groups B and C, the scopes A, B and C all give the same row:
// "Tout « A »", B, C. Only the lit pill differs.
std::optional<QuickSearchContent::SecondRow> QuickSearchContent::secondRow(const QuickSearchModel& model) {
    const std::optional<FavoriteGroup> group = model.expandedGroup();
    if (!group)
        return std::nullopt;
    const FavoriteGroupsStore& groups = model.groups();
    SecondRow row;
    // Only a group below the top level has a way up. The title is a bare arrow, so the help text
    // names the destination by its path. The pill is left unlit although its group is an ancestor
    // of the active one.
    if (group->parentID) {
        row.up = Pill{Scope::group(*group->parentID),
                      QStringLiteral("‹"),
                      {},
                      false,
                      false,
                      QStringLiteral("Remonter à %1").arg(French::quoted(groups.pathName(*group->parentID)))};
    }
    // The pill of the group itself is compared by equality. isScopeActive would also hold for it
    // while a sub-group is selected, and two pills of the row would light up.
    const Scope own = Scope::group(group->id);
    row.pills.append(
        {own, QStringLiteral("Tout %1").arg(French::quoted(group->name)), {}, own == model.effectiveScope(), false});
    for (const FavoriteGroup& child : groups.children(group->id)) {
        const Scope scope = Scope::group(child.id);
        row.pills.append({scope, child.name, symbol(scope), model.isScopeActive(scope), groups.hasChildren(child.id)});
    }
    return row;
}

// The query is looked at before the scope: the invitations to fill a scope appear only when no
// text has been typed.
QString QuickSearchContent::emptyText(const QString& query, const Scope& effectiveScope) {
    if (!query.isEmpty())
        return QStringLiteral("Aucun résultat pour %1").arg(French::quoted(query));
    switch (effectiveScope.kind) {
    case Scope::Kind::group:
        return QStringLiteral("Groupe vide : clic droit sur un plugin › « Ajouter au groupe… »");
    case Scope::Kind::favorites:
        return QStringLiteral("Aucun favori. Ajoutez-en avec l'étoile ★");
    case Scope::Kind::chains:
        return QStringLiteral("Aucune chaîne d'effets. Créez-en dans la bibliothèque › « Chaînes d'effets ».");
    case Scope::Kind::all:
        break;
    }
    return QStringLiteral("Aucun plugin.");
}

// French keeps the singular for zero, so the plural starts at 2.
QString QuickSearchContent::countText(qsizetype count) {
    return count >= 2 ? QStringLiteral("%1 résultats").arg(count) : QStringLiteral("%1 résultat").arg(count);
}

// No value means no button at all. The trusted flag counts only when the permission is required.
std::optional<QString> QuickSearchContent::permissionButton(bool requiresAccessibility, bool trusted,
                                                            const QString& settingName) {
    if (!requiresAccessibility || trusted)
        return std::nullopt;
    return QStringLiteral("Autoriser dans %1").arg(French::quoted(settingName));
}

// These are texts only and bind no key, so a changed shortcut has to be changed here as well.
QList<QuickSearchContent::KeyHint> QuickSearchContent::keyHints(const QString& dawShortName) {
    return {{QStringLiteral("pavé 0–9"), QStringLiteral("accès rapide")},
            {QStringLiteral("⇥"), QStringLiteral("groupe")},
            {QStringLiteral("↑↓"), QStringLiteral("naviguer")},
            {QStringLiteral("⌥←→"), QStringLiteral("variante")},
            {QStringLiteral("↩"), QStringLiteral("insérer dans ") + dawShortName},
            {QStringLiteral("⎋"), QStringLiteral("fermer")}};
}

// value(0) gives a default-constructed plug-in for a family without variants, where an index would
// read out of range.
QString QuickSearchContent::rowName(const PluginFamily& family) {
    return family.variants.size() >= 2 ? family.baseName : family.variants.value(0).name;
}

// Two variants can stand out at once, and both are found by component key. rowVariant, the one the
// row currently stands for, sets the highlight; preferredKey only adds a note to the help text.
// With variants X and Y, a row on Y and X preferred, Y is highlighted and X carries the note.
QList<QuickSearchContent::VariantChip>
QuickSearchContent::chips(const PluginFamily& family, const AudioPlugin& rowVariant, const QString& preferredKey) {
    QList<VariantChip> chips;
    if (family.variants.size() < 2)
        return chips;
    for (const AudioPlugin& variant : family.variants) {
        QString help = QStringLiteral("Insérer %1").arg(French::quoted(variant.name));
        if (variant.componentKey() == preferredKey)
            help += QStringLiteral(" — variante par défaut");
        chips.append(
            {variant, family.variantLabel(variant), variant.componentKey() == rowVariant.componentKey(), help});
    }
    return chips;
}

QString QuickSearchContent::chainDetail(const PluginChain& chain) {
    if (chain.items.isEmpty())
        return QStringLiteral("Chaîne vide");
    QStringList names;
    for (const PluginChain::Item& item : chain.items)
        names << item.name;
    return names.join(QStringLiteral(" › "));
}

// The fill is a copy of the tint, so lowering its alpha leaves the text colour unchanged.
CapsuleLabel QuickSearchContent::chainTag(const PluginChain& chain) {
    QColor fill = chain.tint();
    fill.setAlphaF(0.2f);
    return CapsuleLabel{.text = QStringLiteral("Chaîne · %1").arg(chain.items.size()),
                        .textStyle = TextStyle::caption2,
                        .weight = QFont::DemiBold,
                        .foreground = chain.tint(),
                        .fill = fill,
                        .horizontalPadding = 7,
                        .verticalPadding = 3};
}

CapsuleLabel QuickSearchContent::VariantChip::capsule() const {
    return CapsuleLabel{.text = label,
                        .textStyle = TextStyle::caption2,
                        .weight = isRowVariant ? QFont::Bold : QFont::Medium,
                        .foreground = isRowVariant ? QColor(Qt::black) : QColor::fromRgbF(1, 1, 1, 0.75f),
                        .fill = isRowVariant ? QColor::fromRgbF(1, 1, 1, 0.85f) : QColor::fromRgbF(1, 1, 1, 0.08f),
                        .horizontalPadding = 6,
                        .verticalPadding = 2};
}

// Walks allCases and looks each case up in the input, not the reverse. That fixes the order and
// drops repeats: everything, effects, effects comes out as effects, everything.
QList<StripCleanup> QuickSearchContent::cleanupButtons(const QList<StripCleanup>& cleanups) {
    QList<StripCleanup> buttons;
    for (const StripCleanup cleanup : StripCleanup::allCases) {
        if (cleanups.contains(cleanup))
            buttons.append(cleanup);
    }
    return buttons;
}

QString QuickSearchContent::cleanupHelp(StripCleanup cleanup, const QString& dawDisplayName) {
    return cleanup.title() + QStringLiteral(" sur la piste sélectionnée ") + French::de(dawDisplayName);
}

CapsuleLabel QuickSearchContent::cleanupButtonLabel(const QString& text, const QString& symbol, const QColor& tint,
                                                    bool prominent, bool pressed) {
    // The alpha set here replaces the one the tint came with. Pressing fades a prominent button
    // (0.85 to 0.7) but strengthens a plain one (0.08 to 0.2).
    QColor fill = tint;
    if (prominent)
        fill.setAlphaF(pressed ? 0.7f : 0.85f);
    else
        fill.setAlphaF(pressed ? 0.2f : 0.08f);
    QColor foreground = prominent ? QColor(Qt::white) : tint;
    // QColor equality covers the alpha too, so a translucent white tint does not match and is used
    // for the text as it is.
    if (!prominent && tint == QColor(Qt::white))
        foreground = QColor::fromRgbF(1, 1, 1, 0.8f);
    return CapsuleLabel{.symbol = symbol,
                        .text = text,
                        .textStyle = TextStyle::caption,
                        .weight = QFont::Medium,
                        .foreground = foreground,
                        .fill = fill,
                        .horizontalPadding = 8,
                        .verticalPadding = 3,
                        .spacing = 4};
}

// The confirming state belongs to the caller. Pass the same value to confirmAllHelp, or the title
// and the help text would describe different clicks.
QString QuickSearchContent::confirmAllTitle(bool confirming) {
    return confirming ? QStringLiteral("Confirmer ?") : QStringLiteral("Tout vider");
}

QString QuickSearchContent::confirmAllHelp(bool confirming) {
    return confirming ? QStringLiteral("Cliquer à nouveau pour retirer les effets MIDI (MIDI FX) s'il y en a, "
                                       "l'instrument et tous les effets audio")
                      : QStringLiteral("Retirer les effets MIDI (MIDI FX) s'il y en a, l'instrument et tous les "
                                       "effets audio (confirmation demandée)");
}

} // namespace orvane
