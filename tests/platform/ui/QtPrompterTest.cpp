/*
 * Opens real alerts through QtPrompter and answers them by script. Each alert test builds an
 * AlertRequest and hands answerAlert() a function that looks at the dialog, then presses, types or
 * closes. The prompter's response comes back once the dialog has ended, so checks on the widgets
 * belong inside that function and checks on the outcome after it. The icon and suffix rules are
 * also asked directly through static methods, without a dialog.
 */
#include "platform/ui/QtPrompter.h"
#include "tests/platform/ui/ModalAnswer.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

using namespace orvane::platform;

namespace {

// Runs `answer` on the alert once it waits modally, then returns the prompter's response.
AlertResponse answerAlert(const AlertRequest& request, std::function<void(QDialog&)> answer) {
    // Must exist before alert() is called: that call returns only with the response, so nothing
    // after it could answer the dialog.
    ModalAnswer scripted(std::move(answer));
    QtPrompter prompter;
    return prompter.alert(request);
}

QStringList buttonTitles(QDialog& dialog) {
    QStringList titles;
    QList<QPushButton*> buttons = dialog.findChildren<QPushButton*>();
    // findChildren() follows the object tree, not the screen, so the buttons are put in order from
    // left to right. x() is relative to the parent, which makes the order meaningful for laid out
    // buttons that share one parent.
    std::sort(buttons.begin(), buttons.end(), [](auto* a, auto* b) { return a->x() < b->x(); });
    for (QPushButton* button : buttons)
        titles.append(button->text());
    return titles;
}

// One way to end an alert. `expected` is an index into `buttons`, or -1 when no button answered;
// without `defaultButton` the request names no default.
struct Answer {
    const char* name;
    QStringList buttons;
    std::function<void(QDialog&)> act;
    int expected;
    std::optional<int> defaultButton{};
};

TEST(QtPrompter, TheAnswerIsTheButtonPressedOrMinusOneWhenClosed) {
    // Makes an action that types one key. The key is captured by value because the action runs
    // long after this call has returned.
    const auto key = [](Qt::Key k) { return [k](QDialog& d) { QTest::keyClick(&d, k); }; };
    const QStringList replace = {"Remplacer", "Annuler"};
    // The same two buttons give 0 on Return when no default is named, and 1 when the default is 1.
    // Escape goes by the title Annuler, wherever it stands: index 0 in one case, 1 in another,
    // even with another button as default.
    const std::vector<Answer> cases = {
        {"Return presses the first", replace, key(Qt::Key_Return), 0},
        {"Return presses the default named", replace, key(Qt::Key_Return), 1, 1},
        {"Escape still presses Annuler", {"Annuler", "Remplacer"}, key(Qt::Key_Escape), 0, 1},
        {"Escape presses Annuler", {"Garder", "Annuler", "Supprimer"}, key(Qt::Key_Escape), 1},
        {"closing", replace, [](QDialog& d) { d.close(); }, -1},
        {"a click",
         {"Un", "Deux", "Trois"},
         [](QDialog& d) {
             // Found by its title, so the expected 2 tests that the answer is the place in the
             // request.
             for (auto* b : d.findChildren<QPushButton*>())
                 if (b->text() == "Trois")
                     b->click();
         },
         2},
        // Without Annuler, Escape does nothing: the close that follows answers.
        {"Escape without Annuler",
         {"OK"},
         [](QDialog& d) {
             QTest::keyClick(&d, Qt::Key_Escape);
             // Ends the alert when Escape has left it open; otherwise alert() would go on waiting.
             if (d.isVisible())
                 d.close();
         },
         -1},
    };
    for (const Answer& c : cases) {
        AlertRequest request;
        request.title = "Question";
        request.buttons = c.buttons;
        request.defaultButton = c.defaultButton;
        EXPECT_EQ(answerAlert(request, c.act).button, c.expected) << c.name;
    }
}

TEST(QtPrompter, TheAlertShowsItsButtonsInOrderAsPlainTextInFront) {
    // Title and text carry tags on purpose: as plain text they must show as written. No default
    // button is named, so the first one has to be both the default and the destructive one.
    AlertRequest request{.title = "<b>Pro-Q 3</b> manque",
                         .text = "Texte <i>brut</i>",
                         .buttons = {"Remplacer", "Garder", "Annuler"},
                         .destructiveButton = 0,
                         .checkboxTitle = "Ne plus demander",
                         .textField = "Mon groupe",
                         .textPlaceholder = {}};
    const AlertResponse response = answerAlert(request, [](QDialog& dialog) {
        EXPECT_EQ(buttonTitles(dialog), (QStringList{"Remplacer", "Garder", "Annuler"}));
        for (auto* button : dialog.findChildren<QPushButton*>()) {
            EXPECT_EQ(button->isDefault(), button->text() == "Remplacer");
            const QPalette& palette = button->palette();
            // The destructive button is known by its text colour, which equals its own palette's
            // BrightText. The other two must differ from it.
            EXPECT_EQ(palette.color(QPalette::ButtonText) == palette.color(QPalette::BrightText),
                      button->text() == "Remplacer")
                << button->text().toStdString();
        }
        EXPECT_TRUE(dialog.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        for (auto* label : dialog.findChildren<QLabel*>())
            if (!label->text().isEmpty()) {
                EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->text().toStdString();
            }

        auto* field = dialog.findChild<QLineEdit*>();
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(field->size(), QSize(260, 24));
        // A widget has the keyboard focus only in the active window, so the focus can be checked
        // only after this wait.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
        EXPECT_TRUE(field->hasFocus());
        // Selects "Mon groupe" so that the typed text replaces it instead of being added to it.
        field->selectAll();
        QTest::keyClicks(field, "Basses");
        dialog.findChild<QCheckBox*>()->setChecked(true);
        // Return typed in the field reaches the default button, which ends the alert with button
        // 0.
        QTest::keyClick(field, Qt::Key_Return);
    });
    EXPECT_EQ(response, (AlertResponse{.button = 0, .checkboxChecked = true, .text = "Basses"}));
}

// A name prompt is a question: its icon is the question mark, never the warning triangle.
TEST(QtPrompter, EachStyleShowsItsOwnIcon) {
    using Style = AlertRequest::Style;
    // The icon seen for each style, kept beyond its dialog so that the styles can be compared at
    // the end.
    QHash<int, QImage> shown;
    for (Style style : {Style::Informational, Style::Warning, Style::Critical, Style::Question}) {
        AlertRequest request;
        request.style = style;
        request.title = "Nouveau groupe de favoris";
        request.text = "Ex. : Compresseur, Égaliseur, Reverb, Delay, Synthés Pad, Bass…";
        request.buttons = {"Créer", "Annuler"};
        request.textField = "";
        request.textPlaceholder = "Nom du groupe";
        answerAlert(request, [&](QDialog& dialog) {
            auto* icon = dialog.findChild<QLabel*>("icon");
            ASSERT_NE(icon, nullptr);
            shown.insert(int(style), icon->pixmap().toImage());
            // With the variable set, the question dialog is also saved as a picture in that
            // folder; otherwise nothing is written.
            if (const QString shots = qEnvironmentVariable("ORVANE_SHOTS_DIR");
                !shots.isEmpty() && style == Style::Question)
                dialog.grab().save(shots + "/name-prompt.png");
            // The expected icon comes from the dialog's own style at the same 48 by 48 size, so
            // the test holds under whichever style is running.
            EXPECT_EQ(shown[int(style)],
                      dialog.style()->standardIcon(QtPrompter::iconOf(style)).pixmap(48, 48).toImage());
            dialog.close();
        });
    }
    EXPECT_EQ(QtPrompter::iconOf(Style::Question), QStyle::SP_MessageBoxQuestion);
    // An ASSERT inside the function above leaves only that function. Four entries prove that an
    // icon was recorded for each style before they are compared.
    ASSERT_EQ(shown.size(), 4);
    EXPECT_NE(shown[int(Style::Question)], shown[int(Style::Warning)]);
    EXPECT_NE(shown[int(Style::Question)], shown[int(Style::Informational)]);
}

// Only a name without a suffix gets one, the first of the list: journal becomes journal.txt. A
// suffix outside the list, such as .md, is kept, a dot in a folder's name does not count, and an
// empty list changes nothing.
TEST(QtPrompter, ABareNameGetsTheFirstAllowedSuffix) {
    const QStringList txt = {"txt", "log"};
    EXPECT_EQ(QtPrompter::withSuffix("/tmp/journal", txt), "/tmp/journal.txt");
    EXPECT_EQ(QtPrompter::withSuffix("/tmp/journal.log", txt), "/tmp/journal.log");
    EXPECT_EQ(QtPrompter::withSuffix("/tmp/journal.md", txt), "/tmp/journal.md");
    EXPECT_EQ(QtPrompter::withSuffix("/tmp.d/journal", txt), "/tmp.d/journal.txt");
    EXPECT_EQ(QtPrompter::withSuffix("/tmp/journal", {}), "/tmp/journal");
}

} // namespace
