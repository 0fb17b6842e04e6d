/*
 * Keeps a title and a count at the front of a row and remakes everything after them whenever one
 * of its sources signals a change. rebuild() discards the previous items, then adds chips, a
 * stretch, and the picker, capture indicator and spinner that the current state calls for. items_
 * holds the remade widgets, and the query methods find them there by type. The count is apart from
 * this: it is set from outside through setCount() and survives a rebuild.
 */
#include "OrvaneCore/shell/ui/LibraryHeaderView.h"

#include "OrvaneCore/capture/VisualCaptureService.h"
#include "OrvaneCore/cards/TextStyle.h"
#include "OrvaneCore/cards/ui/FavoriteSortPickerView.h"
#include "OrvaneCore/favorites/FavoriteGroupsStore.h"
#include "OrvaneCore/favorites/FavoritesStore.h"
#include "OrvaneCore/library/PluginLibrary.h"
#include "OrvaneCore/looks/Palette.h"
#include "OrvaneCore/shell/LibraryHeader.h"
#include "OrvaneCore/shell/ui/FilterChip.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

namespace orvane {

LibraryHeaderView::LibraryHeaderView(PluginLibrary& library, FavoriteGroupsStore& groups, FavoritesStore& favorites,
                                     VisualCaptureService& capture,
                                     std::function<void(std::optional<CaptureFilter>)> showCaptureProgress,
                                     QWidget* parent)
    : QWidget(parent), library_(library), groups_(groups), favorites_(favorites), capture_(capture),
      showCaptureProgress_(std::move(showCaptureProgress)), row_(new QHBoxLayout(this)), title_(new QLabel),
      count_(new QLabel) {
    row_->setContentsMargins(20, 14, 20, 14);
    row_->setSpacing(8);
    title_->setTextFormat(Qt::PlainText);
    title_->setFont(TextStyle(TextStyle::title2).font(QFont::Bold));
    count_->setFont(TextStyle(TextStyle::title3).font(QFont::Normal, true));
    QPalette secondary = count_->palette();
    secondary.setColor(QPalette::WindowText, Palette::secondaryText());
    count_->setPalette(secondary);
    // These two must stay the first items of the row, as rebuild() clears everything from position
    // 2 on.
    row_->addWidget(title_);
    row_->addWidget(count_);

    // The header reads no search (the capture's filter is read at the click).
    connect(&library_, &PluginLibrary::changedApartFromSearch, this, &LibraryHeaderView::rebuild);
    connect(&groups_, &FavoriteGroupsStore::groupsChanged, this, &LibraryHeaderView::rebuild);
    connect(&capture_, &VisualCaptureService::isRunningChanged, this, &LibraryHeaderView::rebuild);
    connect(&capture_, &VisualCaptureService::countersChanged, this, &LibraryHeaderView::rebuild);
    rebuild();
}

void LibraryHeaderView::setCount(int count) {
    count_->setText(QString::number(count));
}

QString LibraryHeaderView::title() const {
    return title_->text();
}

// Built from items_ on each call; the chips it returns are replaced at the next rebuild.
QList<FilterChip*> LibraryHeaderView::chips() const {
    QList<FilterChip*> chips;
    for (QWidget* item : items_) {
        if (auto* chip = qobject_cast<FilterChip*>(item))
            chips.append(chip);
    }
    return chips;
}

// Looked up rather than kept in a member, so no pointer is left behind once a rebuild has dropped
// the button. Null while no capture runs.
QPushButton* LibraryHeaderView::captureIndicator() const {
    for (QWidget* item : items_) {
        if (auto* button = qobject_cast<QPushButton*>(item))
            return button;
    }
    return nullptr;
}

bool LibraryHeaderView::showsSortPicker() const {
    return std::any_of(items_.cbegin(), items_.cend(),
                       [](QWidget* item) { return qobject_cast<FavoriteSortPickerView*>(item) != nullptr; });
}

// The capture's progress bar can't be mistaken for the spinner: it sits inside the indicator
// button, and only the button is in items_.
bool LibraryHeaderView::showsScanIndicator() const {
    return std::any_of(items_.cbegin(), items_.cend(),
                       [](QWidget* item) { return qobject_cast<QProgressBar*>(item) != nullptr; });
}

void LibraryHeaderView::rebuild() {
    title_->setText(LibraryHeader::title(library_, groups_));
    // A chip's own click can lead here: its widget goes once the click is over.
    for (QWidget* item : items_) {
        // deleteLater() leaves the widget alive until control returns to the event loop, so it has
        // to leave the row and be hidden now, or it would show beside its replacement.
        row_->removeWidget(item);
        item->hide();
        item->deleteLater();
    }
    items_.clear();
    // What remains past the title and the count is the stretch of the previous build, which is no
    // widget and so isn't in items_. Left in place, one more would pile up at each rebuild.
    while (row_->count() > 2)
        delete row_->takeAt(2);

    for (const LibraryHeader::Chip& chip : LibraryHeader::chips(library_, groups_))
        items_.append(new FilterChip(chip.text, chip.tint, chip.remove));
    // items_ holds nothing but the chips at this point; the later widgets add themselves to both
    // the list and the row.
    for (QWidget* chip : items_)
        row_->addWidget(chip);
    // Keeps the chips beside the count and pushes what follows to the right edge.
    row_->addStretch(1);
    if (LibraryHeader::showsSortPicker(library_)) {
        auto* picker = new FavoriteSortPickerView(library_, favorites_, groups_);
        items_.append(picker);
        row_->addWidget(picker);
    }
    if (capture_.isRunning()) {
        auto* indicator = new QPushButton;
        indicator->setFlat(true);
        indicator->setToolTip(LibraryHeader::captureIndicatorHelp());
        auto* content = new QHBoxLayout(indicator);
        content->setContentsMargins(4, 0, 4, 0);
        content->setSpacing(6);
        auto* bar = new QProgressBar;
        bar->setFixedSize(90, 8);
        bar->setTextVisible(false);
        bar->setRange(0, 1000);
        // The bar counts in whole thousandths: a progress of 0.4375 becomes 437 of 1000.
        bar->setValue(int(capture_.progress() * 1000));
        auto* text = new QLabel(capture_.progressText());
        text->setTextFormat(Qt::PlainText);
        text->setFont(TextStyle(TextStyle::caption).font(QFont::Normal, true));
        content->addWidget(bar);
        content->addWidget(text);
        // A push button takes its size hint from its own text and icon, not from a layout placed
        // inside it, so without this the bar and the label would be squeezed.
        indicator->setMinimumSize(content->sizeHint());
        connect(indicator, &QPushButton::clicked, this, [this] {
            if (showCaptureProgress_)
                showCaptureProgress_(library_.filterCaption());
        });
        items_.append(indicator);
        row_->addWidget(indicator);
    }
    if (library_.isScanning()) {
        auto* spinner = new QProgressBar;
        // The empty range makes the bar run without a value, as a scan gives none here.
        spinner->setRange(0, 0);
        spinner->setFixedSize(24, 6);
        spinner->setTextVisible(false);
        items_.append(spinner);
        row_->addWidget(spinner);
    }
}

} // namespace orvane
