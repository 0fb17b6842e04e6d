// The selected strip over small trees: the window to work in, the Mixer's area, the inspector's
// left strip and the one answer with its where text, with the journal lines as written.

#include "LogicOrvane/driver/InsertionError.h"
#include "tests/LogicOrvane/driver/LogicTreeFixture.h"

#include <gtest/gtest.h>

#include <chrono>

using namespace orvane;
using namespace orvane::logic;
using namespace std::chrono_literals;
using platform::ax::Value;

namespace {

// Help text that marks the inspector's left strip. The Mixer's strips are built without it, and
// this difference lets the driver tell the two areas apart.
const QString leftHelp = QStringLiteral("Tranche de console, inspecteur gauche");

// Builds a small window by hand, asks the driver which strip is selected, and checks the strip
// together with the text saying where it was found. Nothing runs Logic here: a test changes the
// tree by setting attributes on its nodes and asks again.
class LogicSelectedStripTest : public ::testing::Test, protected orvane::logic::testing::LogicTreeFixture {
protected:
    // A project window: the track list, the inspector with its strip (named `inspectorName`, the
    // inspector itself named `inspectorWord`), and an integrated Mixer of `mixerStrips` whose
    // AXSelectedChildren lists the strips named in `selected` (no Mixer when empty).
    NodePtr project(const QString& inspectorName, const QStringList& mixerStrips = {}, const QStringList& selected = {},
                    const QString& inspectorWord = QStringLiteral("Inspecteur"),
                    const QString& title = QStringLiteral("Démo - Pistes")) {
        const auto main = window(title);
        const auto tracks = add("AXGroup", {{"AXDescription", "Pistes"}}, QRectF(240, 80, 1000, 500), main);
        // The selected header carries the inspector strip's name, so track list and inspector
        // agree at first; a test that wants them to differ renames the strip afterwards.
        header(tracks, inspectorName, {250, 100, 260, 46}, true);
        const auto inspector = add("AXGroup", {{"AXDescription", inspectorWord}}, QRectF(0, 80, 240, 900), main);
        const auto strips = add("AXLayoutArea", {}, QRectF(0, 80, 240, 900), inspector);
        inspectorStrip = strip(strips, inspectorName, {4, 90, 110, 800}, {}, leftHelp);
        // The inspector's area lists selected children just as a Mixer's area does, so that
        // attribute alone cannot identify a Mixer.
        strips->set("AXSelectedChildren", Value(Value::List{inspectorStrip->element()}));
        if (!mixerStrips.isEmpty()) {
            const auto mixer =
                add("AXGroup", {{"AXDescription", "Table de mixage"}}, QRectF(240, 600, 1360, 400), main);
            const auto area = add("AXLayoutArea", {}, QRectF(240, 600, 1360, 400), mixer);
            Value::List chosen;
            for (qsizetype index = 0; index < mixerStrips.size(); ++index) {
                // Strips stand side by side from x = 250 in steps of 120, so the second is at 370.
                // All lie to the right of the inspector, which ends at 240 and so holds the
                // leftmost strip.
                const auto made = strip(area, mixerStrips[index], QRectF(250 + 120 * double(index), 610, 110, 380));
                // Chosen by name, so two Mixer strips with the same name would both be selected.
                if (selected.contains(mixerStrips[index]))
                    chosen.push_back(made->element());
            }
            // Set even when nothing is chosen: an empty list means a Mixer without a selection,
            // which is a different case from no Mixer at all.
            area->set("AXSelectedChildren", Value(std::move(chosen)));
        }
        return main;
    }
    // The frame passed covers the whole tree that project() builds, whose Mixer reaches to 1600 by
    // 1000.
    StripLocation selected(const NodePtr& main) {
        return driver().strips().selectedStrip(ax(main), {0, 0, 1600, 1000});
    }
    static QString nameOf(const StripLocation& location) {
        return location.strip ? location.strip->stringAttribute("AXDescription").value_or("?")
                              : QStringLiteral("aucune");
    }

