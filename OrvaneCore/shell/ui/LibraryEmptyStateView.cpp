/*
 * Lays out a centred symbol, title, explanation and row of action buttons, the last two taken from
 * the library's state. They are rebuilt lazily: a library change only sets stale_, and refresh()
 * does the work if the view is visible, or later when it is shown or when description() or
 * buttons() is called. The symbol and the title are set once in the constructor.
 */
#include "OrvaneCore/shell/ui/LibraryEmptyStateView.h"

#include "OrvaneCore/cards/TextStyle.h"
#include "OrvaneCore/library/PluginLibrary.h"
#include "OrvaneCore/looks/Palette.h"
#include "OrvaneCore/shell/LibraryEmptyState.h"
#include "platform/ui/SymbolIcons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

namespace orvane {

LibraryEmptyStateView::LibraryEmptyStateView(PluginLibrary& library, QWidget* parent)
    : QWidget(parent), library_(library), description_(new QLabel), actions_(new QHBoxLayout) {
    auto* column = new QVBoxLayout(this);
    column->setSpacing(10);
    column->addStretch(1);
    auto* symbol = new QLabel;
    symbol->setPixmap(
        platform::SymbolIcons::pixmap(LibraryEmptyState::symbol(), 44, Palette::secondaryText(), devicePixelRatioF()));
    symbol->setAlignment(Qt::AlignCenter);
    auto* title = new QLabel(LibraryEmptyState::title());
    title->setFont(TextStyle(TextStyle::title2).font(QFont::Bold));
    title->setAlignment(Qt::AlignCenter);
    description_->setObjectName(QStringLiteral("description"));
    description_->setTextFormat(Qt::PlainText);
    description_->setWordWrap(true);
    description_->setAlignment(Qt::AlignCenter);
    description_->setMaximumWidth(420);
    QPalette secondary = description_->palette();
    secondary.setColor(QPalette::WindowText, Palette::secondaryText());
    description_->setPalette(secondary);
    column->addWidget(symbol);
    column->addWidget(title);
    // Centred by stretches rather than by an alignment: an aligned item's height is asked for
    // the whole column's width, which leaves a wrapped text the height of one line.
    auto* descriptionRow = new QHBoxLayout;
    descriptionRow->addStretch(1);
    // The large factor lets the text reach its 420 maximum before the sides get much: in a row 600
    // wide it takes 420 and each side about 90.
    descriptionRow->addWidget(description_, 100);
    descriptionRow->addStretch(1);
    column->addLayout(descriptionRow);
    actions_->setSpacing(8);
    column->addLayout(actions_);
    column->addStretch(1);
    connect(&library_, &PluginLibrary::changed, this, &LibraryEmptyStateView::noteChange);
}

// Refreshes first, so a hidden view answers from the current library too.
QString LibraryEmptyStateView::description() {
    refresh();
    return description_->text();
}

// The pointers hold only until the next rebuild, which schedules these buttons for deletion.
QList<QPushButton*> LibraryEmptyStateView::buttons() {
    refresh();
    return buttons_;
}

void LibraryEmptyStateView::showEvent(QShowEvent* event) {
    // Catches up with the changes noted while the view was hidden.
    refresh();
    QWidget::showEvent(event);
}

void LibraryEmptyStateView::noteChange() {
    stale_ = true;
    if (isVisible())
        refresh();
}

void LibraryEmptyStateView::refresh() {
    // Reads and clears the flag in one step. It starts out true, so the first call builds the
    // content, and further calls cost nothing until the next change.
    if (!std::exchange(stale_, false))
        return;
    description_->setText(LibraryEmptyState::description(library_));
    for (QPushButton* button : buttons_) {
        button->hide();
        button->deleteLater(); // its own click may have led here
    }
    buttons_.clear();
    // Drops the layout's items, old stretches included, without touching the buttons: a layout
    // item doesn't own its widget.
    while (actions_->count() > 0)
        delete actions_->takeAt(0);
    actions_->addStretch(1);
    for (const LibraryEmptyState::Action& action : LibraryEmptyState::actions(library_)) {
        auto* button = new QPushButton(action.title);
        // The connection keeps its own copy of run, so it outlives the temporary list of actions.
        connect(button, &QPushButton::clicked, this, action.run);
        buttons_.append(button);
        actions_->addWidget(button);
    }
    actions_->addStretch(1);
}

} // namespace orvane
