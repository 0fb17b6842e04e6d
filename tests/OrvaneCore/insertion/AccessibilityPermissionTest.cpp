/*
 * Tests how AccessibilityPermission follows the system's trust answer and leads the user to the
 * pane where it is granted. The answer is stored and changes only on a refresh, made directly, by
 * the monitor's timer, or on the way to a prompt or to the settings. Opening the settings looks
 * for an anchor in the search terms of an extension on disk, tries the links built from it, and
 * ends at the general pane with an alert. Fakes record prompts, URLs and alerts, and the queue
 * runs on a virtual clock, so time passes only when a test advances it.
 */
#include "OrvaneCore/insertion/AccessibilityPermission.h"
#include "OrvaneCore/model/Orvane.h"
#include "platform/SharedInstance.h"
#include "platform/fakes/BundleFixture.h"
#include "platform/fakes/FakeSystemInfo.h"
#include "platform/fakes/FakeWorkspace.h"
#include "platform/fakes/ManualMainQueue.h"
#include "platform/fakes/ScriptedPrompter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::platform;
using namespace std::chrono_literals;
using SettingsLocation = AccessibilityPermission::SettingsLocation;

namespace {

// The links in the order they are tried. The first is the general pane followed by "?" and the
// known anchor; the second has the same anchor under another pane identifier.
const QString firstLink =
    QStringLiteral("x-apple.systempreferences:com.apple.settings.PrivacySecurity.extension?Privacy_Accessibility");
const QString secondLink =
    QStringLiteral("x-apple.systempreferences:com.apple.preference.security?Privacy_Accessibility");
const QString generalPane = QStringLiteral("x-apple.systempreferences:com.apple.settings.PrivacySecurity.extension");

// One anchor of a search-terms file, with its title and index words.
QVariantMap anchorTerms(const QString& title, const QString& index = {}) {
    QVariantMap strings{{"title", title}};
    // An empty index is left out instead of being stored as "", so a row can describe an anchor
    // that has a title alone.
    if (!index.isEmpty())
        strings.insert("index", index);
    return {{"localizableStrings", QVariantList{strings}}};
}

// The permission works on these fakes by reference, so it has to go before them. Tests meet this
// by holding it in a local variable, which ends before the fixture does. The clock is declared
// ahead of the queue that takes it.
class AccessibilityPermissionTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    // trustChanges adds up the signals of all instances made in one test and is not reset here.
    std::unique_ptr<AccessibilityPermission> makePermission() {
        auto permission = std::make_unique<AccessibilityPermission>(accessibility, workspace, prompter, system, queue);
        QObject::connect(permission.get(), &AccessibilityPermission::isTrustedChanged, [this] { ++trustChanges; });
        return permission;
    }

    // The settings extension, with its Info.plist and a search-terms file (raw bytes) under
    // Contents/Resources/<folder>.
    void installExtension(const QByteArray& terms, const QString& folder = "en.lproj",
                          const QString& fileName = "PrivacySecurity", const QVariantMap& info = {}) {
        // The bundle path is the same on each call. Opening with WriteOnly empties an existing
        // file, so new terms replace old ones of the same name, but files in other folders or
        // under other names stay until the bundle is removed.
        const QString bundle = dir.filePath("SecurityPrivacyExtension.appex");
        ASSERT_TRUE(BundleFixture::write(bundle, info.isEmpty() ? BundleFixture::info("com.example.settings") : info));
        // With "." as folder the file lands directly in Resources, which is how unlocalized terms
        // are set up.
        const QString resources = bundle + "/Contents/Resources/" + folder;
        ASSERT_TRUE(QDir().mkpath(resources));
        QFile file(resources + "/" + fileName + ".searchTerms");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(terms);
        // Set last: an ASSERT that fails above returns from this helper only, and the path then
        // keeps its former value. The file is closed, and so fully written, when the helper
        // returns.
        system.settingsExtension = bundle;
    }
    void installExtension(const QVariantMap& terms) { installExtension(BundleFixture::propertyList(terms)); }

    // Holds every URL that was tried, in order, including those the workspace refused; the tests
    // of the fallback order depend on this.
    QStringList openedUrls() const {
        QStringList urls;
        for (const QUrl& url : workspace.openedUrls)
            urls << url.toString();
        return urls;
    }

    QTemporaryDir dir;
    VirtualClock clock;
    ManualMainQueue queue{clock};
    ax::Accessibility accessibility;
    FakeWorkspace workspace;
    ScriptedPrompter prompter;
    FakeSystemInfo system;
    // The guidance alert quotes this program name in its text.
    Orvane::ConfigurationScope configuration{"LogicOrvane", nullptr};
    int trustChanges = 0;
};

