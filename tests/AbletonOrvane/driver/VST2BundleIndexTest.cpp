#include "AbletonOrvane/driver/VST2BundleIndex.h"
#include "tests/support/live/PluginFolderTree.h"

#include <gtest/gtest.h>

using namespace orvane::live;
using orvane::live::testing::PluginFolderTree;
using orvane::platform::BundleFixture;

namespace {

TEST(VST2BundleIndexTest, FindsABundleByAnyOfItsNamesAndTellsTwinsApartByTheirFolders) {
    PluginFolderTree tree;
    const QString verb = tree.writeVST2("Verb.vst",
                                        {{"CFBundleName", "Verb Pro"},
                                         {"CFBundleDisplayName", "Verb Deluxe"},
                                         {"CFBundleIdentifier", "com.acme.verb"},
                                         {"CFBundleShortVersionString", "3.2"},
                                         {"CFBundleGetInfoString", "Verb 3.2"},
                                         {"NSHumanReadableCopyright", 42}},
                                        false, BundleFixture::Format::binary);
    const QString acme = tree.writeVST2("Acme/Comp.vst", {{"CFBundleExecutable", "Comp"}});
    const QString zeta = tree.writeVST2("Zeta/Comp.vst", {});
    const QString mine = tree.writeVST2("Comp.vst", {}, true);
    tree.writeVST2(".hidden/Gone.vst", {});

    const VST2BundleIndex index = VST2BundleIndex::load(tree.paths());
    const VST2BundleIndex::Bundle expected{verb, {}, "com.acme.verb", "3.2", {"Verb 3.2"}};
    for (const char* name : {"Verb", "verb pro", "Verb-Deluxe"})
        EXPECT_EQ(index.bundle(name, {"Plug-ins", "VST", name}), expected) << name;
    EXPECT_FALSE(index.bundle("Gone", {"VST", "Gone"}));

    // Local and User are set aside and the other folders compared: Zeta picks Zeta/Comp.vst, and
    // no folder at all picks the bundle at the top. Other matches none, which gives no answer
    // instead of a guess.
    const struct {
        QStringList path;
        std::optional<QString> expected;
    } twins[] = {
        {{"VST", "Acme", "Comp"}, acme}, {{"VST", "Local", "Zeta", "Comp"}, zeta},
        {{"VST", "User", "Comp"}, mine}, {{"VST", "Other", "Comp"}, std::nullopt},
        {{"VST", "Comp"}, mine},
    };
    for (const auto& c : twins) {
        const auto found = index.bundle("Comp", c.path);
        EXPECT_EQ(found ? std::optional<QString>(found->path) : std::nullopt, c.expected)
            << c.path.join('/').toStdString();
    }
}

TEST(VST2BundleIndexTest, BothTwinsInTheSameFoldersGiveNone) {
    PluginFolderTree tree;
    // One goes to the system folder and one to the user's, and the path cannot tell them apart.
    tree.writeVST2("Acme/Comp.vst", {});
    tree.writeVST2("Acme/Comp.vst", {}, true);
    EXPECT_FALSE(VST2BundleIndex::load(tree.paths()).bundle("Comp", {"VST", "Acme", "Comp"}));
}

TEST(VST2BundleIndexTest, NoticeVendors) {
    // The sign, the years, the rights clause and any text before the sign go, and a slash
    // separates two makers. With no sign, the text up to the year is kept, product name included.
    // X, 42 and Ω are not accepted as names.
    const struct {
        const char* notice;
        QStringList expected;
    } cases[] = {
        {"© 2019–2024 Acme Audio Inc. All rights reserved.", {"Acme Audio Inc"}},
        {"Verb 1.2; Copyright (c) 2003 - 2011 Foo Labs / Bar GmbH", {"Foo Labs", "Bar GmbH"}},
        {"COPYRIGHT 2020 Zeta, all rights reserved", {"Zeta"}},
        {"Verb by Qux 2021", {"Verb by Qux"}},
        {"(C) 2019-2020", {}},
        {"© 2020 X / 42 / Ω", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VST2BundleIndex::noticeVendors(QString::fromUtf8(c.notice)), c.expected) << c.notice;
}

TEST(VST2BundleIndexTest, IdentifierVendors) {
    // The dots separate the parts. Empty ones are passed over, as are com, audio and de, and the
    // last part is not taken as a maker, so com.audio.verb has none left.
    const struct {
        const char* identifier;
        std::optional<QString> expected;
    } cases[] = {
        {"com.acme.verb", "acme"},        {"com.Audio.de.Zeta.Comp", "Zeta"}, {"verb", std::nullopt},
        {"com.audio.verb", std::nullopt}, {"..acme..verb", "acme"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VST2BundleIndex::identifierVendor(c.identifier), c.expected) << c.identifier;
}

TEST(VST2BundleIndexTest, TheVendorTakesLivesSpellingOfAMatchingFolder) {
    const QStringList folders{"Zeta", "ACME AUDIO", "Fabfilter"};
    // A name that matches a folder goes before one that does not: com.zeta.comp gives Zeta
    // although the notice says Unknown Co. With no match, the notice comes first, then the
    // identifier.
    const struct {
        QStringList notices;
        std::optional<QString> identifier;
        std::optional<QString> expected;
    } cases[] = {
        {{"© 2019–2024 Acme Audio Inc. All rights reserved."}, std::nullopt, "ACME AUDIO"},
        {{"© 2020 Unknown Co / Zeta Ltd"}, std::nullopt, "Zeta"},
        {{"© 2020 Unknown Co"}, "com.zeta.comp", "Zeta"},
        {{"© 2020 Unknown Co"}, "com.other.comp", "Unknown Co"},
        {{"(c) 2001-2002"}, "com.other.comp", "other"},
        {{}, std::nullopt, std::nullopt},
        // Keys of 5 characters or more match by prefix.
        {{"FabFilter Software"}, std::nullopt, "Fabfilter"},
    };
    for (const auto& c : cases) {
        const VST2BundleIndex::Bundle bundle{"/x.vst", {}, c.identifier, std::nullopt, c.notices};
        EXPECT_EQ(VST2BundleIndex::vendor(bundle, folders), c.expected) << c.notices.join('|').toStdString();
    }
    // Ze fails even against itself, being too short. Three letters must match in full, case aside:
    // Zet is not Zeta but is ZET.
    EXPECT_FALSE(VST2BundleIndex::matchingFolder("Ze", {"Ze"}));
    EXPECT_FALSE(VST2BundleIndex::matchingFolder("Zet", {"Zeta"}));
    EXPECT_EQ(VST2BundleIndex::matchingFolder("Zet", {"ZET"}), "ZET");
}

} // namespace
