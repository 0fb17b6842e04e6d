/*
 * Shows one plug-in family as a rack module and lets the user select, drag, insert or open its
 * menu. setFamily() takes new content and calls rebuildControls(), which makes or updates the
 * child widgets and ends in arrange(); that places them, then lays out the text around them.
 * paintEvent() draws from the stored layout, so a change in content or size has to pass through
 * arrange() first. Hover and selection are two levels from 0 to 1, both driven by one animation
 * and read by the painting. A module can be given another family and keeps most of its widgets.
 */
#include "OrvaneCore/layouts/ui/RackModuleView.h"
#include "OrvaneCore/cards/AddToGroupMenu.h"
#include "OrvaneCore/cards/FavoriteOrderArrows.h"
#include "OrvaneCore/cards/HiddenBadge.h"
#include "OrvaneCore/cards/PluginThumbnail.h"
#include "OrvaneCore/cards/PluginTypeColor.h"
#include "OrvaneCore/cards/TextStyle.h"
#include "OrvaneCore/cards/TypeBadge.h"
#include "OrvaneCore/cards/VariantCountBadge.h"
#include "OrvaneCore/cards/ui/CapsuleButton.h"
#include "OrvaneCore/cards/ui/CapsulePainter.h"
#include "OrvaneCore/cards/ui/CapsuleSprite.h"
#include "OrvaneCore/cards/ui/FamilyFavoriteButtonView.h"
#include "OrvaneCore/cards/ui/FamilyPickerButton.h"
#include "OrvaneCore/cards/ui/FavoriteOrderArrowsView.h"
#include "OrvaneCore/cards/ui/PluginContextMenuSource.h"
#include "OrvaneCore/cards/ui/PluginDrag.h"
#include "OrvaneCore/cards/ui/PluginThumbnailPainter.h"
#include "OrvaneCore/favorites/FavoriteGroupsStore.h"
#include "OrvaneCore/insertion/InsertionCenter.h"
#include "OrvaneCore/layouts/BrushedTexture.h"
#include "OrvaneCore/layouts/RackColor.h"
#include "OrvaneCore/layouts/RackEar.h"
#include "OrvaneCore/layouts/ui/PluginMenuActions.h"
#include "OrvaneCore/layouts/ui/RackBadge.h"
#include "OrvaneCore/layouts/ui/RackInsertButton.h"
#include "OrvaneCore/layouts/ui/RackRoundButton.h"
#include "OrvaneCore/model/DAWDriver.h"
#include "OrvaneCore/model/Orvane.h"
#include "platform/UserDefaults.h"
#include "platform/ui/ElidedLines.h"
#include "platform/ui/MenuAdapter.h"
#include "platform/ui/PaintCache.h"
#include "platform/ui/SymbolIcons.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QGraphicsOpacityEffect>
#include <QHelpEvent>
#include <QLinearGradient>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>
#include <QVariantAnimation>

namespace orvane {

namespace {

using RC = RackColor;
// nameSpacing separates the name's last line and the badges after it; columnSpacing separates
// name, maker and strip. textTop() and paintEvent() both add up columnSpacing, so the text stays
// centred only while they agree.
constexpr qreal nameSpacing = 8;
constexpr qreal columnSpacing = 6;
constexpr qreal badgeSpacing = 6;
constexpr qreal ledSide = 7;
constexpr qreal ledInset = 6;
const QColor groupTint = QColor::fromRgbF(1.0f, 0.8f, 0.0f);

// The disc behind the star.
class Disc : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        RackRoundButton::paintDisc(painter, QRectF(rect()));
    }
};

QFont nameFont() {
    return TextStyle(TextStyle::title2).font(QFont::Black);
}

// Measured in textTop() and arrange() and drawn in paintEvent(), so all three take it from here:
// the letter spacing widens the text, and eliding with another font would cut it at the wrong
// place.
QFont makerFont() {
    QFont font = TextStyle(TextStyle::caption).font(QFont::DemiBold);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 1.5);
    return font;
}

// The name takes at most two lines.
constexpr int nameLineCount = 2;

} // namespace

