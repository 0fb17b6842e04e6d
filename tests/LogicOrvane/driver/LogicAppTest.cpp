/*
 * Checks how the Logic to drive is found and described. Each test writes small application bundles
 * in a temporary folder, lists them in a fake workspace's registry under a bundle identifier, and
 * sets which applications are running. LogicApp combines the two: the registry says which copies
 * exist and in what order, and the running list only marks copies already found there. From that
 * come the preferred copy, the running application and the French summary lines.
 */
#include "LogicOrvane/driver/LogicApp.h"
#include "platform/fakes/BundleFixture.h"
#include "platform/fakes/FakeRunningApplication.h"
#include "platform/fakes/FakeWorkspace.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace orvane::logic;
using orvane::platform::BundleFixture;
using orvane::platform::FakeRunningApplication;
using orvane::platform::FakeWorkspace;

namespace {

// Identifiers in the order they are searched; copies found under the first are listed before those
// of the second.
const QString logic10 = QStringLiteral("com.apple.logic10");
const QString mobile = QStringLiteral("com.apple.mobilelogic");
// Expected when no copy is registered at all. With a copy installed but closed, the message starts
// differently, as a later test shows.
const QString notFound =
    QStringLiteral("Logic Pro introuvable (identifiants cherchés : « com.apple.logic10 », « com.apple.mobilelogic »).");

// The folder and the workspace are new for each test; the bundles are removed with the folder.
class LogicAppTest : public ::testing::Test {
protected:
    // A bundle under the temporary folder, registered under `identifier`.
    QString copy(const QString& name, const QString& version, const QString& identifier = logic10,
                 BundleFixture::Format format = BundleFixture::Format::xml) {
        // The version is written both as the short version and as the build. Each call appends to
        // the registry, so the order of calls in a test is the order in which copies are listed.
        const QString path = dir.filePath(name);
        EXPECT_TRUE(BundleFixture::write(path, BundleFixture::info(identifier, version, version), format));
        workspace.registered[identifier] << path;
        return path;
    }
    QStringList urls() const {
        QStringList found;
        // Paths are given relative to the temporary folder, whose name changes from run to run.
        for (const auto& installation : LogicApp::installations(workspace))
            found << QDir(dir.path()).relativeFilePath(installation.url);
        return found;
    }
    std::optional<QString> preferredVersion() const {
        const auto preferred = LogicApp::preferredInstallation(workspace);
        return preferred ? preferred->version : std::optional<QString>(QStringLiteral("none"));
    }

