#include "OrvaneCore/layouts/ui/RackModuleView.h"
#include "OrvaneCore/cards/AddToGroupMenu.h"
#include "OrvaneCore/cards/FavoriteOrderArrows.h"
#include "OrvaneCore/cards/HiddenBadge.h"
#include "OrvaneCore/cards/PluginContextMenu.h"
#include "OrvaneCore/cards/PluginThumbnail.h"
#include "OrvaneCore/cards/PluginTypeColor.h"
#include "OrvaneCore/cards/TextStyle.h"
#include "OrvaneCore/cards/TypeBadge.h"
#include "OrvaneCore/cards/VariantCountBadge.h"
#include "OrvaneCore/cards/ui/CapsuleButton.h"
#include "OrvaneCore/cards/ui/CapsulePainter.h"
#include "OrvaneCore/cards/ui/FamilyFavoriteButtonView.h"
#include "OrvaneCore/cards/ui/FamilyPickerButton.h"
#include "OrvaneCore/cards/ui/FavoriteOrderArrowsView.h"
#include "OrvaneCore/cards/ui/PluginDrag.h"
#include "OrvaneCore/cards/ui/PluginThumbnailPainter.h"
#include "OrvaneCore/favorites/FavoriteGroupsStore.h"
#include "OrvaneCore/insertion/InsertionCenter.h"
#include "OrvaneCore/layouts/BrushedTexture.h"
#include "OrvaneCore/layouts/RackColor.h"
#include "OrvaneCore/layouts/RackEar.h"
#include "OrvaneCore/layouts/ui/RackBadge.h"
#include "OrvaneCore/model/DAWDriver.h"
#include "OrvaneCore/model/Orvane.h"
#include "platform/UserDefaults.h"
#include "platform/ui/MenuAdapter.h"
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
#include <QPushButton>
#include <QTextLayout>
#include <QToolButton>
#include <QToolTip>
#include <QVariantAnimation>

namespace orvane {

namespace {

using RC = RackColor;
constexpr qreal nameSpacing = 8;
constexpr qreal columnSpacing = 6;
constexpr qreal ledSide = 7;
constexpr qreal ledInset = 6;
const QColor groupTint = QColor::fromRgbF(1.0f, 0.8f, 0.0f);

// A round button's disc behind the star.
class Disc : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(RC::black(0.35));
        painter.setPen(QPen(RC::white(0.1), 1));
        painter.drawEllipse(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    }
};

QFont nameFont() {
    return TextStyle(TextStyle::title2).font(QFont::Black);
}

QFont makerFont() {
    QFont font = TextStyle(TextStyle::caption).font(QFont::DemiBold);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 1.5);
    return font;
}

QString rgba(const QColor& color, qreal alpha) {
    return QStringLiteral("rgba(%1, %2, %3, %4)")
        .arg(color.red())
        .arg(color.green())
        .arg(color.blue())
        .arg(alpha, 0, 'f', 2);
}

// At most two lines of `text` in `width`, the last one elided.
QStringList nameLines(const QString& text, const QFont& font, qreal width) {
    QTextLayout layout(text, font);
    layout.beginLayout();
    QStringList lines;
    int consumed = 0;
    while (lines.size() < 2) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        lines << text.mid(line.textStart(), line.textLength()).trimmed();
        consumed = line.textStart() + line.textLength();
    }
    layout.endLayout();
    if (consumed < text.size() && !lines.isEmpty())
        lines.last() = QFontMetricsF(font).elidedText(lines.last() + text.mid(consumed), Qt::ElideRight, width);
    return lines;
}

} // namespace

RackModuleView::RackModuleView(Collaborators collaborators, QWidget* parent)
    : QWidget(parent), c_(std::move(collaborators)) {
    if (!c_.contextMenu)
        c_.contextMenu = [](const AudioPlugin& plugin, const PluginFamily& family) {
            return PluginContextMenu::items(plugin, family, {});
        };
    setMouseTracking(true);
    setAttribute(Qt::WA_Hover);
    animation_ = new QVariantAnimation(this);
    animation_->setDuration(animationMilliseconds);
    animation_->setEasingCurve(QEasingCurve::OutCubic);
    animation_->setStartValue(0.0);
    animation_->setEndValue(1.0);

    arrows_ = new FavoriteOrderArrowsView(FavoritesStore::shared(), c_.groups, c_.defaults, this);
    favoriteDisc_ = new Disc(this);
    groupButton_ = new QToolButton(this);
    groupButton_->setPopupMode(QToolButton::InstantPopup);
    groupButton_->setToolTip(AddToGroupMenu::iconHelp());
    groupButton_->setIcon(
        QIcon(platform::SymbolIcons::pixmap(AddToGroupMenu::symbol(), 14, RC::white(0.75), qApp->devicePixelRatio())));
    auto* groupMenu = new QMenu(groupButton_);
    platform::MenuAdapter::attach(*groupMenu, [this] {
        // Filled once before the module has a family.
        return content_.family.variants.isEmpty() ? QList<platform::MenuItem>()
                                                  : AddToGroupMenu::items(content_.representative(), c_.groups);
    });
    groupButton_->setMenu(groupMenu);
    insertButton_ = new QPushButton(this);
    insertButton_->setFocusPolicy(Qt::NoFocus);
    insertButton_->setCursor(Qt::PointingHandCursor);
    connect(insertButton_, &QPushButton::clicked, this, [this] { c_.insertion.insert(content_.representative()); });
    connect(&c_.thumbnails, &QObject::destroyed, this, [this] { thumbnail_.reset(); });
}

