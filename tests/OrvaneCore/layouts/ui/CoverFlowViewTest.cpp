/*
 * Drives a live cover flow with synthetic key, mouse and wheel events and checks what follows in
 * its model, its scroll offset and the insertions it asks for. flow() builds a shown view over
 * numbered families, centreOf() turns an index into a point to click, and the event helpers report
 * whether the view took the event. A move changes the model's centred index at once while the row
 * glides after it, so the tests call settle() before they read an offset at rest. Insertions add
 * up within a test, so a list that stays the same proves that nothing more was inserted. The last
 * two tests look at pixels: one card rendered alone, then a picture of the whole view.
 */
#include "OrvaneCore/layouts/ui/CoverFlowView.h"
#include "OrvaneCore/cards/TouchMode.h"
#include "OrvaneCore/cards/ui/FamilyFavoriteButtonView.h"
#include "OrvaneCore/layouts/ui/CoverFlowCard.h"
#include "platform/ui/DarkPalette.h"
#include "tests/OrvaneCore/cards/CardStoresFixture.h"

#include <QApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QTimer>
#include <QWheelEvent>

using namespace orvane;
using namespace orvane::testing;
using namespace std::chrono_literals;

namespace {

using F = PluginFormat;

class CoverFlowViewTest : public CardStoresFixture {
protected:
    // The number is padded to five digits so that order by name is also order by index: "Effet
    // 00010" comes after "Effet 00009", where a bare "Effet 10" would come before "Effet 2". The
    // names all differ, so each plug-in makes a family of its own, and card i carries the key "k"
    // followed by i.
    QList<PluginFamily> families(int count) {
        QList<AudioPlugin> plugins;
        for (int i = 0; i < count; ++i)
            plugins << plug(QString("Effet %1").arg(i, 5, 10, QChar('0')), F::au, QString("k%1").arg(i));
        return PluginFamily::group(plugins);
    }
    // The test owns the view through the returned pointer, a local of the test body, so the view
    // is destroyed before the fixture whose stores it works with.
    std::unique_ptr<CoverFlowView> flow(int count, QSize size = {1000, 700}) {
        auto view = std::make_unique<CoverFlowView>(
            CoverFlowView::Collaborators{h.center, thumbnails, stores.hidden, stores.storeDefaults, stores.clock});
        view->setFamilies(families(count));
        view->resize(size);
        view->show();
        return view;
    }
    // A Qt event starts out accepted and the default QWidget key handler ignores it, so false
    // means that the view left the key to others.
    static bool key(QWidget& widget, int code) {
        QKeyEvent event(QEvent::KeyPress, code, Qt::NoModifier);
        QApplication::sendEvent(&widget, &event);
        return event.isAccepted();
    }
    // Qt leaves the button that has just gone up out of the pressed buttons of a release, hence
    // NoButton there, while the button that caused the event stays the left one throughout.
    static void mouse(QWidget& widget, QEvent::Type type, const QPointF& at) {
        QMouseEvent event(type, at, widget.mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&widget, &event);
    }
    static void click(QWidget& widget, const QPointF& at) {
        mouse(widget, QEvent::MouseButtonPress, at);
        mouse(widget, QEvent::MouseButtonRelease, at);
    }
    // Qt delivers the second press of a double click as MouseButtonDblClick in place of a plain
    // press, so the sequence is press, release, double click, release. The point is fixed
    // beforehand and does not follow a card that starts to move after the first click.
    static void doubleClick(QWidget& widget, const QPointF& at) {
        click(widget, at);
        mouse(widget, QEvent::MouseButtonDblClick, at);
        mouse(widget, QEvent::MouseButtonRelease, at);
    }
    // Angles are in eighths of a degree, so 120 is one notch of a common wheel. Pixels and a phase
    // are given only to imitate a touchpad.
    static bool wheel(QWidget& widget, QPoint angle, QPoint pixels = {}, Qt::ScrollPhase phase = Qt::NoScrollPhase) {
        const QPointF at(widget.width() / 2.0, widget.height() / 2.0);
        QWheelEvent event(at, widget.mapToGlobal(at), pixels, angle, Qt::NoButton, Qt::NoModifier, phase, false);
        QApplication::sendEvent(&widget, &event);
        return event.isAccepted();
    }
    // The middle of card `index` on screen.
    static QPointF centreOf(const CoverFlowView& view, int index) {
        // The transform takes the card's own coordinates, with the origin at its top left corner.
        // Cards move with the scroll, so a point is good for the present position and is asked for
        // again before each gesture.
        const CoverFlowMetrics m = view.metrics();
        return view.cardTransform(index).map(QPointF(m.cardWidth / 2, m.cardHeight / 2));
    }
    static QString centered(const CoverFlowView& view) { return view.model().centeredID().value_or("—"); }
};

TEST_F(CoverFlowViewTest, ArrowsMoveWithTheSpringAndReturnInsertsTheCentredCard) {
    auto view = flow(3);
    // The view itself holds the focus, not a child such as the star button, so the keys reach its
    // own handler.
    EXPECT_EQ(view->focusWidget(), view.get());
    // Left on the first card is still taken, but the index stays at 0 and does not wrap round to
    // the last card.
    EXPECT_TRUE(key(*view, Qt::Key_Left));
    EXPECT_EQ(view->model().centeredIndex(), 0);
    EXPECT_TRUE(key(*view, Qt::Key_Right));
    EXPECT_EQ(view->model().centeredIndex(), 1);
    EXPECT_TRUE(view->isAnimating());
    view->settle();
    // At rest the offset is the centred index times the step, here 1 × step.
    EXPECT_DOUBLE_EQ(view->scrollOffset(), view->metrics().step);
    EXPECT_TRUE(key(*view, Qt::Key_Return));
    EXPECT_EQ(insertedKeys(), QStringList({"k1"}));

    // With no cards the navigation keys are still taken, though there is nothing to move to or
    // insert; a key the view has no use for is refused even then.
    auto empty = flow(0);
    for (const int code : {Qt::Key_Left, Qt::Key_Right, Qt::Key_Return})
        EXPECT_TRUE(key(*empty, code));
    EXPECT_FALSE(key(*empty, Qt::Key_A));
}

TEST_F(CoverFlowViewTest, ASideClickCentresAndADoubleClickOnTheCentredCardInsertsOnce) {
    auto view = flow(5);
    click(*view, centreOf(*view, 1));
    EXPECT_EQ(view->model().centeredIndex(), 1);
    view->settle();
    // Moves the clock given to the view on by a second, so that the single click above and the
    // double click below lie apart in time.
    stores.clock.advance(1s);
    doubleClick(*view, centreOf(*view, 1));
    EXPECT_EQ(insertedKeys(), QStringList({"k1"}));

    // The double click on a side card only centres it.
    doubleClick(*view, centreOf(*view, 2));
    // One click is enough to centre card 2, so the second press falls when it is already the
    // centred one in the model. Even so the list below still holds the single k1.
    EXPECT_EQ(view->model().centeredIndex(), 2);
    EXPECT_EQ(insertedKeys(), QStringList({"k1"}));
}

TEST_F(CoverFlowViewTest, ATapInTouchModeCentresAndInserts) {
    // Set before the view is built, so that it starts out in touch mode; the spacing of 26 below
    // shows that its metrics took the setting.
    stores.storeDefaults.set(TouchMode::defaultsKey, true);
    auto view = flow(3);
    EXPECT_DOUBLE_EQ(view->metrics().spacing, 26);
    // A single tap on a side card does both steps here, where outside touch mode the same click
    // only centres.
    click(*view, centreOf(*view, 1));
    EXPECT_EQ(view->model().centeredIndex(), 1);
    EXPECT_EQ(insertedKeys(), QStringList({"k1"}));
}

TEST_F(CoverFlowViewTest, TheMouseWheelStepsAndTheTouchpadScrollsToRestOnACard) {
    auto view = flow(10);
    EXPECT_TRUE(wheel(*view, {0, -120}));
    EXPECT_EQ(view->model().centeredIndex(), 1);
    EXPECT_TRUE(wheel(*view, {0, 120}));
    EXPECT_EQ(view->model().centeredIndex(), 0);
    EXPECT_FALSE(wheel(*view, {0, 6})); // 0.05 of a line: passed on
    EXPECT_EQ(view->model().centeredIndex(), 0);

    // Pixels from a touchpad move the row; the gesture's end rests on the nearest card.
    view->settle();
    // The step is read after settle(), so the gesture starts from an offset of 0 and its distance
    // can be told in cards.
    const qreal step = view->metrics().step;
    // The event carries both deltas, and the row follows the pixels: 1.6 cards, not the 2.5
    // notches of the angle. Pixel deltas are whole numbers, hence the rounding here and the
    // tolerance of 1 below.
    EXPECT_TRUE(wheel(*view, {0, -300}, {0, -qRound(step * 1.6)}, Qt::ScrollUpdate));
    EXPECT_NEAR(view->scrollOffset(), step * 1.6, 1);
    // The centred index waits for the end of the gesture, even with the row already 1.6 steps
    // along. Then the nearest card is taken, 1.6 rounding to 2, and the row glides on to 2 × step.
    EXPECT_EQ(view->model().centeredIndex(), 0);
    EXPECT_TRUE(wheel(*view, {}, {}, Qt::ScrollEnd));
    EXPECT_EQ(view->model().centeredIndex(), 2);
    view->settle();
    EXPECT_DOUBLE_EQ(view->scrollOffset(), 2 * step);

    auto empty = flow(0);
    EXPECT_TRUE(wheel(*empty, {0, -120}));
}

TEST_F(CoverFlowViewTest, OnlyCardsNearTheViewArePaintedTheCentredLast) {
    auto view = flow(2000);
    // There is no settle() between the presses, so each one must count from the model's index and
    // not from where the animated row has got to.
    for (int i = 0; i < 500; ++i)
        key(*view, Qt::Key_Right);
    view->settle();
    const QList<int> painted = view->paintedIndexes();
    // The bound does not depend on the 2000 families: the cost of painting follows what is near
    // the centre. The centred card comes last so that it lies over its neighbours, and cardAt()
    // agrees by finding it at its own middle.
    EXPECT_LE(painted.size(), 9);
    EXPECT_EQ(painted.last(), 500);
    EXPECT_TRUE(painted.contains(498) && painted.contains(502));
    EXPECT_EQ(view->cardAt(centreOf(*view, 500)), 500);
    view->grab(); // paints and trims its caches

    // A new list without the centred family centres the first at once.
    view->setFamilies(families(3));
    // The new list ends at k2, so the family centred at 500 is gone. The fallback to the first
    // card is a jump, with neither a spring nor an offset left over.
    EXPECT_EQ(view->model().centeredIndex(), 0);
    EXPECT_FALSE(view->isAnimating());
    EXPECT_DOUBLE_EQ(view->scrollOffset(), 0);
}

TEST_F(CoverFlowViewTest, TheCentredCardCarriesTheStarAndTheCaptionItsPosition) {
    auto view = flow(3);
    ASSERT_NE(view->favoriteButton(), nullptr);
    EXPECT_EQ(view->favoriteButton()->label().symbol, "star");
    // Gathers the text of all labels under the caption, so the checks do not depend on their order
    // or object names.
    const QStringList texts = [&] {
        QStringList all;
        for (const QLabel* label : view->caption()->findChildren<QLabel*>())
            all << label->text();
        return all;
    }();
    EXPECT_TRUE(texts.contains("Effet 00000"));
    EXPECT_TRUE(texts.contains("Acme"));
    // The position counts from one: index 0 of three cards reads "1 / 3".
    EXPECT_TRUE(texts.contains("1 / 3"));
}

// The flat card carries its shadow below it; a side card's veil darkens the card's shape only.
TEST_F(CoverFlowViewTest, ACardImageHoldsItsShadowAndItsVeilCoversOnlyTheCard) {
    const CoverFlowCard card(families(1)[0], false, std::nullopt);
    const QSizeF size(200, 125);
    QImage white(200, 125, QImage::Format_RGB32);
    white.fill(Qt::white);
    const QImage image = card.render(size, white, 1);
    const QRectF bounds = card.imageRect(size);
    ASSERT_EQ(image.size(), bounds.size().toSize());
    // The image is larger than the card, to leave room for the shadow, so bounds starts at or
    // before the card's corner. Negating its top left gives the card's corner within the image:
    // with bounds starting at (-10, -10), card point (100, 60) would be pixel (110, 70).
    const QPoint origin = (-bounds.topLeft()).toPoint();
    const auto at = [&](const QImage& shot, qreal x, qreal y) { return shot.pixelColor(origin + QPoint(x, y)); };
    EXPECT_EQ(at(image, 100, 60), QColor(Qt::white));
    EXPECT_LT(at(image, 1, 1).alpha(), 128); // outside the rounded corner
    EXPECT_GT(at(image, 100, 125 + CoverFlowCard::shadowDrop / 2).alpha(), 0);

    const QImage veiled = card.darkened(image, size, 0.4);
    // A black veil of 0.4 leaves 1 - 0.4 = 0.6 of the white; the tolerance covers rounding to
    // 8-bit channels. The shadow below the card must keep its exact colour.
    EXPECT_NEAR(at(veiled, 100, 60).redF(), 0.6, 0.01);
    EXPECT_EQ(at(veiled, 100, 125 + CoverFlowCard::shadowDrop / 2),
              at(image, 100, 125 + CoverFlowCard::shadowDrop / 2));
    EXPECT_EQ(at(image, 100, 60), QColor(Qt::white)); // the cached image stays lit
}

// With ORVANE_SHOTS_DIR set, a cover flow is kept there with a hidden family beside the centre.
TEST_F(CoverFlowViewTest, KeepsAPictureOfTheCoverFlow) {
    const QString shots = qEnvironmentVariable("ORVANE_SHOTS_DIR");
    if (shots.isEmpty())
        GTEST_SKIP();
    platform::DarkPalette::install(*qApp);
    QList<AudioPlugin> plugins;
    const QList<PluginType> types = {PluginType::effect, PluginType::instrument, PluginType::musicEffect};
    for (int i = 0; i < 9; ++i)
        plugins << plug(QString("Plugin %1").arg(i), F::au, QString("k%1").arg(i), types[i % 3]);
    // Plug-in 3 is hidden and the four Right presses below centre card 4, which puts the hidden
    // card just left of the centre.
    stores.hidden.setPlugin(true, plugins[3]);
    auto view = std::make_unique<CoverFlowView>(
        CoverFlowView::Collaborators{h.center, thumbnails, stores.hidden, stores.storeDefaults, stores.clock});
    view->setFamilies(PluginFamily::group(plugins));
    view->resize(1100, 620);
    view->setAutoFillBackground(true);
    view->show();
    for (int i = 0; i < 4; ++i)
        key(*view, Qt::Key_Right);
    view->settle();
    // settle() brings the row to rest, but the fade needs timers to fire, so a local event loop
    // runs for 250 ms before the grab.
    QEventLoop wait; // the caption fades in
    QTimer::singleShot(250, &wait, &QEventLoop::quit);
    wait.exec();
    EXPECT_TRUE(view->grab().save(shots + "/coverflow.png"));
}

} // namespace
