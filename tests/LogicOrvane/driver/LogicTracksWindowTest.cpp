// The tracks window and its track headers over small trees: which window counts, which rows are
// headers, their order and selection, and the Browser panel left out of every walk.

#include "tests/LogicOrvane/driver/LogicTreeFixture.h"

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::logic;

namespace {

class LogicTracksWindowTest : public ::testing::Test, protected orvane::logic::testing::LogicTreeFixture {};

TEST_F(LogicTracksWindowTest, TheTitleWinsOverHeadersAndOnlyItsLastPieceCounts) {
    const struct {
        const char* name;
        std::vector<std::pair<const char*, bool>> windows; // title, shows a header
        const char* subroleOfFirst;
        int expected; // index, -1 for none
    } cases[] = {
        {"Demo - Tracks beats an earlier window showing headers",
         {{"Mixer", true}, {"Demo - Tracks", false}},
         "AXStandardWindow",
         1},
        {"German label after two separators",
         {{"Plug-in", false}, {"Demo - Alt - Spuren", false}},
         "AXStandardWindow",
         1},
        {"Spuren first does not count; headers decide",
         {{"Spuren - Demo", false}, {"Autre", true}},
         "AXStandardWindow",
         1},
        {"no title and no headers", {{"Spuren - Demo", false}, {"Palette", false}}, "AXStandardWindow", -1},
        {"a floating window never counts", {{"Demo - Pistes", true}, {"Palette", false}}, "AXFloatingWindow", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        app->root()->removeAllChildren();
        windows.clear();
        for (size_t index = 0; index < c.windows.size(); ++index) {
            const auto made = window(QString::fromUtf8(c.windows[index].first), {0, 0, 1600, 1000},
                                     index == 0 ? c.subroleOfFirst : "AXStandardWindow");
            if (c.windows[index].second)
                header(add("AXGroup", {}, {}, made), "Basse", {10, 100, 260, 46});
        }
        const auto found = driver().trackList().tracksWindow();
        if (c.expected < 0)
            EXPECT_EQ(found, std::nullopt);
        else
            EXPECT_EQ(found, ax(windows[size_t(c.expected)]));
    }
}

TEST_F(LogicTracksWindowTest, HeadersPassTheHeaderTestAndComeTopToBottom) {
    const auto main = window("Demo - Tracks");
    const auto pane = add("AXGroup", {{"AXDescription", "Pistes"}}, {}, main);
    // Listed out of screen order.
    header(pane, "Voix", {10, 200, 260, 46});
    header(pane, "Basse", {10, 100, 260, 46}, true);
    // A 520 pt item holds header-like children but is skipped with them; the 480 pt one is a header.
    const auto tall = add("AXLayoutItem", {}, QRectF(10, 300, 260, 520), pane);
    header(tall, "Dedans", {10, 310, 260, 46});
    add("AXRadioButton", {}, {}, tall);
    add("AXTextField", {{"AXDescription", "Grande"}}, {}, tall);
    add("AXCheckBox", {}, {}, tall);
    const auto high = add("AXLayoutItem", {}, QRectF(10, 900, 260, 480), pane);
    add("AXRadioButton", {{"AXValue", "0"}}, {}, high);
    add("AXTextField", {{"AXDescription", "Haute"}}, {}, high);
    add("AXCheckBox", {}, {}, high);
    // A text field without description, and one row without check box, fail the test; the walk
    // then goes on inside them and finds the header nested in the second.
    const auto unnamed = add("AXLayoutItem", {}, QRectF(10, 50, 260, 46), pane);
    add("AXRadioButton", {}, {}, unnamed);
    add("AXTextField", {{"AXValue", "Sans nom"}}, {}, unnamed);
    add("AXCheckBox", {}, {}, unnamed);
    const auto noBox = add("AXLayoutItem", {}, QRectF(10, 60, 260, 46), pane);
    add("AXRadioButton", {}, {}, noBox);
    add("AXTextField", {{"AXDescription", "Sans case"}}, {}, noBox);
    header(noBox, "Imbriquée", {10, 70, 260, 46});
    // A stack: AXSelected (false) wins over its radio button's "1"; its triangle is open.
    const auto stack = header(pane, "Batterie", {10, 150, 260, 46}, true);
    stack->set("AXSelected", platform::ax::Value::boolean(false));
    add("AXDisclosureTriangle", {{"AXValue", "1"}}, {}, stack);

    const QList<TrackHeader> headers = driver().trackList().trackHeaders(ax(main));
    const QList<TrackHeader> expected{
        {"Imbriquée", "Piste Imbriquée", false, false, false},
        {"Basse", "Piste Basse", true, false, false},
        {"Batterie", "Piste Batterie", false, true, true},
        {"Voix", "Piste Voix", false, false, false},
        {"Haute", "", false, false, false},
    };
    EXPECT_EQ(headers, expected);
    EXPECT_TRUE(journal.isEmpty());
}

TEST_F(LogicTracksWindowTest, TheBrowserPanelIsLeftOutOfEveryWalkAndSaidOncePerDriver) {
    const auto main = window("Demo - Pistes");
    const auto pane = add("AXGroup", {}, {}, main);
    header(pane, "Basse", {10, 100, 260, 46});
    // Named in English while Logic speaks French: the table holds every language.
    const auto browser = add("AXGroup", {{"AXDescription", "Library"}}, {}, main);
    header(browser, "Échantillon", {1300, 100, 260, 46});
    // Deeper down, a group of that name is no panel.
    header(add("AXGroup", {{"AXDescription", "Bibliothèque"}}, {}, pane), "Profonde", {10, 150, 260, 46});

    const QStringList names{"Basse", "Profonde"};
    for (int walk = 0; walk < 3; ++walk) {
        QStringList found;
        for (const TrackHeader& each : driver().trackList().trackHeaders(ax(main)))
            found << each.name;
        EXPECT_EQ(found, names);
    }
    EXPECT_EQ(journal, QStringList{"info: Panneau Browser ouvert : ignoré pendant le parcours de la fenêtre."});
    EXPECT_TRUE(driver().browser().skipLogged());
}

} // namespace
