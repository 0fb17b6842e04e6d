/*
 * Switches between two stacked pages, a card grid and a line of text, according to whether the
 * library displays any family. refresh() runs at construction, on each library change and when the
 * shared favourites store changes its sort mode. It feeds the grid first and then picks the page,
 * so the grid is up to date before it is shown.
 */
#include "OrvaneCore/shell/ui/LibraryListView.h"

#include "OrvaneCore/cards/ui/PluginCardGrid.h"
#include "OrvaneCore/favorites/FavoritesStore.h"
#include "OrvaneCore/library/PluginLibrary.h"
#include "OrvaneCore/shell/LibraryLayout.h"

#include <QLabel>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace orvane {

LibraryListView::LibraryListView(PluginLibrary& library, InsertionCenter& insertion, QWidget* parent)
    : QWidget(parent), library_(library), pages_(new QStackedWidget), message_(new QLabel),
      grid_(new PluginCardGrid({.hidden = &library.hiddenItems(),
                                .insertion = &insertion,
                                .menu = {.insertion = &insertion, .library = &library}})) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(pages_);

    message_->setAlignment(Qt::AlignCenter);
    message_->setTextFormat(Qt::PlainText);
    QPalette secondary = message_->palette();
    // Taken from the widget's palette rather than fixed, and used as the colour of a secondary
    // text.
    secondary.setColor(QPalette::WindowText, palette().color(QPalette::PlaceholderText));
    message_->setPalette(secondary);
    QFont large = message_->font();
    // Relative to the default font: 10 points become 13.
    large.setPointSizeF(large.pointSizeF() * 1.3);
    message_->setFont(large);

    pages_->addWidget(message_);
    pages_->addWidget(grid_);
    connect(&library_, &PluginLibrary::changed, this, &LibraryListView::refresh);
    connect(&FavoritesStore::shared(), &FavoritesStore::sortModeChanged, this, &LibraryListView::refresh);
    refresh();
}

// Judged by the page on show, because the label keeps its last text while the grid is in front.
QString LibraryListView::message() const {
    return pages_->currentWidget() == message_ ? message_->text() : QString();
}

void LibraryListView::refresh() {
    const QList<PluginFamily> families = library_.displayedFamilies();
    // Given even when the list is empty, so the grid doesn't keep the cards of families no longer
    // displayed.
    grid_->setFamilies(families);
    // Worked out from the same list the grid has just received, so that both describe the same
    // families.
    grid_->setReorderContext(LibraryLayout::reorderContext(library_, FavoritesStore::shared(), families));
    if (!families.isEmpty()) {
        pages_->setCurrentWidget(grid_);
        return;
    }
    // Before the first scan has applied its results, there is nothing to say but that it runs.
    const bool firstScan = library_.isScanning() || !library_.lastScan();
    message_->setText(firstScan ? QString::fromUtf8("Analyse des plugins…")
                                : QString::fromUtf8("Aucun plugin trouvé."));
    pages_->setCurrentWidget(message_);
}

} // namespace orvane