    QTemporaryDir dir;
    FakeWorkspace workspace;
};

TEST_F(LogicAppTest, NoCopyGivesNoInstallationAndTheNotFoundMessages) {
    EXPECT_TRUE(LogicApp::installations(workspace).empty());
    // Checked before the other calls, which may query the registry again: one listing asks once
    // per identifier, in search order.
    EXPECT_EQ(workspace.registryQueries, (QStringList{logic10, mobile}));
    EXPECT_EQ(LogicApp::preferredInstallation(workspace), std::nullopt);
    EXPECT_EQ(LogicApp::installationSummary(workspace), notFound);
    EXPECT_EQ(LogicApp::notRunningMessage(workspace), notFound);
    EXPECT_EQ(LogicApp::identifiersText(), "« com.apple.logic10 », « com.apple.mobilelogic »");
}

// Versions compare number by number: as text, "9.1.8" would beat "10.8" and "10.8" would beat
// "10.10". A copy without a version ranks below one that has any, even 0.1, and on a tie the first
// listed wins, also when neither has a version. No copy is running here, so version and order
// alone decide.
TEST_F(LogicAppTest, ThePreferredCopyIsTheHighestVersionNumericallyTheFirstOnATie) {
    const struct {
        QStringList versions; // "" for none
        int preferred;
    } cases[] = {
        {{"9.1.8", "10.8"}, 1}, {{"11.0", "11.0"}, 0}, {{"", "0.1"}, 1}, {{"", ""}, 0}, {{"10.8", "", "10.10"}, 2},
    };
    for (const auto& c : cases) {
        // Copies from the previous row would otherwise stay registered and could win this one.
        workspace.registered.clear();
        QStringList paths;
        // The row's index comes from its position in the array, and i keeps the names apart, so
        // two copies with the same version still get different paths.
        for (qsizetype i = 0; i < c.versions.size(); ++i)
            paths << copy(QStringLiteral("case%1/Logic Pro %2.app").arg(&c - cases).arg(i), c.versions[i]);
        const auto preferred = LogicApp::preferredInstallation(workspace);
        ASSERT_TRUE(preferred);
        EXPECT_EQ(preferred->url, paths[c.preferred]) << c.versions.join(",").toStdString();
    }
}

// A running Logic counts only if its bundle is one the workspace lists; sharing the identifier is
// not enough.
TEST_F(LogicAppTest, OnlyACopyTheWorkspaceListsIsDrivenTheOthersRunningElsewhereAreLeftAlone) {
    const QString installed = copy("Applications/Logic Pro.app", "11.2");
    const QString other = copy("Applications/Logic Pro 10.app", "10.8");
    const QString elsewhere = dir.filePath("Build/Logic Pro.app");
    // Written to disk but never registered. Its 12.0 is higher than the two installed versions, so
    // it would be preferred if it were counted.
    ASSERT_TRUE(BundleFixture::write(elsewhere, BundleFixture::info(logic10, "12.0", "9000")));
    // Another demo's or test's Logic, started first, then this machine's own.
    const auto foreign = std::make_shared<FakeRunningApplication>(7, logic10, elsewhere);
    const auto own = std::make_shared<FakeRunningApplication>(8, logic10, installed);
    // The foreign program comes first in the running list, so taking the first match on the
    // identifier would pick the wrong one.
    workspace.running = {foreign, own};

    EXPECT_EQ(LogicApp::runningApplication(workspace), own);
    EXPECT_EQ(urls(), (QStringList{"Applications/Logic Pro.app", "Applications/Logic Pro 10.app"}));
    const auto preferred = LogicApp::preferredInstallation(workspace);
    ASSERT_TRUE(preferred);
    EXPECT_EQ(preferred->url, installed);
    const auto all = LogicApp::installations(workspace);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_TRUE(all[0].summary().endsWith(" — " + installed + " (ouvert)")) << all[0].summary().toStdString();
    EXPECT_TRUE(all[1].summary().endsWith(" — " + other + " (fermé)")) << all[1].summary().toStdString();
    // The preferred copy opens the line and the other follows, each with its own state.
    EXPECT_EQ(LogicApp::installationSummary(workspace),
              all[0].summary() + " ; autre copie installée : " + all[1].summary());

    // Both copies running: the first listed is driven, and each is named by its own state.
    const auto second = std::make_shared<FakeRunningApplication>(9, logic10, other);
    // The 10.8 copy now precedes the 11.2 one in the running list, yet the answer is unchanged:
    // start order does not decide.
    workspace.running = {foreign, second, own};
    EXPECT_EQ(LogicApp::runningApplication(workspace), own);
    for (const auto& installation : LogicApp::installations(workspace))
        EXPECT_TRUE(installation.isRunning) << installation.url.toStdString();

    // The foreign one alone: Logic is not running here.
    workspace.running = {foreign};
    EXPECT_EQ(LogicApp::runningApplication(workspace), nullptr);
    // A copy is still preferred with none running, so the summary has something to describe.
    EXPECT_FALSE(LogicApp::preferredInstallation(workspace)->isRunning);
    // A terminated application may linger in the running list; it must no longer count as running.
    own->terminated = true;
    workspace.running = {own};
    EXPECT_EQ(LogicApp::runningApplication(workspace), nullptr);
    // Two copies are installed here, so the text says Logic is not started rather than not found.
    EXPECT_EQ(LogicApp::notRunningMessage(workspace),
              "Logic Pro n'est pas lancé (identifiants cherchés : « com.apple.logic10 », « com.apple.mobilelogic »).");
}

// Registry and running list may spell one path differently, here with "/./" inside and with a
// slash at the end. Comparing the raw strings would report the copy as closed.
TEST_F(LogicAppTest, OneBundleReachedByTwoPathFormsIsListedOnceAndRunning) {
    const QString path = copy("Applications/Logic Pro.app", "11.1");
    workspace.registered[logic10] = {dir.path() + "/Applications/./Logic Pro.app"};
    const auto running = std::make_shared<FakeRunningApplication>(9, logic10, path + "/");
    workspace.running = {running};
    const auto all = LogicApp::installations(workspace);
    ASSERT_EQ(all.size(), 1u);
    // The path is normalised only for comparing; the listed one stays as the registry gave it.
    EXPECT_EQ(all[0].url, workspace.registered[logic10][0]);
    EXPECT_TRUE(all[0].isRunning);
    EXPECT_EQ(LogicApp::runningApplication(workspace), running);
}

// The mobile copy is registered first on purpose, to show that the search order of the identifiers
// decides and not the order of registration. The other bundle has a binary property list, which
// must be read like the XML one.
TEST_F(LogicAppTest, TheFirstIdentifiersCopiesComeFirstEachNamedByTheIdentifierSearched) {
    copy("Logic Pro Mobile.app", "2.0", mobile);
    copy("Logic Pro.app", "11.1", logic10, BundleFixture::Format::binary);
    // Registered under both: found under the first only.
    workspace.registered[mobile] << workspace.registered[logic10];
    workspace.running = {std::make_shared<FakeRunningApplication>(3, mobile, dir.filePath("Logic Pro Mobile.app"))};
    const auto all = LogicApp::installations(workspace);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].bundleIdentifier, logic10);
    EXPECT_EQ(all[0].version, "11.1");
    EXPECT_FALSE(all[0].isRunning);
    EXPECT_EQ(all[1].bundleIdentifier, mobile);
    EXPECT_TRUE(all[1].isRunning);
    // Being open outranks the version: the mobile copy at 2.0 is preferred to the closed 11.1
    // because it is the one running.
    EXPECT_EQ(LogicApp::preferredInstallation(workspace)->bundleIdentifier, mobile);
}