// The name changes at major version 27: 26 still gives the old one, 27 and 30 the new one, and the
// anchor stays the same. A system without a version gets the old name, and minor numbers play no
// part, so 27.0.1 counts as 27.
TEST_F(AccessibilityPermissionTest, TheSettingIsNamedAfterTheSystemVersion) {
    const QString before = QString::fromUtf8("Accessibilité");
    const QString after = QString::fromUtf8("Contrôle de l'appareil et accès aux données");
    const std::pair<int, QString> rows[] = {{15, before}, {26, before}, {27, after}, {30, after}};
    for (const auto& [version, name] : rows) {
        SCOPED_TRACE(version);
        EXPECT_EQ(SettingsLocation::forMajorVersion(version), (SettingsLocation{name, {"Privacy_Accessibility"}}));
    }

    const std::pair<std::optional<QVersionNumber>, QString> systems[] = {
        {std::nullopt, before}, {QVersionNumber(26, 4), before}, {QVersionNumber(27, 0, 1), after}};
    for (const auto& [version, name] : systems) {
        system.macOS = version;
        const auto permission = makePermission();
        EXPECT_EQ(permission->settingName(), name);
        // current() takes no argument and goes through the shared instance, so the permission has
        // to be published while it is called.
        SharedInstance<AccessibilityPermission>::Scope scope(*permission);
        EXPECT_EQ(SettingsLocation::current().name, name);
    }
}

// The first refresh finds the answer already stored and stays silent. Of the two that follow the
// grant, only the first changes anything, so the count stops at 1.
TEST_F(AccessibilityPermissionTest, RefreshStoresTheSystemsAnswerAndNotifiesOnlyOnChange) {
    accessibility.setTrusted(false);
    const auto permission = makePermission();
    EXPECT_FALSE(permission->isTrusted());

    permission->refresh();
    EXPECT_EQ(trustChanges, 0);
    accessibility.setTrusted(true);
    permission->refresh();
    permission->refresh();
    EXPECT_TRUE(permission->isTrusted());
    EXPECT_EQ(trustChanges, 1);
}

// A second start adds no second timer. The stored answer is still false at 1999 ms and changes at
// 2000 ms, when the tick asks the system.
TEST_F(AccessibilityPermissionTest, TheMonitorPicksUpAGrantWithinTwoSecondsAndStartsOnce) {
    accessibility.setTrusted(false);
    auto permission = makePermission();
    permission->startMonitoring();
    permission->startMonitoring();
    EXPECT_EQ(queue.scheduledCount(), 1);

    accessibility.setTrusted(true);
    queue.advance(1999ms);
    EXPECT_FALSE(permission->isTrusted());
    queue.advance(1ms);
    EXPECT_TRUE(permission->isTrusted());
    EXPECT_EQ(trustChanges, 1);

    // Monitoring goes on after a grant, so a withdrawal is noticed at the next tick. Each tick
    // leaves exactly one successor scheduled.
    accessibility.setTrusted(false);
    queue.advance(2s);
    EXPECT_FALSE(permission->isTrusted());
    EXPECT_EQ(queue.scheduledCount(), 1);

    // A monitor outliving its instance refreshes nothing and stops.
    permission.reset();
    queue.advance(2s);
    EXPECT_EQ(queue.scheduledCount(), 0);
}

// The system is asked again just before prompting. In the row {false, true} the grant arrives
// between construction and request, so no prompt appears and isTrusted() is true without a
// separate refresh.
TEST_F(AccessibilityPermissionTest, ThePromptIsAskedOnlyWhenStillNotTrusted) {
    struct Case {
        bool trustedAtStart;
        bool trustedAtPrompt;
        int prompts;
    };
    const Case cases[] = {{true, true, 0}, {false, true, 0}, {false, false, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.trustedAtStart << c.trustedAtPrompt);
        // The prompt count adds up over the life of an Accessibility, so each row takes its own.
        ax::Accessibility fresh;
        fresh.setTrusted(c.trustedAtStart);
        AccessibilityPermission permission(fresh, workspace, prompter, system, queue);
        fresh.setTrusted(c.trustedAtPrompt);
        permission.requestPrompt();
        EXPECT_EQ(fresh.trustPromptCount(), c.prompts);
        EXPECT_EQ(permission.isTrusted(), c.trustedAtPrompt);
    }
}

