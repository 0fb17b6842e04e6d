#pragma once
// What the quick-search view shows, as plain values made from the model: the scope pills of its
// two rows, the empty-state text, the footer's count, permission button and key hints, the
// texts of a family row and its variant chips, of a chain row and its tag, and the clean-up
// bar's buttons. QuickSearchView and its delegate draw them; tests read them without widgets.

#include "OrvaneCore/cards/CapsuleLabel.h"
#include "OrvaneCore/favorites/PluginChain.h"
#include "OrvaneCore/model/AudioPlugin.h"
#include "OrvaneCore/model/PluginFamily.h"
#include "OrvaneCore/model/StripCleanup.h"
#include "OrvaneCore/quick/QuickSearchModel.h"

#include <QList>
#include <QString>
#include <optional>

namespace orvane {

class QuickSearchContent {
public:
    QuickSearchContent() = delete;

    struct Pill {
        QuickSearchModel::Scope scope;
        QString title;
        QString symbol; // empty: none
        bool isSelected = false;
        bool showsChevron = false;
        QString help{};

        bool operator==(const Pill&) const = default;
        // Yellow at 0.85 with black text when selected, white at 0.08 with white 0.8 text otherwise.
        CapsuleLabel label() const;
    };
    struct SecondRow {
        std::optional<Pill> up; // "‹" back to the parent
        QList<Pill> pills;      // "Tout « G »", then G's sub-groups

        bool operator==(const SecondRow&) const = default;
    };
    struct KeyHint {
        QString keys;
        QString label;

        bool operator==(const KeyHint&) const = default;
    };
    struct VariantChip {
        AudioPlugin variant;
        QString label;
        bool isRowVariant = false;
        QString help;

        bool operator==(const VariantChip&) const = default;
        // Bold black on white 0.85 for the row's own variant, white 0.75 on white 0.08 otherwise.
        CapsuleLabel capsule() const;
    };

    // "folder.fill", "square.grid.2x2", "star.fill", "link".
    static QString symbol(const QuickSearchModel::Scope& scope);
    static QList<Pill> firstRow(const QuickSearchModel& model);
    // Only while the model has an expanded group.
    static std::optional<SecondRow> secondRow(const QuickSearchModel& model);

    // "Aucun résultat pour « q »", else the effective scope's invitation.
    static QString emptyText(const QString& query, const QuickSearchModel::Scope& effectiveScope);
    // "0 résultat", "1 résultat", "2 résultats".
    static QString countText(qsizetype count);
    // "Autoriser dans « … »" while the driver needs the permission and it is missing.
    static std::optional<QString> permissionButton(bool requiresAccessibility, bool trusted,
                                                   const QString& settingName);
    static QList<KeyHint> keyHints(const QString& dawShortName);

    // The base name with two or more variants, else the single variant's name.
    static QString rowName(const PluginFamily& family);
    // One chip per variant with two or more; none otherwise.
    static QList<VariantChip> chips(const PluginFamily& family, const AudioPlugin& rowVariant,
                                    const QString& preferredKey);
    // The items' names joined by " › ", or "Chaîne vide".
    static QString chainDetail(const PluginChain& chain);
    // "Chaîne · 3", in the chain's colour on that colour at 0.2.
    static CapsuleLabel chainTag(const PluginChain& chain);

    // The clean-ups with a button, in the bar's order (effects, instrument, everything), once each.
    static QList<StripCleanup> cleanupButtons(const QList<StripCleanup>& cleanups);
    // "Vider tous les effets audio sur la piste sélectionnée de Logic Pro".
    static QString cleanupHelp(StripCleanup cleanup, const QString& dawDisplayName);
    // The bar's buttons: 11 pt medium on a capsule of `tint` (0.85 prominent, 0.08 otherwise;
    // 0.7 and 0.2 while pressed); a white label when prominent, else the tint (white at 0.8 for a
    // white tint).
    static CapsuleLabel cleanupButtonLabel(const QString& text, const QString& symbol, const QColor& tint,
                                           bool prominent, bool pressed = false);
    static QString confirmAllTitle(bool confirming);
    static QString confirmAllHelp(bool confirming);
};

} // namespace orvane