// The name comes from the display name, then from the bundle name, then from the folder without
// ".app".
TEST_F(LogicAppTest, NamesVersionsAndTheSummaryLines) {
    const QString display = dir.filePath("A/Logic Pro X.app");
    ASSERT_TRUE(BundleFixture::write(display, {{"CFBundleDisplayName", "Logic Pro"},
                                               {"CFBundleName", "Logic"},
                                               {"CFBundleShortVersionString", "11.1"},
                                               {"CFBundleVersion", "6140"}}));
    const QString named = dir.filePath("B/Logic Pro X.app");
    // The display name is a number here, not text, so it is passed over and "Logic" is used.
    ASSERT_TRUE(BundleFixture::write(named, {{"CFBundleDisplayName", 7}, {"CFBundleName", "Logic"}}));
    const QString bare = dir.filePath("C/Logic Pro 10.8.app");
    // A folder with no property list is still listed, with no version; the "10.8" in its name
    // stays part of the name.
    ASSERT_TRUE(QDir().mkpath(bare));
    workspace.registered[logic10] = {display, named, bare};
    workspace.running = {std::make_shared<FakeRunningApplication>(5, logic10, display)};

    const auto all = LogicApp::installations(workspace);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].summary(), "Logic Pro 11.1 (build 6140) — com.apple.logic10 — " + display + " (ouvert)");
    // Without a version, the version and build are left out of the line altogether.
    EXPECT_EQ(all[1].summary(), "Logic — com.apple.logic10 — " + named + " (fermé)");
    EXPECT_EQ(all[2].name, "Logic Pro 10.8");
    EXPECT_EQ(all[2].version, std::nullopt);
    // Two other copies take the plural and are joined by " ; ". Removing the last one twice leads
    // through the singular to a line with the preferred copy alone.
    EXPECT_EQ(LogicApp::installationSummary(workspace),
              all[0].summary() + " ; autres copies installées : " + all[1].summary() + " ; " + all[2].summary());
    workspace.registered[logic10].removeLast();
    EXPECT_EQ(LogicApp::installationSummary(workspace),
              all[0].summary() + " ; autre copie installée : " + all[1].summary());
    workspace.registered[logic10].removeLast();
    EXPECT_EQ(LogicApp::installationSummary(workspace), all[0].summary());
}

} // namespace
