/*
 * Compares the French texts shown around a capture with exact expected strings: the confirmation
 * alert, the environment line and the help. The expected paragraphs are kept here as constants and
 * assembled in the order the alert shows them, so a change of wording has to be made in both
 * places. The prompter, system and bundle are filled by the tests, so no alert opens and no real
 * version is read.
 */
#include "AbletonOrvane/capture/LiveCaptureTexts.h"
#include "platform/fakes/FakeSystemInfo.h"
#include "platform/fakes/ScriptedPrompter.h"

#include <gtest/gtest.h>

namespace orvane::live {
namespace {

// Starts with a space because it is appended straight after the count, as in "1 plugin va être
// chargé".
const QString trackSentence = QStringLiteral(" tour à tour sur une piste MIDI temporaire « Orvane (capture) », créée à "
                                             "la fin du Set puis supprimée après chaque capture ; la piste "
                                             "sélectionnée est ensuite resélectionnée.");
const QString devicesParagraph = QStringLiteral(
    "Appareils natifs : le navigateur de Live est masqué le temps de la capture (puis remis comme avant), l'appareil "
    "est affiché dans la chaîne d'appareils et découpé dans la fenêtre de Live (~5 s chacun). Agrandissez la fenêtre "
    "de Live : un appareil coupé par le bord droit n'est pas enregistré. L'autorisation « Accessibilité » est "
    "nécessaire.");
// Takes the delay after rounding, so callers pass the whole number they expect to read.
QString pluginsParagraph(int seconds) {
    return QStringLiteral("Plugins : la fenêtre de chaque plugin s'ouvre ~%1 s puis est capturée. Dans Live, activez "
                          "Réglages (Settings) › Plug-Ins › « Auto-ouverture Fenêtre de Plug-in » (Auto-Open Plug-In "
                          "Windows) : l'API de Live ne permet pas d'ouvrir la fenêtre d'un plugin.")
        .arg(seconds);
}
const QString handsOff = QStringLiteral("Ne touchez ni à la souris ni au clavier pendant la capture. Pour "
                                        "l'interrompre : « Arrêter la capture » dans le menu 🧩 de la barre des "
                                        "menus, ou dans la fenêtre Bibliothèque.");

// The defaults stand for a batch without note and a delay of 3 seconds; the button test relies on
// them to rebuild the text of its own calls.
QString text(int natives, int plugins, const std::optional<QString>& note = std::nullopt, double delay = 3) {
    return LiveCaptureTexts::confirmationText(natives, plugins, note, delay, QStringLiteral("Accessibilité"));
}

TEST(LiveCaptureTextsTest, ConfirmationCountsTheBatchAndExplainsEachKind) {
    const struct {
        int natives;
        int plugins;
        std::optional<QString> note;
        // The device paragraph goes with natives and the plugin paragraph with plugins; the mixed
        // case has both, devices first. A count of 1 takes the singular, and the note gets its own
        // prefix and full stop.
        QString expected;
    } cases[] = {
        {3, 0, std::nullopt,
         "3 appareils natifs vont être chargés" + trackSentence + "\n\n" + devicesParagraph + "\n\n" + handsOff},
        {0, 1, std::nullopt,
         "1 plugin va être chargé" + trackSentence + "\n\n" + pluginsParagraph(3) + "\n\n" + handsOff},
        {1, 1, QStringLiteral("2 plugins masqués non concernés"),
         "1 appareil natif et 1 plugin vont être chargés" + trackSentence +
             " Plugins visibles uniquement : 2 plugins masqués non concernés.\n\n" + devicesParagraph + "\n\n" +
             pluginsParagraph(3) + "\n\n" + handsOff},
    };
    for (const auto& c : cases)
        EXPECT_EQ(text(c.natives, c.plugins, c.note), c.expected);
}

// 2.5 gives 3 and 0.5 gives 1, where rounding halves to even would give 2 and 0. 0.4 gives 0, so
// no minimum of one second is applied.
TEST(LiveCaptureTextsTest, SettleDelayIsRoundedHalvesAwayFromZero) {
    const struct {
        double delay;
        int seconds;
    } cases[] = {{2.5, 3}, {3.0, 3}, {0.4, 0}, {3.49, 3}, {0.5, 1}};
    for (const auto& c : cases)
        EXPECT_TRUE(text(0, 2, std::nullopt, c.delay).contains(pluginsParagraph(c.seconds))) << c.delay;
}

TEST(LiveCaptureTextsTest, ConfirmationStartsOnlyOnTheFirstButton) {
    platform::ScriptedPrompter prompter;
    // Two answers are queued for three calls: the first button starts, the second declines, and
    // the third call finds no answer left, which stands for closing the alert.
    prompter.answerButton(0);
    prompter.answerButton(1);
    EXPECT_TRUE(LiveCaptureTexts::confirmLiveCapture(1, 0, std::nullopt, 3, "Accessibilité", prompter));
    EXPECT_FALSE(LiveCaptureTexts::confirmLiveCapture(1, 0, std::nullopt, 3, "Accessibilité", prompter));
    EXPECT_FALSE(LiveCaptureTexts::confirmLiveCapture(1, 0, std::nullopt, 3, "Accessibilité", prompter))
        << "closing the alert";

    // The first request is enough to check, since the three calls pass the same arguments.
    const platform::AlertRequest& asked = prompter.alerts.front();
    EXPECT_EQ(asked.style, platform::AlertRequest::Style::Warning);
    EXPECT_EQ(asked.title, "Capture des visuels via Ableton Live");
    EXPECT_EQ(asked.buttons, QStringList({"Démarrer la capture", "Annuler"}));
    EXPECT_EQ(asked.text, text(1, 0));
}

TEST(LiveCaptureTextsTest, EnvironmentLineNamesSystemAndVersions) {
    platform::FakeSystemInfo system;
    system.name = QStringLiteral("Debian GNU/Linux 12 (bookworm)");
    // The expected line holds the system name as it is and does not append this version.
    system.version = QStringLiteral("12");
    platform::MainBundle bundle;
    bundle.bundle.info = {{"CFBundleShortVersionString", "1.4"}, {"CFBundleVersion", "87"}};
    EXPECT_EQ(LiveCaptureTexts::captureEnvironmentLine(system, bundle, "AbletonOrvane"),
              "Debian GNU/Linux 12 (bookworm) — AbletonOrvane 1.4 (87)");

    // The build number is now an integer rather than a string and reads as unknown: a value of
    // another type gets the same ? as a missing key.
    bundle.bundle.info = {{"CFBundleShortVersionString", "1.4"}, {"CFBundleVersion", 87}};
    EXPECT_TRUE(LiveCaptureTexts::captureEnvironmentLine(system, bundle, "AbletonOrvane").endsWith(" 1.4 (?)"));
    bundle.bundle.info.clear();
    EXPECT_TRUE(LiveCaptureTexts::captureEnvironmentLine(system, bundle, "AbletonOrvane").endsWith(" ? (?)"));
}

TEST(LiveCaptureTextsTest, HelpTextNamesTheTrackAndTheLiveSetting) {
    // Start, middle and end are checked rather than the whole text, so the wording between them
    // can change without breaking the test.
    const QString help = LiveCaptureTexts::helpText();
    EXPECT_TRUE(help.startsWith("Appareils natifs de Live, plugins tiers en échec hors Live"));
    EXPECT_TRUE(help.contains(" piste MIDI temporaire « Orvane (capture) » créée à la fin du Set, puis capturés ; "));
    EXPECT_TRUE(help.endsWith("« Auto-ouverture Fenêtre de Plug-in » (Auto-Open Plug-In Windows)."));
}

} // namespace
} // namespace orvane::live