// The installed terms contain the known anchor, which makes the first link the expected one.
TEST_F(AccessibilityPermissionTest, OpeningTheSettingsAsksTheSystemFirstWhenNotTrusted) {
    installExtension({{"Privacy_Accessibility", anchorTerms("Accessibility")}});
    accessibility.setTrusted(false);
    const auto permission = makePermission();
    permission->openSettings();
    EXPECT_EQ(accessibility.trustPromptCount(), 1);
    EXPECT_EQ(openedUrls(), QStringList{firstLink});

    // Already trusted: the pane still opens, nobody is asked.
    accessibility.setTrusted(true);
    // No refresh is made after the grant, so openSettings() has to look again by itself; going by
    // the stored answer would raise the prompt count to 2.
    permission->openSettings();
    EXPECT_EQ(accessibility.trustPromptCount(), 1);
    EXPECT_EQ(openedUrls(), QStringList({firstLink, firstLink}));
}

// A link is tried only after the one before it was refused. In the last row the general pane is
// refused as well, and the guidance still follows.
TEST_F(AccessibilityPermissionTest, TheDeepLinksAreTriedInOrderThenTheGeneralPaneWithGuidance) {
    struct Case {
        const char* name;
        QStringList accepted;
        QStringList opened;
        bool guidance;
    };
    const Case cases[] = {
        {"first opens", {firstLink}, {firstLink}, false},
        {"second opens", {secondLink}, {firstLink, secondLink}, false},
        {"neither opens", {}, {firstLink, secondLink, generalPane}, true},
    };
    installExtension({{"Privacy_Accessibility", anchorTerms("Accessibility")}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fakes are shared by all rows, so what the previous row recorded has to go first.
        workspace.openedUrls.clear();
        prompter.alerts.clear();
        workspace.acceptsUrl = [&c](const QUrl& url) { return c.accepted.contains(url.toString()); };
        const auto permission = makePermission();
        permission->openSettings();
        EXPECT_EQ(openedUrls(), c.opened);
        EXPECT_TRUE(prompter.alerts.empty()); // the alert follows, once the caller is done
        queue.runPending();
        EXPECT_EQ(prompter.alerts.size(), c.guidance ? 1u : 0u);
    }
}

// Title and text both take the setting's name from the system version, so version 27 puts the
// newer name in each of them.
TEST_F(AccessibilityPermissionTest, TheGuidanceNamesTheSettingAndTheProgram) {
    system.macOS = QVersionNumber(27);
    workspace.openAccepted = false;
    const auto permission = makePermission();
    permission->openSettings();
    queue.runPending();

    ASSERT_EQ(prompter.alerts.size(), 1u);
    const AlertRequest& alert = prompter.alerts.front();
    EXPECT_EQ(alert.title, QString::fromUtf8("Autorisation « Contrôle de l'appareil et accès aux données »"));
    EXPECT_EQ(alert.text,
              QString::fromUtf8("Réglages Système s'est ouvert sur « Confidentialité et sécurité ». Choisissez "
                                "« Contrôle de l'appareil et accès aux données » dans la liste, puis activez "
                                "LogicOrvane (ajoutez-la avec + si elle n'apparaît pas)."));
    EXPECT_EQ(alert.buttons, QStringList{"OK"});
    EXPECT_EQ(alert.style, AlertRequest::Style::Warning);
}

// The known anchor wins wherever it stands. Otherwise the keys are walked in code-point order, and
// the first one that matches by its name, ignoring case, or by its title or index words is used.
// Privacy_Motor beats Privacy_Zoom_Assistive because M comes before Z, though only its index words
// match.
TEST_F(AccessibilityPermissionTest, TheAnchorComesFromTheExtensionsSearchTerms) {
    struct Case {
        const char* name;
        QVariantMap terms;
        std::optional<QString> anchor; // none: the general pane and the guidance
    };
    // Code-point order puts capitals first: Privacy_DeviceControl precedes Privacy_assistive
    // because D is 0x44 and a is 0x61. A matching key with a space in it makes no link and ends at
    // the general pane, as if nothing had matched.
    const Case cases[] = {
        {"the known anchor first",
         {{"Privacy_Accessibility", anchorTerms("x")}, {"Privacy_AccessibilityOld", anchorTerms("x")}},
         "Privacy_Accessibility"},
        {"a key naming accessibility, kept as written",
         {{"Privacy_Camera", anchorTerms("Camera")}, {"Privacy_ACCESSIBILITY_Apps", anchorTerms("x")}},
         "Privacy_ACCESSIBILITY_Apps"},
        {"keys in code-point order",
         {{"Privacy_assistive", {}}, {"Privacy_DeviceControl", {}}},
         "Privacy_DeviceControl"},
        // U+FF21 comes before U+1F600, though its UTF-16 unit is above the emoji's surrogates.
        {"keys in code-point order beyond the first plane",
         {{QString::fromUtf8("Privacy_\U0001F600_accessibility"), {}},
          {QString::fromUtf8("Privacy_\uFF21_accessibility"), {}}},
         QString::fromUtf8("Privacy_\uFF21_accessibility")},
        {"the first key matching by name or by words",
         {{"Privacy_Motor", anchorTerms("Motor", "Device Control apps")}, {"Privacy_Zoom_Assistive", {}}},
         "Privacy_Motor"},
        {"words from the index alone", {{"Privacy_Input", anchorTerms("Input", "assistive devices")}}, "Privacy_Input"},
        {"nothing matches", {{"Privacy_Camera", anchorTerms("Camera")}, {"Privacy_Files", QString("x")}}, {}},
        {"an anchor that makes no link", {{"Privacy Accessibility", {}}}, {}},
    };
    // With every URL accepted, the first one tried is also the only one recorded.
    workspace.openAccepted = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        workspace.openedUrls.clear();
        installExtension(c.terms);
        makePermission()->openSettings();
        // The anchor is appended exactly as the file spells it, capitals included.
        const QStringList expected =
            c.anchor
                ? QStringList{"x-apple.systempreferences:com.apple.settings.PrivacySecurity.extension?" + *c.anchor}
                : QStringList{generalPane};
        EXPECT_EQ(openedUrls(), expected);
    }
}

