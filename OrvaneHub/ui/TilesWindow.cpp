/*
 * Builds the tiles window and keeps it in step with the model: a grid of tiles or an empty page, a
 * message banner and a bottom bar. The constructor creates all the widgets once and connects the
 * model's signals to three refresh methods, which read the model again rather than receive the
 * change. Tiles are kept between refreshes under their member's id, while their positions are
 * computed by hand from the width of the scroll area. Only the settings popup is made on demand.
 */
#include "OrvaneHub/ui/TilesWindow.h"

#include "OrvaneHub/TilesWindowTexts.h"
#include "OrvaneHub/ui/SettingsForm.h"
#include "OrvaneHub/ui/TileView.h"
#include "platform/ui/MenuAdapter.h"
#include "platform/ui/SymbolIcons.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QSizePolicy>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace orvane::hub {

namespace {

constexpr int padding = 20;
constexpr int spacing = 16;
// The narrowest and widest tile that layoutTiles aims for; its column count comes from the first
// and its cap from the second.
constexpr int minimumColumn = 230;
constexpr int maximumColumn = 280;

struct LevelLook {
    QString symbol;
    QColor color;
};

// One place decides how a level looks; the banner uses the colour for its icon and, much fainter,
// for its background.
LevelLook look(HubMessage::Level level) {
    switch (level) {
    case HubMessage::Level::info:
        return {QStringLiteral("checkmark.circle.fill"), QColor(48, 209, 88)};
    case HubMessage::Level::warning:
        return {QStringLiteral("exclamationmark.triangle.fill"), QColor(255, 159, 10)};
    case HubMessage::Level::error:
        return {QStringLiteral("xmark.octagon.fill"), QColor(255, 69, 58)};
    }
    // Reached only by a value outside the three levels, and gives an empty look.
    return {};
}

QLabel* caption(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    QFont font = label->font();
    font.setPointSizeF(font.pointSizeF() * 0.85);
    label->setFont(font);
    label->setForegroundRole(QPalette::PlaceholderText);
    return label;
}

} // namespace

