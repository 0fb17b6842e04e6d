/*
 * Checks what the favourites wheel displays, mostly through values instead of pictures: a test
 * fills the stores, show() selects a content, and WheelSegment and WheelCenter are then built from
 * the model and asked for their texts, colours, radii and offsets. Both are made anew at most
 * checks, so that they reflect the model's present slot, page and source. The view itself is
 * tested for scale, opacity and shape, and is painted to image files only when an environment
 * variable names a folder.
 */
#include "OrvaneCore/quick/ui/FavoritesWheelView.h"
#include "OrvaneCore/cards/PluginTypeColor.h"
#include "OrvaneCore/looks/Palette.h"
#include "OrvaneCore/quick/WheelSettings.h"
#include "OrvaneCore/quick/ui/WheelCenter.h"
#include "OrvaneCore/quick/ui/WheelSegment.h"
#include "platform/ui/SymbolIcons.h"
#include "tests/OrvaneCore/quick/WheelFixture.h"

#include <QImage>
#include <QPainter>

using namespace orvane;
using namespace orvane::testing;

namespace {

using F = PluginFormat;
using Fill = WheelSegment::Fill;

class FavoritesWheelViewTest : public WheelFixture {
protected:
    // The content reaches the model by way of the settings, so it must be stored before prepare()
    // is called.
    void show(WheelContent content) {
        settings.set(WheelSettings::wheelContentKey, content.rawValue());
        model.prepare();
    }
    // The texts of the centre's middle block; every symbol it names can be drawn.
    QStringList middleTexts() const {
        QStringList texts;
        for (const WheelCenter::Element& element : WheelCenter(model).middle()) {
            if (element.kind == WheelCenter::Element::Kind::symbol) {
                EXPECT_FALSE(platform::SymbolIcons::pixmap(element.symbol, 16, Qt::white).isNull())
                    << element.symbol.toStdString();
            }
            texts << (element.kind == WheelCenter::Element::Kind::label    ? element.label.text
                      : element.kind == WheelCenter::Element::Kind::symbol ? "[" + element.symbol + "]"
                                                                           : QString("[picture]"));
        }
        return texts;
    }
    // Names count from 1 and keys from 0. The plug-ins are not put into the library, so these
    // chains show that items are listed and counted without being found there.
    void chainOf(int items) {
        QList<AudioPlugin> plugins;
        for (int i = 0; i < items; ++i)
            plugins << plug(QStringLiteral("Fx %1").arg(i + 1), F::au, QStringLiteral("fx%1").arg(i));
        chains.create("Voix", plugins);
    }
};

TEST_F(FavoritesWheelViewTest, SegmentsOfFavouritesShowStateInFillRimAndLabels) {
    // The two Comp versions form one family: marking cm alone puts the family in slot 0, with Keys
    // in slot 1 and nothing from slot 2 on.
    library.setScannedPlugins({plug("Comp (m)", F::au, "cm"), plug("Comp (s)", F::au, "cs"),
                               plug("Keys", F::au, "keys", PluginType::instrument)});
    for (const QString key : {"cm", "keys"})
        stores.favorites.setFavorite(true, key);
    show(WheelContent::favorites);
    // Set before the segments are built. Keys then shows the hovered look and Comp the resting
    // one, so the checks below can compare the two side by side.
    model.setHoveredSlot(1);

    const WheelSegment comp = WheelSegment::of(model, 0);
    const WheelSegment keys = WheelSegment::of(model, 1);
    const WheelSegment empty = WheelSegment::of(model, 2);
    EXPECT_EQ(comp.fill(), Fill::surface);
    EXPECT_EQ(keys.fill(), Fill::gradient);
    EXPECT_EQ(empty.fill(), Fill::dim);
    // Inner and outer radius of the rim. It grows inwards on hover, from 3 points to 5, while the
    // outer edge stays at 236.
    EXPECT_EQ(comp.rim(), std::pair(233.0, 236.0));
    EXPECT_EQ(keys.rim(), std::pair(231.0, 236.0));
    EXPECT_EQ(empty.rim(), std::nullopt);
    EXPECT_EQ(keys.tint(), PluginTypeColor::of(PluginType::instrument));
    EXPECT_NEAR(keys.outlineColor().alphaF(), 0.9, 0.01);
    EXPECT_EQ(comp.outlineColor(), Palette::border());
    // The family's name, without the "(m)" of the variant that was marked. The number of variants
    // goes into the detail line, which a lone plug-in such as Keys does not have.
    EXPECT_EQ(comp.title()->text, "Comp");
    EXPECT_EQ(comp.title()->weight, QFont::Medium);
    EXPECT_EQ(keys.title()->weight, QFont::DemiBold);
    EXPECT_EQ(comp.detail()->text, "2 variantes");
    EXPECT_EQ(keys.detail(), std::nullopt);
    EXPECT_EQ(empty.title(), std::nullopt);
    EXPECT_NEAR(empty.badgeFill().alphaF(), 0.03, 0.005);
    EXPECT_EQ(comp.labelSize(), QSizeF(100, 70));
    EXPECT_EQ(comp.title()->width, 92);
    // Slot 1 lies at 45° right of 12 o'clock and moves outwards along it.
    EXPECT_NEAR(keys.hoverOffset().x(), 6 * std::sqrt(0.5), 1e-9);
    EXPECT_NEAR(keys.hoverOffset().y(), -6 * std::sqrt(0.5), 1e-9);
    EXPECT_EQ(comp.hoverOffset(), QPointF());
    QStringList badges;
    for (int slot = 0; slot < 8; ++slot)
        badges << WheelSegment::of(model, slot).badge().text;
    EXPECT_EQ(badges, (QStringList{"1", "2", "3", "4", "5", "6", "7", "8"}));
}

TEST_F(FavoritesWheelViewTest, NumberPadSegmentsAreNarrowerAndNameTheirPlaceholders) {
    library.setScannedPlugins({plug("Keys", F::au, "keys", PluginType::instrument)});
    numpad.assign("keys", "Keys", 1);
    // The key is in no scanned plug-in, so the slot keeps the name given here and reports it as
    // not found. Digits run 1 to 9 and then 0, which puts digit 1 in slot 0 and digit 0 in slot 9.
    numpad.assign("gone", "Ghost", 0);
    show(WheelContent::numpad);
    const WheelSegment keys = WheelSegment::of(model, 0);
    EXPECT_EQ(keys.labelSize(), QSizeF(86, 70));
    // The text is 8 points narrower than the label: 86 - 8 = 78 here, as 100 - 8 = 92 with eight
    // slots.
    EXPECT_EQ(keys.title()->width, 78);
    EXPECT_EQ(keys.title()->points, 10.5);
    EXPECT_EQ(WheelSegment::of(model, 9).badge().text, "0");
    EXPECT_EQ(WheelSegment::of(model, 9).title()->text, "Ghost");
    EXPECT_EQ(WheelSegment::of(model, 9).detail()->text, "Introuvable");
    EXPECT_EQ(WheelSegment::of(model, 9).fill(), Fill::dim);
    // An unassigned place on the number pad is named, unlike an empty slot of the favourites,
    // which has no title at all.
    EXPECT_EQ(WheelSegment::of(model, 4).title()->text, "Vide");
    EXPECT_EQ(WheelSegment::of(model, 4).detail(), std::nullopt);
}

TEST_F(FavoritesWheelViewTest, AHoveredChainListsSixItemsAndCountsTheRest) {
    // Creation order decides the slots: 6 items in slot 0, 7 in slot 1 and 9 in slot 2. Six fit
    // exactly and need no extra line; the others leave 7 - 6 = 1, in the singular, and 9 - 6 = 3.
    for (const int items : {6, 7, 9})
        chainOf(items);
    show(WheelContent::chains);
    EXPECT_EQ(WheelSegment::of(model, 0).detail()->text, "6 effets");
    const QStringList six = {"[link]", "Voix", "1. Fx 1", "2. Fx 2", "3. Fx 3", "4. Fx 4", "5. Fx 5", "6. Fx 6"};
    model.setHoveredSlot(0);
    EXPECT_EQ(middleTexts(), six);
    model.setHoveredSlot(1);
    EXPECT_EQ(middleTexts(), six + QStringList{"… et 1 autre effet"});
    model.setHoveredSlot(2);
    EXPECT_EQ(middleTexts(), six + QStringList{"… et 3 autres effets"});
    // No colour was set on these chains: the third one made comes out purple by itself.
    EXPECT_EQ(WheelSegment::of(model, 2).tint(), ChainColor(ChainColor::purple).color());
}

TEST_F(FavoritesWheelViewTest, TheCentreNamesEachContentAndItsEmptyState) {
    show(WheelContent::chains);
    EXPECT_EQ(middleTexts(), (QStringList{"[link]", "Aucune chaîne d'effets",
                                          "Créez-en dans la bibliothèque › « Chaînes d'effets »."}));
    // Wrapped in the centre, the guillemets stay with their words.
    const QStringList lines = WheelCenter(model).middle().last().label.lines();
    // The label has to wrap for the loop below to prove anything, since a single line could not
    // part a guillemet from its word.
    EXPECT_GE(lines.size(), 2);
    for (const QString& line : lines) {
        EXPECT_FALSE(line.endsWith(QChar(0x00AB))) << line.toStdString();
        EXPECT_FALSE(line.startsWith(QChar(0x00BB))) << line.toStdString();
    }
    // Non-breaking spaces inside the guillemets are what keep them attached when the text wraps.
    EXPECT_TRUE(lines.join(' ').contains(QStringLiteral("«\u00A0Chaînes d'effets\u00A0»")));
    chainOf(1);
    model.rebuild();
    EXPECT_EQ(middleTexts().last(), "1 chaîne");
    chainOf(1);
    model.rebuild();
    EXPECT_EQ(middleTexts(), (QStringList{"[link]", "Chaînes d'effets", "2 chaînes"}));
    EXPECT_EQ(WheelCenter(model).tabHint(), "Tab → Pavé numérique");

    show(WheelContent::numpad);
    EXPECT_EQ(middleTexts().last(), "Aucun emplacement assigné.\nGlissez un plugin sur un emplacement de la barre en "
                                    "bas de la bibliothèque.");
    // None of these keys is in the library, yet all four count: the total is of assigned places,
    // not of plug-ins found.
    for (const int digit : {1, 2, 3, 0})
        numpad.assign(QStringLiteral("k%1").arg(digit), "K", digit);
    model.rebuild();
    EXPECT_EQ(middleTexts(), (QStringList{"[keyboard]", "Pavé numérique", "4/10 emplacements"}));
    EXPECT_EQ(WheelCenter(model).tabHint(), "Tab → Favoris");

    show(WheelContent::favorites);
    EXPECT_EQ(middleTexts(),
              (QStringList{"[star]", "Aucun favori.\nCliquez l'étoile ☆ d'une carte dans la bibliothèque."}));
    addPlugins(2, 1);
    library.setScannedPlugins({library.scannedPlugins().first()});
    const QUuid a = group("A", {"P01"});
    // The group still holds the key of P01, but its only plug-in is now hidden, so the centre
    // calls it empty.
    stores.hidden.setPlugin(true, library.plugin("P01").value());
    model.setSource(WheelSource::group(a));
    model.rebuild();
    EXPECT_EQ(middleTexts(), (QStringList{"[folder.fill]", "A", "Groupe vide"}));
    EXPECT_EQ(WheelCenter(model).tabHint(), "Tab → Chaînes");
}

TEST_F(FavoritesWheelViewTest, DotsAndCounterShowOnlyWhenThereIsMoreThanOne) {
    // Twenty favourites over 8 slots make three pages of 8, 8 and 4. With the two groups below
    // there are three sources, favourites first.
    addPlugins(20, 20);
    group("A", {"P01"});
    group("B", {"P02"});
    show(WheelContent::favorites);
    model.turnPage(1);
    EXPECT_EQ(WheelCenter(model).pageDots(), std::pair(3, 1));
    EXPECT_EQ(WheelCenter(model).sourceCounter(), "1/3");
    for (const QString chevron : {"chevron.left", "chevron.right"})
        EXPECT_FALSE(platform::SymbolIcons::pixmap(chevron, 9, Qt::white).isNull());
    model.turnPage(1);
    // A step past the last page moves on to the next source, group A. Its single plug-in fills one
    // page, so the dots vanish while the counter goes to 2/3.
    model.turnPage(1);
    EXPECT_EQ(WheelCenter(model).pageDots(), std::nullopt);
    EXPECT_EQ(WheelCenter(model).sourceCounter(), "2/3");

    stores.groups.setGroups({});
    // Without groups only the favourites are left, and a single source needs no counter.
    EXPECT_EQ(WheelCenter(model).sourceCounter(), std::nullopt);
    numpad.assign("P01", "P01", 1);
    show(WheelContent::numpad);
    EXPECT_EQ(WheelCenter(model).pageDots(), std::nullopt);
    EXPECT_EQ(WheelCenter(model).sourceCounter(), std::nullopt);
}

TEST_F(FavoritesWheelViewTest, AppearanceAndHoverAnimateUnlessMotionIsReduced) {
    addPlugins(2, 2);
    show(WheelContent::favorites);
    FavoritesWheelView view(model);
    EXPECT_EQ(view.size(), QSize(528, 528));
    EXPECT_DOUBLE_EQ(view.scale(), 0.92);
    EXPECT_DOUBLE_EQ(view.opacity(), 0);
    model.setAppeared(true);
    // Read straight after the change, with no event loop run in between, so the animation cannot
    // have finished. Disappearing, by contrast, takes effect at once.
    EXPECT_LT(view.opacity(), 1); // starts its 0.12 s
    model.setAppeared(false);
    EXPECT_DOUBLE_EQ(view.opacity(), 0);

    view.setReduceMotion(true);
    // With motion reduced the view is at full size and opacity even though the model was just set
    // as not appeared.
    EXPECT_DOUBLE_EQ(view.scale(), 1);
    EXPECT_DOUBLE_EQ(view.opacity(), 1);
    // The disc and the hovered segment, which stands out at once.
    model.setHoveredSlot(0);
    // (264, 20) and (20, 264) are both 244 points from the centre and belong to the shape, while
    // (264, 10) below, at 254, is outside even above the hovered slot. The corners are far beyond
    // the disc.
    for (const QPoint inside : {QPoint(264, 264), QPoint(264, 20), QPoint(20, 264)})
        EXPECT_TRUE(view.shape().contains(inside));
    for (const QPoint outside : {QPoint(5, 5), QPoint(264, 10), QPoint(523, 523)})
        EXPECT_FALSE(view.shape().contains(outside));
}

// With ORVANE_SHOTS_DIR set, one picture of each content is kept there, a slot hovered.
TEST_F(FavoritesWheelViewTest, KeepsAPictureOfEachContent) {
    const QString shots = qEnvironmentVariable("ORVANE_SHOTS_DIR");
    if (shots.isEmpty())
        GTEST_SKIP();
    library.setScannedPlugins({plug("Compressor (m)", F::au, "cm"), plug("Compressor (s)", F::au, "cs"),
                               plug("Vintage Keys Collection", F::au, "keys", PluginType::instrument),
                               plug("Reverb Plate", F::vst3, "rev"),
                               plug("Arpeggiator", F::au, "arp", PluginType::midiProcessor)});
    for (const QString key : {"cs", "keys", "rev", "arp"})
        stores.favorites.setFavorite(true, key);
    group("Mix", {"rev"});
    numpad.assign("keys", "Vintage Keys Collection", 1);
    numpad.assign("rev", "Reverb Plate", 2);
    numpad.assign("gone", "Ancien synthé", 0);
    chainOf(8);
    // An empty chain, coloured by hand through the last id, so that the picture also shows a
    // second segment in another tint.
    chains.create("Bus batterie", {});
    chains.setColor(ChainColor::teal, chains.chains().last().id);

    for (const auto& [content, hovered] :
         {std::pair{WheelContent::favorites, 1}, {WheelContent::chains, 0}, {WheelContent::numpad, 1}}) {
        show(content);
        FavoritesWheelView view(model);
        // Set before the model appears, so that the picture has full size and opacity instead of
        // the first frame of the animation.
        view.setReduceMotion(true);
        model.setAppeared(true);
        model.setHoveredSlot(hovered);
        QImage image(528, 528, QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds undefined pixels, so it is filled first. Rendering with DrawChildren
        // alone leaves out the window background, and this colour shows through wherever the wheel
        // is transparent.
        image.fill(QColor(60, 70, 90));
        view.render(&image, {}, {}, QWidget::DrawChildren);
        // The folder must already exist: save() creates none and returns false, which fails the
        // test.
        EXPECT_TRUE(image.save(shots + "/wheel-" + WheelContent(content).rawValue() + ".png"));
    }
}

} // namespace
