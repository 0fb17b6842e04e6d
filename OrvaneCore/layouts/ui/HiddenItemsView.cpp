/*
 * Shows what the user has hidden and lets each item, or everything at once, be shown again. The
 * constructor builds the fixed frame, a scrolling body above a footer, and rebuild() fills it from
 * a fresh HiddenItemsContent. The buttons only change the hidden-items store; its changed signal,
 * like the library's, leads back to rebuild(), so no button edits the rows itself. Both the
 * library and the store are held by reference and must outlive the view.
 */
#include "OrvaneCore/layouts/ui/HiddenItemsView.h"

#include "OrvaneCore/cards/PluginTypeColor.h"
#include "OrvaneCore/layouts/HiddenItemsContent.h"
#include "OrvaneCore/library/HiddenItemsStore.h"
#include "OrvaneCore/library/PluginLibrary.h"
#include "OrvaneCore/looks/Palette.h"
#include "platform/ui/DarkPalette.h"
#include "platform/ui/LayoutItems.h"
#include "platform/ui/SymbolIcons.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace orvane {

namespace {

using Row = HiddenItemsContent::Row;
using Section = HiddenItemsContent::Section;

QLabel* secondaryLabel(const QString& text) {
    auto* label = new QLabel(text);
    // Without this, QLabel guesses the format and could render a name containing markup as rich
    // text.
    label->setTextFormat(Qt::PlainText);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Palette::secondaryText());
    label->setPalette(palette);
    QFont caption = label->font();
    caption.setPointSizeF(caption.pointSizeF() * 0.85);
    label->setFont(caption);
    return label;
}

// Chooses the symbol and its tint by section; only a type's row depends on the item itself,
// through its own symbol and colour.
QPair<QString, QColor> iconOf(const Row& row) {
    switch (row.section) {
    case Section::types:
        return {row.type.symbolName(), PluginTypeColor::of(row.type)};
    case Section::manufacturers:
        return {QStringLiteral("building.2"), QColor(10, 132, 255)};
    case Section::plugins:
        return {QStringLiteral("puzzlepiece.extension"), Palette::secondaryText()};
    // Leaves the switch for the return below, which also gives the function a value on every path.
    // With no default label, a compiler can warn when a new section is not handled.
    case Section::uadProfile:
        break;
    }
    return {QStringLiteral("checkmark.seal"), QColor(255, 149, 0)};
}

} // namespace

HiddenItemsView::HiddenItemsView(PluginLibrary& library, HiddenItemsStore& hidden, QWidget* parent)
    : QWidget(parent), library_(library), hidden_(hidden) {
    setMinimumSize(420, 360);
    // Dark whatever the program's palette, like the library window.
    setPalette(platform::DarkPalette::palette());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* scroll = new QScrollArea;
    // The body follows the width of the scroll area, and scrolling starts once the sections need
    // more height than there is.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    body_ = new QWidget;
    sections_ = new QVBoxLayout(body_);
    scroll->setWidget(body_);
    layout->addWidget(scroll, 1);
    auto* divider = new QFrame;
    divider->setFrameShape(QFrame::HLine);
    layout->addWidget(divider);
    auto* footer = new QHBoxLayout;
    footer->setContentsMargins(12, 12, 12, 12);
    summary_ = secondaryLabel({});
    summary_->setObjectName(QStringLiteral("summary"));
    showAll_ = new QPushButton(QString::fromUtf8("Tout réafficher"));
    showAll_->setObjectName(QStringLiteral("showAll"));
    connect(showAll_, &QPushButton::clicked, this, [this] { hidden_.removeAll(); });
    footer->addWidget(summary_);
    footer->addStretch(1);
    footer->addWidget(showAll_);
    layout->addLayout(footer);
    // Both connections use `this` as receiver, so they end with the view.
    connect(&hidden_, &HiddenItemsStore::changed, this, &HiddenItemsView::rebuild);
    connect(&library_, &PluginLibrary::changed, this, &HiddenItemsView::rebuild);
    // Comes last because rebuild() uses sections_, summary_ and showAll_, which must exist by now.
    rebuild();
}