// Readable terms decide the link on any version. They must be a well-formed dictionary, in the
// file the Info.plist names or else PrivacySecurity, either in en.lproj or directly in Resources;
// other languages are not searched.
TEST_F(AccessibilityPermissionTest, WithoutReadableSearchTermsOnlyOlderSystemsTryTheKnownAnchor) {
    // Names "Privacy" as the terms file. A file under the default name is then ignored, as the row
    // that installs one shows.
    const QVariantMap renamed{
        {"EXAppExtensionAttributes",
         QVariantMap{{"SettingsExtensionAttributes", QVariantMap{{"searchTermsFileName", "Privacy"}}}}}};
    // Uses an anchor other than the known one, so the link reveals whether it came from the file
    // or from the fallback.
    const QByteArray terms = BundleFixture::propertyList({{"Privacy_Motor", anchorTerms("Motor", "assistive")}});
    struct Case {
        const char* name;
        // A function and not a value, so that the files are written only after the previous row's
        // bundle has been removed.
        std::function<void()> install;
        bool readable;
    };
    const Case cases[] = {
        {"no extension", [] {}, false},
        {"English terms", [&] { installExtension(terms); }, true},
        {"unlocalized terms", [&] { installExtension(terms, "."); }, true},
        {"the file the Info.plist names", [&] { installExtension(terms, "en.lproj", "Privacy", renamed); }, true},
        {"another file than the Info.plist names",
         [&] { installExtension(terms, "en.lproj", "PrivacySecurity", renamed); }, false},
        {"a French file only", [&] { installExtension(terms, "fr.lproj"); }, false},
        {"malformed terms", [&] { installExtension(QByteArray("<plist><dict><key>")); }, false},
        {"terms that are a list", [&] { installExtension(QByteArray(R"(<plist version="1.0"><array/></plist>)")); },
         false},
    };
    workspace.openAccepted = true;
    // One system from each side of the rule: without a version the known anchor is tried, on 27 it
    // is not.
    for (const auto& version : {std::optional<QVersionNumber>(), std::optional(QVersionNumber(27))}) {
        system.macOS = version;
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.name << (version ? " on 27" : " on Linux"));
            // Both the path and the files have to go. The English terms of an earlier row would
            // otherwise still be found in the row that installs only a French file.
            system.settingsExtension.reset();
            QDir(dir.filePath("SecurityPrivacyExtension.appex")).removeRecursively();
            workspace.openedUrls.clear();
            c.install();
            makePermission()->openSettings();
            // Unreadable terms: the known anchor up to version 26 (and where there is no version), else none.
            QString expected = version ? generalPane : firstLink;
            if (c.readable)
                expected = "x-apple.systempreferences:com.apple.settings.PrivacySecurity.extension?Privacy_Motor";
            EXPECT_EQ(openedUrls(), QStringList{expected});
        }
    }
}

} // namespace
