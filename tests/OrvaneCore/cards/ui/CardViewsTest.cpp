#include "OrvaneCore/cards/PluginDragPreview.h"
#include "OrvaneCore/cards/ui/CapsuleButton.h"
#include "OrvaneCore/cards/ui/CapsulePainter.h"
#include "OrvaneCore/cards/ui/FavoriteOrderArrowsView.h"
#include "OrvaneCore/cards/ui/FavoriteSortPickerView.h"
#include "OrvaneCore/cards/ui/PluginThumbnailPainter.h"
#include "platform/ui/SymbolIcons.h"
#include "tests/OrvaneCore/cards/CardStoresFixture.h"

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
    int clicks = 0;

protected:
    void mousePressEvent(QMouseEvent*) override { ++clicks; }
    void mouseReleaseEvent(QMouseEvent*) override { ++clicks; }
    void mouseDoubleClickEvent(QMouseEvent*) override { ++clicks; }
};

void send(QWidget& widget, QEvent::Type type, QPointF at) {
    const QPointF global = widget.mapToGlobal(at);
    QMouseEvent event(type, at, global, Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&widget, &event);
}

void click(QWidget& widget, QPointF at) {
    send(widget, QEvent::MouseButtonPress, at);
    send(widget, QEvent::MouseButtonRelease, at);
}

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
    PluginLibrary library_{stores.collaborators()};
};

TEST_F(CardViewsTest, EverySymbolOfTheCardsIsDrawn) {
    QStringList names = {"chevron.down", "chevron.up",        "checkmark", "star",
                         "star.fill",    "folder.badge.plus", "link",      "eye.slash.fill"};
    for (const PluginType type : PluginType::allCases)
        names << type.symbolName();
    for (const QString& name : names) {
        const QImage image = platform::SymbolIcons::pixmap(name, 32, Qt::white).toImage();
        EXPECT_FALSE(image.isNull()) << name.toStdString();
        EXPECT_GT(opaquePixels(image), 20) << name.toStdString();
    }
}

TEST_F(CardViewsTest, APictureIsLetterboxedOnBlackAndNoPictureGivesTheTypeGradient) {
    QImage wide(200, 100, QImage::Format_RGB32);
    wide.fill(Qt::red);
    QImage frame(100, 100, QImage::Format_ARGB32);
    frame.fill(Qt::transparent);
    {
        QPainter painter(&frame);
        PluginThumbnailPainter::paint(painter, frame.rect(), wide, PluginType::effect);
    }
    EXPECT_EQ(frame.pixelColor(50, 10), QColor(Qt::black));
    EXPECT_EQ(frame.pixelColor(50, 90), QColor(Qt::black));
    EXPECT_EQ(frame.pixelColor(2, 50), QColor(Qt::red)); // full width: not cropped
    EXPECT_EQ(frame.pixelColor(97, 50), QColor(Qt::red));

    frame.fill(Qt::transparent);
    {
        QPainter painter(&frame);
        PluginThumbnailPainter::paint(painter, frame.rect(), std::nullopt, PluginType::instrument);
    }
    const QColor topLeft = frame.pixelColor(1, 1);
    const QColor bottomRight = frame.pixelColor(98, 98);
    EXPECT_NEAR(topLeft.alphaF(), 0.28, 0.02);
    EXPECT_NEAR(bottomRight.alphaF(), 0.06, 0.02);
    EXPECT_GT(frame.pixelColor(50, 50).alphaF(), 0.5); // the symbol in the middle
}

TEST_F(CardViewsTest, TheArrowsEatEveryClickAndMoveOnlyFromTheirButtons) {
    library_.setScannedPlugins({plug("Alpha", F::au, "a"), plug("Mid", F::au, "m"), plug("Zeta", F::au, "z")});
    for (const QString key : {"a", "m", "z"})
        stores.favorites.setFavorite(true, key);
    const QList<PluginFamily> families = PluginFamily::group(library_.plugins());

    ClickCounter card;
    auto* view = new FavoriteOrderArrowsView(stores.favorites, stores.groups, &card);
    EXPECT_TRUE(view->isHidden());
    EXPECT_TRUE(view->sizeHint().isEmpty());

    view->setArrows({.family = families[1],
                     .onImage = true,
                     .context = FavoriteReorderContext(FavoriteOrderScope::favorites(), families)});
    EXPECT_EQ(view->size(), QSize(50, 24));
    const QPointF between(view->arrows().upRect().right() + 1, 12);
    click(*view, between);
    send(*view, QEvent::MouseButtonDblClick, between);
    click(*view, QPointF(2, 2)); // on the capsule's inset
    EXPECT_EQ(card.clicks, 0);
    EXPECT_EQ(stores.favorites.orderedKeys(), QStringList({"a", "m", "z"}));

    click(*view, view->arrows().upRect().center());
    EXPECT_EQ(card.clicks, 0);
    EXPECT_EQ(stores.favorites.orderedKeys(), QStringList({"m", "a", "z"}));
}

TEST_F(CardViewsTest, TheSortPickerFollowsTheModeAndSwitchesIt) {
    FavoriteSortPickerView picker(library_, stores.favorites, stores.groups);
    ASSERT_EQ(picker.buttons().size(), 2);
    EXPECT_EQ(picker.buttons()[0]->text(), "A → Z");
    EXPECT_EQ(picker.buttons()[1]->text(), "Ordre personnalisé");
    EXPECT_TRUE(picker.buttons()[0]->isChecked());

    stores.favorites.setSortMode(FavoriteSortMode::custom); // changed elsewhere
    EXPECT_TRUE(picker.buttons()[1]->isChecked());
    EXPECT_FALSE(picker.buttons()[0]->isChecked());

    picker.buttons()[0]->click();
    EXPECT_EQ(stores.favorites.sortMode(), FavoriteSortMode::alphabetical);
    EXPECT_TRUE(picker.buttons()[0]->isChecked());
}

TEST_F(CardViewsTest, ACapsuleRunsItsActionAndKeepsTheClickAndTheDragPreviewIsItsPicture) {
    ClickCounter card;
    auto* button = new CapsuleButton(&card);
    int runs = 0;
    const CapsuleLabel label = PluginDragPreview{plug("Hall", F::au, "hall")}.label();
    button->setLabel(label);
    button->setAction([&] { ++runs; });
    button->resize(button->sizeHint());
    click(*button, QPointF(button->width() / 2.0, button->height() / 2.0));
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(card.clicks, 0);

    const QPixmap preview = CapsulePainter::pixmap(label, 2);
    EXPECT_EQ(preview.deviceIndependentSize(), CapsulePainter::size(label));
    const QImage image = preview.toImage();
    EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0); // the capsule's rounded corner
    EXPECT_GT(image.pixelColor(image.width() / 2, 2).alpha(), 200);
}

} // namespace