// Replaces the whole body instead of updating single rows: the layout is emptied, the content
// computed again, then either the placeholder or the sections are added. The footer's widgets stay
// and only get a new text and state.
void HiddenItemsView::rebuild() {
    platform::LayoutItems::clear(*sections_);
    const HiddenItemsContent content = HiddenItemsContent::of(library_, hidden_);
    summary_->setText(content.summary);
    showAll_->setEnabled(!content.isEmpty);
    if (content.isEmpty) {
        auto* placeholder = new QWidget;
        placeholder->setObjectName(QStringLiteral("placeholder"));
        auto* column = new QVBoxLayout(placeholder);
        auto* icon = new QLabel;
        // Pixmaps are asked for at the widget's device pixel ratio, so that the symbols stay sharp
        // on high-density screens.
        icon->setPixmap(
            platform::SymbolIcons::pixmap(QStringLiteral("eye"), 40, Palette::secondaryText(), devicePixelRatioF()));
        icon->setAlignment(Qt::AlignCenter);
        auto* title = new QLabel(QStringLiteral("Aucun élément masqué"));
        QFont bold = title->font();
        bold.setBold(true);
        bold.setPointSizeF(bold.pointSizeF() * 1.3);
        title->setFont(bold);
        title->setAlignment(Qt::AlignCenter);
        QLabel* description =
            secondaryLabel(QString::fromUtf8("Clic droit sur un plugin, un fabricant ou une catégorie › « Masquer… » "
                                             "pour désencombrer la bibliothèque."));
        description->setWordWrap(true);
        description->setAlignment(Qt::AlignCenter);
        column->addStretch(1);
        column->addWidget(icon);
        column->addWidget(title);
        column->addWidget(description);
        column->addStretch(1);
        sections_->addWidget(placeholder);
        // The placeholder centres itself with its own stretches, so the closing stretch of the
        // normal path must not be added: it would take a share of the height.
        return;
    }
    // Takes over `header`: it either joins the layout or is deleted. Callers can therefore build a
    // header without first checking that its section has rows.
    const auto addSection = [this](QWidget* header, const QList<Row>& rows) {
        if (rows.isEmpty()) {
            // The header has no parent at this point, so nothing else would free it. For the UAD
            // header this also deletes the label and button inside it.
            delete header;
            return;
        }
        sections_->addWidget(header);
        for (const Row& row : rows) {
            auto* line = new QWidget;
            // The row's id becomes the object name, so that a given line can be found among the
            // view's children.
            line->setObjectName(row.id);
            auto* stack = new QHBoxLayout(line);
            stack->setSpacing(8);
            const auto [symbol, tint] = iconOf(row);
            auto* icon = new QLabel;
            icon->setFixedWidth(18);
            icon->setPixmap(platform::SymbolIcons::pixmap(symbol, 14, tint, devicePixelRatioF()));
            auto* title = new QLabel(row.title);
            title->setTextFormat(Qt::PlainText);
            stack->addWidget(icon);
            stack->addWidget(title);
            if (row.detail)
                stack->addWidget(secondaryLabel(*row.detail));
            stack->addStretch(1);
            auto* again = new QPushButton(QStringLiteral("Réafficher"));
            again->setObjectName(QStringLiteral("showAgain"));
            again->setFlat(true);
            again->setIcon(QIcon(platform::SymbolIcons::pixmap(
                QStringLiteral("eye"), 14, palette().color(QPalette::ButtonText), devicePixelRatioF())));
            // The row is captured by value because `content` is local to rebuild() and is gone
            // when the button is clicked.
            connect(again, &QPushButton::clicked, this, [this, row] { HiddenItemsContent::showAgain(hidden_, row); });
            stack->addWidget(again);
            sections_->addWidget(line);
        }
    };
    const auto plainHeader = [](const QString& text) {
        auto* header = new QLabel(text);
        QFont bold = header->font();
        bold.setBold(true);
        header->setFont(bold);
        return header;
    };
    addSection(plainHeader(QStringLiteral("Catégories")), content.types);
    addSection(plainHeader(QStringLiteral("Fabricants")), content.manufacturers);
    addSection(plainHeader(QStringLiteral("Plugins")), content.plugins);
    // This header needs its own widget because it pairs the title with a button for the whole
    // section; the other sections use a plain label.
    auto* uadHeader = new QWidget;
    auto* uadStack = new QHBoxLayout(uadHeader);
    uadStack->setContentsMargins(0, 0, 0, 0);
    uadStack->addWidget(plainHeader(QString::fromUtf8("Masqués par le profil UAD")));
    uadStack->addStretch(1);
    auto* clearUAD = new QPushButton(QString::fromUtf8("Tout réafficher"));
    clearUAD->setObjectName(QStringLiteral("clearUADProfile"));
    clearUAD->setFlat(true);
    connect(clearUAD, &QPushButton::clicked, this, [this] { hidden_.clearUADProfile(); });
    uadStack->addWidget(clearUAD);
    addSection(uadHeader, content.uadProfile);
    // Takes up the spare height, so that a few rows stay together at the top instead of spreading
    // over the window.
    sections_->addStretch(1);
}

} // namespace orvane
