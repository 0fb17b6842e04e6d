// « Retirer l'instrument » on a collapsed Drum Machine Designer stack in the simulated Logic
// program, run as a child process in French and read over its socket in real time, while the user
// at Logic answers its dialog 2 s after it shows: confirmed, the stack gives way to a new track;
// cancelled, the new empty track goes again and the project is as it was.

#include "LogicOrvane/driver/InsertionError.h"
#include "LogicOrvane/driver/LogicProDriver.h"
#include "LogicOrvane/driver/StripCleaner.h"
#include "platform/AtomicFile.h"
#include "sim/logic/LogicProject.h"
#include "tests/LogicOrvane/driver/LogicProgram.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

#include <chrono>

using namespace orvane;
using namespace orvane::logic;
using orvane::sim::logic::LogicProject;

namespace {

// Runs the same clean-up twice, each time against a fresh child process, with Logic's question set
// to be confirmed and then to be cancelled. The project goes to the program as a JSON file. After
// `clear()` has returned or thrown, `trackNames` reads the track names back from the state file,
// whose path was passed at start. An unreadable file or a missing "tracks" array gives an empty
// list, so the comparison fails instead of crashing.
QStringList trackNames(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList names;
    for (const QJsonValue track : QJsonDocument::fromJson(file.readAll()).object().value("tracks").toArray())
        names << track["name"].toString();
    return names;
}

TEST(LogicStackReplacementProgram, TheStackIsReplacedWhenTheUserConfirmsLogicsDialogAndKeptWhenHeCancels) {
    const QStringList original{"Basse", "Drum Machine", "Kick", "Snare", "Voix", "Stereo Out"};
    const QString asked = "warning: Logic demande une confirmation : répondez dans Logic (l'app ne clique jamais à "
                          "votre place).";
    for (const bool confirms : {true, false}) {
        SCOPED_TRACE(confirms ? "confirmed" : "cancelled");
        orvane::logic::testing::LogicProgram program;
        LogicProject project = LogicProject::drumStack();
        // The question is tied to track 2, the stack, and the answer comes 2000 ms after it shows.
        project.deletionQuestion = {{2}, LogicProject::DeletionQuestion::Form::dialog, confirms, 2000};
        const QString projectFile = program.home.filePath("project.json");
        const QString stateFile = program.home.filePath("state.json");
        // The write must succeed before the start, because the program is given this file as its
        // project.
        ASSERT_FALSE(platform::AtomicFile::write(projectFile, project.toJson()));
        ASSERT_TRUE(program.start({"--language", "fr", "--project", projectFile, "--state-file", stateFile}));
        LogicProDriver& driver = *program.driver;
        // This answers the app's own proposal to replace the stack and must be queued before
        // `clear()` asks. Logic's dialog is answered separately, through `deletionQuestion`.
        program.prompter.answerButton(0);

        const auto begin = std::chrono::steady_clock::now();
        if (confirms) {
            const QString summary = driver.cleaner().clear(StripCleanup::instrument);
            EXPECT_TRUE(
                summary.startsWith("Retirer l'instrument : Pile Drum Machine Designer « Drum Machine » remplacée "
                                   "par la nouvelle piste « Inst 7 » — "))
                << summary.toStdString();
            // Kick and Snare go with their stack, so six names become four, and "Inst 7" stands
            // where the stack was.
            EXPECT_EQ(trackNames(stateFile), (QStringList{"Basse", "Inst 7", "Voix", "Stereo Out"}));
            EXPECT_TRUE(program.journal.contains("success: Pile « Drum Machine » supprimée (2 sous-pistes) et "
                                                 "remplacée par « Inst 7 », sélectionnée. Édition › Annuler (⌘Z) dans "
                                                 "Logic pour revenir en arrière."));
        } else {
            // A cancellation reaches the caller as an InsertionError, so a normal return from
            // `clear()` is the failure here.
            try {
                driver.cleaner().clear(StripCleanup::instrument);
                ADD_FAILURE() << "the stack was replaced";
            } catch (const InsertionError& cancelled) {
                EXPECT_EQ(cancelled.message(),
                          "Remplacement annulé à votre demande : la pile « Drum Machine » est conservée.");
            }
            EXPECT_EQ(trackNames(stateFile), original);
            EXPECT_TRUE(
                program.journal.contains("success: Nouvelle piste « Inst 7 » supprimée : le projet est revenu à "
                                         "son état d'avant."));
        }
        // The position counts visible headers: six tracks less the two folded under the collapsed
        // stack make 4.
        EXPECT_TRUE(
            program.journal.contains("info: Piste « Drum Machine » : une pile Drum Machine Designer (position 2 "
                                     "sur 4, 2 sous-pistes, 2 régions sur la piste principale)."));
        EXPECT_TRUE(program.journal.contains(asked));
        // The lower bound matches the 2000 ms answer delay; a shorter run would mean the driver
        // had not waited for the user.
        EXPECT_GE(std::chrono::steady_clock::now() - begin, std::chrono::seconds(2));
        EXPECT_TRUE(program.stop());
    }
}

} // namespace
