/*
 * Checks the drawn pieces of the plug-in cards, by painting them into images and reading single
 * pixels back, and by sending mouse events to live widgets and reading the stores behind them.
 * Events go through QApplication::sendEvent, so one that a child widget leaves unaccepted travels
 * up to its ClickCounter parent, whose count tells whether the child kept it. Store-backed tests
 * work in both directions: a change in the store must show in the widget, and a click on the
 * widget must reach the store. Label tests need no stores and compare keys or colours computed
 * from the labels alone.
 */
#include "OrvaneCore/cards/FavoriteStar.h"
#include "OrvaneCore/cards/HiddenBadge.h"
#include "OrvaneCore/cards/PickerChrome.h"
#include "OrvaneCore/cards/PluginDragPreview.h"
#include "OrvaneCore/cards/PluginTypeColor.h"
#include "OrvaneCore/cards/TypeBadge.h"
#include "OrvaneCore/cards/VariantCountBadge.h"
#include "OrvaneCore/cards/ui/CapsuleButton.h"
#include "OrvaneCore/cards/ui/CapsulePainter.h"
#include "OrvaneCore/cards/ui/CapsuleSprite.h"
#include "OrvaneCore/cards/ui/FamilyFavoriteButtonView.h"
#include "OrvaneCore/cards/ui/FamilyPickerButton.h"
#include "OrvaneCore/cards/ui/FavoriteOrderArrowsView.h"
#include "OrvaneCore/cards/ui/FavoriteSortPickerView.h"
#include "OrvaneCore/cards/ui/PluginCardView.h"
#include "OrvaneCore/cards/ui/PluginThumbnailPainter.h"
#include "OrvaneCore/looks/Palette.h"
#include "platform/ui/SymbolIcons.h"
#include "tests/OrvaneCore/cards/CardStoresFixture.h"
#include "tests/support/core/ChosenSegment.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>

using namespace orvane;
using namespace orvane::testing;

namespace {

using F = PluginFormat;

// Counts the mouse presses, releases and double clicks that reach it.
class ClickCounter : public QWidget {
public:
    // A full click that gets through adds two, one for the press and one for the release, so the
    // tests only compare this with zero.
    int clicks = 0;

protected:
    // The base handler is not called, because QWidget's own would ignore the event and pass it
    // further up; here it stays accepted and ends.
    void mousePressEvent(QMouseEvent*) override { ++clicks; }
    void mouseReleaseEvent(QMouseEvent*) override { ++clicks; }
    void mouseDoubleClickEvent(QMouseEvent*) override { ++clicks; }
};

// Delivers the event synchronously, so its effects can be checked on the next line without running
// the event loop. The position is in the widget's own coordinates.
void send(QWidget& widget, QEvent::Type type, QPointF at) {
    const QPointF global = widget.mapToGlobal(at);
    // The held buttons describe the state after the event: none once the left button is released,
    // the left one for a press or a double click.
    QMouseEvent event(type, at, global, Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&widget, &event);
}

void click(QWidget& widget, QPointF at) {
    send(widget, QEvent::MouseButtonPress, at);
    send(widget, QEvent::MouseButtonRelease, at);
}

// Counts the pixels that are more than half opaque; an alpha of exactly 128 is left out, and a
// null image gives 0 because its width and height are 0.
int opaquePixels(const QImage& image) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            count += qAlpha(image.pixel(x, y)) > 128;
    }
    return count;
}

class CardViewsTest : public CardStoresFixture {
protected:
    // Built from the fixture's stores, which as base class members exist before it and outlive it.
    PluginLibrary library_{stores.collaborators()};
};