RackModuleView::RackModuleView(Collaborators collaborators, QWidget* parent)
    : QWidget(parent), c_(std::move(collaborators)) {
    // A module given no menu gets one from PluginMenuActions. completed() adds the merge panel
    // only when there is a library, while the number-pad submenu falls back on the shared store.
    if (!c_.contextMenu)
        c_.contextMenu = PluginContextMenuSource(PluginMenuActions::completed({}));
    setMouseTracking(true);
    setAttribute(Qt::WA_Hover);
    animation_ = new QVariantAnimation(this);
    animation_->setDuration(animationMilliseconds);
    animation_->setEasingCurve(QEasingCurve::OutCubic);
    // The animation only yields a progress from 0 to 1; animateTo() maps it onto the hover and
    // selection levels.
    animation_->setStartValue(0.0);
    animation_->setEndValue(1.0);

    arrows_ = new FavoriteOrderArrowsView(FavoritesStore::shared(), c_.groups, c_.defaults, this);
    favoriteDisc_ = new Disc(this);
    groupButton_ = new RackRoundButton(this);
    groupButton_->setToolTip(AddToGroupMenu::iconHelp());
    groupButton_->setIcon(
        QIcon(platform::SymbolIcons::pixmap(AddToGroupMenu::symbol(), 14, RC::white(0.75), qApp->devicePixelRatio())));
    auto* groupMenu = new QMenu(groupButton_);
    // The items are read from content_ when the callback runs, so the one menu serves whichever
    // family the module shows.
    platform::MenuAdapter::attach(*groupMenu, [this] {
        // Filled once before the module has a family.
        return content_.family.variants.isEmpty() ? QList<platform::MenuItem>()
                                                  : AddToGroupMenu::items(content_.representative(), c_.groups);
    });
    groupButton_->setMenu(groupMenu);
    insertButton_ = new RackInsertButton(this);
    insertButton_->setFocusPolicy(Qt::NoFocus);
    insertButton_->setCursor(Qt::PointingHandCursor);
    // The representative is taken at the click, so this connection stays right after the module is
    // given another family.
    connect(insertButton_, &QPushButton::clicked, this, [this] { c_.insertion.insert(content_.representative()); });
    // Drops the picture along with the store it loads from; paintEvent() then passes no image to
    // the thumbnail painter.
    connect(&c_.thumbnails, &QObject::destroyed, this, [this] { thumbnail_.reset(); });
}

RackModuleView::~RackModuleView() = default;

void RackModuleView::setFamily(const RackModuleContent& content, bool selected, bool touchMode,
                               const std::optional<FavoriteReorderContext>& reorder) {
    // Compared before content_ is replaced. A module with no variants yet counts as showing
    // another family, so its first content appears in its final state instead of fading in.
    const bool sameFamily = content_.family.id == content.family.id && !content_.family.variants.isEmpty();
    const bool wasSelected = selected_;
    content_ = content;
    selected_ = selected;
    touchMode_ = touchMode;
    reorder_ = reorder;
    // Another family takes over no hover, and its selection level is set straight to its end
    // value. For the same family the levels stay, so that a change of selection can start from
    // them.
    if (!sameFamily) {
        hovering_ = false;
        hoverLevel_ = 0;
        selectionLevel_ = selected ? 1 : 0;
    }
    // Made at the first family, since it needs a plug-in to show; later families are handed to the
    // same object, which keeps its connection to update().
    if (!thumbnail_) {
        thumbnail_ = std::make_unique<PluginThumbnail>(content_.family.visualRepresentative(),
                                                       RackModuleLayout::pictureMaxPixel, c_.thumbnails);
        connect(thumbnail_.get(), &PluginThumbnail::imageChanged, this, qOverload<>(&QWidget::update));
    } else {
        thumbnail_->setPlugin(content_.family.visualRepresentative());
    }
    setToolTip(content_.tooltip(Orvane::driver()->displayName()));
    // Comes after the levels are set, because rebuildControls() reads hoverLevel_ through
    // currentOpacity() for a hidden plug-in.
    rebuildControls();
    if (sameFamily && wasSelected != selected)
        animateTo(hovering_ ? 1 : 0, selected ? 1 : 0);
    else
        update();
}

// A hidden plug-in's module is half transparent at rest and rises to 0.5 + 0.3 = 0.8 under the
// mouse; the others stay opaque.
qreal RackModuleView::currentOpacity() const {
    return content_.hidden ? 0.5 + 0.3 * hoverLevel_ : 1.0;
}

// Both levels move together from where they stand now, so an interrupted fade goes on without a
// jump: leaving at a hover level of 0.4 runs from 0.4 to 0, not from 1. As one animation drives
// both, each caller has to pass the target of the level it does not mean to change as well.
void RackModuleView::animateTo(qreal hover, qreal selection) {
    const qreal fromHover = hoverLevel_, fromSelection = selectionLevel_;
    animation_->stop();
    // Removes the handler of the previous run. Left connected, it would go on writing its own
    // start and target values into the same two levels.
    animation_->disconnect(this);
    connect(animation_, &QVariantAnimation::valueChanged, this, [=, this](const QVariant& value) {
        const qreal progress = value.toReal();
        hoverLevel_ = fromHover + (hover - fromHover) * progress;
        selectionLevel_ = fromSelection + (selection - fromSelection) * progress;
        // The effect is there only while the plug-in is hidden; see rebuildControls().
        if (auto* effect = qobject_cast<QGraphicsOpacityEffect*>(graphicsEffect()))
            effect->setOpacity(currentOpacity());
        update();
    });
    animation_->start();
}

// Changes the look alone: no control depends on the selection, so nothing is rebuilt or laid out
// again.
void RackModuleView::setSelected(bool selected) {
    if (selected == selected_)
        return;
    selected_ = selected;
    animateTo(hovering_ ? 1 : 0, selected ? 1 : 0);
}

