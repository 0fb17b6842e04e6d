/*
 * Checks what the Logic driver answers to the rest of the program, the balancing of parentheses in
 * names, and the text of the accessibility dump. The answers are compared in one table, against a
 * workspace and a prompter prepared beforehand; the language summary is read from a simulated
 * Logic that is running. The dump tests build a bare application under the fixture's pid instead.
 * `interfaceDump` receives just that pid and a cap, so it reaches the tree through the shared
 * accessibility service that the fixture puts in place for the length of the test.
 */
#include "LogicOrvane/LogicDAWDriver.h"
#include "LogicOrvane/driver/InsertionError.h"
#include "LogicOrvane/driver/InterfaceDump.h"
#include "LogicOrvane/driver/LogicNames.h"
#include "OrvaneCore/model/NativePluginCatalog.h"
#include "OrvaneCore/model/Orvane.h"
#include "platform/ax/Application.h"
#include "platform/ax/Node.h"
#include "platform/fakes/FakeRunningApplication.h"
#include "tests/LogicOrvane/driver/LogicDriverFixture.h"

#include <gtest/gtest.h>
#include <stdexcept>

using namespace orvane;
using namespace orvane::logic;
using orvane::logic::testing::LogicDriverFixture;
using orvane::platform::ax::Node;
using orvane::platform::ax::Value;
using Language = orvane::sim::logic::LogicTexts::Language;

