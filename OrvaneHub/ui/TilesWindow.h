#pragma once
// The Hub's only window ("tiles"): one tile per installed family DAW, the Hub's latest message in
// a banner, and a bottom bar with the settings popover, the mode, the DAWs not installed and
// Refresh. Each time it is shown it rescans. Without a system tray it also carries the menu.

#include "OrvaneHub/HubModel.h"
#include "platform/MenuItem.h"

#include <QHash>
#include <QWidget>
#include <functional>

class QLabel;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QToolButton;

namespace orvane::hub {

class TileView;

class TilesWindow : public QWidget {
    Q_OBJECT

public:
    // `menu`, when given, is the menu-bar menu, reachable from a button of the bottom bar.
    explicit TilesWindow(HubModel& model, std::function<QList<platform::MenuItem>()> menu = {},
                         QWidget* parent = nullptr);

    static constexpr QSize defaultSize{640, 400};
    static constexpr QSize minimumContentSize{540, 360};
    static inline const QString identifier = QStringLiteral("tiles");

    // The tiles shown, in order (tests).
    QList<TileView*> tiles() const;
    void toggleSettings();
    bool settingsShown() const;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refreshTiles();
    void refreshBanner();
    void refreshBar();
    void layoutTiles();

    HubModel& model_;
    QStackedWidget* area_;
    QScrollArea* scroll_;
    QWidget* grid_;
    QHash<QString, TileView*> tilesByID_;
    QList<TileView*> tiles_;
    QWidget* banner_;
    QLabel* bannerIcon_;
    QLabel* bannerText_;
    QLabel* bannerTime_;
    QPushButton* settingsButton_;
    QWidget* settingsPopup_ = nullptr;
    QLabel* mode_;
    QLabel* notInstalled_;
};

} // namespace orvane::hub