// With ORVANE_SHOTS_DIR set, a sheet of the blocks on the dark background is kept there to be looked at.
void keepSheet(const QStringList& symbols) {
    const QString shots = qEnvironmentVariable("ORVANE_SHOTS_DIR");
    // Unset and empty are treated alike, so an ordinary run writes no file.
    if (shots.isEmpty())
        return;
    const QList<CapsuleLabel> labels = {
        VariantCountBadge{3}.label(),
        TypeBadge{PluginType::effect}.label(),
        TypeBadge{PluginType::unknown}.label(),
        HiddenBadge{.reason = HiddenItemsStore::Reason::plugin()}.label(),
        HiddenBadge{.reason = HiddenItemsStore::Reason::plugin(), .compact = true}.label(),
        PickerChrome::label("Stéréo", PluginTypeColor::of(PluginType::effect)),
        PickerChrome::label("VST3", PluginTypeColor::of(PluginType::instrument), true),
        FavoriteStar{.isFavorite = true, .size = 15}.label(),
        FavoriteStar{.size = 15, .touchMode = true}.label(),
        PluginDragPreview{AudioPlugin{.name = "Pro-Q 3", .detectedType = PluginType::effect}}.label(),
    };
    QImage sheet(640, 360, QImage::Format_ARGB32_Premultiplied);
    sheet.fill(Palette::background());
    QPainter painter(&sheet);
    qreal x = 10;
    // The capsules stand in one row that does not wrap: each starts 10 pixels after the end of the
    // one before it.
    for (const CapsuleLabel& label : labels) {
        const QSizeF size = CapsulePainter::size(label);
        CapsulePainter::paint(painter, QRectF(QPointF(x, 10), size), label);
        x += size.width() + 10;
    }
    // Twelve symbols to a row in steps of 50: index 13 is column 1 of row 1, drawn at x 60 and y
    // 110.
    for (int i = 0; i < symbols.size(); ++i) {
        painter.drawPixmap(10 + (i % 12) * 50, 60 + (i / 12) * 50,
                           platform::SymbolIcons::pixmap(symbols[i], 32, Qt::white));
    }
    // Given no picture, each type draws its gradient. Symbols with an index up to 23 end at y 142,
    // above this row at 170.
    for (int i = 0; i < int(PluginType::allCases.size()); ++i) {
        PluginThumbnailPainter::paint(painter, QRectF(10 + i * 56, 170, 50, 70), std::nullopt, PluginType::allCases[i]);
    }
    // Painting has to be finished before the image is written out.
    painter.end();
    // The directory must exist already, since QImage::save does not create it.
    sheet.save(shots + "/card-blocks.png");
}

TEST_F(CardViewsTest, EverySymbolOfTheCardsIsDrawn) {
    QStringList names = {"chevron.down",      "chevron.up", "checkmark",      "star",        "star.fill",
                         "folder.badge.plus", "link",       "eye.slash.fill", "person.fill", "puzzlepiece.extension",
                         "hand.tap"};
    // The types' symbols are taken from the list of types, so a type added there is tested without
    // a change here.
    for (const PluginType type : PluginType::allCases)
        names << type.symbolName();
    for (const QString& name : names) {
        const QImage image = platform::SymbolIcons::pixmap(name, 32, Qt::white).toImage();
        EXPECT_FALSE(image.isNull()) << name.toStdString();
        // A pixmap can have a size and still be blank, which the null check would let through; at
        // least 21 solid pixels prove that a shape was drawn.
        EXPECT_GT(opaquePixels(image), 20) << name.toStdString();
    }
    // Failed expectations do not end the test, so the sheet is also drawn when a symbol is
    // missing, which is when it helps most.
    keepSheet(names);
}

TEST_F(CardViewsTest, APictureIsLetterboxedOnBlackAndNoPictureGivesTheTypeGradient) {
    // Twice as wide as the frame, the picture shrinks to 100 by 50 and leaves bars of 25 rows
    // above and below. Rows 10 and 90 fall in the bars, row 50 in the picture.
    QImage wide(200, 100, QImage::Format_RGB32);
    wide.fill(Qt::red);
    QImage frame(100, 100, QImage::Format_ARGB32);
    // Starting from transparent tells a black bar that was painted from a pixel that was never
    // touched, whose alpha would be 0.
    frame.fill(Qt::transparent);
    {
        // The inner scope ends the painter before the pixels of the frame are read.
        QPainter painter(&frame);
        PluginThumbnailPainter::paint(painter, frame.rect(), wide, PluginType::effect);
    }
    EXPECT_EQ(frame.pixelColor(50, 10), QColor(Qt::black));
    EXPECT_EQ(frame.pixelColor(50, 90), QColor(Qt::black));
    EXPECT_EQ(frame.pixelColor(2, 50), QColor(Qt::red)); // full width: not cropped
    EXPECT_EQ(frame.pixelColor(97, 50), QColor(Qt::red));

    // The gradient is translucent, so without this clearing the red and black of the first half
    // would show through and spoil the alpha values.
    frame.fill(Qt::transparent);
    {
        QPainter painter(&frame);
        PluginThumbnailPainter::paint(painter, frame.rect(), std::nullopt, PluginType::instrument);
    }
    // The samples lie one pixel inside opposite corners, close to the ends of the gradient but not
    // on them; the tolerance of 0.02 covers that and the rounding to 8 bits.
    const QColor topLeft = frame.pixelColor(1, 1);
    const QColor bottomRight = frame.pixelColor(98, 98);
    EXPECT_NEAR(topLeft.alphaF(), 0.28, 0.02);
    EXPECT_NEAR(bottomRight.alphaF(), 0.06, 0.02);
    // Both corners stay below 0.31 even with their tolerance, so an alpha above 0.5 cannot come
    // from the gradient alone.
    EXPECT_GT(frame.pixelColor(50, 50).alphaF(), 0.5); // the symbol in the middle
}