namespace {

class LogicDAWDriverTest : public ::testing::Test, protected LogicDriverFixture {
protected:
    // The fixture is a base class, so its settings, clock, workspace and prompter are already
    // built when this initialiser calls `services()`.
    LogicDAWDriver driver{services()};
};

// A null error becomes a text, so a missing message fails the comparison instead of crashing the
// test.
QString message(const std::shared_ptr<const DAWInsertionError>& error) {
    return error ? error->message() : QStringLiteral("(none)");
}

// With `override` left out, `typeOverride` stays empty and the detected type stands alone.
AudioPlugin plugin(PluginFormat format, PluginType detected, std::optional<PluginType> override = std::nullopt) {
    AudioPlugin made{.name = "Vocoder", .detectedType = detected, .typeOverride = override};
    made.format = format;
    return made;
}

// Puts the choices in one string, as "title→slot", so a single comparison covers titles, slots and
// order. An empty list gives an empty string.
QString choices(const QList<InsertionSlotChoice>& list) {
    QStringList titles;
    for (const InsertionSlotChoice& choice : list)
        titles << choice.title + "→" + choice.slot.title();
    return titles.join(", ");
}

TEST_F(LogicDAWDriverTest, TheTwentyFourAnswers) {
    // Taken from the fixture's registration, since the path lies in a temporary directory that
    // changes from run to run.
    const QString bundle = workspace.registered["com.apple.logic10"].first();
    const auto running = std::make_shared<platform::FakeRunningApplication>(pid, "com.apple.logic10", bundle);
    // Set before the table is built: the running application's pid and the "(ouvert)" of the
    // summary both depend on it.
    workspace.running = {running};
    prefer("fr");
    const QString summary = "Logic Pro 11.1 (build 6140) — com.apple.logic10 — " + bundle + " (ouvert)";
    // Queued ahead of time, because the question is asked while the table below is being filled.
    prompter.answerButton(0);
    const auto session = driver.makeSession(pid, [](LogLevel, const QString&) {});
    const auto catalog = driver.nativeCatalog();
    // One letter for each type in the order of `allCases`, with "-" for a type that is refused, so
    // a failure shows which one changed.
    QStringList types;
    for (const PluginType type : PluginType::allCases)
        types << (driver.supports(AudioPlugin{.detectedType = type}) ? "o" : "-");

    // The calls run as the table is filled, from top to bottom; the comparisons come afterwards.
    // In "o-o" the override wins over the detected type: an effect is accepted, an effect
    // overridden to musicEffect is not, and a musicEffect overridden to effect is. The slot
    // choices follow the same rule, and the format counts too: the two choices offered for an AU
    // musicEffect are not offered for a VST3 one.
    const struct {
        const char* requirement;
        QString answer;
        QString expected;
    } answers[] = {
        {"displayName", driver.displayName(), "Logic Pro"},
        {"shortName", driver.shortName(), "Logic"},
        {"runningApplication", QString::number(driver.runningApplication()->processIdentifier()), QString::number(pid)},
        {"notRunningMessage", driver.notRunningMessage(),
         "Logic Pro n'est pas lancé (identifiants cherchés : « com.apple.logic10 », « com.apple.mobilelogic »)."},
        {"installationSummary", driver.installationSummary(), summary},
        {"makeSession", QString::number(dynamic_cast<LogicProDriver&>(*session).pid), QString::number(pid)},
        {"insertionError of an InsertionError",
         message(driver.insertionError(std::make_exception_ptr(InsertionError(InsertionError::Case::noMainWindow)))),
         InsertionError(InsertionError::Case::noMainWindow).message()},
        {"insertionError of anything else",
         message(driver.insertionError(std::make_exception_ptr(std::runtime_error("annulé")))),
         "Le menu des plugins de Logic ne s'est pas ouvert."},
        {"confirmStereoPlaceholder", driver.confirmStereoPlaceholder() ? prompter.alerts.back().title : "non",
         "Aucun instrument n'est chargé sur cette piste (elle est donc en Mono)."},
        {"stripCleanups", QString::number(driver.stripCleanups().size()), "3"},
        {"diagnosticMenuTitle", driver.diagnosticMenuTitle(), "Exporter le diagnostic AX de Logic"},
        {"diagnosticTitle", driver.diagnosticTitle(), "Logic Pro — arbre d'accessibilité"},
        {"diagnosticReport", driver.diagnosticReport(pid), interfaceDump(pid, 25000)},
        {"languageSummary", driver.languageSummary(std::nullopt, true),
         "fr — réglage : fr (langues préférées : fr) (Logic Pro n'est pas lancé : réglage seul)"},
        {"diagnosticHeaderLines", driver.diagnosticHeaderLines("fr — …").join("\n"),
         "Logic Pro : " + summary +
             "\nIdentifiants de Logic cherchés : « com.apple.logic10 », « com.apple.mobilelogic »\nLangue de Logic : "
             "fr — …"},
        {"nativeCatalog", catalog->manufacturer() + " " + catalog->keyPrefix(), "Logic Pro logic-"},
        {"pluginSource", driver.pluginSource() ? "some" : "none", "none"},
        {"requiresAccessibility", driver.requiresAccessibility() ? "yes" : "no", "yes"},
        {"diagnosticFileBaseName", driver.diagnosticFileBaseName(), Orvane::appName() + "-diagnostic-AX"},
        {"supports", types.join(""), "ooooooooooo"},
        {"canInsert", driver.canInsert(plugin(PluginFormat::vst3, PluginType::unknown)) ? "yes" : "no", "yes"},
        {"acceptsInEffectChain",
         QString("%1%2%3")
             .arg(driver.acceptsInEffectChain(plugin(PluginFormat::au, PluginType::effect)) ? "o" : "-")
             .arg(driver.acceptsInEffectChain(plugin(PluginFormat::au, PluginType::effect, PluginType::musicEffect))
                      ? "o"
                      : "-")
             .arg(driver.acceptsInEffectChain(plugin(PluginFormat::au, PluginType::musicEffect, PluginType::effect))
                      ? "o"
                      : "-"),
         "o-o"},
        {"typeLabel", driver.typeLabel(PluginType::musicEffect).value_or("none"), "none"},
        {"slotChoices of an AU overridden to musicEffect",
         choices(driver.slotChoices(plugin(PluginFormat::au, PluginType::effect, PluginType::musicEffect))),
         "Insérer comme effet audio→Audio FX, Insérer dans le slot Instrument→Instrument"},
        {"slotChoices of an AU musicEffect overridden to effect",
         choices(driver.slotChoices(plugin(PluginFormat::au, PluginType::musicEffect, PluginType::effect))), ""},
        {"slotChoices of a VST3 musicEffect",
         choices(driver.slotChoices(plugin(PluginFormat::vst3, PluginType::musicEffect))), ""},
    };
    for (const auto& a : answers)
        EXPECT_EQ(a.answer, a.expected) << a.requirement;
    // The table checks how many clean-ups there are; this checks which ones, and in what order.
    EXPECT_EQ(driver.stripCleanups(),
              (QList<StripCleanup>{StripCleanup::audioFX, StripCleanup::instrument, StripCleanup::all}));
}

TEST_F(LogicDAWDriverTest, TheLanguageSummaryReadsLogicWhenItMayElseSaysWhyNot) {
    // Writes the Italian preference and registers an Italian Logic, so the setting, the menu and
    // the window title can each be seen to agree.
    start(Language::it, "it");
    EXPECT_EQ(driver.languageSummary(pid, true),
              "it — réglage : it (langues préférées : it) ; menu « Modifica » → it ; fenêtre « … - Tracce » → it");
    // Logic is running and its pid is given, but without the permission its menu and window are
    // not read.
    EXPECT_EQ(driver.languageSummary(pid, false),
              "it — réglage : it (langues préférées : it) (autorisation de pilotage absente : réglage seul)");
    // Both reasons for not reading Logic hold here, and its absence is the one given.
    EXPECT_EQ(driver.languageSummary(std::nullopt, false),
              "it — réglage : it (langues préférées : it) (Logic Pro n'est pas lancé : réglage seul)");
}

// Missing closing parentheses are added at the end, and surplus ones are dropped from the end
// alone. "((x" has two open and gains two; "(x))" has one opening for two closings and loses the
// last. The surplus one in "a) b" stays, as text follows it.
TEST(LogicDAWDriverTexts, BalancedParentheses) {
    const struct {
        const char* text;
        const char* expected;
    } cases[] = {
        {" \n\t ", ""},    {"  Gain  ", "Gain"},    {"((x", "((x))"},
        {"Gain)", "Gain"}, {"Gain ) )", "Gain"},    {"ES P (Polyphonic", "ES P (Polyphonic)"},
        {"a) b", "a) b"},  {"a (b) c)", "a (b) c"}, {"(x))", "(x)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(balancedParentheses(QString::fromUtf8(c.text)), QString::fromUtf8(c.expected)) << c.text;
}

class InterfaceDumpTest : public ::testing::Test, protected LogicDriverFixture {
protected:
    // The fixture's accessibility service already exists here, so the application can be
    // registered before any test body runs.
    InterfaceDumpTest() : app(platform::ax::Application::make(pid, clock)) { accessibility.addApplication(app); }
    // A window has to be in AXWindows to be dumped; being a child of the root is not enough. The
    // whole list is set again at each call, so earlier windows stay in it.
    std::shared_ptr<Node> window(const QString& title) {
        auto made = Node::make("AXWindow");
        made->set("AXTitle", title);
        windows.push_back(made->element());
        app->root()->addChild(made);
        app->root()->set("AXWindows", Value(windows));
        return made;
    }
    QString dump(int cap = 25000) const { return interfaceDump(pid, cap); }

    std::shared_ptr<platform::ax::Application> app;
    Value::List windows;
};

TEST_F(InterfaceDumpTest, NoWindowsGiveTheCountAlone) {
    EXPECT_EQ(dump(), "— 0 éléments —");
    // A value that is not a list counts as no windows rather than as an error.
    app->root()->set("AXWindows", "pas une liste");
    EXPECT_EQ(dump(), "— 0 éléments —");
}

TEST_F(InterfaceDumpTest, EachElementOnItsLineIndentedByDepth) {
    const auto main = window("Démo - Pistes");
    // The frame's numbers lose their fractions towards zero: 10.9 gives 10, -3.2 gives -3 and
    // 800.5 gives 800. In an action's name the line break and the indent after it become " / ",
    // and the trailing break goes, so the element keeps to one line.
    main->set("AXSubrole", "AXStandardWindow")
        .set("AXMain", Value::boolean(true))
        .set("AXPosition", Value::point({10.9, -3.2}))
        .set("AXSize", Value::size({800.5, 600}))
        .addAction("AXRaise")
        .addAction("Ouvrir\n    le menu\n");
    auto layout = main->addChild(Node::make("AXLayout"));
    auto first = layout->addChild(Node::make("AXLayoutItem"));
    first->set("AXDescription", "Basse").set("AXSelected", Value::boolean(true));
    auto second = layout->addChild(Node::make("AXLayoutItem"));
    // The 200 characters are cut to 80, the empty help is left out altogether, and the quotes
    // inside the identifier are written as they are.
    second->set("AXValue", QString(200, u'v')).set("AXHelp", "").set("AXIdentifier", "item \"2\"");
    // A selected child is listed by its description. The second has a value and an identifier but
    // no description, and shows as "?".
    layout->set("AXSelectedChildren", Value(Value::List{first->element(), second->element()}));
    auto odd = main->addChild(Node::make());
    // One infinite coordinate is enough to drop the whole frame, though the size is valid.
    odd->set("AXPosition", Value::point({qInf(), 0})).set("AXSize", Value::size({1, 1}));
    auto browser = main->addChild(Node::make("AXGroup"));
    browser->set("AXDescription", "Bibliothèque");
    // Neither printed nor counted, as it lies inside the Browser panel. The 7 elements are two
    // windows, the layout, its two items, the node without a role and the panel itself.
    browser->addChild(Node::make("AXButton"));
    window("Mixer");

    EXPECT_EQ(dump(), "AXWindow (AXStandardWindow) title=\"Démo - Pistes\" frame=(10,-3 800×600) AXMain=1 "
                      "actions=[AXRaise, Ouvrir / le menu]\n"
                      "  AXLayout selected=[Basse, ?]\n"
                      "    AXLayoutItem desc=\"Basse\" AXSelected=1\n"
                      "    AXLayoutItem value=\"" +
                          QString(80, u'v') +
                          "\" id=\"item \"2\"\"\n"
                          "  ?\n"
                          "  AXGroup desc=\"Bibliothèque\"\n"
                          "    … (panneau Browser : sous-arbre ignoré)\n"
                          "\n"
                          "AXWindow title=\"Mixer\"\n"
                          "\n"
                          "— 7 éléments —");
}

TEST_F(InterfaceDumpTest, TheCapAndTheDepthBoundTheDump) {
    const auto main = window("Démo - Pistes");
    for (int i = 0; i < 30000; ++i)
        main->addChild(Node::make("AXButton"));
    const QStringList lines = dump().split('\n');
    ASSERT_EQ(lines.size(), 25002);
    EXPECT_EQ(lines[24999], "  AXButton");
    EXPECT_EQ(lines[25000], "");
    EXPECT_EQ(lines[25001], "— 25000 éléments —");

    main->removeAllChildren();
    auto node = main;
    // Each group goes inside the previous one, which makes a single chain 50 deep.
    for (int depth = 1; depth <= 50; ++depth)
        node = node->addChild(Node::make("AXGroup"));
    // The window at depth 0 and the groups at depths 1 to 44 make 45; the six deeper groups are
    // not counted.
    EXPECT_TRUE(dump().endsWith("\n\n— 45 éléments —"));
}

} // namespace
