/*
 * Follows a help guide from its lookup in the app's resources to the URL handed to the workspace,
 * or to the alert shown when no file is found. The fixture points a MainBundle at a temporary
 * folder and installs it, a fake workspace and a scripted prompter as shared instances, so the
 * code under test reaches them without parameters. Each test sets up the resources first, opens a
 * guide directly or through the warning centre, then reads what the fakes recorded.
 */
#include "OrvaneCore/model/HelpDocument.h"
#include "OrvaneCore/insertion/DAWWarningCenter.h"
#include "OrvaneCore/model/Orvane.h"
#include "platform/MainBundle.h"
#include "platform/SharedInstance.h"
#include "platform/fakes/FakeWorkspace.h"
#include "platform/fakes/ScriptedPrompter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::platform;

namespace {

class HelpDocumentTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp skips the test body, so nothing is written under a folder that
        // could not be made.
        ASSERT_TRUE(dir.isValid());
        bundle.resourcesPath = dir.filePath("Contents/Resources");
    }

    // Makes an empty file under the resources, with the folders leading to it, and returns its
    // full path. Opening for writing is enough to create it: the lookup is tested on presence, not
    // on content.
    QString put(const QString& relativePath) {
        const QString path = bundle.resourcesPath + "/" + relativePath;
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        return path;
    }

    QTemporaryDir dir;
    MainBundle bundle;
    // Each scope is declared after the object it installs. Members are destroyed in reverse order,
    // so a scope ends while its object still exists.
    SharedInstance<MainBundle>::Scope bundleScope{bundle};
    FakeWorkspace workspace;
    SharedInstance<Workspace>::Scope workspaceScope{workspace};
    ScriptedPrompter prompter;
    SharedInstance<Prompter>::Scope prompterScope{prompter};
    Orvane::ConfigurationScope configuration{"LogicOrvane", nullptr};
};

TEST_F(HelpDocumentTest, TheGuideIsOpenedFromTheHelpFolderElseFromTheTopOfTheResources) {
    const QString topUser = put(QString::fromUtf8("Guide d'utilisation.pdf"));
    const QString helpUser = put(QString::fromUtf8("Aide/Guide d'utilisation.pdf"));
    const QString topInstall = put(QString::fromUtf8("Guide d'installation.pdf"));
    put(QString::fromUtf8("Aide/Lisez-moi - Installation.pdf")); // the disk image's name is not looked for

    HelpDocument(HelpDocument::userGuide).open();
    HelpDocument(HelpDocument::installGuide).open();

    // The user guide exists in both places and the copy in Aide wins. The installation guide has
    // its expected name at the top alone, so that copy is opened.
    EXPECT_EQ(workspace.openedUrls, (QList<QUrl>{QUrl::fromLocalFile(helpUser), QUrl::fromLocalFile(topInstall)}));
    EXPECT_TRUE(prompter.alerts.empty());
    EXPECT_EQ(HelpDocument(HelpDocument::userGuide).url(), QUrl::fromLocalFile(helpUser));
    // A new HelpDocument looks at the disk again, so removing the copy in Aide is enough to fall
    // back on the top one.
    QFile::remove(helpUser);
    EXPECT_EQ(HelpDocument(HelpDocument::userGuide).url(), QUrl::fromLocalFile(topUser));
}

TEST_F(HelpDocumentTest, AMissingGuideIsExplainedWithTheNameToCopyFromTheDiskImage) {
    // A folder bearing the guide's name must not pass for the guide, or it would be opened instead
    // of explained.
    QDir().mkpath(bundle.resourcesPath + QString::fromUtf8("/Aide/Guide d'installation.pdf")); // a folder

    HelpDocument(HelpDocument::installGuide).open();
    HelpDocument(HelpDocument::userGuide).open();

    EXPECT_TRUE(workspace.openedUrls.isEmpty());
    // Fatal on a wrong count, because the alerts are indexed next.
    ASSERT_EQ(prompter.alerts.size(), 2u);
    const AlertRequest& install = prompter.alerts[0];
    EXPECT_EQ(install.style, AlertRequest::Style::Warning);
    EXPECT_EQ(install.title, QString::fromUtf8("« Guide d'installation.pdf » est introuvable"));
    EXPECT_EQ(install.text,
              QString::fromUtf8("Ce guide devrait être inclus dans l'app, mais il est absent. Réinstallez "
                                "LogicOrvane depuis l'image disque (.dmg) : le fichier « Lisez-moi - "
                                "Installation.pdf » s'y trouve aussi, à côté de l'app."));
    EXPECT_EQ(install.buttons, QStringList{"OK"});
    EXPECT_EQ(prompter.alerts[1].title, QString::fromUtf8("« Guide d'utilisation.pdf » est introuvable"));
    // The user guide has the same name on the disk image, unlike the installation guide, whose
    // text above sends the reader to "Lisez-moi - Installation.pdf".
    EXPECT_TRUE(prompter.alerts[1].text.contains(QString::fromUtf8("« Guide d'utilisation.pdf » s'y trouve")));
}

TEST_F(HelpDocumentTest, TheSharedWarningCentreOffersTheInstallationGuide) {
    const QString guide = put(QString::fromUtf8("Aide/Guide d'installation.pdf"));
    const auto center = DAWWarningCenter::makeShared();
    center->setCurrent(DAWWarning{"menu", "bandeau", "refus", "Titre", "Texte"});
    // The answer has to be scripted before showAlert(), which needs it while it runs.
    prompter.answerButton(1);

    center->showAlert();

    EXPECT_EQ(workspace.openedUrls, QList<QUrl>{QUrl::fromLocalFile(guide)});
}

} // namespace