RackModuleView::~RackModuleView() = default;

void RackModuleView::setFamily(const RackModuleContent& content, bool selected, bool touchMode,
                               const std::optional<FavoriteReorderContext>& reorder) {
    const bool sameFamily = content_.family.id == content.family.id && !content_.family.variants.isEmpty();
    const bool wasSelected = selected_;
    content_ = content;
    selected_ = selected;
    touchMode_ = touchMode;
    reorder_ = reorder;
    if (!sameFamily) {
        hovering_ = false;
        hoverLevel_ = 0;
        selectionLevel_ = selected ? 1 : 0;
    }
    if (!thumbnail_) {
        thumbnail_ = std::make_unique<PluginThumbnail>(content_.family.visualRepresentative(),
                                                       RackModuleLayout::pictureMaxPixel, c_.thumbnails);
        connect(thumbnail_.get(), &PluginThumbnail::imageChanged, this, qOverload<>(&QWidget::update));
    } else {
        thumbnail_->setPlugin(content_.family.visualRepresentative());
    }
    setToolTip(content_.tooltip(Orvane::driver()->displayName()));
    rebuildControls();
    if (sameFamily && wasSelected != selected)
        animateTo(hovering_ ? 1 : 0, selected ? 1 : 0);
    else
        update();
}

qreal RackModuleView::currentOpacity() const {
    return content_.hidden ? 0.5 + 0.3 * hoverLevel_ : 1.0;
}

void RackModuleView::animateTo(qreal hover, qreal selection) {
    const qreal fromHover = hoverLevel_, fromSelection = selectionLevel_;
    animation_->stop();
    animation_->disconnect(this);
    connect(animation_, &QVariantAnimation::valueChanged, this, [=, this](const QVariant& value) {
        const qreal progress = value.toReal();
        hoverLevel_ = fromHover + (hover - fromHover) * progress;
        selectionLevel_ = fromSelection + (selection - fromSelection) * progress;
        if (auto* effect = qobject_cast<QGraphicsOpacityEffect*>(graphicsEffect()))
            effect->setOpacity(currentOpacity());
        update();
    });
    animation_->start();
}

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
    auto* star = favoriteDisc_->findChild<FamilyFavoriteButtonView*>();
    if (!star)
        star = new FamilyFavoriteButtonView(family, 16, FavoritesStore::shared(), PluginVariantStore::shared(),
                                            c_.defaults, favoriteDisc_);
    else
        star->setFamily(family);
    const QSize starSize = star->sizeHint();
    star->setGeometry((side - starSize.width()) / 2, (side - starSize.height()) / 2, starSize.width(),
                      starSize.height());
    groupButton_->setFixedSize(side, side);
    groupButton_->setStyleSheet(QStringLiteral("QToolButton { background: rgba(0, 0, 0, 0.35); border: 1px solid "
                                               "rgba(255, 255, 255, 0.1); border-radius: %1px; }"
                                               "QToolButton::menu-indicator { image: none; width: 0; }")
                                    .arg(side / 2));
    insertButton_->setToolTip(content_.insertHelp(Orvane::driver()->displayName()));
    insertButton_->setIcon(QIcon(platform::SymbolIcons::pixmap(
        QStringLiteral("arrow.down.to.line"), touchMode_ ? 16 : 12, Qt::white, qApp->devicePixelRatio())));
    QFont insertFont = TextStyle(touchMode_ ? TextStyle::title2 : TextStyle::callout).font(QFont::Bold);
    if (touchMode_)
        insertFont.setPointSizeF(15); // title 3
    insertButton_->setFont(insertFont);
    insertButton_->setStyleSheet(
        QStringLiteral(
            "QPushButton { background: %1; color: white; border: none; border-radius: 6px; padding: %2px %3px; }"
            "QPushButton:hover { background: %4; }"
            "QPushButton:pressed { background: %5; }")
            .arg(rgba(tint, 0.85))
            .arg(touchMode_ ? 6 : 3)
            .arg(touchMode_ ? 12 : 8)
            .arg(rgba(tint, 1))
            .arg(rgba(tint.darker(130), 1)));

    qDeleteAll(separatePickers_);
    separatePickers_.clear();
    delete combinedPicker_;
    combinedPicker_ = nullptr;
    const bool variants = content_.displayVariantCount() >= 2;
    const bool formats = family.formats().size() >= 2;
    if (variants)
        separatePickers_ << new FamilyPickerButton(FamilyPickerButton::Kind::variant, family, tint,
                                                   PluginVariantStore::shared(), PluginFormatPreference::shared(),
                                                   c_.insertion, this);
    if (formats)
        separatePickers_ << new FamilyPickerButton(FamilyPickerButton::Kind::format, family, tint,
                                                   PluginVariantStore::shared(), PluginFormatPreference::shared(),
                                                   c_.insertion, this);
    if (variants && formats)
        combinedPicker_ =
            new FamilyPickerButton(FamilyPickerButton::Kind::variantFormat, family, tint, PluginVariantStore::shared(),
                                   PluginFormatPreference::shared(), c_.insertion, this);

    qDeleteAll(nameBadges_);
    nameBadges_.clear();
    if (variants) {
        const VariantCountBadge count{content_.displayVariantCount()};
        auto* badge = new CapsuleButton(this);
        badge->setLabel(count.label());
        badge->setToolTip(count.help());
        nameBadges_ << badge;
    }
    if (content_.hidden) {
        const HiddenBadge hidden{.plugin = plugin, .reason = *content_.hidden, .compact = true, .family = family};
        auto* badge = new CapsuleButton(this);
        badge->setLabel(hidden.label());
        badge->setToolTip(hidden.help());
        badge->setAction([hidden, store = &c_.hidden] { hidden.click(*store); });
        nameBadges_ << badge;
    }
    for (QWidget* badge : nameBadges_)
        badge->show();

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