// Chooses the badges that fit in the given width after the type label, which is kept whatever the
// width. Groups come first and tags after them, and badges are dropped from the end, so the tags
// go before any group does. What is left out is counted in a last "+n" badge, and overflowHelp_
// gets the text for its tooltip.
void RackModuleView::rebuildStrip(qreal width) {
    typeLabel_ = TypeBadge{content_.representative().effectiveType()}.label();
    QList<RackBadge> badges;
    for (const QString& path : content_.groupPaths)
        badges << RackBadge{path, QStringLiteral("star.fill"), groupTint};
    for (const QString& tag : content_.tagBadges())
        badges << RackBadge{tag, QStringLiteral("tag.fill"), RC::grey(0.7)};
    const qsizetype tags = content_.representative().tags.size();
    // Starts with the tags that tagBadges() already leaves out, then grows by one for each badge
    // dropped below. With 5 tags of which 3 have badges it starts at 2; dropping those 3 and one
    // group makes the badge read "+6".
    qsizetype left = tags - content_.tagBadges().size();
    const auto overflow = [&left] { return RackBadge{QStringLiteral("+%1").arg(left), QString(), RC::grey(0.7)}; };
    // Adds up the strip afresh at each call, as both the list and the "+n" badge change between
    // calls. The "+n" badge takes room as soon as anything is left out, and it can widen when its
    // number gains a digit.
    const auto fits = [&] {
        qreal total = CapsulePainter::size(typeLabel_).width();
        for (const RackBadge& badge : std::as_const(badges))
            total += badgeSpacing + badge.size().width();
        if (left > 0)
            total += badgeSpacing + overflow().size().width();
        // Badges land on whole pixels: one of slack.
        return total + 1 <= width;
    };
    QStringList droppedGroups;
    // Ends at the latest when no badge is left, even if the type label and "+n" are still too wide
    // together; paintBadges() clips the strip.
    while (!badges.isEmpty() && !fits()) {
        // Once the list is no longer than the groups, its last badge is a group. Names are
        // prepended because they are taken from the end, which keeps the tooltip in the order of
        // the badges.
        if (badges.size() <= content_.groupPaths.size())
            droppedGroups.prepend(badges.last().text);
        badges.removeLast();
        ++left;
    }
    hasOverflow_ = left > 0;
    if (hasOverflow_)
        badges << overflow();
    stripBadges_ = badges;
    if (tags > 0)
        droppedGroups << content_.overflowHelp();
    overflowHelp_ = droppedGroups.join(QStringLiteral(", "));
}

