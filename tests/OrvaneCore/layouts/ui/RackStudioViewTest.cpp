/*
 * Tests a scrolling rack of plug-in modules: selection, insertion, touch sizing, scrolling through
 * long lists, and how names and badges fit. The fixture gives families to a shown rack and sends
 * it key and mouse events; the tests then look up modules by family id and read their state, the
 * selection or the inserted keys. Modules exist only near the viewport and pass from one family to
 * another, so a module found by id stands for that family only until the list or the scroll
 * position changes. Touch mode comes from the defaults, which are set before a rack is built or
 * followed by a refresh.
 */
#include "OrvaneCore/layouts/ui/RackStudioView.h"
#include "OrvaneCore/cards/PluginTypeColor.h"
#include "OrvaneCore/cards/TouchMode.h"
#include "OrvaneCore/cards/TypeBadge.h"
#include "OrvaneCore/cards/ui/CapsulePainter.h"
#include "OrvaneCore/cards/ui/FamilyPickerButton.h"
#include "OrvaneCore/layouts/ui/RackBadge.h"
#include "OrvaneCore/layouts/ui/RackModuleView.h"
#include "platform/ui/DarkPalette.h"
#include "tests/OrvaneCore/cards/CardStoresFixture.h"

#include <QApplication>
#include <QEventLoop>
#include <QGraphicsEffect>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>

using namespace orvane;
using namespace orvane::testing;