TilesWindow::TilesWindow(HubModel& model, std::function<QList<platform::MenuItem>()> menu, QWidget* parent)
    : QWidget(parent), model_(model) {
    setObjectName(identifier);
    setWindowTitle(QStringLiteral("OrvaneHub"));
    setMinimumSize(minimumContentSize);
    resize(defaultSize);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // A stack of two pages: the scroll area is added first and gets index 0, the empty page gets
    // index 1. refreshTiles picks a page by these numbers, so the order of the two addWidget calls
    // matters.
    area_ = new QStackedWidget(this);
    scroll_ = new QScrollArea(area_);
    scroll_->setFrameShape(QFrame::NoFrame);
    // The grid takes the width of the viewport, while its minimum height, set by layoutTiles,
    // decides when a scroll bar is needed.
    scroll_->setWidgetResizable(true);
    grid_ = new QWidget(scroll_);
    scroll_->setWidget(grid_);
    // The viewport is watched rather than the window, because its width also changes when a scroll
    // bar comes or goes.
    scroll_->viewport()->installEventFilter(this);
    area_->addWidget(scroll_);
    auto* empty = new QWidget(area_);
    auto* emptyLayout = new QVBoxLayout(empty);
    emptyLayout->addStretch();
    auto* emptyIcon = new QLabel(empty);
    emptyIcon->setPixmap(platform::SymbolIcons::pixmap(
        QStringLiteral("music.note.house"), 48, palette().color(QPalette::PlaceholderText), devicePixelRatioF()));
    emptyIcon->setAlignment(Qt::AlignCenter);
    emptyLayout->addWidget(emptyIcon);
    auto* emptyTitle = new QLabel(TilesWindowTexts::emptyTitle(), empty);
    QFont titleFont = emptyTitle->font();
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.3);
    titleFont.setWeight(QFont::DemiBold);
    emptyTitle->setFont(titleFont);
    emptyTitle->setAlignment(Qt::AlignCenter);
    emptyLayout->addWidget(emptyTitle);
    auto* emptyText = caption(TilesWindowTexts::emptyDescription(), empty);
    emptyText->setWordWrap(true);
    emptyText->setAlignment(Qt::AlignCenter);
    emptyLayout->addWidget(emptyText);
    emptyLayout->addStretch();
    area_->addWidget(empty);
    layout->addWidget(area_, 1);

    banner_ = new QWidget(this);
    banner_->setAutoFillBackground(true);
    auto* bannerLayout = new QHBoxLayout(banner_);
    bannerLayout->setContentsMargins(16, 8, 16, 8);
    bannerLayout->setSpacing(8);
    bannerIcon_ = new QLabel(banner_);
    bannerIcon_->setFixedSize(18, 18);
    bannerLayout->addWidget(bannerIcon_, 0, Qt::AlignTop);
    bannerText_ = new QLabel(banner_);
    bannerText_->setTextFormat(Qt::PlainText);
    bannerText_->setWordWrap(true);
    bannerText_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // A long message wraps and the banner grows with it: the height follows the width it gets.
    bannerText_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::MinimumExpanding);
    // Its resize events drive the wrapped height in eventFilter.
    bannerText_->installEventFilter(this);
    bannerLayout->addWidget(bannerText_, 1, Qt::AlignTop);
    bannerTime_ = caption(QString(), banner_);
    bannerTime_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    bannerLayout->addWidget(bannerTime_, 0, Qt::AlignTop);
    auto* dismiss = new QToolButton(banner_);
    dismiss->setAutoRaise(true);
    dismiss->setIcon(platform::SymbolIcons::pixmap(QStringLiteral("xmark.circle.fill"), 16,
                                                   palette().color(QPalette::PlaceholderText), devicePixelRatioF()));
    dismiss->setToolTip(QStringLiteral("Fermer"));
    // The button does not touch the banner: it clears the message in the model, and refreshBanner
    // hides the banner once it finds none.
    connect(dismiss, &QToolButton::clicked, &model_, &HubModel::clearMessage);
    bannerLayout->addWidget(dismiss, 0, Qt::AlignTop);
    layout->addWidget(banner_);

    auto* divider = new QFrame(this);
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Plain);
    divider->setForegroundRole(QPalette::Mid);
    layout->addWidget(divider);

    auto* bar = new QWidget(this);
    auto* barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(16, 10, 16, 10);
    barLayout->setSpacing(12);
    settingsButton_ = new QPushButton(QStringLiteral("Réglages"), bar);
    settingsButton_->setIcon(platform::SymbolIcons::pixmap(QStringLiteral("gearshape"), 16,
                                                           palette().color(QPalette::ButtonText), devicePixelRatioF()));
    connect(settingsButton_, &QPushButton::clicked, this, &TilesWindow::toggleSettings);
    barLayout->addWidget(settingsButton_);
    mode_ = caption(QString(), bar);
    barLayout->addWidget(mode_);
    barLayout->addStretch();
    notInstalled_ = caption(QString(), bar);
    barLayout->addWidget(notInstalled_);
    auto* refresh = new QPushButton(QStringLiteral("Actualiser"), bar);
    refresh->setIcon(platform::SymbolIcons::pixmap(QStringLiteral("arrow.clockwise"), 16,
                                                   palette().color(QPalette::ButtonText), devicePixelRatioF()));
    refresh->setToolTip(QStringLiteral("Relit les DAW et les apps Orvane installés."));
    connect(refresh, &QPushButton::clicked, &model_, &HubModel::refresh);
    barLayout->addWidget(refresh);
    if (menu) {
        // No system tray: the menu-bar menu lives here.
        auto* menuButton = new QToolButton(bar);
        menuButton->setIcon(platform::SymbolIcons::pixmap(QStringLiteral("square.grid.2x2"), 16,
                                                          palette().color(QPalette::ButtonText), devicePixelRatioF()));
        menuButton->setToolTip(QStringLiteral("OrvaneHub"));
        menuButton->setPopupMode(QToolButton::InstantPopup);
        auto* popup = new QMenu(menuButton);
        // The builder is moved into the adapter, so it must not be used after this line.
        platform::MenuAdapter::attach(*popup, std::move(menu));
        menuButton->setMenu(popup);
        barLayout->addWidget(menuButton);
    }
    layout->addWidget(bar);

    // A change of statuses feeds two methods: the tiles, and the bar, whose list of DAWs not
    // installed depends on it as well.
    connect(&model_, &HubModel::statusesChanged, this, &TilesWindow::refreshTiles);
    connect(&model_, &HubModel::messageChanged, this, &TilesWindow::refreshBanner);
    connect(&model_, &HubModel::autoModeChanged, this, &TilesWindow::refreshBar);
    connect(&model_, &HubModel::statusesChanged, this, &TilesWindow::refreshBar);
    // The signals report only later changes, so the first state is read here, once all the widgets
    // these methods use exist.
    refreshTiles();
    refreshBanner();
    refreshBar();
}

QList<TileView*> TilesWindow::tiles() const {
    return tiles_;
}

void TilesWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Reads the installed DAWs and apps again at each showing, as they may have changed while the
    // window was hidden.
    model_.refresh();
}

// Reacts to the two watched widgets but does not swallow the event: the base class gets it and the
// widget still handles its resize.
bool TilesWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == scroll_->viewport() && event->type() == QEvent::Resize)
        layoutTiles();
    // A wrapped label's height depends on its width, so each new width sets a new minimum height.
    // heightForWidth can answer -1, which the max turns into 0.
    if (watched == bannerText_ && event->type() == QEvent::Resize)
        bannerText_->setMinimumHeight(std::max(0, bannerText_->heightForWidth(bannerText_->width())));
    return QWidget::eventFilter(watched, event);
}

