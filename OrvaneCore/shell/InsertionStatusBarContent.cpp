/*
 * Chooses what the bottom strip shows. A chain in progress wins over the status; otherwise the
 * kind of status selects symbol, colours and text. Each branch sets only what differs from the
 * defaults, so progressTotal stays 0 outside a chain.
 */
#include "OrvaneCore/shell/InsertionStatusBarContent.h"

#include "OrvaneCore/looks/Palette.h"
#include "family/French.h"

namespace orvane {

InsertionStatusBarContent InsertionStatusBarContent::make(const InsertionStatus& status,
                                                          const std::optional<ChainProgress>& chain,
                                                          const QString& dawName) {
    InsertionStatusBarContent content;
    if (chain) {
        // The bar shows the items finished before the one in progress.
        content.kind = Kind::chain;
        // Both texts go into one arg() call, so a "%2" inside the chain name is not replaced.
        content.text = QStringLiteral("Chaîne %1 — %2").arg(family::French::quoted(chain->chainName), chain->text());
        // index counts from 1: item 3 of 5 in progress gives 2 of 5 on the bar.
        content.progress = chain->index - 1;
        content.progressTotal = chain->total;
        return content;
    }
    switch (status.kind()) {
    case InsertionStatus::Kind::running:
        content.kind = Kind::running;
        content.text = status.text();
        break;
    // textColor stays invalid here, so only the symbol is coloured; a failure colours both.
    case InsertionStatus::Kind::success:
        content.kind = Kind::success;
        content.symbol = QStringLiteral("checkmark.circle.fill");
        content.symbolColor = Qt::green;
        content.text = status.text();
        break;
    case InsertionStatus::Kind::failure:
        content.kind = Kind::failure;
        content.symbol = QStringLiteral("xmark.octagon.fill");
        content.symbolColor = Qt::red;
        content.text = status.text();
        content.textColor = Qt::red;
        break;
    // The only branch that uses dawName.
    case InsertionStatus::Kind::idle:
        content.kind = Kind::idle;
        content.symbol = QStringLiteral("hand.tap");
        content.symbolColor = Palette::secondaryText();
        content.text = QStringLiteral("Cliquez sur un plugin pour l'insérer sur la tranche sélectionnée %1.")
                           .arg(family::French::de(dawName));
        content.textColor = Palette::secondaryText();
        break;
    }
    return content;
}

} // namespace orvane
