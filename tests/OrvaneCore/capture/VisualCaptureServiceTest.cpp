/*
 * Checks three decisions the capture service takes around a run: whether screen recording is
 * permitted, whether the app was launched from a folder it has a label for, and whether a failure
 * is worth another attempt. The permission tests set the fakes' state, call the service, then read
 * back from the same fakes how many requests, alerts and opened addresses resulted. The launch
 * folder test works on real directories, since it depends on a symbolic link, and ends with a
 * service that takes its paths from its collaborators. The retry test is a plain table over a
 * static function.
 */
#include "OrvaneCore/capture/VisualCaptureService.h"
#include "OrvaneCore/capture/CaptureCancelled.h"
#include "OrvaneCore/model/CaptureError.h"
#include "OrvaneCore/model/Orvane.h"
#include "platform/fakes/FakeScreenCapture.h"
#include "platform/fakes/FakeUserDefaults.h"
#include "platform/fakes/FakeWorkspace.h"
#include "platform/fakes/ScriptedPrompter.h"
#include "tests/support/core/FakeDAWDriver.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <stdexcept>

namespace orvane {
namespace {

// The two addresses are listed in the order the service tries them; the second is opened when the
// workspace refuses the first.
const QString openFirst =
    QStringLiteral("x-apple.systempreferences:com.apple.preference.security?Privacy_ScreenCapture");
const QString openSecond =
    QStringLiteral("x-apple.systempreferences:com.apple.settings.PrivacySecurity.extension?Privacy_ScreenCapture");

// The service is handed the addresses of the other members, so it is declared last: they exist
// before it is built and are destroyed after it.
class ScreenRecordingPermissionTest : public ::testing::Test {
protected:
    // This body runs once every member, the service included, has been built. The permission state
    // therefore has to be read at the time of each call, which is also what lets a test change it
    // between two calls.
    ScreenRecordingPermissionTest() {
        driver->answers.displayName = QStringLiteral("Ableton Live");
        platform.granted = false;
    }