// Matches the tiles to the installed members. With tiles A and B and statuses B and C, B is taken
// out of the old map and updated, C is created, and A, left alone in the map, is deleted. The list
// follows the order of the statuses, which is the order on screen.
void TilesWindow::refreshTiles() {
    const auto statuses = model_.installedStatuses();
    QHash<QString, TileView*> kept;
    tiles_.clear();
    for (const family::MemberStatus& status : statuses) {
        TileView* tile = tilesByID_.take(status.member.id);
        if (tile)
            tile->setStatus(status);
        else
            tile = new TileView(status, model_, grid_);
        // A child created after its parent is visible stays hidden until it is shown.
        tile->show();
        kept.insert(status.member.id, tile);
        tiles_.append(tile);
    }
    // Only the members no longer installed are left in the map by now. They must go before the map
    // is replaced, or their tiles would stay in the grid with nothing to reach them.
    qDeleteAll(tilesByID_);
    tilesByID_ = kept;
    area_->setCurrentIndex(statuses.empty() ? 1 : 0);
    layoutTiles();
}

// Places the tiles in rows of equal columns. A viewport of 800 leaves 760 between the paddings, so
// 776 / 246 gives 3 columns of 242 and a left edge of 21. A viewport of 500 leaves 460 and room
// for one column, capped at 280 and centred with its left edge at 110.
void TilesWindow::layoutTiles() {
    const int available = scroll_->viewport()->width() - 2 * padding;
    // One spacing is added because n columns have only n - 1 gaps. The max keeps one column in a
    // very narrow viewport and avoids a division by zero below.
    const int columns = std::max(1, (available + spacing) / (minimumColumn + spacing));
    const int column = std::min(maximumColumn, (available - (columns - 1) * spacing) / columns);
    const int used = columns * column + (columns - 1) * spacing;
    const int left = padding + std::max(0, (available - used) / 2);
    int y = padding;
    for (int i = 0; i < tiles_.size(); ++i) {
        const int row = i / columns;
        const int index = i % columns;
        y = padding + row * (TileView::minimumTileHeight + spacing);
        tiles_[i]->setGeometry(left + index * (column + spacing), y, column, TileView::minimumTileHeight);
    }
    // After the loop y is the top of the last row. Four tiles in 3 columns end at y 266, so the
    // height is 266 + 230 + 20 = 516; without tiles it is 0.
    grid_->setMinimumHeight(tiles_.isEmpty() ? 0 : y + TileView::minimumTileHeight + padding);
}

void TilesWindow::refreshBanner() {
    const auto& message = model_.message();
    banner_->setVisible(message.has_value());
    // With no message the old icon and text stay in the hidden banner and are replaced before it
    // shows again.
    if (!message)
        return;
    const LevelLook levelLook = look(message->level);
    bannerIcon_->setPixmap(platform::SymbolIcons::pixmap(levelLook.symbol, 18, levelLook.color, devicePixelRatioF()));
    bannerText_->setText(message->text);
    bannerTime_->setText(TilesWindowTexts::bannerTime(message->date));
    // Fitted to the new time, so the message gets all the width that remains.
    bannerTime_->setFixedWidth(bannerTime_->sizeHint().width());
    QPalette colours = banner_->palette();
    QColor background = levelLook.color;
    // A tenth of the level's colour tints the background, which is painted because the banner
    // fills itself with its Window colour.
    background.setAlphaF(0.10);
    colours.setColor(QPalette::Window, background);
    banner_->setPalette(colours);
}

void TilesWindow::refreshBar() {
    const bool automatic = model_.autoMode();
    mode_->setText(TilesWindowTexts::modeLabel(automatic));
    mode_->setToolTip(TilesWindowTexts::modeHelp(automatic));
    mode_->setForegroundRole(automatic ? QPalette::Highlight : QPalette::PlaceholderText);
    const QString missing = TilesWindowTexts::notInstalled(model_);
    notInstalled_->setText(missing);
    // Hidden when every released DAW is installed, so the bar keeps no empty label.
    notInstalled_->setVisible(!missing.isEmpty());
}

void TilesWindow::toggleSettings() {
    if (settingsShown()) {
        settingsPopup_->close();
        return;
    }
    // A popup closes itself on a click outside it; the form is built anew each time.
    settingsPopup_ = new QFrame(this, Qt::Popup);
    // Closing the popup also deletes it with its form, whichever way it was closed.
    settingsPopup_->setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(settingsPopup_);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new SettingsForm(model_, settingsPopup_));
    // Sized before it is placed, because the position below needs its real height.
    settingsPopup_->adjustSize();
    const QPoint corner = settingsButton_->mapToGlobal(QPoint(0, 0));
    // Opens upward, since the button is in the bottom bar: for a button at y 600 and a popup 300
    // high, the top is at 296, which leaves a gap of 4.
    settingsPopup_->move(corner.x(), corner.y() - settingsPopup_->height() - 4);
    settingsPopup_->show();
}

bool TilesWindow::settingsShown() const {
    // The pointer is tested first, as there is no popup before the first opening.
    return settingsPopup_ && settingsPopup_->isVisible();
}

} // namespace orvane::hub