// A drawn capsule is shared by every label that looks the same, and by no other.
TEST(CapsuleSpriteTest, EveryFieldOfALabelNamesItsDrawing) {
    // Each change below must set a value that differs from the one here or from the field's
    // default; an equal value would give the same key and fail the count.
    const CapsuleLabel base{.symbol = "star", .text = "Effet", .foreground = Qt::white, .fill = Qt::black};
    // One entry for each field that is tested. A field added to CapsuleLabel is not picked up by
    // itself: it needs its own entry here to be covered.
    const QList<std::function<void(CapsuleLabel&)>> changes = {
        [](CapsuleLabel& l) { l.symbol = "star.fill"; },
        [](CapsuleLabel& l) { l.symbolPointSize = 12; },
        [](CapsuleLabel& l) { l.text = "Effets"; },
        [](CapsuleLabel& l) { l.trailingSymbol = "chevron.down"; },
        [](CapsuleLabel& l) { l.trailingSymbolPointSize = 9; },
        [](CapsuleLabel& l) { l.textStyle = TextStyle::headline; },
        [](CapsuleLabel& l) { l.weight = QFont::Bold; },
        [](CapsuleLabel& l) { l.monospaced = true; },
        [](CapsuleLabel& l) { l.foreground = QColor::fromRgbF(1, 1, 1, 0.8f); },
        [](CapsuleLabel& l) { l.fill = QColor::fromRgbF(0, 0, 0, 0.45f); },
        [](CapsuleLabel& l) { l.horizontalPadding = 6; },
        [](CapsuleLabel& l) { l.verticalPadding = 2; },
        [](CapsuleLabel& l) { l.spacing = 3; },
    };
    // The unchanged label's key goes in first, so that a change the key overlooks collides with
    // it.
    QSet<QString> keys = {CapsuleSprite::key(base)};
    for (const auto& change : changes) {
        // Each change starts from a fresh copy, so two keys never differ thanks to an earlier
        // change that is still in place.
        CapsuleLabel label = base;
        change(label);
        keys.insert(CapsuleSprite::key(label));
    }
    // The set drops duplicates: 13 changes and the base must leave 14 keys, and a single field
    // missing from the key makes it 13.
    EXPECT_EQ(keys.size(), changes.size() + 1);
    // The opposite direction: an equal label held in another object must give the same key, or the
    // drawing would not be shared.
    EXPECT_EQ(CapsuleSprite::key(base), CapsuleSprite::key(CapsuleLabel(base)));
}

// The picture is clipped to the card's shape, within a painter that clips already.
TEST_F(CardViewsTest, ACardsPictureTakesItsRoundedCornersInsideTheViewsClip) {
    PluginCardModel model;
    model.title = "Verb";
    const qreal width = 240;
    const PluginCardView card(model, QRectF(0, 0, width, PluginCardView::height(width, false)));
    // Made in the size of the picture's own rectangle, so that the red reaches its edges and no
    // black letterbox bar lies under the sampled points.
    QImage picture(card.pictureRect().size().toSize(), QImage::Format_RGB32);
    picture.fill(Qt::red);
    QImage image(card.rect().size().toSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        // Stands for the clip a view has already set. The card has to narrow it with its rounded
        // shape; replacing it would let paint through at row 120, below the 100 rows allowed.
        painter.setClipRect(QRectF(0, 0, width, 100));
        card.paint(painter, picture, 0);
    }
    // One pixel in from the top corners lies outside the rounding, while the middle of the top
    // edge and a point down the left side lie inside the shape.
    EXPECT_EQ(image.pixelColor(1, 1).alpha(), 0);
    EXPECT_EQ(image.pixelColor(width - 2, 1).alpha(), 0);
    EXPECT_EQ(image.pixelColor(width / 2, 3), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(3, 40), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(width / 2, 120).alpha(), 0); // outside the view's clip
}

