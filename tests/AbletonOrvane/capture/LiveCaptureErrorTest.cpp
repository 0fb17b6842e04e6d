/*
 * Pins the full French text of each kind of error built here, including the parts that change with
 * the arguments, and checks that what() gives the same text as description().
 */
#include "AbletonOrvane/capture/LiveCaptureError.h"

#include <gtest/gtest.h>

namespace orvane::live {
namespace {

TEST(LiveCaptureErrorTest, Descriptions) {
    // The first two cases differ in the searched names: a single one equal to the title is not
    // repeated, while two are listed in parentheses. With no open window, the list is left blank
    // before the full stop. A wait of 11.5 seconds reads as 12. The required versions, 0.3.0 for
    // plugins and 0.6.0 for native devices, belong to the texts and not to the arguments. A
    // wrapped insertion error passes its message on unchanged.
    const struct {
        LiveCaptureError error;
        QString text;
    } cases[] = {
        {LiveCaptureError::openWindowMismatch("Verb (m)", {"Verb (m)"}, {}),
         "Aucune fenêtre ouverte dans Ableton Live ne porte le nom de « Verb (m) » : rien n'a été capturé. Fenêtres "
         "de plugin ouvertes : . Ouvrez la fenêtre de « Verb (m) » dans Live, puis réessayez."},
        {LiveCaptureError::openWindowMismatch("Verb (m)", {"Verb (m)", "Verb"}, {"EQ/Audio 1", "Comp/Audio 2"}),
         "Aucune fenêtre ouverte dans Ableton Live ne porte le nom de « Verb (m) » (noms cherchés : « Verb (m) », "
         "« Verb ») : rien n'a été capturé. Fenêtres de plugin ouvertes : « EQ/Audio 1 », « Comp/Audio 2 ». Ouvrez "
         "la fenêtre de « Verb (m) » dans Live, puis réessayez."},
        {LiveCaptureError::pluginWindowDidNotOpen("Verb", "Orvane (capture)", 11.5),
         "« Verb » est chargé sur la piste « Orvane (capture) », mais Live n'a ouvert aucune fenêtre de plugin en 12 "
         "s. Dans Live : Réglages (Settings) › Plug-Ins › « Auto-ouverture Fenêtre de Plug-in » (Auto-Open Plug-In "
         "Windows) doit être activé : l'API de Live ne permet pas d'ouvrir la fenêtre d'un plugin, seul ce réglage "
         "l'ouvre au chargement."},
        {LiveCaptureError::scriptTooOld("0.2.9"),
         "Le Remote Script OrvaneBridge installé (version 0.2.9) ne connaît pas la capture des visuels (version 0.3.0 "
         "requise). Quittez et relancez Live : AbletonOrvane a installé la nouvelle version au lancement (sinon "
         "relancez-le aussi)."},
        {LiveCaptureError::nativeScriptTooOld("?"),
         "Le Remote Script OrvaneBridge installé (version ?) ne connaît pas la capture des appareils natifs (version "
         "0.6.0 requise). Quittez et relancez Live : AbletonOrvane a installé la nouvelle version au lancement."},
        {LiveCaptureError::deviceFrameNotFound("Drift", "(0, 0, 10×10)"),
         "Cadre de « Drift » introuvable dans la fenêtre de Live ((0, 0, 10×10)) : aucune image enregistrée."},
        {LiveCaptureError::bridge(AbletonInsertionError::liveNotRunning()),
         AbletonInsertionError::liveNotRunning().message()},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.error.description(), c.text);
        // what() returns bytes, so they are decoded as UTF-8 for the accents and guillemets to
        // compare equal.
        EXPECT_EQ(QString::fromUtf8(c.error.what()), c.text);
    }
}

} // namespace
} // namespace orvane::live