// Brings each child widget in line with content_, touchMode_ and reorder_, reusing what it can. It
// has to end in arrange(), since the sizes, the visible pickers and the badges after the name may
// all have changed.
void RackModuleView::rebuildControls() {
    const PluginFamily& family = content_.family;
    const AudioPlugin plugin = content_.representative();
    const QColor tint = PluginTypeColor::of(plugin.effectiveType());
    const RackModuleLayout numbers = layout();
    const int side = qRound(numbers.roundButtonSide());

    // Without a favourite order the arrows take no space at all.
    if (reorder_ || arrows_->arrows().isShown())
        arrows_->setArrows(FavoriteOrderArrows{.family = family,
                                               .axis = FavoriteOrderArrows::Axis::vertical,
                                               .onImage = false,
                                               .context = reorder_,
                                               .touchMode = touchMode_});
    favoriteDisc_->setFixedSize(side, side);
    // The star is a child of the disc and centred in it, so arrange() only has to move the disc.
    if (!star_)
        star_ = new FamilyFavoriteButtonView(family, 16, FavoritesStore::shared(), PluginVariantStore::shared(),
                                             c_.defaults, favoriteDisc_);
    else
        star_->setFamily(family);
    const QSize starSize = star_->sizeHint();
    star_->setGeometry((side - starSize.width()) / 2, (side - starSize.height()) / 2, starSize.width(),
                       starSize.height());
    groupButton_->setFixedSize(side, side);
    insertButton_->setToolTip(content_.insertHelp(Orvane::driver()->displayName()));
    // The symbol, font and padding depend on the touch mode alone, so they are redone only when it
    // changes and not for each family. arrange() repeats the symbol sizes (16 or 12) and the
    // horizontal paddings (12 or 8) in its widths; change them together.
    if (controlsTouchMode_ != touchMode_) {
        controlsTouchMode_ = touchMode_;
        insertButton_->setIcon(QIcon(platform::SymbolIcons::pixmap(
            QStringLiteral("arrow.down.to.line"), touchMode_ ? 16 : 12, Qt::white, qApp->devicePixelRatio())));
        QFont insertFont = TextStyle(touchMode_ ? TextStyle::title2 : TextStyle::callout).font(QFont::Bold);
        if (touchMode_)
            insertFont.setPointSizeF(15); // title 3
        insertButton_->setFont(insertFont);
        insertButton_->setPadding(touchMode_ ? 12 : 8, touchMode_ ? 6 : 3);
    }
    insertButton_->setTint(tint);

    // The pickers are kept for the next family while their tint holds.
    const bool variants = content_.displayVariantCount() >= 2;
    const bool formats = family.formats().size() >= 2;
    // The tint is handed over only when a picker is made, so another tint means new pickers.
    // Deleting one empties its QPointer, and keep() below then takes the path that makes it again.
    if (tint != pickerTint_) {
        pickerTint_ = tint;
        delete variantPicker_;
        delete formatPicker_;
        delete combinedPicker_;
    }
    // Leaves the picker in one of three states: deleted when not wanted, given the new family when
    // it exists, or made new. Deleting through an empty pointer does nothing.
    const auto keep = [&](QPointer<FamilyPickerButton>& picker, bool wanted, FamilyPickerButton::Kind kind) {
        if (!wanted) {
            delete picker;
        } else if (picker) {
            picker->setFamily(family);
        } else {
            picker = new FamilyPickerButton(kind, family, tint, PluginVariantStore::shared(),
                                            PluginFormatPreference::shared(), c_.insertion, this);
        }
    };
    keep(variantPicker_, variants, FamilyPickerButton::Kind::variant);
    keep(formatPicker_, formats, FamilyPickerButton::Kind::format);
    // The combined picker stands in for the two others when room is short, so it exists only when
    // both of them do. All three are kept ready and arrange() decides which are shown.
    keep(combinedPicker_, variants && formats, FamilyPickerButton::Kind::variantFormat);
    // This list holds plain pointers, so it is filled again after keep() may have deleted pickers;
    // an old entry would dangle.
    separatePickers_.clear();
    for (FamilyPickerButton* picker : {variantPicker_.data(), formatPicker_.data()})
        if (picker)
            separatePickers_ << picker;

    // The widgets that follow the name, in order: the variant count, then the hidden mark. Each is
    // made when first needed and afterwards only shown or hidden, so a widget can exist without
    // being in this list.
    nameBadges_.clear();
    if (variants) {
        const VariantCountBadge count{content_.displayVariantCount()};
        if (!countBadge_)
            countBadge_ = new CapsuleButton(this);
        countBadge_->setLabel(count.label());
        countBadge_->setToolTip(count.help());
        nameBadges_ << countBadge_;
    }
    if (countBadge_)
        countBadge_->setVisible(variants);
    if (content_.hidden) {
        const HiddenBadge hidden{.plugin = plugin, .reason = *content_.hidden, .compact = true, .family = family};
        if (!hiddenBadge_)
            hiddenBadge_ = new CapsuleButton(this);
        hiddenBadge_->setLabel(hidden.label());
        hiddenBadge_->setToolTip(hidden.help());
        // The action holds its own copy of the badge's data, so it is set again for each family;
        // otherwise a click would act on the plug-in shown before.
        hiddenBadge_->setAction([hidden, store = &c_.hidden] { hidden.click(*store); });
        nameBadges_ << hiddenBadge_;
    }
    if (hiddenBadge_)
        hiddenBadge_->setVisible(content_.hidden.has_value());

    // The effect is installed only for a hidden plug-in, so the other modules paint directly
    // instead of through an offscreen pixmap. The widget owns it, and setting null deletes it.
    if (content_.hidden) {
        auto* effect = qobject_cast<QGraphicsOpacityEffect*>(graphicsEffect());
        if (!effect) {
            effect = new QGraphicsOpacityEffect(this);
            setGraphicsEffect(effect);
        }
        effect->setOpacity(currentOpacity());
    } else if (graphicsEffect()) {
        setGraphicsEffect(nullptr);
    }
    arrange();
}

// The part between the two ears, over the full height.
QRectF RackModuleView::faceRect(const QSizeF& size) {
    return {RackModuleLayout::earWidth, 0, size.width() - 2 * RackModuleLayout::earWidth, size.height()};
}

// At the left of the face and centred in its height. It depends only on the size and the touch
// mode, which lets chrome() draw the picture's outer edge without a module.
QRectF RackModuleView::thumbnailRect(const QSizeF& size, bool touchMode) {
    const RackModuleLayout numbers = RackModuleLayout::of(size.width(), touchMode);
    const QRectF face = faceRect(size);
    return {face.left() + RackModuleLayout::facePadding, face.center().y() - numbers.thumbnailHeight / 2,
            numbers.thumbnailWidth, numbers.thumbnailHeight};
}

