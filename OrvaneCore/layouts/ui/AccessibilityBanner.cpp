/*
 * Builds a column of orange-tinted strips, one for each row that
 * AccessibilityBannerContent::rows() returns, each with an icon, a wrapped sentence and a button.
 * The constructor makes the empty column, connects the change signals of the permission and the
 * warning centre to rebuild(), and calls it once itself. Nothing is patched in place: rebuild()
 * clears the column, reads the current state and makes the strips afresh, so no pointer to a strip
 * may be kept across a change. Both collaborators are held by reference and must outlive the
 * banner.
 */
#include "OrvaneCore/layouts/ui/AccessibilityBanner.h"

#include "OrvaneCore/insertion/AccessibilityPermission.h"
#include "OrvaneCore/insertion/DAWWarningCenter.h"
#include "OrvaneCore/layouts/AccessibilityBannerContent.h"
#include "OrvaneCore/model/DAWDriver.h"
#include "OrvaneCore/model/Orvane.h"
#include "platform/ui/LayoutItems.h"
#include "platform/ui/SymbolIcons.h"

#include <QAbstractTextDocumentLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTextBrowser>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QVBoxLayout>

namespace orvane {

namespace {

using Row = AccessibilityBannerContent::Row;
using Kind = AccessibilityBannerContent::Kind;

// A wrapping text of plain runs, the emphasis in bold through a character format.
QTextBrowser* sentence(const Row& row) {
    // Made without a parent; adding it to the strip's layout gives it one.
    auto* text = new QTextBrowser;
    text->setObjectName(QStringLiteral("text"));
    text->setFrameShape(QFrame::NoFrame);
    text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Leaves the viewport unfilled, so the strip's tint shows behind the text.
    text->viewport()->setAutoFillBackground(false);
    text->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
    QTextCursor cursor(text->document());
    QTextCharFormat plain;
    cursor.insertText(row.text, plain);
    if (!row.emphasis.isEmpty()) {
        QTextCharFormat bold;
        bold.setFontWeight(QFont::Bold);
        cursor.insertText(row.emphasis, bold);
        cursor.insertText(row.tail, plain);
    }
    // As high as the wrapped text at the width it gets, whether or not that width changes it.
    const auto fit = [text](const QSizeF& size) { text->setFixedHeight(int(size.height()) + 2); };
    // A narrower strip can wrap the text onto another line, which changes the document's size and
    // so the fixed height. The cast drops the fraction and the added 2 makes up for it: 33.6 gives
    // 35.
    QObject::connect(text->document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, text, fit);
    fit(text->document()->size());
    return text;
}

} // namespace

AccessibilityBanner::AccessibilityBanner(AccessibilityPermission& permission, DAWWarningCenter& warnings,
                                         QWidget* parent)
    : QWidget(parent), permission_(permission), warnings_(warnings) {
    // Only as high as its rows, above a screen that takes the rest.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    // Must exist before the first rebuild(), which clears it through this pointer.
    rows_ = new QVBoxLayout(this);
    rows_->setContentsMargins(0, 0, 0, 0);
    rows_->setSpacing(0);
    connect(&permission_, &AccessibilityPermission::isTrustedChanged, this, &AccessibilityBanner::rebuild);
    connect(&warnings_, &DAWWarningCenter::currentChanged, this, &AccessibilityBanner::rebuild);
    rebuild();
}

AccessibilityBanner::AccessibilityBanner(QWidget* parent)
    : AccessibilityBanner(AccessibilityPermission::shared(), DAWWarningCenter::shared(), parent) {}

void AccessibilityBanner::rebuild() {
    platform::LayoutItems::clear(*rows_);
    const std::shared_ptr<DAWDriver> driver = Orvane::driver();
    const QList<Row> rows =
        AccessibilityBannerContent::rows(warnings_.current(), driver->requiresAccessibility(), permission_.isTrusted(),
                                         driver->displayName(), permission_.settingName());
    // With no rows the whole widget is hidden, so the layout around it keeps no room for it.
    setVisible(!rows.isEmpty());
    const QColor orange(255, 149, 0);
    for (const Row& row : rows) {
        auto* strip = new QWidget;
        // The text and the button have the same object names in each strip, so a lookup has to
        // start from the strip's own name.
        strip->setObjectName(row.kind == Kind::dawWarning ? QStringLiteral("dawWarning")
                                                          : QStringLiteral("accessibility"));
        // A plain child widget paints no background by default; without this the Window colour set
        // below would not show.
        strip->setAutoFillBackground(true);
        QPalette tint = strip->palette();
        // The low alpha goes on a copy, so the icon is still drawn in full orange.
        QColor background = orange;
        background.setAlphaF(0.12f);
        tint.setColor(QPalette::Window, background);
        strip->setPalette(tint);
        auto* stack = new QHBoxLayout(strip);
        stack->setContentsMargins(14, 8, 14, 8);
        stack->setSpacing(10);
        auto* icon = new QLabel;
        icon->setPixmap(platform::SymbolIcons::pixmap(row.kind == Kind::dawWarning
                                                          ? QStringLiteral("exclamationmark.triangle.fill")
                                                          : QStringLiteral("lock.shield"),
                                                      16, orange, devicePixelRatioF()));
        stack->addWidget(icon);
        // The stretch of 1 gives the sentence the width left over by the icon and the button; its
        // wrapped height then sets the strip's.
        stack->addWidget(sentence(row), 1);
        auto* remedy = new QPushButton(row.kind == Kind::dawWarning ? QString::fromUtf8("Comment faire…")
                                                                    : QStringLiteral("Ouvrir les Réglages"));
        remedy->setObjectName(QStringLiteral("remedy"));
        // The lambdas capture only this: row refers into a list that is gone when this call
        // returns, long before a click.
        if (row.kind == Kind::dawWarning)
            connect(remedy, &QPushButton::clicked, this, [this] { warnings_.showAlert(); });
        else
            connect(remedy, &QPushButton::clicked, this, [this] { permission_.openSettings(); });
        stack->addWidget(remedy);
        rows_->addWidget(strip);
    }
}

} // namespace orvane