TEST_F(CardViewsTest, TheArrowsEatEveryClickAndMoveOnlyFromTheirButtons) {
    library_.setScannedPlugins({plug("Alpha", F::au, "a"), plug("Mid", F::au, "m"), plug("Zeta", F::au, "z")});
    // The order of these calls is the manual order that the checks below start from: a, m, z.
    for (const QString key : {"a", "m", "z"})
        stores.favorites.setFavorite(true, key);
    const QList<PluginFamily> families = PluginFamily::group(library_.plugins());

    ClickCounter card;
    // The card owns the view as its Qt parent, so the plain pointer needs no delete and is valid
    // as long as the card is.
    auto* view = new FavoriteOrderArrowsView(stores.favorites, stores.groups, stores.settings, &card);
    // Until arrows are set the view is hidden and asks for no room.
    EXPECT_TRUE(view->isHidden());
    EXPECT_TRUE(view->sizeHint().isEmpty());

    // The middle family is used because it has a neighbour on both sides, so it can move up as
    // well as down.
    view->setArrows({.family = families[1],
                     .onImage = true,
                     .context = FavoriteReorderContext(FavoriteOrderScope::favorites(), families)});
    EXPECT_EQ(view->size(), QSize(50, 24));
    // One pixel past the right edge of the upper arrow's button and half way down the height of
    // 24: on the view, but on neither button.
    const QPointF between(view->arrows().upRect().right() + 1, 12);
    click(*view, between);
    // Qt reports the second press of a quick pair as a double click, so that event must be kept
    // from the card as well.
    send(*view, QEvent::MouseButtonDblClick, between);
    click(*view, QPointF(2, 2)); // on the capsule's inset
    EXPECT_EQ(card.clicks, 0);
    // Two things are checked after these clicks: the card received nothing, and the order is
    // unchanged, so the view kept them without acting.
    EXPECT_EQ(stores.favorites.orderedKeys(), QStringList({"a", "m", "z"}));

    click(*view, view->arrows().upRect().center());
    EXPECT_EQ(card.clicks, 0);
    // Moving m up exchanges it with a and leaves z in its place.
    EXPECT_EQ(stores.favorites.orderedKeys(), QStringList({"m", "a", "z"}));

    stores.settings.set("touchMode", true);
    // Handing over the same arrows makes the view size itself again, now with touch mode on: 80 by
    // 36 instead of 50 by 24.
    view->setArrows(view->arrows());
    EXPECT_EQ(view->size(), QSize(80, 36));
}

TEST_F(CardViewsTest, TheSortPickerFollowsTheModeAndSwitchesIt) {
    FavoriteSortPickerView picker(library_, stores.favorites, stores.groups);
    // Rebuilt at each call, as a list of the base class pointer that chosenSegment takes.
    const auto segments = [&] { return QList<QAbstractButton*>(picker.buttons().cbegin(), picker.buttons().cend()); };
    // An assertion rather than an expectation, because the indexes 0 and 1 are used from here on.
    ASSERT_EQ(picker.buttons().size(), 2);
    EXPECT_EQ(picker.buttons()[0]->text(), "A → Z");
    EXPECT_EQ(picker.buttons()[1]->text(), "Ordre personnalisé");
    EXPECT_TRUE(picker.buttons()[0]->isChecked());
    EXPECT_EQ(orvane::testing::chosenSegment(segments()), 0);

    // The event loop does not run before the checks, so the picker has to follow the store's
    // change at once.
    stores.favorites.setSortMode(FavoriteSortMode::custom); // changed elsewhere
    EXPECT_TRUE(picker.buttons()[1]->isChecked());
    EXPECT_FALSE(picker.buttons()[0]->isChecked());
    EXPECT_EQ(orvane::testing::chosenSegment(segments()), 1);

    // The other direction: the button's click must write the mode to the store, and the picker
    // must then show that mode as chosen.
    picker.buttons()[0]->click();
    EXPECT_EQ(stores.favorites.sortMode(), FavoriteSortMode::alphabetical);
    EXPECT_TRUE(picker.buttons()[0]->isChecked());
    EXPECT_EQ(orvane::testing::chosenSegment(segments()), 0);
}