// Places everything for the current size. The order matters: the button row comes first, because
// textRect() ends at the favourite disc; then the badge strip and the name are fitted to the width
// that remains; the badges after the name come last, as they start where its last line ends.
void RackModuleView::arrange() {
    const RackModuleLayout numbers = layout();
    const QRectF face = faceRect();
    const qreal gap = numbers.actionGap();

    arrows_->setVisible(arrows_->arrows().isShown());
    if (arrows_->arrows().isShown()) {
        const QSize arrowsSize = arrows_->sizeHint();
        arrows_->setGeometry(QRect(QPoint(int((RackModuleLayout::earWidth - arrowsSize.width()) / 2),
                                          int((height() - arrowsSize.height()) / 2)),
                                   arrowsSize));
    }

    const QFontMetricsF insertMetrics(insertButton_->font());
    const qreal insertHeight = touchMode_ ? 36 : 26;
    // The symbol with its padding on both sides: 12 + 2 * 8 = 28, or 16 + 2 * 12 = 40 in touch
    // mode. The button is made 2 wider than that below.
    const qreal symbolInsert = (touchMode_ ? 16 : 12) + 2 * (touchMode_ ? 12 : 8);
    const qreal labelledInsert = symbolInsert + 6 + insertMetrics.horizontalAdvance(QStringLiteral("Insérer"));
    qreal separate = 0;
    for (QWidget* picker : separatePickers_)
        separate += picker->sizeHint().width();
    if (separatePickers_.size() == 2)
        separate += gap;
    const RackModuleLayout::Controls controls{.favorite = numbers.roundButtonSide(),
                                              .groupMenu = numbers.roundButtonSide(),
                                              .labelledInsert = labelledInsert,
                                              .symbolInsert = symbolInsert,
                                              .separatePickers = separate,
                                              .combinedPicker =
                                                  combinedPicker_ ? qreal(combinedPicker_->sizeHint().width()) : 0};
    arrangement_ = numbers.arrangement(controls);
    using A = RackModuleLayout::Arrangement;
    // Some arrangements call for the combined picker, but a family with only variants or only
    // formats has none; its single picker then stays in the row.
    const bool combined = (arrangement_ == A::combinedPicker || arrangement_ == A::withoutGroupMenu) && combinedPicker_;
    const bool labelled = arrangement_ == A::labelledInsert;
    insertButton_->setText(labelled ? QStringLiteral("Insérer") : QString());
    insertButton_->setFixedSize(int(labelled ? labelledInsert : symbolInsert) + 2, int(insertHeight));

    // The row from left to right. The disc has to stay first: textRect() takes its left edge as
    // the end of the text.
    QList<QWidget*> row{favoriteDisc_};
    groupButton_->setVisible(arrangement_ != A::withoutGroupMenu);
    if (arrangement_ != A::withoutGroupMenu)
        row << groupButton_;
    row << insertButton_;
    for (QWidget* picker : separatePickers_)
        picker->setVisible(!combined);
    if (combinedPicker_)
        combinedPicker_->setVisible(combined);
    if (combined)
        row << combinedPicker_;
    else
        row << separatePickers_;
    // The round buttons and "Insérer" have fixed sizes; the pickers their natural ones.
    const auto sizeOf = [this](QWidget* widget) {
        return widget == insertButton_ || widget == favoriteDisc_ || widget == groupButton_ ? widget->size()
                                                                                            : widget->sizeHint();
    };
    qreal rowWidth = 0;
    for (QWidget* widget : row)
        rowWidth += sizeOf(widget).width();
    rowWidth += gap * (row.size() - 1);
    const qreal right = face.right() - RackModuleLayout::facePadding;
    // The row is aligned to the right. Three widgets of 30 with gaps of 6 take 3 * 30 + 2 * 6 =
    // 102, so the first starts 102 left of the face's padding.
    qreal x = right - rowWidth;
    for (QWidget* widget : row) {
        const QSize size = sizeOf(widget);
        widget->setGeometry(QRect(QPoint(qRound(x), qRound(face.center().y() - size.height() / 2.0)), size));
        widget->show();
        x += size.width() + gap;
    }

    // The text column, laid out once for the paintings to come. The name takes the lines it
    // needs, at most two, shrinking to 85 % of its size before it is cut; its badges follow its
    // last line.
    const QRectF text = textRect();
    rebuildStrip(text.width());
    qreal badgesWidth = 0;
    for (QWidget* badge : nameBadges_)
        badgesWidth += nameSpacing + badge->sizeHint().width();
    const qreal lineWidth = std::max<qreal>(20, text.width());
    // The last argument is the room on the last line, less what the badges after the name take:
    // with a line of 200 and one badge of 40, that is 200 - 48 = 152. Both widths are held at 20
    // or more, so a very narrow module still asks for a usable line.
    const platform::ElidedLines::Shrunk title = platform::ElidedLines::shrunk(
        content_.title(), nameFont(), lineWidth, nameLineCount, 0.85, std::max<qreal>(20, lineWidth - badgesWidth));
    titleFont_ = title.font;
    titleLines_ = title.lines;
    const QFontMetricsF nameMetrics(titleFont_);
    // Needs titleFont_ and titleLines_ from just above, and lastTitleLine() needs this value in
    // turn.
    textTop_ = textTop();
    const QFont maker = makerFont();
    maker_ =
        QFontMetricsF(maker).elidedText(content_.representative().manufacturer.toUpper(), Qt::ElideRight, text.width());
    const QRectF lastLine = lastTitleLine();
    // Without a name the badges start from the text's left edge.
    qreal badgeX = (titleLines_.isEmpty() ? text.left() : lastLine.right()) + nameSpacing;
    for (QWidget* badge : nameBadges_) {
        const QSize size = badge->sizeHint();
        badge->setGeometry(
            QRect(QPoint(qRound(badgeX), qRound(lastLine.top() + (nameMetrics.height() - size.height()) / 2)), size));
        badgeX += size.width() + nameSpacing;
    }
    update();
}

