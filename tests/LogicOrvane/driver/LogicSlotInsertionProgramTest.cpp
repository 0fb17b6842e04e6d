// Insertions through the slot menus of the simulated Logic program, run as a child process in
// French on a project written here and read over its socket in real time: each result is read
// back from the program's tree.

#include "LogicOrvane/driver/Controls.h"
#include "LogicOrvane/driver/InsertionError.h"
#include "LogicOrvane/driver/LogicProDriver.h"
#include "platform/ComponentBundles.h"
#include "platform/fakes/BundleFixture.h"
#include "sim/logic/LogicProject.h"
#include "tests/LogicOrvane/driver/LogicProgram.h"

#include <gtest/gtest.h>

#include <QFile>

using namespace orvane;
using namespace orvane::logic;
using orvane::sim::logic::LogicProject;

namespace {

// Each test starts the program on a project file, inserts through the driver and reads the strip
// again. driver() dereferences program.driver, so start() comes before anything that uses it, and
// a test ends by checking that program.stop() succeeds.
class LogicSlotInsertionProgramTest : public ::testing::Test {
protected:
    // Starts the program on the French demo with track `selected` selected.
    void start(int selected, const QStringList& arguments = {}) {
        LogicProject project = LogicProject::demo();
        // The helpers below work on the selected strip, so this index decides which track receives
        // the insertions: 5 is the stereo audio track, 2 the Mono one.
        project.selected = selected;
        const QString file = program.home.filePath("demo.json");
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(project.toJson());
        // Closed before the start, so that the whole project is on disk when the child process
        // opens it.
        out.close();
        ASSERT_TRUE(program.start(QStringList{"--language", "fr", "--project", file} + arguments));
    }
    LogicProDriver& driver() { return *program.driver; }
    // The plug-ins the selected strip shows now, top first.
    QStringList loadedPlugins() {
        // Window and strip are looked up on each call, so the names come from the tree as it is
        // now and not from before an insertion. Slots without a plug-in name are skipped.
        const WindowFrame window = driver().windows().findInsertionWindow(false);
        QStringList names;
        for (const StripSlot& slot : driver().stripSlots(driver().windows().safeStrip(window)))
            if (slot.pluginName)
                names << *slot.pluginName;
        return names;
    }
    void insertEffect(const InsertionRequest& request) {
        const WindowFrame window = driver().windows().findInsertionWindow(false);
        // The slot is chosen anew for each insertion, so a second one is added after the first
        // instead of replacing it. An InsertionError goes through to the test.
        const Slot slot =
            driver().chooseSlot(driver().windows().safeStrip(window), InsertionSlot::audioFX, false, false);
        driver().insertThroughSlotMenu(slot, InsertionSlot::audioFX, request);
    }

    orvane::logic::testing::LogicProgram program;
};

TEST_F(LogicSlotInsertionProgramTest, AnotherMakersEffectIsWalkedToItsMakerAndStereoAndShowsInItsSlot) {
    // The component is in its folder before the program starts. Its type, subtype and manufacturer
    // make up the key aufx:wdly:Acme of the request below, and its name carries maker and plug-in
    // together, as "Acme: Wide Delay".
    ASSERT_TRUE(platform::BundleFixture::write(
        platform::ComponentBundles::systemFolder(program.paths) + "/Acme.component",
        {{"CFBundleName", "Acme"},
         {"AudioComponents",
          QVariantList{QVariantMap{
              {"type", "aufx"}, {"subtype", "wdly"}, {"manufacturer", "Acme"}, {"name", "Acme: Wide Delay"}}}}}));
    start(5); // "Caisse claire", a stereo audio track
    insertEffect(InsertionRequest("Wide Delay", "Acme", PluginType::effect, "aufx:wdly:Acme"));

    EXPECT_EQ(loadedPlugins(), QStringList{"Wide Delay"});
    EXPECT_TRUE(program.journal.contains("info: Chemin : Audio Units › Acme › Wide Delay"))
        << program.journal.join("\n").toStdString();
    // The plug-in has a submenu of channel variants; on this stereo track the one clicked must be
    // « Stéréo ».
    EXPECT_TRUE(program.journal.contains("info: Élément cliqué : « Wide Delay › Stéréo »"));
    EXPECT_TRUE(program.stop());
}

TEST_F(LogicSlotInsertionProgramTest, AMonoAudioStripIsSwitchedToStereoForAStereoOnlyEffect) {
    start(2, {"--stereo-only", "Stereo Spread"}); // "Voix", a Mono audio track holding Channel EQ
    InsertionRequest request("Stereo Spread", "Apple", PluginType::effect, "aufx:spread:appl");
    request.isNative = true;
    request.nativeCategory = "Imaging";
    // The first attempt has to fail for want of the menu item, which shows that the switch to
    // stereo below is what makes the second one succeed.
    try {
        insertEffect(request);
        ADD_FAILURE() << "inserted on the Mono strip\n" << program.journal.join("\n").toStdString();
    } catch (const InsertionError& error) {
        EXPECT_EQ(error.kind(), InsertionError::Case::menuItemNotFound);
    }

    const WindowFrame window = driver().windows().findInsertionWindow(false);
    const auto switched = driver().ensureStereoInput(driver().windows().safeStrip(window), window.window, window.frame);
    ASSERT_TRUE(switched);
    // Read from the strip that ensureStereoInput returned, not from the one passed to it.
    const auto format = inputFormatControl(*switched);
    ASSERT_TRUE(format);
    EXPECT_EQ(inputFormat(format->second), InputFormat::stereo);
    insertEffect(request);
    // The same request now goes through, and the Channel EQ already on the track keeps its place
    // above the new plug-in.
    EXPECT_EQ(loadedPlugins(), (QStringList{"Channel EQ", "Stereo Spread"}));
    EXPECT_TRUE(program.stop());
}

TEST_F(LogicSlotInsertionProgramTest, ABuiltInPlugInOnlyInTheLegacyMenuIsRememberedAndItsMenuOpenedFirstNextTime) {
    start(5, {"--legacy-menu", "action", "--legacy-only", "Tremolo"});
    InsertionRequest request("Tremolo", "Apple", PluginType::effect, "aufx:trem:appl");
    request.isNative = true;
    request.nativeCategory = "Modulation";
    const QString settingKey = RememberedComponents::legacyMenuKeysSetting();

    insertEffect(request);
    EXPECT_EQ(loadedPlugins(), QStringList{"Tremolo"});
    EXPECT_EQ(program.defaults.stringArray(settingKey), QStringList{"aufx:trem:appl"});
    EXPECT_TRUE(program.journal.contains("info: Menu des plugins ouvert."));
    EXPECT_TRUE(program.journal.contains(
        "info: « Tremolo » trouvé dans le menu legacy : mémorisé pour les prochaines insertions."))
        << program.journal.join("\n").toStdString();

    // Emptied so that the check for a missing "Menu des plugins ouvert." concerns the second
    // insertion alone; the first one wrote that line.
    program.journal.clear();
    insertEffect(request);
    EXPECT_EQ(loadedPlugins(), (QStringList{"Tremolo", "Tremolo"}));
    EXPECT_TRUE(
        program.journal.contains("info: « Tremolo » mémorisé dans le menu legacy : ouverture directe de ce menu."));
    EXPECT_FALSE(program.journal.contains("info: Menu des plugins ouvert."))
        << program.journal.join("\n").toStdString();
    // Still one key: inserting a remembered plug-in again does not add it twice.
    EXPECT_EQ(program.defaults.stringArray(settingKey), QStringList{"aufx:trem:appl"});
    EXPECT_TRUE(program.stop());
}

} // namespace
