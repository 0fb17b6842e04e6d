/*
 * Checks the questions that create and rename favourite groups, with a scripted prompter in place
 * of real alerts. A prompt call only queues its question; runQuestion() runs the queue, and the
 * prompter records the alert and replies with what answer() put in line. The answer must therefore
 * be in place before runQuestion(), and the recorded alerts must be cleared before a second
 * question in the same test.
 */
#include "OrvaneCore/favorites/FavoriteGroupsStore.h"
#include "tests/support/core/LibraryStores.h"

#include <gtest/gtest.h>

using namespace orvane;
using orvane::platform::AlertRequest;
using orvane::platform::AlertResponse;

namespace {

const QUuid reverbs = QUuid::fromString(QStringLiteral("{00000000-0000-0000-0000-000000000001}"));
const QUuid halls = QUuid::fromString(QStringLiteral("{00000000-0000-0000-0000-000000000003}"));
const QString informative = QString::fromUtf8("Ex. : Compresseur, Égaliseur, Reverb, Delay, Synthés Pad, Bass…");

AudioPlugin plugin(const QString& key) {
    return AudioPlugin{.id = key, .name = key, .manufacturer = "Acme", .keyOverride = key};
}

class FavoriteGroupPromptsTest : public ::testing::Test, protected orvane::testing::LibraryStores {
protected:
    void SetUp() override {
        groups.setGroups({{.id = reverbs, .name = "Reverbs"}, {.id = halls, .name = "Halls", .parentID = reverbs}});
    }

    void answer(int button, const QString& text) {
        // Button 0 confirms, 1 is "Annuler" and -1 is an alert closed without a choice.
        prompter.alertAnswers.push_back(AlertResponse{button, false, text});
    }

    // Requests return at once; the alert comes on a later turn of the main queue.
    void runQuestion() {
        // Fails if the request showed its alert at once, or if an earlier question's alert was not
        // cleared.
        EXPECT_TRUE(prompter.alerts.empty());
        queue.runPending();
        EXPECT_EQ(prompter.alerts.size(), 1u);
    }

    std::vector<FavoriteGroup> completed;
    std::function<void(const FavoriteGroup&)> completion = [this](const FavoriteGroup& group) {
        completed.push_back(group);
    };
};

TEST_F(FavoriteGroupPromptsTest, ANewSubGroupNamedLikeASiblingFilesThePluginThere) {
    groups.setGroups({{.id = reverbs, .name = "Reverbs"},
                      {.id = halls, .name = "Halls", .parentID = reverbs},
                      {.id = QUuid::createUuid(), .name = "Big Halls", .parentID = halls}});
    const FavoriteGroup sibling = groups.groups()[2];
    // Without its spaces, case and hyphen this matches "Big Halls", so no fourth group appears and
    // the plugin goes into the existing one, which also makes it a favourite.
    answer(0, "  big-halls\n");
    groups.promptNewGroup(halls, plugin("p"), completion);
    runQuestion();

    AlertRequest expected;
    expected.style = AlertRequest::Style::Question;
    expected.title = QString::fromUtf8("Nouveau sous-groupe dans « Reverbs › Halls »");
    expected.text = informative;
    expected.buttons = {QString::fromUtf8("Créer"), "Annuler"};
    expected.textField = QString();
    expected.textPlaceholder = "Nom du groupe";
    EXPECT_EQ(prompter.alerts[0], expected);

    EXPECT_EQ(groups.groups().size(), 3);
    EXPECT_EQ(groups.group(sibling.id)->keys, QStringList{"p"});
    EXPECT_TRUE(favorites.keys().contains("p"));
    ASSERT_EQ(completed.size(), 1u);
    EXPECT_EQ(completed[0], sibling);
}

TEST_F(FavoriteGroupPromptsTest, ANewTopLevelGroupIsCreatedTrimmed) {
    answer(0, " Delays ");
    // No parent, no plugin and no completion: the group is added last at the top level, and
    // nothing becomes a favourite.
    groups.promptNewGroup(std::nullopt, std::nullopt);
    runQuestion();
    EXPECT_EQ(prompter.alerts[0].title, "Nouveau groupe de favoris");
    ASSERT_EQ(groups.groups().size(), 3);
    const FavoriteGroup created = groups.groups().last();
    EXPECT_EQ(created.name, "Delays");
    EXPECT_EQ(created.parentID, std::nullopt);
    EXPECT_TRUE(created.keys.isEmpty());
    EXPECT_TRUE(favorites.keys().isEmpty());
}

TEST_F(FavoriteGroupPromptsTest, CancellingOrABlankNameChangesNothing) {
    const struct {
        const char* what;
        int button;
        QString text;
    } cases[] = {
        {"Annuler", 1, "Delays"},
        {"dismissed", -1, "Delays"},
        {"a blank name", 0, " \n "},
    };
    for (const auto& c : cases) {
        prompter.alerts.clear();
        answer(c.button, c.text);
        // Taken before both questions, so neither the creation nor the rename may save anything.
        const int writesBefore = storeDefaults.writes();
        groups.promptNewGroup(reverbs, plugin("p"), completion);
        runQuestion();
        groups.promptRename(groups.groups()[0]);
        // The creation's alert is still recorded; it goes once the rename is queued but before it
        // runs.
        prompter.alerts.clear();
        answer(c.button, c.text);
        runQuestion();
        EXPECT_EQ(groups.groups().size(), 2) << c.what;
        EXPECT_EQ(groups.groups()[0].name, "Reverbs") << c.what;
        EXPECT_TRUE(completed.empty()) << c.what;
        EXPECT_EQ(storeDefaults.writes(), writesBefore) << c.what;
    }
}

TEST_F(FavoriteGroupPromptsTest, RenamingStartsFromTheNameWhenAskedAndSavesAnUnchangedName) {
    groups.promptRename(*groups.group(halls));
    // The field still offers the name held when the question was asked, not "Chambers", and
    // confirming it sets the group back to "Halls".
    groups.rename(halls, "Chambers"); // renamed meanwhile
    answer(0, "Halls");
    runQuestion();
    const AlertRequest& asked = prompter.alerts[0];
    EXPECT_EQ(asked.title, "Renommer le groupe");
    EXPECT_EQ(asked.buttons, QStringList({"Renommer", "Annuler"}));
    EXPECT_EQ(asked.textField, "Halls");
    EXPECT_EQ(asked.text, informative);
    EXPECT_EQ(asked.textPlaceholder, "Nom du groupe");
    EXPECT_EQ(groups.group(halls)->name, "Halls");

    // The name does not change this time, yet confirming it costs exactly one write.
    const int writesBefore = storeDefaults.writes();
    prompter.alerts.clear();
    groups.promptRename(*groups.group(halls));
    answer(0, "Halls");
    runQuestion();
    EXPECT_EQ(storeDefaults.writes(), writesBefore + 1);
}

} // namespace