TEST_F(CardViewsTest, ACapsuleRunsItsActionAndKeepsTheClickAndTheDragPreviewIsItsPicture) {
    ClickCounter card;
    auto* button = new CapsuleButton(&card);
    int runs = 0;
    // One label serves both halves of the test, the button's content and the drag picture.
    const CapsuleLabel label = PluginDragPreview{plug("Hall", F::au, "hall")}.label();
    button->setLabel(label);
    button->setAction([&] { ++runs; });
    // The size hint depends on the label, so it is read after setLabel; without a layout nothing
    // else would size the button, and the click is aimed at its centre.
    button->resize(button->sizeHint());
    click(*button, QPointF(button->width() / 2.0, button->height() / 2.0));
    // The press and the release together run the action once, not once each.
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(card.clicks, 0);

    // At a scale of 2 the pixmap has twice as many pixels each way, while its device independent
    // size stays that of the label. The image coordinates below are therefore device pixels: row 2
    // is one logical pixel down.
    const QPixmap preview = CapsulePainter::pixmap(label, 2);
    EXPECT_EQ(preview.deviceIndependentSize(), CapsulePainter::size(label));
    const QImage image = preview.toImage();
    EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0); // the capsule's rounded corner
    EXPECT_GT(image.pixelColor(image.width() / 2, 2).alpha(), 200);
}

TEST_F(CardViewsTest, StarsAndPickersShowTheStoresAgainWhenTheyChange) {
    const PluginFamily family = only({plug("Delay (m)", F::au, "m"), plug("Delay (s)", F::au, "s")});
    FamilyFavoriteButtonView star(family, 15, stores.favorites, h.variants, stores.settings);
    FamilyPickerButton picker(FamilyPickerButton::Kind::variant, family, Qt::white, h.variants, h.formats, h.center);
    EXPECT_EQ(star.label().symbol, "star");
    // No default variant has been chosen yet, and the tooltip names the (s) member, the one a
    // click would add.
    EXPECT_EQ(star.toolTip(), "Ajouter « Delay (s) » aux favoris");
    EXPECT_EQ(picker.label().text, "Stéréo");

    click(star, QPointF(star.width() / 2.0, star.height() / 2.0));
    // Adding puts a single member in the favourites, although the tooltip then speaks of removing
    // the whole family.
    EXPECT_EQ(stores.favorites.orderedKeys(), QStringList({"s"}));
    EXPECT_EQ(star.label().symbol, "star.fill");
    EXPECT_EQ(star.toolTip(), "Retirer la famille des favoris");

    // The picker is not touched here; its text has to follow the variant store.
    h.variants.setDefaultVariant(family.variants[0]);
    EXPECT_EQ(picker.label().text, "Mono");
    // With the favourite gone the tooltip offers to add again, and now names the (m) member that
    // was made the default above.
    stores.favorites.setFavorite(false, "s");
    EXPECT_EQ(star.toolTip(), "Ajouter « Delay (m) » aux favoris");
}

