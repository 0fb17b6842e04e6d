/*
 * Checks an index from normalised names to registered Audio Units, and the lookups made on it. The
 * index is filled from the registry during construction, so each test adds its components first.
 * entry and type then try two names in turn, normalised like the keys, which is why "SOLO" and
 * "maker-solo" both find "Maker: Solo".
 */
#include "OrvaneCore/library/RegisteredComponents.h"
#include "OrvaneCore/model/FourCharCode.h"
#include "platform/fakes/FakeComponentRegistry.h"

#include <gtest/gtest.h>

using namespace orvane;
using platform::ComponentRegistry;
using platform::FakeComponentRegistry;

namespace {

// Each optional is dereferenced directly, so the arguments must be valid four-character codes.
ComponentCodes codes(const char* type, const char* subtype, const char* manufacturer) {
    return {*fourCharCode(QString::fromLatin1(type)), *fourCharCode(QString::fromLatin1(subtype)),
            *fourCharCode(QString::fromLatin1(manufacturer))};
}

TEST(RegisteredComponentsTest, NormalisedNamesKeepOnlyFoldedLettersAndNumbers) {
    EXPECT_EQ(RegisteredComponents::normalizedName(u"Équipe: Plug-In 2"), "equipeplugin2");
    EXPECT_EQ(RegisteredComponents::normalizedName(u"equipe plugin2"), "equipeplugin2");
    // Letters outside the Latin alphabet are kept. The numero sign is dropped as a symbol and must
    // not be expanded into the letters "no".
    EXPECT_EQ(RegisteredComponents::normalizedName(u"Москва №5"), QString::fromUtf8("москва5"));
    EXPECT_EQ(RegisteredComponents::normalizedName(u" - "), "");
}

TEST(RegisteredComponentsTest, IndexesEachReadableComponentUnderItsFullAndShortNames) {
    FakeComponentRegistry registry;
    registry.add(u"aufx", u"dly1", u"Mkr1", "Maker: Delay");
    registry.add(u"aumu", u"syn1", u"Mkr1", "Synth");
    // The entry must appear once under "delay", not once for each of its two names.
    registry.add(u"aufx", u"dly2", u"Mkr2", "- : Delay");        // both names normalise alike
    registry.add(u"aucv", u"xxxx", u"Mkr1", "Maker: Converter"); // not an Audio Unit type
    // A component lacking either its description or its name cannot be indexed and is skipped.
    registry.entries.push_back({std::nullopt, QString("Maker: No Description")});
    registry.entries.push_back({ComponentRegistry::Description{codes("aufx", "abcd", "Mkr1").type}, std::nullopt});

    const RegisteredComponents registered(registry);
    const RegisteredComponents::Entry delay{"Maker: Delay", PluginType::effect, codes("aufx", "dly1", "Mkr1")};
    const RegisteredComponents::Entry delay2{"- : Delay", PluginType::effect, codes("aufx", "dly2", "Mkr2")};
    const RegisteredComponents::Entry synth{"Synth", PluginType::instrument, codes("aumu", "syn1", "Mkr1")};
    // The order inside each list counts in this comparison: delay was registered before delay2.
    EXPECT_EQ(registered.componentsByName, (QHash<QString, QList<RegisteredComponents::Entry>>{
                                               {"makerdelay", {delay}},
                                               {"delay", {delay, delay2}},
                                               {"synth", {synth}},
                                           }));
    EXPECT_EQ(registry.enumerations, 1);
}

TEST(RegisteredComponentsTest, LooksUpTheFirstNameThenTheSecond) {
    FakeComponentRegistry registry;
    // Each component can be reached by its full and its short name. "Twin" and "Mixed" therefore
    // lead to two components each, while "Maker: Twin" would lead to one.
    registry.add(u"aufx", u"one1", u"Mkr1", "Maker: Solo");
    registry.add(u"aufx", u"two1", u"Mkr1", "Maker: Twin");
    registry.add(u"aufx", u"two2", u"Mkr2", "Other: Twin");
    registry.add(u"aumu", u"mix1", u"Mkr1", "Maker: Mixed");
    registry.add(u"aufx", u"mix2", u"Mkr2", "Other: Mixed");
    const RegisteredComponents registered(registry);
    const auto solo = RegisteredComponents::Entry{"Maker: Solo", PluginType::effect, codes("aufx", "one1", "Mkr1")};

    // entry needs a name that leads to a single component; type needs one whose components agree
    // on their type. "Twin" leads to two effects, so there is no entry but the type is effect.
    // "Mixed" leads to an effect and an instrument, so the second name is tried, and if that finds
    // nothing the type is unknown.
    const struct {
        const char* first;
        const char* second;
        std::optional<RegisteredComponents::Entry> entry;
        PluginType type;
    } cases[] = {
        {"SOLO", "Twin", solo, PluginType::effect},
        {"Nothing", "maker-solo", solo, PluginType::effect},
        {"Twin", "Nothing", std::nullopt, PluginType::effect}, // two entries of one type
        {"Mixed", "Solo", solo, PluginType::effect},           // two types: the second name decides
        {"Mixed", "Nothing", std::nullopt, PluginType::unknown},
        {"", "", std::nullopt, PluginType::unknown},
    };
    for (const auto& c : cases) {
        const QString first = QString::fromUtf8(c.first);
        const QString second = QString::fromUtf8(c.second);
        EXPECT_EQ(registered.entry(first, second), c.entry) << c.first;
        EXPECT_EQ(registered.type(first, second), c.type) << c.first;
    }
}

} // namespace
