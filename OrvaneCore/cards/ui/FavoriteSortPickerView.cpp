/*
 * Builds one checkable button per sort segment and keeps the checked one equal to the store's
 * mode. A click goes through FavoriteSortPicker::choose, and the store's signal leads back to
 * refresh, so a mode changed elsewhere shows here as well.
 */
#include "OrvaneCore/cards/ui/FavoriteSortPickerView.h"

#include "platform/ui/SegmentedButtons.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QToolButton>

namespace orvane {

FavoriteSortPickerView::FavoriteSortPickerView(const PluginLibrary& library, FavoritesStore& favorites,
                                               FavoriteGroupsStore& groups, QWidget* parent)
    : QWidget(parent), library_(library), favorites_(favorites), groups_(groups) {
    setAccessibleName(FavoriteSortPicker::label());
    setToolTip(FavoriteSortPicker::help());
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* group = new QButtonGroup(this);
    group->setExclusive(true);
    for (const FavoriteSortPicker::Segment& segment : FavoriteSortPicker::segments(favorites_)) {
        auto* button = new QToolButton(this);
        button->setText(segment.title);
        button->setCheckable(true);
        button->setAutoRaise(false);
        group->addButton(button);
        layout->addWidget(button);
        buttons_.append(button);
        // The mode is copied into the lambda, since the segment reference ends with the loop.
        connect(button, &QToolButton::clicked, this, [this, mode = segment.mode] {
            FavoriteSortPicker::choose(mode, library_, favorites_, groups_);
            refresh(); // a click on the chosen segment leaves it chosen
        });
    }
    platform::SegmentedButtons::apply(group->buttons());
    connect(&favorites_, &FavoritesStore::sortModeChanged, this, &FavoriteSortPickerView::refresh);
    refresh();
}

void FavoriteSortPickerView::refresh() {
    const QList<FavoriteSortPicker::Segment> segments = FavoriteSortPicker::segments(favorites_);
    // Segments and buttons pair by index. In an exclusive group Qt ignores unchecking the checked
    // button, so going from segment 0 to 1 works by checking button 1, which clears button 0.
    // setChecked does not emit clicked, so this cannot call choose again.
    for (int i = 0; i < segments.size() && i < buttons_.size(); ++i)
        buttons_[i]->setChecked(segments[i].selected);
}

} // namespace orvane
