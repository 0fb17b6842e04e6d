/*
 * Builds the header once and the row of digit tiles as often as their content changes. Signals
 * from the slots store and the library lead to refresh(), which compares a snapshot of slots,
 * plug-ins and touch mode with the one last shown and replaces all the tiles when they differ. The
 * global switch has its own path: a click writes to the store, whose signals bring
 * refreshSwitch(). Tiles insert through a callback that goes back to the bar's insertSlot_, with
 * onActivate_ wrapped as the willInsert step.
 */
#include "OrvaneCore/layouts/ui/NumpadBarView.h"

#include "OrvaneCore/cards/TextStyle.h"
#include "OrvaneCore/cards/TouchMode.h"
#include "OrvaneCore/favorites/FavoritesStore.h"
#include "OrvaneCore/favorites/NumpadSlotsStore.h"
#include "OrvaneCore/insertion/InsertionCenter.h"
#include "OrvaneCore/layouts/NumpadGlobalToggle.h"
#include "OrvaneCore/layouts/NumpadSlotInsertion.h"
#include "OrvaneCore/layouts/ui/NumpadSlotTileView.h"
#include "OrvaneCore/library/PluginLibrary.h"
#include "OrvaneCore/looks/Palette.h"
#include "OrvaneCore/model/DAWDriver.h"
#include "OrvaneCore/model/Orvane.h"
#include "OrvaneCore/services/ToastController.h"
#include "OrvaneCore/visuals/ThumbnailStore.h"
#include "platform/ui/ElidedLabel.h"
#include "platform/ui/SymbolIcons.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace orvane {

namespace {

// Red, green and blue go out as 0 to 255 and alpha as a fraction: opaque orange gives "color:
// rgba(255, 149, 0, 1);".
QString colorCss(const QColor& color) {
    return QStringLiteral("color: rgba(%1, %2, %3, %4);")
        .arg(color.red())
        .arg(color.green())
        .arg(color.blue())
        .arg(color.alphaF());
}

QFont sized(const QFont& base, qreal points, QFont::Weight weight = QFont::Normal) {
    QFont font = base;
    font.setPointSizeF(points);
    font.setWeight(weight);
    return font;
}

} // namespace

NumpadBarView::NumpadBarView(PluginLibrary& library, NumpadBarStyle style, std::function<void()> onActivate,
                             QWidget* parent)
    : NumpadBarView(library, style, std::move(onActivate), Collaborators(), parent) {}

NumpadBarView::NumpadBarView(PluginLibrary& library, NumpadBarStyle style, std::function<void()> onActivate,
                             Collaborators collaborators, QWidget* parent)
    : QWidget(parent), library_(library), style_(style), onActivate_(std::move(onActivate)),
      store_(collaborators.store ? *collaborators.store : NumpadSlotsStore::shared()),
      favorites_(collaborators.favorites ? *collaborators.favorites : FavoritesStore::shared()),
      thumbnails_(collaborators.thumbnails ? *collaborators.thumbnails : ThumbnailStore::shared()),
      defaults_(collaborators.defaults ? *collaborators.defaults : platform::UserDefaults::standard()),
      insertSlot_(collaborators.insertSlot ? std::move(collaborators.insertSlot)
                                           : InsertSlot([this](int digit, const auto& willInsert) {
                                                 // Reads store_ and library_ when a digit is
                                                 // inserted, not here. The capture of `this` holds
                                                 // because the function is kept in a member of the
                                                 // bar.
                                                 return NumpadSlotInsertion(store_, library_, ToastController::shared(),
                                                                            InsertionCenter::shared())
                                                     .insert(digit, willInsert);
                                             })),
      dawName_(collaborators.dawName ? std::move(collaborators.dawName)
                                     : std::function<QString()>([] { return Orvane::driver()->displayName(); })),
      tileRow_(new QHBoxLayout) {
    // The header takes its measures with touch mode off and keeps them; refresh() asks for the
    // look again with the current mode, for the tiles alone.
    const NumpadBarLook look = NumpadBarLook::of(style_, false);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(int(look.rowSpacing));

    auto* header = new QHBoxLayout;
    header->setSpacing(8);
    const QColor secondary = Palette::secondaryText();
    const QFont headerFont = sized(font(), look.headerFontSize, QFont::DemiBold);
    auto* symbol = new QLabel(this);
    // Makes the symbol as tall as a line of the header's text.
    const int symbolSize = QFontMetrics(headerFont).height();
    symbol->setPixmap(platform::SymbolIcons::pixmap(QStringLiteral("number.square.fill"), symbolSize, secondary,
                                                    devicePixelRatioF()));
    auto* label = new QLabel(QStringLiteral("Accès rapide Pavé Numérique (0–9)"), this);
    label->setFont(headerFont);
    label->setStyleSheet(colorCss(secondary));
    header->addWidget(symbol);
    header->addWidget(label);
    if (look.showsHeaderControls) {
        const QFont caption = TextStyle(TextStyle::caption).font();
        QColor hintColor = secondary;
        // Scales the alpha the colour already has: 0.5 becomes 0.4.
        hintColor.setAlphaF(secondary.alphaF() * 0.8f);
        // Wrapped onto a second line when the window is narrow, cut on it when narrower still.
        hint_ = new platform::ElidedLabel(this);
        hint_->setText(QStringLiteral("Glissez un plugin sur un emplacement pour l'assigner"));
        hint_->setMaximumLines(2);
        hint_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        hint_->setFont(caption);
        hint_->setColor(hintColor);
        globalSwitch_ = new QCheckBox(NumpadGlobalToggle::barTitle(), this);
        globalSwitch_->setFont(caption);
        globalSwitch_->setToolTip(NumpadGlobalToggle::help());
        warning_ = new QLabel(this);
        warning_->setFont(caption);
        warning_->setToolTip(NumpadGlobalToggle::help());
        warning_->setStyleSheet(colorCss(QColor(255, 149, 0)));
        // The hint takes the room the label leaves: one line when it fits.
        QSizePolicy wide(QSizePolicy::Expanding, QSizePolicy::Preferred);
        // Makes the layout ask for the height at the width given, so the header can grow when the
        // hint wraps.
        wide.setHeightForWidth(true);
        hint_->setSizePolicy(wide);
        header->addWidget(hint_, 1);
        header->addWidget(globalSwitch_);
        header->addWidget(warning_);
        // clicked comes from the user's action and not from setChecked(), so refreshSwitch() can
        // set the box without writing back to the store.
        connect(globalSwitch_, &QCheckBox::clicked, this, [this](bool on) { store_.setGlobalHotKeysEnabled(on); });
        connect(&store_, &NumpadSlotsStore::globalHotKeysEnabledChanged, this, &NumpadBarView::refreshSwitch);
        connect(&store_, &NumpadSlotsStore::unavailableGlobalDigitsChanged, this, &NumpadBarView::refreshSwitch);
        // Called within this branch, as it uses the switch and the warning, which stay null
        // without header controls.
        refreshSwitch();
    } else {
        header->addStretch(1);
    }
    column->addLayout(header);
    tileRow_->setContentsMargins(0, 0, 0, 0);
    column->addLayout(tileRow_);

    connect(&store_, &NumpadSlotsStore::slotsChanged, this, &NumpadBarView::refresh);
    connect(&library_, &PluginLibrary::changed, this, &NumpadBarView::refresh);
    // shown_ is still empty here, so this first call always builds the tiles.
    refresh();
}