// The column between the picture and the button row, over the full height. It reads the disc's
// current geometry, so it holds only once arrange() has placed the row. Its width stops at 0 when
// the buttons leave no room.
QRectF RackModuleView::textRect() const {
    const QRectF thumb = thumbnailRect();
    qreal right = faceRect().right() - RackModuleLayout::facePadding;
    for (const QWidget* widget : {static_cast<const QWidget*>(favoriteDisc_)})
        right = std::min<qreal>(right, widget->geometry().left());
    const qreal left = thumb.right() + RackModuleLayout::faceSpacing;
    return {left, 0, std::max<qreal>(0, right - RackModuleLayout::faceSpacing - left), qreal(height())};
}

QRectF RackModuleView::lastTitleLine() const {
    if (titleLines_.isEmpty())
        return {};
    const QFontMetricsF metrics(titleFont_);
    return {textRect().left(), textTop_ + qreal(titleLines_.size() - 1) * metrics.height(),
            metrics.horizontalAdvance(titleLines_.last()), metrics.height()};
}

// Centres name, maker and strip together in the height, but starts no higher than the face's inset
// when they are too tall. A one-letter badge gives the strip's height, since a badge's height
// comes from its font and not from its text.
qreal RackModuleView::textTop() const {
    const QFontMetricsF nameMetrics(titleFont_);
    const qreal total = qreal(titleLines_.size()) * nameMetrics.height() + columnSpacing +
                        QFontMetricsF(makerFont()).height() + columnSpacing +
                        RackBadge{QStringLiteral("X")}.size().height();
    return std::max<qreal>(RackModuleLayout::faceInset, (height() - total) / 2);
}

void RackModuleView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    arrange();
}

// Draws the strip chosen by rebuildStrip() and notes where the "+n" badge lands, which event()
// needs for its tooltip.
void RackModuleView::paintBadges(QPainter& painter, const QRectF& strip) {
    // The capsules are copied from cached pixmaps, on whole pixels; glyphs blend differently
    // onto a clear pixmap, so the texts are painted in place over them.
    const auto whole = [](const QPointF& point) { return QPointF(qRound(point.x()), qRound(point.y())); };
    painter.save();
    painter.setClipRect(strip);
    qreal x = strip.left();
    const QSizeF typeSize = CapsulePainter::size(typeLabel_);
    const QRectF type(whole(QPointF(x, strip.center().y() - typeSize.height() / 2)), typeSize);
    // The type label is painted twice from two copies: first the capsule with a transparent text,
    // then the text with a transparent fill, both in the same rectangle.
    CapsuleLabel typeFill = typeLabel_;
    typeFill.foreground = Qt::transparent;
    CapsuleSprite::paint(painter, type, typeFill);
    CapsuleLabel typeText = typeLabel_;
    typeText.fill = Qt::transparent;
    CapsulePainter::paint(painter, type, typeText);
    x += typeSize.width() + badgeSpacing;
    const bool overflow = hasOverflow_;
    // Emptied at each painting, so that a strip without a "+n" badge leaves no old tooltip area
    // behind.
    overflowRect_ = {};
    for (int i = 0; i < stripBadges_.size(); ++i) {
        const RackBadge& badge = stripBadges_[i];
        const QSizeF size = badge.size();
        const QPointF at = whole(QPointF(x, strip.center().y() - size.height() / 2));
        // The thin outline spills half a pixel over the capsule.
        const QRectF area = QRectF(at, size).adjusted(-1, -1, 1, 1);
        // Names the symbol and the tint. The text is left out because this layer does not draw it.
        const QString key =
            QStringList{QStringLiteral("rack-badge"), badge.systemImage, badge.tint.name(QColor::HexArgb)}.join(
                QLatin1Char('|'));
        platform::PaintCache::paint(painter, area, key, [&badge](QPainter& drawing, const QRectF& drawn) {
            // The area was widened by 1 on each side, so the capsule starts 1 in from its corner.
            badge.paintCapsule(drawing, drawn.topLeft() + QPointF(1, 1));
        });
        badge.paintText(painter, at);
        if (overflow && i == stripBadges_.size() - 1)
            overflowRect_ = QRectF(at, size);
        x += size.width() + badgeSpacing;
    }
    painter.restore();
}