namespace {

using F = PluginFormat;

class RackStudioViewTest : public CardStoresFixture {
protected:
    // One plug-in per family, so family i has the id "plugin:k" followed by i. The number is
    // padded to five digits so that alphabetical and numeric order agree: "Module 00002" comes
    // before "Module 00010".
    QList<PluginFamily> families(int count) {
        QList<AudioPlugin> plugins;
        for (int i = 0; i < count; ++i)
            plugins << plug(QString("Module %1").arg(i, 5, 10, QChar('0')), F::au, QString("k%1").arg(i));
        return PluginFamily::group(plugins);
    }
    // The menu builder returns an empty list, as no test here opens a module's menu. The rack is
    // shown before it is returned, so its modules can be looked up at once.
    std::unique_ptr<RackStudioView> rack(const QList<PluginFamily>& list, QSize size = {900, 600}) {
        auto view = std::make_unique<RackStudioView>(
            RackStudioView::Collaborators{h.center, thumbnails, stores.hidden, stores.groups, stores.storeDefaults,
                                          [](auto&, auto&) { return QList<platform::MenuItem>(); }});
        view->setFamilies(list);
        view->resize(size);
        view->show();
        return view;
    }
    // Tells whether the rack consumed the key: QWidget's own handler ignores a key press, so a key
    // the rack does not handle comes back unaccepted.
    static bool key(QWidget& widget, int code) {
        QKeyEvent event(QEvent::KeyPress, code, Qt::NoModifier);
        QApplication::sendEvent(&widget, &event);
        return event.isAccepted();
    }
    static void mouse(QWidget& widget, QEvent::Type type, QPointF at = {}) {
        // An omitted point is null and becomes the horizontal middle, 20 pixels down. A caller
        // asking for exactly (0, 0) gets the same replacement.
        if (at.isNull())
            at = QPointF(widget.width() / 2.0, 20);
        QMouseEvent event(type, at, widget.mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&widget, &event);
    }
    static void click(QWidget& widget) {
        mouse(widget, QEvent::MouseButtonPress);
        mouse(widget, QEvent::MouseButtonRelease);
    }
    // Follows Qt's own sequence of press, release, double-click, release. The first pair is a
    // plain click, so the module is selected before the double-click arrives.
    static void doubleClick(QWidget& widget) {
        click(widget);
        mouse(widget, QEvent::MouseButtonDblClick);
        mouse(widget, QEvent::MouseButtonRelease);
    }
    // The dash stands for no selection and keeps failure messages readable.
    static QString selected(const RackStudioView& view) { return view.selection().selectedID().value_or("—"); }
};

TEST_F(RackStudioViewTest, ArrowsSelectFromTheFirstAndStayAtTheEnds) {
    auto view = rack(families(3));
    EXPECT_EQ(view->focusWidget(), view.get());
    EXPECT_TRUE(key(*view, Qt::Key_Return)); // nothing selected: consumed, nothing inserted
    // With nothing selected, Up takes the first family rather than the last.
    EXPECT_TRUE(key(*view, Qt::Key_Up));
    EXPECT_EQ(selected(*view), "plugin:k0");
    EXPECT_TRUE(key(*view, Qt::Key_Up));
    EXPECT_EQ(selected(*view), "plugin:k0");
    // Five steps from k0 over three families: k1, k2, then three that have to stay on k2.
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(key(*view, Qt::Key_Down));
    EXPECT_EQ(selected(*view), "plugin:k2");
    EXPECT_TRUE(view->moduleOf("plugin:k2")->isSelected());
    EXPECT_FALSE(view->moduleOf("plugin:k0")->isSelected());
    EXPECT_TRUE(key(*view, Qt::Key_Return));
    EXPECT_EQ(insertedKeys(), QStringList({"k2"}));

    // A search without the family empties the selection; bringing it back does not restore it.
    view->setFamilies(families(2));
    EXPECT_EQ(selected(*view), "—");
    view->setFamilies(families(3));
    EXPECT_EQ(selected(*view), "—");
}

TEST_F(RackStudioViewTest, AClickSelectsADoubleClickInsertsAndInsertLeavesTheSelection) {
    auto view = rack(families(3));
    click(*view->moduleOf("plugin:k1"));
    EXPECT_EQ(selected(*view), "plugin:k1");
    doubleClick(*view->moduleOf("plugin:k2"));
    EXPECT_EQ(selected(*view), "plugin:k2");
    // The click inside the double-click must not insert as well, so "k2" appears once.
    EXPECT_EQ(insertedKeys(), QStringList({"k2"}));

    // The button acts on its own module's family, not on the selected one: k0 is inserted while k2
    // stays selected.
    view->moduleOf("plugin:k0")->insertButton()->click();
    EXPECT_EQ(insertedKeys(), QStringList({"k2", "k0"}));
    EXPECT_EQ(selected(*view), "plugin:k2");
}

TEST_F(RackStudioViewTest, InsertDuringARunningInsertionGivesTheBusyToast) {
    auto view = rack(families(2));
    // This insertion has not finished when the button is clicked. The second request is dropped,
    // not queued: only "other" is recorded at the end.
    h.center.insert(plug("Other", F::au, "other"));
    view->moduleOf("plugin:k0")->insertButton()->click();
    ASSERT_FALSE(h.toasts.isEmpty());
    EXPECT_EQ(h.toasts.last().message, "Une insertion est déjà en cours…");
    EXPECT_EQ(insertedKeys(), QStringList({"other"}));
}

TEST_F(RackStudioViewTest, InTouchModeATapSelectsAndInsertsAndTheModulesGrow) {
    stores.storeDefaults.set(TouchMode::defaultsKey, true);
    auto view = rack(families(3));
    EXPECT_EQ(view->moduleHeight(), 150);
    EXPECT_EQ(view->gap(), 12);
    EXPECT_EQ(view->moduleOf("plugin:k1")->height(), 150);
    // A single tap does both here, where outside touch mode one click only selects.
    click(*view->moduleOf("plugin:k1"));
    EXPECT_EQ(selected(*view), "plugin:k1");
    EXPECT_EQ(insertedKeys(), QStringList({"k1"}));
    stores.storeDefaults.set(TouchMode::defaultsKey, false);
    // The rack is already built, so it is told to read the changed setting again; its modules
    // return from 150 to 124 pixels.
    view->refreshTouchMode();
    EXPECT_EQ(view->moduleOf("plugin:k1")->height(), 124);
}

TEST_F(RackStudioViewTest, OnlyModulesNearTheViewportExistWhileScrolling) {
    auto view = rack(families(5000), {900, 700});
    // 700 / (124 + 6) is 5 whole modules with their gaps; the 5 added allow for partly visible
    // ones and a margin, which makes 10.
    const int bound = int(700 / (124 + 6)) + 5;
    int most = 0;
    // The step is 76 times the 130 pixels of a module and its gap, plus 93, so the stops fall at
    // different offsets within a module. 5000 families make some 650000 pixels, or about 65 stops.
    for (int value = 0; value <= view->verticalScrollBar()->maximum(); value += 9973) {
        view->verticalScrollBar()->setValue(value);
        const QList<RackModuleView*> modules = view->liveModules();
        most = std::max(most, int(modules.size()));
        ASSERT_FALSE(modules.isEmpty());
        // The live modules have to cover the viewport: the first starts no lower than 12 pixels
        // from the top, and the last ends no more than one module and gap (130) above the bottom.
        EXPECT_LE(modules.first()->y(), 12);
        EXPECT_GE(modules.last()->geometry().bottom(), 700 - 130);
    }
    EXPECT_LE(most, bound);
    // Counts the widgets that exist, not just those in use: at most 12, so modules scrolled out of
    // view cannot pile up.
    EXPECT_LE(view->viewport()->findChildren<RackModuleView*>(QString(), Qt::FindDirectChildrenOnly).size(), bound + 2);

    // Walking down scrolls the selection into view.
    view->verticalScrollBar()->setValue(0);
    // The first press selects k0, so the twelfth reaches k11. Each scroll is brought to its end
    // before the next key, so the positions read afterwards are final.
    for (int i = 0; i < 12; ++i) {
        key(*view, Qt::Key_Down);
        view->finishScrolling();
    }
    const RackModuleView* walked = view->moduleOf("plugin:k11");
    // A family away from the viewport has no module, so the pointer is checked before its
    // position.
    ASSERT_NE(walked, nullptr);
    EXPECT_GE(walked->y(), 0);
    EXPECT_LE(walked->geometry().bottom(), view->viewport()->height());
}

TEST_F(RackStudioViewTest, TheActionRowGivesUpTheInsertLabelWhenNarrow) {
    const QList<AudioPlugin> variants = {plug("Comp Mono", F::au, "m"), plug("Comp Stereo", F::au, "s"),
                                         plug("Comp Stereo", F::vst3, "sv")};
    QList<AudioPlugin> grouped = variants;
    for (AudioPlugin& plugin : grouped)
        plugin.keyOverride.reset();
    auto wide = rack({PluginFamily{.id = "f", .baseName = "Comp", .variants = variants}}, {1400, 300});
    EXPECT_EQ(wide->moduleOf("f")->arrangement(), RackModuleLayout::Arrangement::labelledInsert);
    EXPECT_EQ(wide->moduleOf("f")->insertButton()->text(), "Insérer");
    auto narrow = rack({PluginFamily{.id = "f", .baseName = "Comp", .variants = variants}}, {660, 300});
    // Only the rack's width differs from the one above: the button gives up its text at 660 pixels
    // but stays and keeps its place in the module.
    EXPECT_NE(narrow->moduleOf("f")->arrangement(), RackModuleLayout::Arrangement::labelledInsert);
    EXPECT_EQ(narrow->moduleOf("f")->insertButton()->text(), "");
}

// The modules are reused: one given another family shows that family's pickers, badges and
// dimming only, in its tint, and its "Insérer" inserts the new family.
TEST_F(RackStudioViewTest, AReusedModuleShowsOnlyTheNewFamilysControls) {
    // Counts a module's pickers and its other capsules. isVisibleTo() leaves out those hidden
    // within the module, such as controls kept from an earlier family, whether or not the window
    // itself is on screen.
    const auto shown = [](const RackModuleView& module) {
        int pickers = 0, badges = 0;
        for (const CapsuleButton* capsule : module.findChildren<CapsuleButton*>()) {
            if (!capsule->isVisibleTo(&module))
                continue;
            qobject_cast<const FamilyPickerButton*>(capsule) ? ++pickers : ++badges;
        }
        return std::pair(pickers, badges);
    };
    const auto family = [&](const QString& id, PluginType type) {
        // Two variants, so that the module has something to pick from and a count to show.
        return PluginFamily{
            .id = id,
            .baseName = id,
            .variants = {plug(id + " Mono", F::au, id + "m", type), plug(id + " Stereo", F::au, id + "s", type)}};
    };
    auto view = rack({family("Comp", PluginType::effect)});
    RackModuleView* module = view->moduleOf("Comp");
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(shown(*module), std::pair(1, 2)); // the variant picker; the star and the count

    const PluginType instrument = PluginType::instrument;
    view->setFamilies({family("Synth", instrument)});
    // The same widget as before. If a new module were made instead, the checks below would say
    // nothing about reuse.
    ASSERT_EQ(view->moduleOf("Synth"), module);
    EXPECT_EQ(shown(*module), std::pair(1, 2));
    const QList<FamilyPickerButton*> pickers = module->findChildren<FamilyPickerButton*>();
    ASSERT_EQ(pickers.size(), 1);
    EXPECT_EQ(pickers[0]->label().foreground.rgb(), PluginTypeColor::of(instrument).rgb());
    EXPECT_EQ(module->graphicsEffect(), nullptr);

    const AudioPlugin verb = plug("Verb", F::au, "verb");
    stores.hidden.setPlugin(true, verb);
    // A family of one variant, so the picker has to go. The count goes too and the hidden badge
    // takes its place, which keeps the badges at two.
    view->setFamilies({only({verb})});
    ASSERT_EQ(view->moduleOf("plugin:verb"), module);
    EXPECT_EQ(shown(*module), std::pair(0, 2)); // the star and the hidden badge
    // A hidden plug-in's module is dimmed through a graphics effect; the Synth module above had
    // none.
    EXPECT_NE(module->graphicsEffect(), nullptr);
    module->insertButton()->click();
    // The button has served two families before this one and must insert only the present one.
    EXPECT_EQ(insertedKeys(), QStringList({"verb"}));
}

// At the library window's default width a name reads whole, on one line or two, and its variant
// count follows its last line rather than splitting it; at the smallest, it keeps its first word.
TEST_F(RackStudioViewTest, TheNameReadsWholeAndItsCountFollowsItsLastLine) {
    QList<AudioPlugin> plugins;
    // Two names, two suffixes and two formats make eight plug-ins, which group into two families
    // of four.
    for (const QString name : {"Analog Chorus 55", "Analog Compressor 1"})
        for (const QString suffix : {" (m)", " (s)"})
            for (const F format : {F::au, F::vst3}) {
                AudioPlugin plugin = plug(name + suffix, format, name + suffix + format.label());
                plugin.keyOverride.reset();
                plugins << plugin;
            }
    const QList<PluginFamily> list = PluginFamily::group(plugins);
    ASSERT_EQ(list.size(), 2);
    for (const bool touch : {false, true}) {
        SCOPED_TRACE(touch ? "touch mode" : "regular");
        stores.storeDefaults.set(TouchMode::defaultsKey, touch);
        auto view = rack(list, {836, 600});
        QApplication::processEvents();
        for (const PluginFamily& family : list) {
            SCOPED_TRACE(family.baseName.toStdString());
            const RackModuleView* module = view->moduleOf(family.id);
            ASSERT_TRUE(module);
            EXPECT_EQ(module->titleLines().join(' '), family.baseName);
            ASSERT_EQ(module->nameBadges().size(), 1);
            const QRect count = module->nameBadges().first()->geometry();
            const QRectF line = module->lastTitleLine();
            // The count starts right of where the last line of the name ends, and its middle lies
            // within that line's height: beside it, not under it.
            EXPECT_GE(count.left(), line.right());
            EXPECT_TRUE(count.center().y() > line.top() && count.center().y() < line.bottom());
        }
        // At the rack's smallest width the larger touch controls still leave the name its first word.
        auto narrow = rack(list, {620, 600});
        QApplication::processEvents();
        // value(0) gives an empty string when there are no lines, so the check fails instead of
        // reading past the end.
        for (const PluginFamily& family : list)
            EXPECT_EQ(narrow->moduleOf(family.id)->titleLines().value(0), "Analog") << family.baseName.toStdString();
    }
}

// From the rack's smallest width up, the badge strip shows whole badges only, none under the
// module's buttons, and counts the tags and groups it leaves out in its overflow badge.
TEST_F(RackStudioViewTest, TheBadgeStripShowsWholeBadgesAndCountsTheRest) {
    platform::DarkPalette::install(*qApp);
    AudioPlugin eq = plug("Pro-Q Égaliseur Linéaire", F::au, "eq");
    eq.tags = {"EQ", "Mix", "Master", "Linéaire", "Chaud"};
    const FavoriteGroup mix = *stores.groups.createGroup("Mix", std::nullopt);
    // Bus lies inside Mix, and the plug-in is put in both, so the strip has two groups to show
    // besides the five tags.
    const FavoriteGroup bus = *stores.groups.createGroup("Bus", mix.id);
    stores.groups.add({"eq"}, bus.id);
    stores.groups.add({"eq"}, mix.id);
    const QList<PluginFamily> list = PluginFamily::group({eq, plug("Verb", F::au, "verb")});
    // The type badge is not among stripBadges(), so its width is where the sum starts; each
    // further badge adds its own width and a gap of 6.
    const qreal typeWidth = CapsulePainter::size(TypeBadge{PluginType::effect}.label()).width();
    for (const bool touch : {false, true})
        for (const int width : {640, 1000}) {
            SCOPED_TRACE(::testing::Message() << "touch " << touch << ", width " << width);
            stores.storeDefaults.set(TouchMode::defaultsKey, touch);
            auto view = rack(list, {width, 400});
            QApplication::processEvents();
            const RackModuleView* module = view->moduleOf(list[0].id);
            ASSERT_TRUE(module);
            qreal total = typeWidth;
            int shown = 0;
            for (const RackBadge& badge : module->stripBadges()) {
                total += 6 + badge.size().width();
                // Tags and groups carry a symbol and the overflow badge does not, so this counts
                // only the former.
                shown += !badge.systemImage.isEmpty();
            }
            EXPECT_LE(total, module->stripWidth());
            const QString last = module->stripBadges().isEmpty() ? QString() : module->stripBadges().last().text;
            // Two groups and five tags less those shown: with three shown the last badge reads
            // "+4". At both widths at least one has to be left out, as the check would otherwise
            // expect "+0".
            EXPECT_EQ(last, QStringLiteral("+%1").arg(2 + 5 - shown));
            if (const QString shots = qEnvironmentVariable("ORVANE_SHOTS_DIR"); !shots.isEmpty()) {
                EXPECT_TRUE(view->grab().save(
                    shots + QStringLiteral("/rack-strip-%1-%2.png").arg(touch ? "touch" : "regular").arg(width)));
            }
        }
}

// With ORVANE_SHOTS_DIR set, a rack with a selected, a hidden and a hovered module is kept there
// in both modes.
TEST_F(RackStudioViewTest, KeepsAPictureOfTheRack) {
    const QString shots = qEnvironmentVariable("ORVANE_SHOTS_DIR");
    if (shots.isEmpty())
        GTEST_SKIP();
    platform::DarkPalette::install(*qApp);
    QList<AudioPlugin> plugins = {plug("Pro-Q Égaliseur Linéaire", F::au, "eq"), plug("Verb Hall", F::au, "verb"),
                                  plug("Bass Synth", F::au, "bass", PluginType::instrument),
                                  plug("Arp Machine", F::au, "arp", PluginType::musicEffect)};
    plugins[0].tags = {"EQ", "Mix", "Master", "Linéaire", "Chaud"};
    const FavoriteGroup mix = *stores.groups.createGroup("Mix", std::nullopt);
    const FavoriteGroup bus = *stores.groups.createGroup("Bus", mix.id);
    stores.groups.add({"eq"}, bus.id);
    stores.groups.add({"eq"}, mix.id);
    stores.hidden.setPlugin(true, plugins[2]);
    QList<PluginFamily> list = PluginFamily::group(plugins);
    // Put in second place, it moves the later families down by one, so `list[3]` below is the
    // third of the grouped ones.
    list.insert(1,
                PluginFamily{.id = "comp",
                             .baseName = "Compressor",
                             .variants = {plug("Compressor Mono", F::au, "cm"), plug("Compressor Stereo", F::au, "cs"),
                                          plug("Compressor Stereo", F::vst3, "csv")}});
    for (const bool touch : {false, true}) {
        stores.storeDefaults.set(TouchMode::defaultsKey, touch);
        // Five modules take 5 × 150 + 4 × 12 = 798 pixels in touch mode and 5 × 124 + 4 × 6 = 644
        // otherwise, so each height has room for them all.
        auto view = rack(list, {1000, touch ? 820 : 700});
        click(*view->moduleOf(list[0].id));
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QApplication::sendEvent(view->moduleOf(list[3].id), &enter);
        // A real event loop runs for 200 ms, so that changes that take time, such as a fade, can
        // play before the picture is taken; processEvents() would return as soon as nothing is
        // pending.
        QEventLoop wait;
        QTimer::singleShot(200, &wait, &QEventLoop::quit);
        wait.exec();
        EXPECT_TRUE(view->grab().save(shots + (touch ? "/rack-touch.png" : "/rack.png")));
    }
}

} // namespace
