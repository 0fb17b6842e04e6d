// Logic's windows as the driver recognises them: the project window, the main window by its
// title, standard windows and the Browser panel; the window an insertion works in, its strip,
// the main window made sure of, and the Browser closed while the driver works.

#include "LogicOrvane/driver/ProjectWindows.h"

#include "LogicOrvane/driver/InsertionError.h"
#include "LogicOrvane/driver/Windows.h"
#include "OrvaneCore/model/TextNormalization.h"

#include <chrono>
#include <utility>

namespace orvane::logic {

using namespace std::chrono_literals;

namespace {

// The name used in journal lines: a missing title and an empty one both read "sans titre".
QString windowName(const AXNode& window) {
    const QString title = window.title().value_or(QString());
    return title.isEmpty() ? QStringLiteral("sans titre") : title;
}

} // namespace

ProjectWindows::ProjectWindows(const LogicContext& context, InterfaceLanguage& labels, TrackList& trackList,
                               StripFinder& strips, Commands commands)
    : context_(context), labels_(labels), trackList_(trackList), strips_(strips), commands_(std::move(commands)) {}

WindowFrame ProjectWindows::findInsertionWindow(bool capturing) {
    // A capture looks the project window up from the application; other insertions take the front
    // one from the strip finder. A window whose frame cannot be read is treated like no window.
    const auto window = capturing ? projectWindow(context_.app) : strips_.frontProjectWindow();
    const auto frame = window ? window->frame() : std::nullopt;
    if (!frame)
        throw InsertionError(InsertionError::Case::noMainWindow);
    // Set after the checks, so a failed search leaves the window kept before as it was.
    insertionWindow_ = window;
    const QString title = window->title().value_or(QString());
    context_.log(LogLevel::info, QStringLiteral("%1 : « %2 » (%3).")
                                     .arg(capturing ? QStringLiteral("Fenêtre de la capture")
                                                    : QStringLiteral("Fenêtre au premier plan"),
                                          windowName(*window),
                                          isMainWindowTitle(title) ? QStringLiteral("fenêtre principale")
                                                                   : QStringLiteral("fenêtre du projet")));
    return {*window, *frame};
}

AXNode ProjectWindows::safeStrip(const WindowFrame& window) {
    // No other strip is tried when the lookup gives none: the caller gets an exception, not a
    // guess.
    const StripLocation location = strips_.selectedStrip(window.window, window.frame);
    if (location.strip)
        return *location.strip;
    context_.log(
        LogLevel::warning,
        QStringLiteral("Aucune tranche sûre dans « %1 » : rien n'est modifié.").arg(windowName(window.window)));
    throw InsertionError::noStripSelected(location.where);
}

WindowFrame ProjectWindows::ensureMainWindow(const QString& purpose) {
    context_.app.setAttribute(QStringLiteral("AXFrontmost"), platform::ax::Value::boolean(true));
    // An open window skips the whole menu step and goes straight to the raising below.
    auto window = trackList_.tracksWindow();
    if (!window) {
        const QString windowMenu = labels_.localizedLabel(LogicLabel::windowMenu);
        const QString openItem = labels_.localizedLabel(LogicLabel::openMainWindow);
        const QString command = windowMenu + QStringLiteral(" › ") + openItem;
        context_.log(LogLevel::info, QStringLiteral("Fenêtre principale « … - %1 » fermée : %2 pour %3…")
                                         .arg(labels_.localizedLabel(LogicLabel::tracks), command, purpose));
        // A value here is the reason of the failure; none means that the command was pressed.
        if (const auto failed = commands_.pressMenuBarItem(LogicLabel::windowMenu, LogicLabel::openMainWindow)) {
            context_.log(LogLevel::error, QStringLiteral("Fenêtre principale non rouverte : %1.").arg(*failed));
            throw InsertionError::mainWindowUnavailable(
                QStringLiteral(
                    "Ouvrez la fenêtre principale du projet (%1, ⌘1) puis recommencez : %2. Rien n'a été modifié.")
                    .arg(command, *failed));
        }
        // Pressing the command does not mean that the window is there yet, so it is looked up
        // again every 200 ms for up to 3 s, some fifteen times. The lookup follows the sleep, so a
        // window that appears during the last pause is still found.
        const auto deadline = context_.clock.now() + 3s;
        while (!window && context_.clock.now() < deadline) {
            context_.clock.sleep(200ms);
            window = trackList_.tracksWindow();
        }
        if (!window) {
            context_.log(LogLevel::error,
                         QStringLiteral("Fenêtre principale toujours introuvable 3 s après « %1 ».").arg(openItem));
            throw InsertionError::mainWindowUnavailable(
                QStringLiteral("La fenêtre principale du projet ne s'est pas ouverte : ouvrez-la (%1, ⌘1) puis "
                               "recommencez. Rien n'a été modifié.")
                    .arg(command));
        }
        context_.log(LogLevel::success,
                     QStringLiteral("Fenêtre principale rouverte : « %1 ».").arg(windowName(*window)));
    }
    // Read before the window is raised, so an unreadable one throws without having been brought
    // forward.
    const auto frame = window->frame();
    if (!frame)
        throw InsertionError::mainWindowUnavailable(
            QStringLiteral("Fenêtre principale du projet illisible. Rien n'a été modifié."));
    window->perform(QStringLiteral("AXRaise"));
    window->setAttribute(QStringLiteral("AXMain"), platform::ax::Value::boolean(true));
    // Gives Logic up to 1 s to report this window as its main one. Running out of time is no
    // error: the window is returned all the same, so a caller must not take the return as proof
    // that it became main.
    const auto deadline = context_.clock.now() + 1s;
    while (context_.clock.now() < deadline) {
        context_.clock.sleep(100ms);
        const auto main = context_.app.attribute(QStringLiteral("AXMainWindow"));
        const auto element = main ? main->asElement() : std::nullopt;
        if (element && AXNode(*element) == *window)
            break;
    }
    context_.clock.sleep(100ms);
    return {*window, *frame};
}

// The result tells the caller whether it owes a reopening: closed means that this call shut the
// panel, nothingToDo that it was shut already. An unknown state gives failed, since the panel may
// well be open.
BrowserClosing ProjectWindows::closeBrowserWhileWorking(const QString& purpose) {
    switch (commands_.browserPanelState()) {
    case BrowserPanelState::unknown:
        context_.log(LogLevel::warning,
                     QStringLiteral("État du Browser de Logic inconnu (bouton Library introuvable)."));
        return BrowserClosing::failed;
    case BrowserPanelState::closed:
        return BrowserClosing::nothingToDo;
    case BrowserPanelState::open:
        break;
    }
    // False means that the panel could not be closed; the journal line and the closed result are
    // then skipped.
    if (!commands_.setBrowserOpen(false))
        return BrowserClosing::failed;
    context_.log(LogLevel::info,
                 QStringLiteral("Browser de Logic fermé le temps de %1 (rouvert à la fin).").arg(purpose));
    return BrowserClosing::closed;
}

} // namespace orvane::logic
