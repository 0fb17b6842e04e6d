/*
 * Runs the UAD authorisation window with its real model, on a temporary desktop folder and five
 * made-up plug-ins. A test writes a profile or leaves the desktop empty, then shows the view,
 * which reads the file at once and leaves the classification to the queue. The test turns that
 * queue until the model stops working, then acts through clicks and key events. Results are read
 * from the widgets, the model, the store of corrections, the journal and the toast.
 */
#include "OrvaneCore/uad/ui/UADAuthorizationView.h"
#include "OrvaneCore/looks/Palette.h"
#include "OrvaneCore/model/Orvane.h"
#include "OrvaneCore/services/ToastController.h"
#include "platform/SharedInstance.h"
#include "tests/support/core/FakeDAWDriver.h"
#include "tests/support/core/LibraryServices.h"
#include "tests/support/core/NoScreens.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace orvane;

namespace {

// The same word serves as id and as key, so a stored correction can be compared with a short name
// such as "stereo".
AudioPlugin plugin(const QString& key, const QString& name) {
    return AudioPlugin{.id = key, .name = name, .manufacturer = "Universal Audio", .keyOverride = key};
}

class UADAuthorizationViewTest : public ::testing::Test, protected orvane::testing::LibraryServices {
protected:
    // The members, view included, are built before this body runs. The desktop path and the
    // plug-ins set here therefore reach a view that already exists, and count from the moment it
    // is shown.
    UADAuthorizationViewTest() {
        paths.desktop = desktop.path();
        AudioPlugin mono = plugin("mono", "Pultec EQP-1A (m)");
        // Sharing the visual key of the stereo plug-in ties the two rows together: a change to one
        // applies to both.
        mono.visualKeyOverride = "stereo";
        library.setScannedPlugins({plugin("stereo", "Pultec EQP-1A"), mono, plugin("neve", "Neve 1073 Preamp"),
                                   plugin("lexicon", "Lexicon 224"), plugin("uadx", "UADx Ampeg SVT-VR")});
    }