// The body, ears, brushed face, the picture's outer edge and the module's edge: the same for
// every module of a size, so drawn once.
const QImage& RackModuleView::chrome(const QSize& size, bool touchMode, qreal devicePixelRatio) {
    static QImage cached; // an image, which may outlive the application object
    static bool cachedTouchMode = false;
    // The image is measured in device pixels, hence the product: a module of 600 by 80 at a ratio
    // of 2 has an image of 1200 by 160.
    if (cached.size() == size * devicePixelRatio && cached.devicePixelRatio() == devicePixelRatio &&
        cachedTouchMode == touchMode)
        return cached;
    cachedTouchMode = touchMode;
    cached = QImage(size * devicePixelRatio, QImage::Format_ARGB32_Premultiplied);
    cached.setDevicePixelRatio(devicePixelRatio);
    cached.fill(Qt::transparent);
    QPainter painter(&cached);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds(QPointF(0, 0), QSizeF(size));
    QPainterPath shape;
    shape.addRoundedRect(bounds, cornerRadius, cornerRadius);
    QLinearGradient body(bounds.topLeft(), bounds.bottomLeft());
    body.setColorAt(0, RC::grey(0.24));
    body.setColorAt(0.5, RC::grey(0.15));
    body.setColorAt(1, RC::grey(0.11));
    painter.fillPath(shape, body);
    painter.save();
    // Keeps the ears and the face within the rounded corners; lifted again by restore() before the
    // outer edge is drawn.
    painter.setClipPath(shape);
    const qreal ear = RackModuleLayout::earWidth;
    RackEar::paint(painter, QRectF(0, 0, ear, bounds.height()), RackEar::Alignment::leading);
    RackEar::paint(painter, QRectF(bounds.width() - ear, 0, ear, bounds.height()), RackEar::Alignment::trailing);
    const QRectF face = faceRect(bounds.size());
    QLinearGradient faceGradient(face.topLeft(), face.bottomLeft());
    faceGradient.setColorAt(0, QColor::fromRgbF(0.13f, 0.13f, 0.15f));
    faceGradient.setColorAt(1, QColor::fromRgbF(0.08f, 0.08f, 0.10f));
    painter.fillRect(face, faceGradient);
    painter.setOpacity(0.5);
    BrushedTexture::paint(painter, face);
    painter.setOpacity(1);
    painter.fillRect(QRectF(face.left(), face.top(), face.width(), 1), RC::white(0.08));
    painter.fillRect(QRectF(face.left(), face.bottom() - 1, face.width(), 1), RC::black(0.5));
    painter.setPen(QPen(RC::white(0.12), 1));
    painter.setBrush(Qt::NoBrush);
    // Moved out by half of the 1-pixel pen, so the line lies just outside the picture and is not
    // covered when the picture is painted over this image.
    painter.drawRoundedRect(thumbnailRect(bounds.size(), touchMode).adjusted(-0.5, -0.5, 0.5, 0.5), 4.5, 4.5);
    painter.restore();

    // The edge, inside the outline; nothing painted later reaches it.
    QLinearGradient edge(bounds.topLeft(), bounds.bottomLeft());
    edge.setColorAt(0, RC::white(0.28));
    edge.setColorAt(0.5, RC::white(0.06));
    edge.setColorAt(1, RC::black(0.6));
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QBrush(edge), 1));
    painter.drawRoundedRect(bounds.adjusted(0.5, 0.5, -0.5, -0.5), cornerRadius - 0.5, cornerRadius - 0.5);
    return cached;
}

