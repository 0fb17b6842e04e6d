/*
 * Spares measuring and drawing the same capsule look again and again. key() joins a label's texts,
 * symbols, font, colours and measures into one string; size() looks that string up in a static
 * table, and paint() hands it to PaintCache together with a callback that draws through
 * CapsulePainter. Labels with equal keys share one result, so a property that alters the look must
 * be part of the key. The static tables take no lock, so calls belong on the GUI thread.
 */
#include "OrvaneCore/cards/ui/CapsuleSprite.h"

#include "OrvaneCore/cards/ui/CapsulePainter.h"
#include "platform/ui/PaintCache.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QHash>
#include <QStringList>

namespace orvane {

namespace {

// The font a label is drawn in, named without asking QFont::key() at every paint: the base
// font's key is read again only when the application's (or the fixed) font changes.
QString fontKey(const CapsuleLabel& label) {
    // Slot 0 keeps the application font, slot 1 the fixed one.
    static QFont bases[2];
    static QString baseKeys[2];
    const int monospaced = label.monospaced ? 1 : 0;
    const QFont base = monospaced ? QFontDatabase::systemFont(QFontDatabase::FixedFont) : QGuiApplication::font();
    // An empty key marks a slot not filled yet. A changed font yields a new key, so sizes stored
    // under the old one are no longer found.
    if (baseKeys[monospaced].isEmpty() || !(base == bases[monospaced])) {
        bases[monospaced] = base;
        baseKeys[monospaced] = base.key();
    }
    return baseKeys[monospaced] + QLatin1Char('/') + QString::number(label.textStyle.pointSize()) + QLatin1Char('/') +
           QString::number(int(label.weight));
}

} // namespace

QString CapsuleSprite::key(const CapsuleLabel& label) {
    const auto number = [](qreal value) { return QString::number(value); };
    // The hexadecimal value includes alpha, so two fills that differ only in opacity get separate
    // keys.
    const auto colour = [](const QColor& color) { return QString::number(quint64(color.rgba64()), 16); };
    return QStringList{QStringLiteral("capsule"),
                       label.symbol,
                       number(label.symbolPointSize),
                       label.text,
                       label.trailingSymbol,
                       number(label.trailingSymbolPointSize),
                       fontKey(label),
                       colour(label.foreground),
                       colour(label.fill),
                       number(label.horizontalPadding),
                       number(label.verticalPadding),
                       number(label.spacing)}
        .join(QLatin1Char('|'));
}

QSizeF CapsuleSprite::size(const CapsuleLabel& label) {
    static QHash<QString, QSizeF> sizes;
    const QString named = key(label);
    const auto found = sizes.constFind(named);
    if (found != sizes.cend())
        return *found;
    // The 1025th look empties the whole table and becomes its only entry; looks still in use are
    // measured again when next asked for.
    if (sizes.size() >= 1024) // a bound, far above the looks a screen shows
        sizes.clear();
    return *sizes.insert(named, CapsulePainter::size(label));
}

void CapsuleSprite::paint(QPainter& painter, const QRectF& rect, const CapsuleLabel& label) {
    platform::PaintCache::paint(painter, rect, key(label), [&label](QPainter& drawing, const QRectF& area) {
        CapsulePainter::paint(drawing, area, label);
    });
}

} // namespace orvane