QRectF RackModuleView::faceRect() const {
    return {RackModuleLayout::earWidth, 0, width() - 2 * RackModuleLayout::earWidth, qreal(height())};
}

QRectF RackModuleView::thumbnailRect() const {
    const RackModuleLayout numbers = layout();
    const QRectF face = faceRect();
    return {face.left() + RackModuleLayout::facePadding, face.center().y() - numbers.thumbnailHeight / 2,
            numbers.thumbnailWidth, numbers.thumbnailHeight};
}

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
    const bool combined = (arrangement_ == A::combinedPicker || arrangement_ == A::withoutGroupMenu) && combinedPicker_;
    const bool labelled = arrangement_ == A::labelledInsert;
    insertButton_->setText(labelled ? QStringLiteral("Insérer") : QString());
    insertButton_->setFixedSize(int(labelled ? labelledInsert : symbolInsert) + 2, int(insertHeight));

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
    qreal x = right - rowWidth;
    for (QWidget* widget : row) {
        const QSize size = sizeOf(widget);
        widget->setGeometry(QRect(QPoint(qRound(x), qRound(face.center().y() - size.height() / 2.0)), size));
        widget->show();
        x += size.width() + gap;
    }

    // The name's badges follow its first line.
    const QRectF text = textRect();
    const QFontMetricsF nameMetrics(nameFont());
    qreal badgesWidth = 0;
    for (QWidget* badge : nameBadges_)
        badgesWidth += badge->sizeHint().width() + nameSpacing;
    const QStringList lines = nameLines(content_.title(), nameFont(), std::max<qreal>(20, text.width() - badgesWidth));
    qreal badgeX = text.left() + (lines.isEmpty() ? 0 : nameMetrics.horizontalAdvance(lines.first())) + nameSpacing;
    for (QWidget* badge : nameBadges_) {
        const QSize size = badge->sizeHint();
        badge->setGeometry(
            QRect(QPoint(qRound(badgeX), qRound(textTop() + (nameMetrics.height() - size.height()) / 2)), size));
        badgeX += size.width() + nameSpacing;
    }
    update();
}

QRectF RackModuleView::textRect() const {
    const QRectF thumb = thumbnailRect();
    qreal right = faceRect().right() - RackModuleLayout::facePadding;
    for (const QWidget* widget : {static_cast<const QWidget*>(favoriteDisc_)})
        right = std::min<qreal>(right, widget->geometry().left());
    const qreal left = thumb.right() + RackModuleLayout::faceSpacing;
    return {left, 0, std::max<qreal>(0, right - RackModuleLayout::faceSpacing - left), qreal(height())};
}

