#pragma once
// The row above the library's layouts: the title, the number of families listed, one chip per
// active filter, the favourites' sort picker, the running capture's indicator and the scan's
// spinner. Rebuilt from the library, the groups and the capture service whenever they change.

#include "OrvaneCore/library/CaptureFilter.h"

#include <QWidget>
#include <functional>
#include <optional>

class QHBoxLayout;
class QLabel;
class QPushButton;

namespace orvane {

class FavoriteGroupsStore;
class FavoritesStore;
class FilterChip;
class PluginLibrary;
class VisualCaptureService;

class LibraryHeaderView : public QWidget {
    Q_OBJECT

public:
    // `showCaptureProgress` gets the library's filters as a capture filter, none without one.
    LibraryHeaderView(PluginLibrary& library, FavoriteGroupsStore& groups, FavoritesStore& favorites,
                      VisualCaptureService& capture,
                      std::function<void(std::optional<CaptureFilter>)> showCaptureProgress, QWidget* parent = nullptr);

    // The number of families the screen lists.
    void setCount(int count);

    QString title() const;
    QList<FilterChip*> chips() const;
    QPushButton* captureIndicator() const;
    bool showsSortPicker() const;
    bool showsScanIndicator() const;

private:
    void rebuild();

    PluginLibrary& library_;
    FavoriteGroupsStore& groups_;
    FavoritesStore& favorites_;
    VisualCaptureService& capture_;
    std::function<void(std::optional<CaptureFilter>)> showCaptureProgress_;
    QHBoxLayout* row_;
    QLabel* title_;
    QLabel* count_;
    QList<QWidget*> items_; // what rebuild() makes again: chips, picker, indicators
};

} // namespace orvane
