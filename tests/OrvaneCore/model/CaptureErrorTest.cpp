/*
 * Checks the French texts that a CaptureError gives and that equality tells its cases apart. The
 * first test takes cases whose text comes from the case and its payload alone. The second takes
 * the MIDI FX cases, whose texts also quote the DAW's names, read from the configured driver when
 * description() is called. The fake driver is shared between the test and the configuration scope,
 * so changing its answers changes the next text.
 */
#include "OrvaneCore/model/CaptureError.h"
#include "OrvaneCore/model/Orvane.h"
#include "tests/support/core/FakeDAWDriver.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

using Case = CaptureError::Case;

TEST(CaptureErrorTest, TextsOfThePayloadCases) {
    const struct {
        Case kind;
        // A null payload makes invalidComponent leave out the parentheses, "x" brings them in as
        // "(x)", and windowNotFound drops its payload altogether.
        QString payload;
        QString text;
    } cases[] = {
        {Case::invalidComponent, {}, QStringLiteral("Identifiant de composant invalide.")},
        {Case::invalidComponent, QStringLiteral("x"), QStringLiteral("Identifiant de composant invalide (x).")},
        {Case::outOfProcess, QStringLiteral("-10875"), QStringLiteral("Échec hors processus : -10875.")},
        {Case::outOfProcessTimeout, QStringLiteral("-10875"), QStringLiteral("Échec hors processus : -10875.")},
        {Case::windowNotFound, QStringLiteral("ignored"), QStringLiteral("Fenêtre de capture introuvable.")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CaptureError(c.kind, c.payload).description(), c.text) << c.text.toStdString();
    // Both out-of-process cases give the same text for the same payload, so the case itself has to
    // take part in equality: comparing texts would call these two errors equal.
    EXPECT_NE(CaptureError(Case::outOfProcess, QStringLiteral("r")),
              CaptureError(Case::outOfProcessTimeout, QStringLiteral("r")));
}

TEST(CaptureErrorTest, MidiTextsNameTheCurrentDAW) {
    auto driver = std::make_shared<testing::FakeDAWDriver>();
    // The scope holds the same driver object as the test, so the names set in the loop reach the
    // errors without configuring again.
    Orvane::ConfigurationScope scope(QStringLiteral("LogicOrvane"), driver);
    const struct {
        QString shortName;
        QString displayName;
        QString instantiation;
    } daws[] = {
        {QStringLiteral("Logic"), QStringLiteral("Logic Pro"),
         QStringLiteral("MIDI FX impossible à instancier hors de Logic (délai dépassé ou refus) : insérez-le dans "
                        "Logic puis « Capturer la fenêtre du plugin ouverte dans Logic Pro », ou importez une image.")},
        {QStringLiteral("Live"), QStringLiteral("Ableton Live"),
         QStringLiteral("MIDI FX impossible à instancier hors de Live (délai dépassé ou refus) : insérez-le dans "
                        "Live puis « Capturer la fenêtre du plugin ouverte dans Ableton Live », ou importez une "
                        "image.")},
    };
    for (const auto& daw : daws) {
        driver->answers.shortName = daw.shortName;
        driver->answers.displayName = daw.displayName;
        const CaptureError instantiation(Case::midiFXInstantiationFailed);
        EXPECT_EQ(instantiation.description(), daw.instantiation);
        EXPECT_EQ(CaptureError(Case::midiFXNoInterface).description(),
                  QStringLiteral("MIDI FX sans interface graphique propre (%1 n'affiche que ses paramètres "
                                 "génériques) : insérez-le dans %1 puis « Capturer la fenêtre du plugin ouverte dans "
                                 "%2 », ou importez une image.")
                      .arg(daw.shortName, daw.displayName));
    }
    // Built when asked: a driver changed after the error was made is the one named.
    const CaptureError early(Case::midiFXNoInterface);
    // No new error is made after this change, so finding "Autre" in the text shows that the
    // constructor stored no name.
    driver->answers.shortName = QStringLiteral("Autre");
    EXPECT_TRUE(early.description().contains(QStringLiteral("insérez-le dans Autre")));
}

} // namespace
} // namespace orvane