qreal RackModuleView::textTop() const {
    const QRectF text = textRect();
    const QFontMetricsF nameMetrics(nameFont());
    const int lines = int(nameLines(content_.title(), nameFont(), std::max<qreal>(20, text.width() - 60)).size());
    const qreal total = lines * nameMetrics.height() + columnSpacing + QFontMetricsF(makerFont()).height() +
                        columnSpacing + RackBadge{QStringLiteral("X")}.size().height();
    return std::max<qreal>(RackModuleLayout::faceInset, (height() - total) / 2);
}

void RackModuleView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    arrange();
}

void RackModuleView::paintBadges(QPainter& painter, const QRectF& strip) {
    painter.save();
    painter.setClipRect(strip);
    const AudioPlugin plugin = content_.representative();
    qreal x = strip.left();
    const CapsuleLabel type = TypeBadge{plugin.effectiveType()}.label();
    const QSizeF typeSize = CapsulePainter::size(type);
    CapsulePainter::paint(painter, QRectF(QPointF(x, strip.center().y() - typeSize.height() / 2), typeSize), type);
    x += typeSize.width() + 6;
    QList<RackBadge> badges;
    for (const QString& path : content_.groupPaths)
        badges << RackBadge{path, QStringLiteral("star.fill"), groupTint};
    for (const QString& tag : content_.tagBadges())
        badges << RackBadge{tag, QStringLiteral("tag.fill"), RC::grey(0.7)};
    const std::optional<QString> overflow = content_.overflowText();
    if (overflow)
        badges << RackBadge{*overflow, QString(), RC::grey(0.7)};
    overflowRect_ = {};
    for (int i = 0; i < badges.size(); ++i) {
        const QSizeF size = badges[i].size();
        const QPointF at(x, strip.center().y() - size.height() / 2);
        badges[i].paint(painter, at);
        if (overflow && i == badges.size() - 1)
            overflowRect_ = QRectF(at, size);
        x += size.width() + 6;
    }
    painter.restore();
}

// The body, ears and brushed face: the same for every module of a size, so drawn once.
const QImage& RackModuleView::chrome(const QSize& size, qreal devicePixelRatio) {
    static QImage cached; // an image, which may outlive the application object
    if (cached.size() == size * devicePixelRatio && cached.devicePixelRatio() == devicePixelRatio)
        return cached;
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
    painter.setClipPath(shape);
    const qreal ear = RackModuleLayout::earWidth;
    RackEar::paint(painter, QRectF(0, 0, ear, bounds.height()), RackEar::Alignment::leading);
    RackEar::paint(painter, QRectF(bounds.width() - ear, 0, ear, bounds.height()), RackEar::Alignment::trailing);
    const QRectF face(ear, 0, bounds.width() - 2 * ear, bounds.height());
    QLinearGradient faceGradient(face.topLeft(), face.bottomLeft());
    faceGradient.setColorAt(0, QColor::fromRgbF(0.13f, 0.13f, 0.15f));
    faceGradient.setColorAt(1, QColor::fromRgbF(0.08f, 0.08f, 0.10f));
    painter.fillRect(face, faceGradient);
    painter.setOpacity(0.5);
    BrushedTexture::paint(painter, face);
    painter.setOpacity(1);
    painter.fillRect(QRectF(face.left(), face.top(), face.width(), 1), RC::white(0.08));
    painter.fillRect(QRectF(face.left(), face.bottom() - 1, face.width(), 1), RC::black(0.5));
    return cached;
}