    std::shared_ptr<testing::FakeDAWDriver> driver = std::make_shared<testing::FakeDAWDriver>();
    Orvane::ConfigurationScope scope{QStringLiteral("AbletonOrvane"), driver};
    platform::FakeScreenCapture platform;
    platform::FakeWorkspace workspace;
    platform::ScriptedPrompter prompter;
    platform::MainBundle bundle;
    platform::AppPaths paths;
    platform::FakeUserDefaults defaults;
    VisualCaptureService service{{.defaults = &defaults,
                                  .prompter = &prompter,
                                  .permission = ScreenCapturePermission(platform, workspace),
                                  .bundle = &bundle,
                                  .paths = &paths}};
};

// Two ways to a yes without any alert: a permission already held, which must not even trigger a
// request, and one obtained by the request itself.
TEST_F(ScreenRecordingPermissionTest, GrantedBeforeOrOnRequestAsksNothing) {
    platform.granted = true;
    EXPECT_TRUE(service.ensureScreenRecordingPermission());
    EXPECT_EQ(platform.requests, 0);

    // The request counter is cumulative and stood at 0 after the first call, so the 1 expected
    // below comes from this second call alone.
    platform.granted = false;
    platform.grantsOnRequest = true;
    EXPECT_TRUE(service.ensureScreenRecordingPermission());
    EXPECT_EQ(platform.requests, 1);
    EXPECT_TRUE(prompter.alerts.empty());
}

TEST_F(ScreenRecordingPermissionTest, RefusedExplainsAndOpensSettingsOnlyOnTheFirstButton) {
    // Answers are indexes into the alert's button list, here 1 for "Annuler" and later 0 for the
    // Settings button. Each must be scripted before the call, because the alert is answered while
    // the call is running.
    prompter.answerButton(1);
    EXPECT_FALSE(service.ensureScreenRecordingPermission());
    // An assertion rather than an expectation, since front() on an empty list is undefined.
    ASSERT_EQ(prompter.alerts.size(), 1u);
    const platform::AlertRequest& alert = prompter.alerts.front();
    EXPECT_EQ(alert.style, platform::AlertRequest::Style::Warning);
    EXPECT_EQ(alert.title, QStringLiteral("Autorisation « Enregistrement de l'écran » requise"));
    // The host's name comes from the driver's displayName set in the fixture, with the French
    // elision "d'" in front of its vowel.
    EXPECT_EQ(alert.text,
              QStringLiteral("Pour capturer les fenêtres des plugins d'Ableton Live, activez AbletonOrvane dans "
                             "Réglages Système › Confidentialité et sécurité › Enregistrement de l'écran "
                             "(« Enregistrement de l'écran et audio du système »).\n\nmacOS n'applique cette "
                             "autorisation qu'après avoir quitté et relancé l'application."));
    EXPECT_EQ(alert.buttons, QStringList({QStringLiteral("Ouvrir les Réglages Système"), QStringLiteral("Annuler")}));
    EXPECT_TRUE(workspace.openedUrls.isEmpty());

    // Both addresses are refused here, as on Linux: the second is tried, then nothing more.
    workspace.openAccepted = false;
    prompter.answerButton(0);
    EXPECT_FALSE(service.ensureScreenRecordingPermission());
    EXPECT_EQ(workspace.openedUrls, QList<QUrl>({QUrl(openFirst), QUrl(openSecond)}));

    // The fake accumulates addresses, so the two from the previous call are cleared first. With
    // the first address accepted, the list must then hold one entry.
    workspace.openedUrls.clear();
    workspace.openAccepted = true;
    prompter.answerButton(0);
    // Opening the Settings still yields false: the permission has not been granted, only the place
    // to grant it shown.
    EXPECT_FALSE(service.ensureScreenRecordingPermission());
    EXPECT_EQ(workspace.openedUrls, QList<QUrl>({QUrl(openFirst)}));
}

// A bundle gets a label when it lies at any depth under the Desktop or Downloads folder, compared
// after links are resolved.
TEST(LaunchFolderTest, BundleInDesktopOrDownloads) {
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString home = root.path() + QStringLiteral("/home");
    const QString elsewhere = root.path() + QStringLiteral("/elsewhere");
    // None of these paths creates home/Desktop, because QFile::link fails when the link's name is
    // already taken. They do create home itself, which the link needs as its parent.
    for (const char* folder : {"/home/Downloads/Sons/X.app", "/home/Applications/X.app", "/home/DesktopX/X.app",
                               "/elsewhere/X.app", "/Applications/X.app"})
        ASSERT_TRUE(QDir().mkpath(root.path() + QLatin1String(folder)));
    // The Desktop is a link to another folder.
    ASSERT_TRUE(QFile::link(elsewhere, home + QStringLiteral("/Desktop")));

    const QString desktop = home + QStringLiteral("/Desktop");
    const QString downloads = home + QStringLiteral("/Downloads");
    // The second case reaches the Desktop through the link's target, and "Sons" sits one level
    // down in Downloads. "DesktopX" begins with the same letters as "Desktop" but is a different
    // folder, so a bare prefix comparison would wrongly label it. An empty bundle path gives no
    // label.
    const struct {
        QString bundle;
        std::optional<QString> label;
    } cases[] = {
        {desktop + QStringLiteral("/X.app"), QStringLiteral("Bureau")},
        {elsewhere + QStringLiteral("/X.app"), QStringLiteral("Bureau")},
        {downloads + QStringLiteral("/Sons/X.app"), QStringLiteral("Téléchargements")},
        {home + QStringLiteral("/Applications/X.app"), std::nullopt},
        {home + QStringLiteral("/DesktopX/X.app"), std::nullopt},
        {root.path() + QStringLiteral("/Applications/X.app"), std::nullopt},
        {QString(), std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VisualCaptureService::blockedLaunchFolderLabel(c.bundle, desktop, downloads), c.label)
            << c.bundle.toStdString();

    // The running program's own bundle and the Desktop of the program's paths.
    platform::ScriptedPrompter prompter;
    platform::FakeScreenCapture capture;
    platform::FakeWorkspace workspace;
    platform::AppPaths paths;
    paths.home = home;
    paths.desktop = desktop;
    platform::MainBundle bundle;
    bundle.bundle.path = elsewhere + QStringLiteral("/X.app");
    platform::FakeUserDefaults defaults;
    // The bundle is given by its real folder and the Desktop by its link, so the overload without
    // arguments must resolve links just as the static one does.
    const VisualCaptureService service({.defaults = &defaults,
                                        .prompter = &prompter,
                                        .permission = ScreenCapturePermission(capture, workspace),
                                        .bundle = &bundle,
                                        .paths = &paths});
    EXPECT_EQ(service.blockedLaunchFolderLabel(), QStringLiteral("Bureau"));
}

// Failure is final for a cancelled run, an invalid component and a refused permission, as a second
// attempt would meet the same answer. Time-outs and blank pictures may pass, and an exception of a
// foreign type counts as retryable too.
TEST(RetryableFailureTest, OnlyFailuresThatAnotherAttemptCanMend) {
    const struct {
        const char* what;
        std::exception_ptr error;
        bool retryable;
    } cases[] = {
        {"stopped run", std::make_exception_ptr(CaptureCancelled()), false},
        {"invalid component",
         std::make_exception_ptr(CaptureError(CaptureError::Case::invalidComponent, QStringLiteral("x"))), false},
        {"permission", std::make_exception_ptr(CaptureError(CaptureError::Case::permissionDenied)), false},
        {"time-out",
         std::make_exception_ptr(CaptureError(CaptureError::Case::outOfProcessTimeout, QStringLiteral("délai"))), true},
        {"blank", std::make_exception_ptr(CaptureError(CaptureError::Case::blankCapture)), true},
        {"foreign", std::make_exception_ptr(std::runtime_error("other")), true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VisualCaptureService::isRetryableFailure(c.error), c.retryable) << c.what;
}

} // namespace
} // namespace orvane
