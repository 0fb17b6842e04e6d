#pragma once
// One clickable entry of the library sidebar (all plug-ins, favourites, a group, the chains, a
// type, a manufacturer): its texts, tint, count and states, and how those states look. The
// sidebar model makes them; FilterRowView (cards/ui) draws them and keeps the hover.

#include <QColor>
#include <QString>
#include <functional>

namespace orvane {

struct FilterRow {
    QString title{};  // shown as written
    QString symbol{}; // empty: no icon and no icon space
    QColor tint{};
    int count = 0;
    bool isSelected = false;
    bool isHidden = false;
    bool isDropTarget = false;
    std::function<void()> action{};

    static constexpr qreal cornerRadius = 7;
    static constexpr qreal dropBorderWidth = 1.5;
    static inline const QString hiddenSymbol = QStringLiteral("eye.slash");
    static inline const QString hiddenHelp = QString::fromUtf8("Masqué — clic droit pour réafficher");

    // The tint at 0.22 when selected, else the hover surface while hovered, else transparent.
    QColor fill(bool hovering) const;
    qreal borderWidth() const { return isDropTarget ? dropBorderWidth : 0; }
    // Icon, texts, fill and border alike.
    qreal opacity() const { return isHidden ? 0.45 : 1; }
    // Always shown, in plain decimals.
    QString countText() const { return QString::number(count); }

    // The same texts and looks; the action is not compared.
    bool looksLike(const FilterRow& other) const;
};

} // namespace orvane