// Paints from back to front: the shared background, the picture with its edge and LED, the text
// column, and last the ring. Apart from noting the overflow area it changes no layout, and its
// vertical steps have to match those added up in textTop().
void RackModuleView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(QPointF(0, 0), chrome(size(), touchMode_, devicePixelRatioF()));
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds = QRectF(rect());

    // The picture with its inner edge and the LED.
    const QRectF thumb = thumbnailRect();
    const QColor tint = PluginTypeColor::of(content_.representative().effectiveType());
    PluginThumbnailPainter::paint(painter, thumb, thumbnail_ ? thumbnail_->image() : std::nullopt,
                                  content_.family.visualRepresentative().effectiveType());
    platform::PaintCache::paint(painter, thumb, QStringLiteral("rack-picture-edge"),
                                [](QPainter& drawing, const QRectF& edge) {
                                    drawing.setBrush(Qt::NoBrush);
                                    drawing.setPen(QPen(RC::black(0.8), 2));
                                    drawing.drawRoundedRect(edge.adjusted(1, 1, -1, -1), 3, 3);
                                });
    const QRectF led(thumb.left() + ledInset, thumb.top() + ledInset, ledSide, ledSide);
    if (selectionLevel_ > 0) {
        // Three discs of the same faint colour, reaching 3.9, 2.6 and 1.3 beyond the LED. They
        // overlap, so the glow gathers towards the middle: at full selection the opacities are
        // 0.18, about 0.33 and about 0.45.
        for (int ring = 3; ring >= 1; --ring) {
            QColor glow = tint;
            glow.setAlphaF(float(0.18 * selectionLevel_));
            painter.setPen(Qt::NoPen);
            painter.setBrush(glow);
            painter.drawEllipse(led.adjusted(-ring * 1.3, -ring * 1.3, ring * 1.3, ring * 1.3));
        }
    }
    QColor ledColor = tint;
    const QColor dark = RC::black(0.6);
    // Each channel goes from the dark LED at level 0 to the tint at level 1, and the alpha rises
    // to fully opaque, so the LED lights up gradually with the selection.
    ledColor.setRgbF(dark.redF() + (tint.redF() - dark.redF()) * selectionLevel_,
                     dark.greenF() + (tint.greenF() - dark.greenF()) * selectionLevel_,
                     dark.blueF() + (tint.blueF() - dark.blueF()) * selectionLevel_,
                     dark.alphaF() + (1 - dark.alphaF()) * selectionLevel_);
    painter.setBrush(ledColor);
    painter.setPen(QPen(RC::white(0.25), 0.5));
    painter.drawEllipse(led.adjusted(0.25, 0.25, -0.25, -0.25));

    // Name, maker and badges, as laid out.
    const QRectF text = textRect();
    qreal y = textTop_;
    const QFontMetricsF nameMetrics(titleFont_);
    painter.setFont(titleFont_);
    painter.setPen(Qt::white);
    for (const QString& line : std::as_const(titleLines_)) {
        painter.drawText(QRectF(text.left(), y, text.width(), nameMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                         line);
        y += nameMetrics.height();
    }
    y += columnSpacing;
    const QFont maker = makerFont();
    const QFontMetricsF makerMetrics(maker);
    painter.setFont(maker);
    painter.setPen(RC::white(0.55));
    painter.drawText(QRectF(text.left(), y, text.width(), makerMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                     maker_);
    y += makerMetrics.height() + columnSpacing;
    // The strip is 2 higher than a badge, which leaves the outlines a pixel above and below inside
    // the clip.
    paintBadges(painter, QRectF(text.left(), y, text.width(), RackBadge{QStringLiteral("X")}.size().height() + 2));

    // Between the resting ring and the selected one as the animations run.
    const RackModuleContent::Ring resting = RackModuleContent::ring(false, true);
    const RackModuleContent::Ring chosen = RackModuleContent::ring(true, false);
    // The hover ring gives way to the selected one as the selection rises: halfway through, under
    // the mouse, each counts for half its opacity. A module neither hovered nor selected gets 0
    // and no ring.
    const qreal ringOpacity = chosen.opacity * selectionLevel_ + (1 - selectionLevel_) * resting.opacity * hoverLevel_;
    if (ringOpacity > 0) {
        QColor ringColor = tint;
        ringColor.setAlphaF(float(ringOpacity));
        const qreal width = selected_ ? chosen.width : resting.width;
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(ringColor, width));
        // Half the width inwards, so the whole stroke stays inside the widget; the radius shrinks
        // by as much to follow the corner.
        const qreal inset = width / 2;
        painter.drawRoundedRect(bounds.adjusted(inset, inset, -inset, -inset), cornerRadius - inset,
                                cornerRadius - inset);
    }
}

void RackModuleView::enterEvent(QEnterEvent* event) {
    hovering_ = true;
    animateTo(1, selected_ ? 1 : 0);
    QWidget::enterEvent(event);
}

void RackModuleView::leaveEvent(QEvent* event) {
    hovering_ = false;
    animateTo(0, selected_ ? 1 : 0);
    QWidget::leaveEvent(event);
}

// The base class is not called, as it would ignore the press and pass it on to the parent. A press
// of another button clears pressed_, so it also cancels a click begun with the left one.
void RackModuleView::mousePressEvent(QMouseEvent* event) {
    pressed_ = event->button() == Qt::LeftButton;
    pressPoint_ = event->position();
}

// Starts a drag once the mouse has moved the platform's drag distance from the press, counted as
// horizontal plus vertical travel.
void RackModuleView::mouseMoveEvent(QMouseEvent* event) {
    if (!pressed_ || !(event->buttons() & Qt::LeftButton) ||
        (event->position() - pressPoint_).manhattanLength() < QApplication::startDragDistance())
        return;
    // Cleared before the drag starts, so the same press neither starts a second drag nor counts as
    // a click on release.
    pressed_ = false;
    const AudioPlugin plugin = content_.representative();
    PluginDrag::start(*this, plugin);
}

// A click needs a left press begun here, no drag since, and a release inside the module; moving
// out before letting go cancels it.
void RackModuleView::mouseReleaseEvent(QMouseEvent* event) {
    const bool wasPressed = pressed_;
    pressed_ = false;
    if (wasPressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked(content_.family.id);
}

// Qt sends this in place of the second press, so pressed_ stays false and the second release adds
// no click: a double click emits clicked() once, then doubleClicked().
void RackModuleView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        emit doubleClicked(content_.family.id);
}

// The menu is built at this moment from the current content, so it needs no update when the family
// changes.
void RackModuleView::contextMenuEvent(QContextMenuEvent* event) {
    platform::MenuAdapter::popup(c_.contextMenu(content_.representative(), content_.family), event->globalPos(), this);
}

bool RackModuleView::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        // Over the "+n" badge, as last painted, its own text replaces the module's tooltip.
        // Returning true keeps QWidget from showing the general one over it.
        if (overflowRect_.contains(help->pos())) {
            QToolTip::showText(help->globalPos(), overflowHelp_, this);
            return true;
        }
    }
    return QWidget::event(event);
}

} // namespace orvane