    // The strip made by the latest project() call, kept so that a test can rename it or add a
    // neighbour beside it.
    NodePtr inspectorStrip;
};

// A single strip selected in the Mixer wins, even over an inspector showing another track. Two
// selected give no strip at all, although one of them is the inspector's, since choosing would be
// a guess. With none selected the inspector's strip is used, and the text says the track may be
// hidden.
TEST_F(LogicSelectedStripTest, TheWhereTextSaysWhichStripWonAndWhy) {
    const struct {
        const char* name;
        const char* inspector;
        QStringList mixer;
        QStringList selected;
        const char* strip;
        const char* where;
    } cases[] = {
        {"Mixer closed", "Basse", {}, {}, "Basse", "tranche gauche de l'inspecteur (piste sélectionnée ; Mixer fermé)"},
        {"the Mixer's strip, same default name as the inspector's",
         "Inst 3",
         {"Voix", "Instrument 3"},
         {"Instrument 3"},
         "Instrument 3",
         "tranche sélectionnée dans le Mixer intégré (même piste que l'inspecteur)"},
        {"the Mixer's strip wins over another inspector strip",
         "Basse",
         {"Voix"},
         {"Voix"},
         "Voix",
         "tranche sélectionnée dans le Mixer intégré (prioritaire sur l'inspecteur, qui montre « Basse »)"},
        {"two selected",
         "Basse",
         {"Voix", "Basse"},
         {"Voix", "Basse"},
         "aucune",
         "2 tranches sélectionnées dans le Mixer intégré (« Voix », « Basse ») : sélectionnez-en une seule"},
        {"the selected track hidden by the Mixer's filters",
         "Basse",
         {"Voix"},
         {},
         "Basse",
         "aucune tranche sélectionnée dans le Mixer intégré (piste masquée par ses filtres ?) : tranche gauche de "
         "l'inspecteur, piste « Basse »"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row needs a tree of its own: a window left from the row before would still hang
        // under the application and could be taken for the one to work in.
        app->root()->removeAllChildren();
        windows.clear();
        const StripLocation location = selected(project(c.inspector, c.mixer, c.selected));
        EXPECT_EQ(nameOf(location), c.strip);
        EXPECT_EQ(location.where, c.where);
    }
}

TEST_F(LogicSelectedStripTest, AStripLineIsWrittenOncePerChangeAndTheCountOncePerCount) {
    const auto main = project("Basse");
    selected(main);
    // The same tree read a second time must add nothing to the journal, neither the count nor the
    // strip's line.
    selected(main);
    EXPECT_EQ(journal, (QStringList{"info: 1 tranche de console trouvée (9 éléments AX parcourus).",
                                    "info: Tranche « Basse » : tranche gauche de l'inspecteur (piste sélectionnée ; "
                                    "Mixer fermé)."}))
        << journal.join("\n").toStdString();
    // Stands to the right of the inspector's strip, which ends at x = 114, and lacks its help
    // text, so the answer stays Basse. What changes is the count: 2 strips instead of 1, and 10
    // elements instead of 9.
    strip(inspectorStrip->parent(), "Voix", {130, 90, 110, 800});
    // Empties the test's copy of the lines but not what the driver remembers having written, which
    // is why the strip's line does not appear again below.
    journal.clear();
    selected(main);
    EXPECT_EQ(journal, QStringList{"info: 2 tranches de console trouvées (10 éléments AX parcourus)."})
        << journal.join("\n").toStdString();
}

// When the inspector cannot be recognised by name, the leftmost strip might belong to a Mixer. It
// is accepted if it is named like the track selected in the list; otherwise no strip is given, and
// safeStrip throws instead of returning one.
TEST_F(LogicSelectedStripTest, AnUnrecognisedInspectorGivesItsLeftmostStripOnlyWhenItIsTheSelectedTrack) {
    // Logic speaks a language the table lacks: the inspector is not known by its name.
    const auto main = project("Inst 2", {}, {}, "Inspektorat");
    EXPECT_EQ(nameOf(selected(main)), "Inst 2");
    // Skips the first line, the count of strips, which another test checks.
    EXPECT_EQ(journal.mid(1),
              (QStringList{"warning: Inspecteur non détecté : utilisation de la tranche la plus à gauche (table de "
                           "mixage ?).",
                           "info: Tranche « Inst 2 » : tranche gauche de l'inspecteur (piste sélectionnée ; Mixer "
                           "fermé)."}));

    // The strip of another track than the one selected in the list: no strip, and the insertion
    // is refused instead of going into the wrong track.
    inspectorStrip->set("AXDescription", QStringLiteral("Voix"));
    journal.clear();
    // The same text goes into the error and into the journal's strip line, so the two are checked
    // against one string.
    const QString where = QStringLiteral("inspecteur non reconnu : la tranche la plus à gauche, « Voix », n'est pas "
                                         "forcément la bonne (la piste sélectionnée, « Inst 2 »)");
    try {
        driver().windows().safeStrip({ax(main), {0, 0, 1600, 1000}});
        FAIL() << "a strip was given";
    } catch (const InsertionError& error) {
        EXPECT_EQ(error, InsertionError::noStripSelected(where));
    }
    EXPECT_EQ(journal.last(), "warning: Aucune tranche sûre dans « Démo - Pistes » : rien n'est modifié.");
    EXPECT_TRUE(journal.contains("info: Tranche « aucune » : " + where + "."));
}

TEST_F(LogicSelectedStripTest, TheInspectorsAreaIsNoMixerEvenUnrecognisedAndAMixerWindowIsAWindowToWorkIn) {
    const auto main = project("Basse", {}, {}, "Inspektorat");
    // The inspector's area has AXSelectedChildren; its strip's help still tells it apart.
    EXPECT_EQ(driver().strips().mixerArea(ax(main)), std::nullopt);

    // A separate Mixer window that is AXMain, with a title that is no project window's.
    const auto mixer = window("Démo - Mixer", {100, 100, 1300, 520});
    const auto area = add("AXLayoutArea", {}, QRectF(100, 120, 1300, 500), mixer);
    const auto voice = strip(area, "Voix", {110, 130, 110, 480});
    area->set("AXSelectedChildren", Value(Value::List{voice->element()}));
    // The Mixer window is now the main one. Its title does not make it a project window, so its
    // area with selected children has to be what qualifies it.
    app->root()->set("AXMainWindow", mixer->element());
    EXPECT_EQ(driver().strips().frontProjectWindow(), ax(mixer));
    EXPECT_EQ(driver().strips().mixerArea(ax(mixer)), ax(area));
    const StripLocation location = driver().strips().selectedStrip(ax(mixer), {100, 100, 1300, 520});
    EXPECT_EQ(nameOf(location), "Voix");
    // Reads "le Mixer" and not "le Mixer intégré", and compares with no inspector, since this
    // window has none.
    EXPECT_EQ(location.where, "tranche sélectionnée dans le Mixer");

    // Without AXSelectedChildren the area is no Mixer, and the main window is the one to work in.
    area->remove("AXSelectedChildren");
    // AXMainWindow still names the Mixer window here, so being the main window is not enough by
    // itself.
    EXPECT_EQ(driver().strips().frontProjectWindow(), ax(main));
}

// A strip found without slots may not be filled in yet, so it is read again for a while and then
// given as it is, rather than refused.
TEST_F(LogicSelectedStripTest, AStripWithoutSlotsIsGivenAtTheSeventhReading) {
    const auto main = project("Basse", {"Voix"}, {});
    // The Mixer is the last child added to the window and its area is that group's first child.
    // The strip gets a description and a place but no children, and so has no slots.
    const auto bare = add("AXLayoutItem", {{"AXDescription", "Vide"}}, QRectF(400, 610, 110, 380),
                          windows[0]->children().last()->children().first());
    // Replaces the empty list project() set, making the bare strip the one selected in the Mixer.
    windows[0]->children().last()->children().first()->set("AXSelectedChildren", Value(Value::List{bare->element()}));
    const auto start = clock.now();
    const StripLocation location = selected(main);
    EXPECT_EQ(nameOf(location), "Vide");
    // Seven readings leave six pauses between them, so 600 ms comes to 100 ms a pause when they
    // are equal. Changing the number of readings or the pause changes this figure.
    EXPECT_EQ(clock.now() - start, 600ms);
}

} // namespace