// Takes the state from the store rather than from the box, so the switch shows what the store
// holds after a click. Needs the header controls to exist.
void NumpadBarView::refreshSwitch() {
    globalSwitch_->setChecked(store_.globalHotKeysEnabled());
    const std::optional<QString> warning = NumpadGlobalToggle::warning(store_);
    warning_->setText(warning.value_or(QString()));
    warning_->setVisible(warning.has_value());
}

// Builds the tile models first, which is cheap beside making widgets, and records what each digit
// shows in the order of digits(). The widgets are touched only after the comparison.
void NumpadBarView::refresh() {
    QList<NumpadSlotTile> tiles;
    Shown shown{.touchMode = TouchMode::isOn(defaults_), .assigned = {}};
    for (int digit : NumpadSlotsStore::digits()) {
        tiles.append(NumpadSlotTile(digit, store_, library_));
        shown.assigned.append({tiles.last().slot(), tiles.last().plugin()});
    }
    // An equal snapshot keeps the present widgets, with their hover state and thumbnails. An empty
    // shown_ equals no snapshot.
    if (shown_ == shown)
        return;
    shown_ = std::move(shown);
    // Later: a tile may be running the drop or the click that brought this refresh.
    for (NumpadSlotTileView* tile : std::as_const(tiles_)) {
        // Deletion waits for the event loop, so the old tile leaves the layout and the screen now;
        // otherwise it would stand beside its replacement until then.
        tileRow_->removeWidget(tile);
        tile->hide();
        tile->deleteLater();
    }
    tiles_.clear();

    const NumpadBarLook look = NumpadBarLook::of(style_, shown_->touchMode);
    tileRow_->setSpacing(int(look.tileSpacing));
    // An open tile menu may outlive the bar.
    const NumpadSlotTile::Insert insert = [self = QPointer<NumpadBarView>(this)](int digit) {
        if (!self)
            return;
        std::function<void(const AudioPlugin&)> willInsert;
        // Copies the callback instead of reaching through `self`, so that it does not depend on
        // the bar when it runs. Without onActivate_, willInsert stays an empty function, and
        // insertSlot_ receives it as such.
        if (self->onActivate_)
            willInsert = [activate = self->onActivate_](const AudioPlugin&) { activate(); };
        self->insertSlot_(digit, willInsert);
    };
    for (const NumpadSlotTile& slot : std::as_const(tiles)) {
        auto* tile =
            new NumpadSlotTileView(slot, look, {store_, library_, favorites_, thumbnails_, insert, dawName_}, this);
        // The same stretch for each tile shares the row's spare width evenly.
        tileRow_->addWidget(tile, 1);
        tiles_ << tile;
    }
}

} // namespace orvane