// The row under the name holds the type, both pickers and the version: the capsules shorten
// their texts, pickers first, so that the version shows whole from the default width on; on the
// narrowest card of the longest type nothing at least runs past the card or over another part.
TEST_F(CardViewsTest, BothPickersLeaveTheVersionWhole) {
    struct Case {
        PluginType type;
        qreal width;
        bool versionWhole;
    };
    const Case cases[] = {
        {PluginType::effect, 240, true},       {PluginType::effect, 420, true},
        {PluginType::musicEffect, 240, true},  {PluginType::musicEffect, 420, true},
        {PluginType::musicEffect, 170, false},
    };
    // The same text style, weight and fixed-width digits as the version on the card, so that its
    // full width can be measured independently.
    const QFontMetricsF version(TextStyle(TextStyle::caption2).font(QFont::Normal, true));
    for (const Case& c : cases)
        for (const bool touch : {false, true}) {
            SCOPED_TRACE(::testing::Message()
                         << PluginType(c.type).label().toStdString() << ", width " << c.width << ", touch " << touch);
            QList<AudioPlugin> plugins;
            // Two variants in two formats give four plug-ins in one family, which is what makes
            // both pickers appear.
            for (const QString name : {"Delay (m)", "Delay (s)"})
                for (const F format : {F::au, F::vst3}) {
                    AudioPlugin plugin = plug(name, format, name + format.label(), c.type);
                    plugin.version = "10.4.12";
                    plugins << plugin;
                }
            const PluginCardModel model = PluginCardModel::make(
                only(plugins), {stores.hidden, stores.favorites, h.variants}, std::nullopt, touch);
            // Without both pickers and a version the geometry below would prove nothing, and the
            // version text is dereferenced further down.
            ASSERT_TRUE(model.showsVariantPicker && model.showsFormatPicker && model.versionText);
            const PluginCardView card(model, QRectF(0, 0, c.width, PluginCardView::height(c.width, touch)));
            // The right end of the row inside the card's padding, with half a pixel of tolerance.
            const qreal right = c.width - model.textPadding() + 0.5;
            const QRectF shown = card.versionRect();
            if (c.versionWhole) {
                EXPECT_GE(shown.width() + 0.5, version.horizontalAdvance(*model.versionText));
            }
            EXPECT_LE(shown.right(), right);
            // Carries the right edge of the previous picker along, so that each one must start
            // where the last ended or later; the first only has to stay within the card.
            qreal previous = 0;
            for (const auto part : {PluginCardView::Part::variantPicker, PluginCardView::Part::formatPicker}) {
                const QRectF picker = card.partRect(part);
                EXPECT_GT(picker.width(), 0);
                EXPECT_GE(picker.left(), previous);
                // A picker must end before the version begins. When the version has no width its
                // left edge means nothing, and the end of the row is the limit instead.
                EXPECT_LE(picker.right(), std::min(right, shown.width() > 0 ? shown.left() + 0.5 : right));
                previous = picker.right();
            }
        }
}

// The selected row's accent is blue like the effects' colour: there the badge turns dark with a
// light text, and stands out of the accent for every type.
TEST(TypeBadgeTest, OnASelectedRowTheBadgeStandsOutOfTheAccent) {
    const QColor accent(0x0a, 0x84, 0xff);
    // Lays a translucent colour over an opaque one: white at alpha 0.5 over black gives 0.5 in
    // each channel. The alpha of the lower colour is not looked at.
    const auto over = [](const QColor& top, const QColor& under) {
        const float a = top.alphaF();
        return QColor::fromRgbF(top.redF() * a + under.redF() * (1 - a), top.greenF() * a + under.greenF() * (1 - a),
                                top.blueF() * a + under.blueF() * (1 - a));
    };
    // Relative luminance: the sRGB channels are made linear before they are weighted, so black
    // gives 0 and white gives 1.
    const auto luminance = [](const QColor& c) {
        const auto linear = [](float v) { return v <= 0.03928f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
        return 0.2126f * linear(c.redF()) + 0.7152f * linear(c.greenF()) + 0.0722f * linear(c.blueF());
    };
    // The lighter colour always goes on top of the fraction, so the order of the arguments does
    // not matter. Equal colours give 1, black and white 21.
    const auto contrast = [&](const QColor& a, const QColor& b) {
        const float x = luminance(a), y = luminance(b);
        return (std::max(x, y) + 0.05f) / (std::min(x, y) + 0.05f);
    };
    for (const PluginType::Value type : PluginType::allCases) {
        SCOPED_TRACE(PluginType(type).label().toStdString());
        const CapsuleLabel selected = TypeBadge{.type = type, .onSelection = true}.label();
        // The fill is laid over the accent first, because the text is then seen over that mixture
        // and not over the fill alone.
        const QColor capsule = over(selected.fill, accent);
        EXPECT_GE(contrast(capsule, accent), 2.0f);
        // The text has to meet a stricter limit than the capsule, which only needs to be told
        // apart from the row.
        EXPECT_GE(contrast(over(selected.foreground, capsule), capsule), 4.5f);
        EXPECT_EQ(selected.text, TypeBadge{type}.label().text);
    }
    // Unselected, an effect's badge would melt into the accent.
    const CapsuleLabel resting = TypeBadge{PluginType::effect}.label();
    // An upper limit this time: it records why the selected look is needed, and fails if the
    // resting colours ever become readable on the accent.
    EXPECT_LT(contrast(over(resting.foreground, over(resting.fill, accent)), over(resting.fill, accent)), 2.0f);
}

} // namespace
