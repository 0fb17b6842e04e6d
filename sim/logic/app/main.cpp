// The simulated Logic Pro as a program: it opens its project, draws its windows, serves Logic's
// accessibility tree and input over its per-user socket, says "logic ready <pid>" once serving,
// writes its state after each change when asked, shows its plug-in windows as asked, answers "activate" on its
// single-instance socket, and quits in order on SIGTERM or SIGINT, leaving pictures of its main window and of its
// open plug-in windows when asked. It answers --help and --version before all that.

#include "platform/AtomicFile.h"
#include "platform/Clock.h"
#include "platform/ui/ProgramStart.h"
#include "sim/app/SimulatedAppProgram.h"
#include "sim/logic/LogicOptions.h"
#include "sim/logic/SimulatedLogic.h"
#include "sim/logic/app/LogicWindows.h"

#include <QDir>
#include <QLocale>

#include <unistd.h>

#include <cstdio>

using namespace orvane;

// Runs in a fixed order: the start-up options are answered, the arguments parsed, the simulation
// set up, and the windows made last, because they draw the scene as soon as they are constructed.
// Returns the status of an early answer, 2 for arguments that don't parse, or what the program's
// run returns.
int main(int argc, char** argv) {
    platform::ProgramStart start(
        {.name = QStringLiteral("Logic Pro"),
         .description =
             QStringLiteral("Logic Pro simulé, pour les tests et la démo d'Orvane ; s'y ajoutent les options "
                            "de mise en scène des tests (--plugin-look, --slot-gesture, --user-action…)."),
         .options = {{QStringLiteral("project"), QStringLiteral("Le projet ouvert (JSON), sinon celui de la démo."),
                      QStringLiteral("fichier")},
                     {QStringLiteral("language"), QStringLiteral("La langue : en, fr, de, es ou it."),
                      QStringLiteral("code")},
                     {QStringLiteral("state-file"),
                      QStringLiteral("Le fichier où écrire le projet après chaque changement."),
                      QStringLiteral("chemin")}},
         .readsOwnArguments = true,
         .offscreenWithoutDisplay = true});
    if (const std::optional<int> status = start.answer(argc, argv))
        return *status;
    sim::SimulatedAppProgram program(argc, argv, QStringLiteral("com.apple.logic10"), QStringLiteral("logic"));
    QString error;
    const auto options =
        sim::logic::LogicOptions::parse(program.arguments(), QDir::homePath(), QLocale::system().name(), &error);
    if (!options) {
        std::fprintf(stderr, "Logic Pro: %s\n", qPrintable(error));
        return 2;
    }
    // Declared before the windows, which hold a reference to it, so it is destroyed after them.
    sim::logic::SimulatedLogic logic(options->project, qint32(getpid()), platform::Clock::shared());
    for (auto look = options->looks.cbegin(); look != options->looks.cend(); ++look)
        logic.setPluginLook(look.key(), look.value());
    for (auto load = options->loads.cbegin(); load != options->loads.cend(); ++load)
        logic.setPluginLoad(load.key(), load.value());
    for (const auto window : options->windows)
        logic.showWindow(window);
    // Zero returns leaves the simulation's own look in place. Otherwise just the count is set, and
    // the look's other fields keep their defaults.
    if (options->newTrackReturns > 0) {
        sim::logic::SimulatedLogic::NewTrackLook look;
        look.returns = options->newTrackReturns;
        logic.setNewTrackLook(look);
    }
    logic.setSlotMenuLook(options->slotMenuLook);
    for (const auto& [gesture, answer] : options->slotGestures)
        logic.setSlotGesture(gesture.first, answer, gesture.second);
    logic.setFormatSwitch(options->formatSwitch);
    logic.setFormatPressRefused(options->formatPressRefused);
    logic.showEffectsMenuOnInstrument(options->effectsMenusOnInstrument);
    logic.setArrowEffect(options->arrowEffect);
    logic.setTracksPaneRefusesFocus(options->tracksPaneRefusesFocus);
    logic.setNoPluginItem(options->noPluginItem);
    logic.setRemovalDelay(options->removalDelay);
    logic.setBrowserReopenedOnInsertion(options->browserReopened);
    logic.setLibraryButtonStuck(options->libraryButtonStuck);
    for (const QString& plugin : options->stuckUndos)
        logic.setUndoStuck(plugin, true);
    logic.setStackUndone(options->stackUndone);
    logic.setQuitMoment(options->quitMoment);
    logic.setRenamedToInstrument(options->renamedToInstrument);
    logic.setMixerSelectionRefused(options->mixerSelectionRefused);
    for (const auto& action : options->userActions) {
        using Does = sim::logic::LogicOptions::UserAction::Does;
        // Copies the action, since it runs later, when the loop variable is gone; logic lives
        // until main returns, so a reference is enough.
        auto does = [&logic, action] {
            // An action that is neither a rename nor a deletion closes the main window.
            if (action.does == Does::renameTrack)
                logic.renameTrack(action.track, action.name);
            else if (action.does == Does::deleteTrack)
                logic.deleteTrackNow(action.track);
            else
                logic.closeMainWindow();
        };
        // When afterInsertion is set, the action's own time isn't used.
        if (action.afterInsertion)
            logic.afterInsertion(*action.afterInsertion, does);
        else
            logic.after(action.at, does);
    }
    if (!options->focus.isEmpty())
        logic.setFocus(options->focus);
    // Done before the windows exist, so their first refresh already sees this state.
    if (options->behind)
        logic.sendToBackground();
    if (!options->stateFile.isEmpty()) {
        const QString path = options->stateFile;
        // Holds its own copy of the path, because the simulation keeps this function after the
        // block ends. A failed write is reported and the program goes on.
        const auto write = [path](const sim::logic::LogicProject& project) {
            if (const auto failed = platform::AtomicFile::write(path, project.toJson()))
                std::fprintf(stderr, "Logic Pro: %s\n", qPrintable(*failed));
        };
        // The project is written once as it was opened, so a reader finds a state before the first
        // change. The callback is set afterwards, so the settings above don't write the file
        // through it.
        write(options->project);
        logic.setOnChange(write);
    }
    // Constructing this runs due reactions and places the windows, so the settings above must be
    // in place by now.
    sim::logic::LogicWindows windows(logic);
    QObject::connect(&program, &sim::SimulatedAppProgram::activationRequested, [&logic] { logic.activate(); });
    QObject::connect(&program, &sim::SimulatedAppProgram::clickPosted,
                     [&windows](QPointF point) { windows.markClick(point); });
    // The main window is one widget for the whole run, while plug-in windows come and go, so those
    // are asked for through a function.
    program.addShot(QStringLiteral("logic-main"), windows.mainWindow());
    program.addShots([&windows] { return windows.pluginWindows(); });
    return program.run(*logic.application(), logic);
}
