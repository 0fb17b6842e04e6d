/*
 * Checks how an AbletonInsertionError is made from a bridge failure, from a failed JSON reply or
 * from an arbitrary exception, then what the finished error says and answers. Most tests walk a
 * table of inputs and expected values. The fixture provides a workspace where Live appears to be
 * running and a list that collects journal lines, and both start afresh for each test. Expected
 * errors are often built with the class's own factories, so other checks spell out the French text
 * in full to pin the wording itself.
 */
#include "AbletonOrvane/driver/AbletonInsertionError.h"
#include "AbletonOrvane/bridge/BridgeFailure.h"
#include "platform/fakes/FakeRunningApplication.h"
#include "platform/fakes/FakeWorkspace.h"

#include <QJsonDocument>
#include <gtest/gtest.h>

#include <stdexcept>

using namespace orvane;
using namespace orvane::live;
using Case = AbletonInsertionError::Case;

namespace {

// Packs an error into an exception_ptr without a throw at the call site. The template keeps the
// argument's own type, so code that rethrows the pointer can still tell a BridgeFailure from a
// std::runtime_error.
template <typename E> std::exception_ptr raised(const E& error) {
    return std::make_exception_ptr(error);
}

class AbletonInsertionErrorTest : public ::testing::Test {
protected:
    // Live counts as running by default, because fromBridgeError looks at the workspace as well as
    // at the failure. A test about a closed Live has to empty this list itself.
    void SetUp() override {
        workspace.running = {std::make_shared<platform::FakeRunningApplication>(9, "com.ableton.live")};
    }

    // Classes a reply for a plug-in that is always "Verb" by "Acme", so the expected errors in the
    // tables name these two. Malformed JSON would not stop the test here: Qt parses it to an empty
    // object, which is then classed like a reply without any keys.
    AbletonInsertionError failedReply(const char* json, PluginFormat format, bool isNative = false) {
        return AbletonInsertionError::fromFailedReply(
            BridgeReply(QJsonDocument::fromJson(json).object()), "Verb", "Acme", format, isNative,
            [this](LogLevel level, const QString& text) { log.push_back(level.rawValue() + " " + text); });
    }