void RackModuleView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds = QRectF(rect());
    QPainterPath shape;
    shape.addRoundedRect(bounds, cornerRadius, cornerRadius);
    painter.drawImage(QPointF(0, 0), chrome(size(), devicePixelRatioF()));
    painter.save();
    painter.setClipPath(shape);
    const QRectF face = faceRect();

    // The picture with its edges and the LED.
    const QRectF thumb = thumbnailRect();
    const AudioPlugin plugin = content_.representative();
    const QColor tint = PluginTypeColor::of(plugin.effectiveType());
    painter.setPen(QPen(RC::white(0.12), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(thumb.adjusted(-0.5, -0.5, 0.5, 0.5), 4.5, 4.5);
    QPainterPath pictureShape;
    pictureShape.addRoundedRect(thumb, 4, 4);
    painter.save();
    painter.setClipPath(pictureShape, Qt::IntersectClip);
    PluginThumbnailPainter::paint(painter, thumb, thumbnail_ ? thumbnail_->image() : std::nullopt,
                                  content_.family.visualRepresentative().effectiveType());
    painter.restore();
    painter.setPen(QPen(RC::black(0.8), 2));
    painter.drawRoundedRect(thumb.adjusted(1, 1, -1, -1), 3, 3);
    const QRectF led(thumb.left() + ledInset, thumb.top() + ledInset, ledSide, ledSide);
    if (selectionLevel_ > 0) {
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
    ledColor.setRgbF(dark.redF() + (tint.redF() - dark.redF()) * selectionLevel_,
                     dark.greenF() + (tint.greenF() - dark.greenF()) * selectionLevel_,
                     dark.blueF() + (tint.blueF() - dark.blueF()) * selectionLevel_,
                     dark.alphaF() + (1 - dark.alphaF()) * selectionLevel_);
    painter.setBrush(ledColor);
    painter.setPen(QPen(RC::white(0.25), 0.5));
    painter.drawEllipse(led.adjusted(0.25, 0.25, -0.25, -0.25));

    // Name, maker and badges.
    const QRectF text = textRect();
    qreal y = textTop();
    const QFontMetricsF nameMetrics(nameFont());
    qreal badgesWidth = 0;
    for (QWidget* badge : nameBadges_)
        badgesWidth += badge->sizeHint().width() + nameSpacing;
    painter.setFont(nameFont());
    painter.setPen(Qt::white);
    for (const QString& line :
         nameLines(content_.title(), nameFont(), std::max<qreal>(20, text.width() - badgesWidth))) {
        painter.drawText(QRectF(text.left(), y, text.width(), nameMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                         line);
        y += nameMetrics.height();
    }
    y += columnSpacing;
    const QFontMetricsF makerMetrics(makerFont());
    painter.setFont(makerFont());
    painter.setPen(RC::white(0.55));
    painter.drawText(QRectF(text.left(), y, text.width(), makerMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                     makerMetrics.elidedText(plugin.manufacturer.toUpper(), Qt::ElideRight, text.width()));
    y += makerMetrics.height() + columnSpacing;
    paintBadges(painter, QRectF(text.left(), y, text.width(), RackBadge{QStringLiteral("X")}.size().height() + 2));
    painter.restore();

    // The edge and the selection ring, inside the outline.
    QLinearGradient edge(bounds.topLeft(), bounds.bottomLeft());
    edge.setColorAt(0, RC::white(0.28));
    edge.setColorAt(0.5, RC::white(0.06));
    edge.setColorAt(1, RC::black(0.6));
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QBrush(edge), 1));
    painter.drawRoundedRect(bounds.adjusted(0.5, 0.5, -0.5, -0.5), cornerRadius - 0.5, cornerRadius - 0.5);
    // Between the resting ring and the selected one as the animations run.
    const RackModuleContent::Ring resting = RackModuleContent::ring(false, true);
    const RackModuleContent::Ring chosen = RackModuleContent::ring(true, false);
    const qreal ringOpacity = chosen.opacity * selectionLevel_ + (1 - selectionLevel_) * resting.opacity * hoverLevel_;
    if (ringOpacity > 0) {
        QColor ringColor = tint;
        ringColor.setAlphaF(float(ringOpacity));
        const qreal width = selected_ ? chosen.width : resting.width;
        painter.setPen(QPen(ringColor, width));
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

void RackModuleView::mousePressEvent(QMouseEvent* event) {
    pressed_ = event->button() == Qt::LeftButton;
    pressPoint_ = event->position();
}

void RackModuleView::mouseMoveEvent(QMouseEvent* event) {
    if (!pressed_ || !(event->buttons() & Qt::LeftButton) ||
        (event->position() - pressPoint_).manhattanLength() < QApplication::startDragDistance())
        return;
    pressed_ = false;
    const AudioPlugin plugin = content_.representative();
    PluginDrag::start(*this, plugin);
}

void RackModuleView::mouseReleaseEvent(QMouseEvent* event) {
    const bool wasPressed = pressed_;
    pressed_ = false;
    if (wasPressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked(content_.family.id);
}

void RackModuleView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        emit doubleClicked(content_.family.id);
}

void RackModuleView::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu;
    platform::MenuAdapter::fill(menu, c_.contextMenu(content_.representative(), content_.family));
    menu.exec(event->globalPos());
}

bool RackModuleView::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        if (overflowRect_.contains(help->pos())) {
            QToolTip::showText(help->globalPos(), content_.overflowHelp(), this);
            return true;
        }
    }
    return QWidget::event(event);
}

} // namespace orvane