    // The default text holds three licences, the number that the busy page announces, and one of
    // them has a status that the parser does not know.
    void writeDesktopProfile(const QByteArray& text = "UAD-2 Plug-in Authorizations\n"
                                                      "Neve 1073 Preamp: Not Authorized\n"
                                                      "Pultec Passive EQ Collection: Authorized\n"
                                                      "Fairchild 670: Trial\n") {
        QFile file(QDir(desktop.path()).filePath("UADSystemProfile.txt"));
        // ASSERT_TRUE leaves a function with a plain return, so this helper has to return void.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    // The shown labels holding `text`, each tall enough for its wrapped lines.
    int shownWhole(const QString& text) {
        // Pending layout work runs first, since heights read before it would not be final.
        QCoreApplication::processEvents();
        int shown = 0;
        for (QLabel* label : view.findChildren<QLabel*>()) {
            if (label->text() != text || !label->isVisible())
                continue;
            ++shown;
            EXPECT_GE(label->height(), label->heightForWidth(label->width())) << text.toStdString();
        }
        return shown;
    }

    // Compares the whole title and gives nullptr when no button bears it.
    QPushButton* button(const QString& title) {
        for (QPushButton* button : view.findChildren<QPushButton*>()) {
            if (button->text() == title)
                return button;
        }
        return nullptr;
    }

    // The look the windowed programs install, for the pictures.
    void darken() {
        // Fusion paints from the palette instead of the desktop's theme, so the pictures keep
        // these colours from one machine to another.
        QPalette dark;
        dark.setColor(QPalette::Window, Palette::background());
        dark.setColor(QPalette::Base, Palette::background());
        dark.setColor(QPalette::Button, Palette::surface());
        for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            dark.setColor(role, Qt::white);
        dark.setColor(QPalette::Highlight, QColor(10, 132, 255));
        view.setStyle(fusion.get());
        view.setPalette(dark);
    }

    void press(Qt::Key key) {
        // Sent straight to the view, without going through the window system, so the result does
        // not depend on which window or widget has the focus.
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(&view, &event);
    }

    QList<QCheckBox*> rowBoxes() {
        // The box of a row has no text of its own, as the plug-in's name stands in a label beside
        // it. That is what tells it from the switch.
        QList<QCheckBox*> boxes = view.findChildren<QCheckBox*>();
        boxes.removeIf([](QCheckBox* box) { return !box->text().isEmpty(); }); // the switch has a title
        return boxes;
    }

    // Writes a picture just when ORVANE_SHOTS_DIR names a folder. The events are processed in both
    // cases, so a test runs the same way with and without pictures.
    void shoot(const char* name) {
        const QString shots = qEnvironmentVariable("ORVANE_SHOTS_DIR");
        // Layouts settle on posted events.
        QCoreApplication::processEvents();
        if (!shots.isEmpty()) {
            EXPECT_TRUE(view.grab().save(QDir(shots).filePath(QString(name) + ".png")));
        }
    }

    std::shared_ptr<orvane::testing::FakeDAWDriver> driver = std::make_shared<orvane::testing::FakeDAWDriver>();
    // Members are built from top to bottom and destroyed in reverse. The configuration has to be
    // in place before the library is built and must outlast it.
    Orvane::ConfigurationScope configuration{"LogicOrvane", driver};
    PluginLibrary library{collaborators()};
    orvane::testing::NoScreens screens;
    ToastController toasts{queue, clock, screens};
    QTemporaryDir desktop;
    platform::AppPaths paths;
    platform::SharedInstance<UADAuthorizationStore>::Scope uadScope{uad};
    // The model gets plain pointers to these services, so they have to be declared above it or
    // belong to the base class.
    UADAuthorizationModel model{library, UADAuthorizationModel::Collaborators{.store = &uad,
                                                                              .journal = &journal,
                                                                              .toasts = &toasts,
                                                                              .prompter = &prompter,
                                                                              .clock = &clock,
                                                                              .paths = &paths,
                                                                              .queue = &queue}};
    // A widget does not own its style: this one outlives the view.
    std::unique_ptr<QStyle> fusion{QStyleFactory::create("Fusion")};
    UADAuthorizationView view{model};
};

TEST_F(UADAuthorizationViewTest, ShowingReadsTheDesktopProfileAndReturnApplies) {
    writeDesktopProfile();
    darken();
    model.setExpanded(UADLicenseMatcher::Verdict::authorized, true);
    view.resize(720, 680);
    view.show();
    // Showing has started the classification, which ends when the queue turns. Rows counted
    // earlier could be incomplete.
    ASSERT_TRUE(queue.runUntil([&] { return !model.isWorking(); }));
    ASSERT_TRUE(model.profile());
    EXPECT_EQ(rowBoxes().size(), 5);
    shoot("uad-authorizations-loaded");

    // Unticking the mono row unticks its stereo row too.
    QCheckBox* monoBox = nullptr;
    // A box does not know its plug-in's name, so the row is found through the first label under
    // the same parent.
    for (QCheckBox* box : rowBoxes()) {
        if (box->parentWidget()->findChild<QLabel*>()->text() == "Pultec EQP-1A (m)")
            monoBox = box;
    }
    ASSERT_TRUE(monoBox);
    monoBox->click();
    EXPECT_FALSE(model.entries()[3].visible);
    // Unticking hides the plug-in, not its row: the choice can still be reversed before it is
    // applied.
    EXPECT_EQ(rowBoxes().size(), 5);

    press(Qt::Key_Return);
    EXPECT_FALSE(view.isVisible());
    // The two linked rows leave a single correction, under the visual key they share.
    EXPECT_EQ(uad.corrections(), (QHash<QString, bool>{{"stereo", false}}));
    EXPECT_EQ(toasts.model().message(), QString::fromUtf8("Profil UAD appliqué : 3 plugins UAD masqués."));
}

TEST_F(UADAuthorizationViewTest, ShowsABusyPageWhileThePlugInsAreClassified) {
    writeDesktopProfile();
    darken();
    view.resize(640, 560);
    view.show();
    // The queue has not turned since the view was shown, so the model is still classifying. The
    // profile itself has been read, as the text below already gives its three licences.
    ASSERT_TRUE(model.isWorking());
    QProgressBar* busy = view.findChild<QProgressBar*>();
    ASSERT_TRUE(busy);
    EXPECT_TRUE(busy->isVisible());
    EXPECT_EQ(shownWhole(QString::fromUtf8("Classement de 5 plugins UAD selon 3 licences…")), 1);
    EXPECT_FALSE(button("Appliquer")->isEnabled());
    // Both ways of showing no rows are accepted: none built yet, or built but hidden behind the
    // busy page.
    EXPECT_TRUE(rowBoxes().isEmpty() || !rowBoxes().first()->isVisible());
    shoot("uad-authorizations-working");

    ASSERT_TRUE(queue.runUntil([&] { return !model.isWorking(); }));
    EXPECT_FALSE(busy->isVisible());
    EXPECT_TRUE(button("Appliquer")->isEnabled());
    EXPECT_EQ(rowBoxes().size(), 5);
}

TEST_F(UADAuthorizationViewTest, ARefusedProfileSaysWhyInTheWindowAndTheJournal) {
    // One licence more than the 20,000 allowed. The lines are identical, so repeats count towards
    // the limit.
    writeDesktopProfile("UAD-2 Plug-in Authorizations\n" + QByteArray("Neve 1073: Authorized\n").repeated(20001));
    darken();
    view.resize(640, 560);
    view.show();
    // The refusal comes during show(), without a turn of the queue, and no classification starts.
    EXPECT_FALSE(model.isWorking());
    EXPECT_FALSE(model.profile());
    const QString message = QString::fromUtf8("Plus de 20\u202F000 licences dans la section « UAD-2 Plug-in "
                                              "Authorizations » : est-ce bien un profil système UAD détaillé ?");
    // In red in the file box, and as the placeholder's description.
    EXPECT_EQ(shownWhole(message), 2);
    EXPECT_FALSE(button("Appliquer")->isEnabled());
    ASSERT_FALSE(journal.entries().empty());
    EXPECT_EQ(journal.entries().back().level, LogLevel::error);
    EXPECT_EQ(journal.entries().back().message, "Profil UAD — lecture impossible de " +
                                                    QDir(desktop.path()).filePath("UADSystemProfile.txt") + " : " +
                                                    message);
    shoot("uad-authorizations-refused");
}

TEST_F(UADAuthorizationViewTest, WithoutAProfileEscapeClosesAndReturnDoesNothing) {
    darken();
    view.resize(640, 560);
    view.show();
    EXPECT_FALSE(model.profile());
    shoot("uad-authorizations-empty");
    QPushButton* apply = nullptr;
    for (QPushButton* button : view.findChildren<QPushButton*>()) {
        if (button->text() == "Appliquer")
            apply = button;
    }
    ASSERT_TRUE(apply);
    EXPECT_FALSE(apply->isEnabled());
    // With nothing to apply, Return must neither close the window nor save a profile.
    press(Qt::Key_Return);
    EXPECT_TRUE(view.isVisible());
    EXPECT_FALSE(uad.savedProfile());

    // The first box found here is the switch. One click turns it off, so it starts on, and the
    // store has the new value before the window closes.
    QCheckBox* autoReapply = view.findChild<QCheckBox*>();
    ASSERT_TRUE(autoReapply);
    autoReapply->click();
    EXPECT_FALSE(uad.autoReapply());
    press(Qt::Key_Escape);
    EXPECT_FALSE(view.isVisible());
    // A desktop without a profile is an ordinary state, unlike a refused file: nothing is written
    // to the journal.
    EXPECT_TRUE(journal.entries().empty());
}

} // namespace