    platform::FakeWorkspace workspace;
    // Each entry is the level's raw value, a space and the text, so the level can be checked along
    // with the message.
    std::vector<QString> log;
};

// While Live runs, the kind of failure decides the error. A timeout keeps its seconds, a refused
// connection, an unreadable response and a system error all become scriptNotResponding with a
// differing reason, and an exception foreign to the bridge becomes unexpected.
TEST_F(AbletonInsertionErrorTest, BridgeFailuresWhileLiveRuns) {
    const struct {
        // Two ports are tried, 9871 and 40123, which shows that the number in the message comes
        // from the failure and is not a fixed text.
        std::exception_ptr error;
        AbletonInsertionError expected;
    } cases[] = {
        {raised(BridgeFailure::timeout(2.9)), AbletonInsertionError::scriptTimeout(2.9)},
        {raised(BridgeFailure::connectionRefused(9871)),
         AbletonInsertionError::scriptNotResponding("rien n'écoute sur le port 9871")},
        {raised(BridgeFailure::connectionRefused(40123)),
         AbletonInsertionError::scriptNotResponding("rien n'écoute sur le port 40123")},
        {raised(BridgeFailure::invalidResponse("(vide)")),
         AbletonInsertionError::scriptNotResponding("réponse illisible : (vide)")},
        {raised(BridgeFailure::system("read() : Connection reset by peer")),
         AbletonInsertionError::scriptNotResponding("read() : Connection reset by peer")},
        {raised(std::runtime_error("disque plein")), AbletonInsertionError::unexpected("disque plein")},
    };
    // Comparing messages also covers the values they carry, such as the 2.9 s or the port.
    for (const auto& c : cases)
        EXPECT_EQ(AbletonInsertionError::fromBridgeError(c.error, workspace).message(), c.expected.message());

    // The table compares two messages made by the same class, so a wording change would pass there
    // unnoticed. The literals here and below fix the text a user reads, including 10 s written
    // without decimals.
    EXPECT_EQ(AbletonInsertionError::fromBridgeError(raised(BridgeFailure::timeout(10)), workspace).message(),
              "Le Remote Script OrvaneBridge n'a pas répondu en 10 s (Live occupé ? boîte de dialogue ouverte dans "
              "Live ?). Vérifiez Live, puis réessayez.");
    EXPECT_EQ(
        AbletonInsertionError::fromBridgeError(raised(BridgeFailure::connectionRefused(9871)), workspace).message(),
        "Le Remote Script OrvaneBridge ne répond pas (rien n'écoute sur le port 9871). Dans Live : Réglages "
        "(Settings) › Tempo & MIDI › Surface de contrôle (Control Surface) = OrvaneBridge, Entrée (Input) et "
        "Sortie (Output) : Aucun (None). S'il n'est pas dans la liste, quittez et relancez Live (et "
        "AbletonOrvane, qui l'installe).");
}

// A closed Live takes precedence over the failure itself: a timeout, a refused connection and even
// a std::runtime_error, which gives unexpected while Live runs, all end as liveNotRunning.
TEST_F(AbletonInsertionErrorTest, AnyBridgeFailureWhileLiveIsClosedSaysSo) {
    // Undoes what SetUp put in place; without this the three errors would be classed by their own
    // kind.
    workspace.running.clear();
    for (const auto& error : {raised(BridgeFailure::timeout(10)), raised(BridgeFailure::connectionRefused(9871)),
                              raised(std::runtime_error("x"))})
        EXPECT_EQ(AbletonInsertionError::fromBridgeError(error, workspace).kind(), Case::liveNotRunning);
    EXPECT_EQ(AbletonInsertionError::liveNotRunning().message(),
              "Ableton Live n'est pas lancé. Ouvrez Live (et un Set), sélectionnez une piste, puis réessayez.");
}

// The error code is read first, and for not_found the request then decides: a native device gives
// nativeNotInBrowser whatever the format, VST2 and VST3 give pathNotInBrowser, and an Audio Unit
// gives pluginNotInBrowser. Keys that belong to another kind are ignored, as with the path sent
// for a native device.
TEST_F(AbletonInsertionErrorTest, FailedRepliesAreClassedByCodeAndByTheKindAskedFor) {
    // Some rows fix how incomplete replies are read. A manufacturer_found of "yes" is not a
    // boolean and counts as false. For no_device_added the name comes from new_track, then from
    // track, then falls back to "?", whereas the type is taken from track alone: with the name
    // "Basse" in track and only a type in new_track, the result is "Basse" without a type.
    const struct {
        const char* json;
        PluginFormat format;
        bool isNative;
        AbletonInsertionError expected;
    } cases[] = {
        {R"({"error_code": "not_found", "manufacturer_found": true, "manufacturer_plugins": ["Verb 2", "Comp"]})",
         PluginFormat::au, false, AbletonInsertionError::pluginNotInBrowser("Verb", "Acme", true, {"Verb 2", "Comp"})},
        {R"({"error_code": "not_found", "manufacturer_found": "yes"})", PluginFormat::au, false,
         AbletonInsertionError::pluginNotInBrowser("Verb", "Acme", false, {})},
        // The keys present do not class the reply: the kind of plug-in asked for does.
        {R"({"error_code": "not_found", "uri": "u:1", "manufacturer_found": true})", PluginFormat::vst2, false,
         AbletonInsertionError::pathNotInBrowser("Verb", "VST2", {}, {})},
        {R"({"error_code": "not_found", "path": ["VST3", "Acme"], "available": ["Comp"]})", PluginFormat::vst3, false,
         AbletonInsertionError::pathNotInBrowser("Verb", "VST3", {"VST3", "Acme"}, {"Comp"})},
        {R"({"error_code": "not_found", "path": ["VST3"]})", PluginFormat::au, true,
         AbletonInsertionError::nativeNotInBrowser("Verb", std::nullopt)},
        {R"({"error_code": "not_found", "uri": "query:Verb"})", PluginFormat::au, true,
         AbletonInsertionError::nativeNotInBrowser("Verb", QString("query:Verb"))},
        {R"({"error_code": "no_au_folder", "top_level": ["Plug-ins", "VST3"]})", PluginFormat::au, false,
         AbletonInsertionError::noAudioUnitsFolder({"Plug-ins", "VST3"})},
        {R"({"error_code": "no_device_added", "track": {"name": "Basse", "type": "MIDI"}, "new_track": {"name": "3-MIDI"}})",
         PluginFormat::au, false, AbletonInsertionError::noDeviceAdded("Verb", "3-MIDI", QString("MIDI"))},
        {R"({"error_code": "no_device_added", "track": {"name": "Basse"}, "new_track": {"type": "MIDI"}})",
         PluginFormat::au, false, AbletonInsertionError::noDeviceAdded("Verb", "Basse", std::nullopt)},
        {R"({"error_code": "no_device_added"})", PluginFormat::au, false,
         AbletonInsertionError::noDeviceAdded("Verb", "?", std::nullopt)},
        {R"({"error_code": "kaput", "error": "boum"})", PluginFormat::au, false,
         AbletonInsertionError::scriptError("boum")},
        {R"({"ok": false})", PluginFormat::au, false, AbletonInsertionError::scriptError("erreur inconnue")},
    };
    // The reply's JSON is printed on failure, since it is what identifies the row.
    for (const auto& c : cases)
        EXPECT_EQ(failedReply(c.json, c.format, c.isNative), c.expected) << c.json;
    // The "kaput" row has an unrecognised code but no traceback, so an unknown code alone writes
    // nothing to the journal.
    EXPECT_TRUE(log.empty());
}

// A traceback is journalled only when the code does not explain the failure. A reply with no
// error_code at all counts as unrecognised too, as the third call shows.
TEST_F(AbletonInsertionErrorTest, OnlyAnUnrecognisedCodeJournalsTheTraceback) {
    failedReply(R"({"error_code": "not_found", "traceback": "T1"})", PluginFormat::au);
    failedReply(R"({"error_code": "no_au_folder", "traceback": "T2"})", PluginFormat::au);
    // Checked before the third call, so that a line written for a recognised code cannot be
    // confused with the one expected next.
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(failedReply(R"({"error": "boum", "traceback": "Traceback: x"})", PluginFormat::vst3),
              AbletonInsertionError::scriptError("boum"));
    // Comparing the whole list also proves that the traceback is written once. The leading "error"
    // is the level, added by the callback in failedReply.
    EXPECT_EQ(log, std::vector<QString>{"error Remote Script :\nTraceback: x"});
}

// Pins the full text of each case, with the variants that depend on the data. The browser path
// appears in brackets only when there is one, a missing manufacturer folder is named as such, and
// the cleanup count takes the plural at 3 but not at 0 or 1.
TEST_F(AbletonInsertionErrorTest, MessagesOfTheReplyCases) {
    const struct {
        AbletonInsertionError error;
        const char* expected;
    } cases[] = {
        {AbletonInsertionError::pluginNotInBrowser("Verb", "Acme", true, {}),
         "« Verb » (Acme) est absent du navigateur de Live (Plug-ins › AUv2 › Acme). Dans Live : Réglages (Settings) › "
         "Plug-Ins, activez « Utiliser Audio Units v2 » (Use Audio Units v2), puis cliquez sur « Examen » (Rescan)."},
        {AbletonInsertionError::pluginNotInBrowser("Verb", "Acme", false, {}),
         "« Verb » (Acme) est absent du navigateur de Live (Plug-ins › AUv2 : aucun dossier « Acme »). Dans Live : "
         "Réglages (Settings) › Plug-Ins, activez « Utiliser Audio Units v2 » (Use Audio Units v2), puis cliquez sur "
         "« Examen » (Rescan)."},
        {AbletonInsertionError::noAudioUnitsFolder({"Plug-ins", "VST3"}),
         "Le navigateur de Live n'a pas de dossier Audio Units (dossiers vus : Plug-ins, VST3). Dans Live : Réglages "
         "(Settings) › Plug-Ins, activez « Utiliser Audio Units v2 » (Use Audio Units v2), puis cliquez sur « Examen » "
         "(Rescan)."},
        {AbletonInsertionError::noDeviceAdded("Verb", "Basse", QString("MIDI")),
         "Live n'a ajouté aucun appareil sur la piste « Basse » (MIDI) pour « Verb ». Vérifiez la piste sélectionnée "
         "(le master et les pistes de groupe n'acceptent pas d'instrument)."},
        {AbletonInsertionError::pathNotInBrowser("Verb", "VST2", {}, {}),
         "« Verb » (VST2) est introuvable dans le navigateur de Live. Menu 🧩 › « Actualiser les plugins "
         "VST/VST3 "
         "et "
         "les appareils natifs depuis Live », ou vérifiez dans Live Réglages (Settings) › Plug-Ins (dossiers VST2 et "
         "VST3 activés, puis « Examen » (Rescan))."},
        {AbletonInsertionError::pathNotInBrowser("Verb", "VST3", {"VST3", "Acme"}, {}),
         "« Verb » (VST3) est introuvable dans le navigateur de Live (VST3 › Acme). Menu 🧩 › « Actualiser "
         "les "
         "plugins "
         "VST/VST3 et les appareils natifs depuis Live », ou vérifiez dans Live Réglages (Settings) › Plug-Ins "
         "(dossiers VST2 et VST3 activés, puis « Examen » (Rescan))."},
        {AbletonInsertionError::nativeNotInBrowser("Echo", std::nullopt),
         "« Echo » est introuvable dans le navigateur de Live. Menu 🧩 › « Actualiser les plugins VST/VST3 et "
         "les "
         "appareils natifs depuis Live » (appareil retiré, pack désinstallé ?)."},
        {AbletonInsertionError::nativeNotInBrowser("Echo", QString("query:Echo")),
         "« Echo » est introuvable dans le navigateur de Live (query:Echo). Menu 🧩 › « Actualiser les plugins "
         "VST/VST3 et les appareils natifs depuis Live » (appareil retiré, pack désinstallé ?)."},
        {AbletonInsertionError::midiProcessor("Arp"),
         "« Arp » est un processeur MIDI Audio Unit : ce type de plugin n'est pas pris en charge par Live."},
        {AbletonInsertionError::scriptError("boum"),
         "Erreur du Remote Script : boum (détail dans ~/Desktop/OrvaneBridge_journal.txt)."},
        {AbletonInsertionError::cleanupFailed("Basse", 0, "boum"),
         "Nettoyage incomplet de la piste « Basse » : boum (0 retiré). Détail dans "
         "~/Desktop/OrvaneBridge_journal.txt."},
        {AbletonInsertionError::cleanupFailed("Basse", 1, "boum"),
         "Nettoyage incomplet de la piste « Basse » : boum (1 retiré). Détail dans "
         "~/Desktop/OrvaneBridge_journal.txt."},
        {AbletonInsertionError::cleanupFailed("Basse", 3, "boum"),
         "Nettoyage incomplet de la piste « Basse » : boum (3 retirés). Détail dans "
         "~/Desktop/OrvaneBridge_journal.txt."},
        {AbletonInsertionError::unexpected("x"), "Erreur inattendue : x"},
    };
    for (const auto& c : cases) {
        // The literals hold accents, guillemets and an emoji, so they are decoded explicitly as
        // UTF-8. The next check then requires what() to give the same bytes, which keeps both ways
        // of reading the error in step.
        EXPECT_EQ(c.error.message(), QString::fromUtf8(c.expected));
        EXPECT_STREQ(c.error.what(), c.expected);
    }
}

// Fixes what the error answers to callers that do not know its kind. Menu items are the
// alternatives found in the browser: the manufacturer's plug-ins or the available entries. The
// folders seen, "F", and the path searched, "VST3", are not offered as items.
TEST_F(AbletonInsertionErrorTest, AnswersToTheCore) {
    const struct {
        AbletonInsertionError error;
        bool pluginSpecific;
        QStringList menuItems;
    } cases[] = {
        {AbletonInsertionError::scriptNotResponding("x"), false, {}},
        {AbletonInsertionError::scriptTimeout(3), false, {}},
        {AbletonInsertionError::pluginNotInBrowser("V", "A", true, {"P1"}), true, {"P1"}},
        {AbletonInsertionError::noAudioUnitsFolder({"F"}), false, {}},
        {AbletonInsertionError::noDeviceAdded("V", "T", std::nullopt), true, {}},
        {AbletonInsertionError::pathNotInBrowser("V", "VST3", {"VST3"}, {"N1", "N2"}), true, {"N1", "N2"}},
        {AbletonInsertionError::nativeNotInBrowser("E", std::nullopt), true, {}},
        {AbletonInsertionError::midiProcessor("M"), true, {}},
        {AbletonInsertionError::scriptError("s"), true, {}},
        {AbletonInsertionError::cleanupFailed("T", 1, "e"), false, {}},
        {AbletonInsertionError::unexpected("u"), false, {}},
        {AbletonInsertionError::liveNotRunning(), false, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.error.isPluginSpecific(), c.pluginSpecific) << c.error.message().toStdString();
        EXPECT_EQ(c.error.menuItems(), c.menuItems) << c.error.message().toStdString();
        // These three answers are negative for every case in the table, whatever data the error
        // carries.
        EXPECT_FALSE(c.error.monoTrackPluginName());
        EXPECT_FALSE(c.error.suggestsInterfaceAnalysis());
        EXPECT_FALSE(c.error.isCancelledByUser());
    }
}

// Unlike fromBridgeError, this conversion takes no workspace and does not interpret bridge
// failures: a timeout of 3 s becomes unexpected with the failure's own text, not scriptTimeout. An
// error that is already of this class comes back equal to itself.
TEST_F(AbletonInsertionErrorTest, AnyErrorKeepsItsOwnOrBecomesUnexpected) {
    const auto own = AbletonInsertionError::midiProcessor("Arp");
    EXPECT_EQ(AbletonInsertionError::from(raised(own)), own);
    EXPECT_EQ(AbletonInsertionError::from(raised(BridgeFailure::timeout(3))),
              AbletonInsertionError::unexpected("pas de réponse en 3 s"));
    EXPECT_EQ(AbletonInsertionError::from(raised(std::runtime_error("disque plein"))),
              AbletonInsertionError::unexpected("disque plein"));
    // An int is not a std::exception and has no what() to quote, so a fixed text stands in for it.
    EXPECT_EQ(AbletonInsertionError::from(std::make_exception_ptr(42)),
              AbletonInsertionError::unexpected("erreur inconnue"));
}

} // namespace
