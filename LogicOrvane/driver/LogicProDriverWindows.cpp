// Logic's windows as the driver recognises them: the project window, the main window by its
// title, standard windows and the Browser panel; the window an insertion works in, its strip,
// the main window made sure of, and the Browser closed while the driver works.

#include "LogicOrvane/driver/InsertionError.h"
#include "LogicOrvane/driver/LogicProDriver.h"
#include "OrvaneCore/model/TextNormalization.h"

#include <chrono>
#include <deque>
#include <utility>

namespace orvane::logic {

using namespace std::chrono_literals;

namespace {

// For messages only: a missing title and an empty one read the same, so the result must not be
// used to recognise a window.
QString windowName(const AXNode& window) {
    const QString title = window.title().value_or(QString());
    return title.isEmpty() ? QStringLiteral("sans titre") : title;
}

} // namespace

// Turns an attribute that holds a list of elements into nodes, in the same order. An absent value
// or one that is not a list gives an empty list, and entries that are not elements are skipped, so
// callers need no check of their own.
QList<AXNode> LogicProDriver::elementList(const std::optional<platform::ax::Value>& value) {
    QList<AXNode> found;
    const auto* list = value ? value->asList() : nullptr;
    if (!list)
        return found;
    for (const platform::ax::Value& element : *list) {
        if (const auto node = element.asElement())
            found << AXNode(*node);
    }
    return found;
}

// Picks by decreasing certainty: a window with the main window's title, else the largest one with
// a readable frame. It returns nothing when no window qualifies either way.
std::optional<AXNode> LogicProDriver::projectWindow() const {
    const QList<AXNode> windows = elementList(app.attribute(QStringLiteral("AXWindows")));
    QList<AXNode> standard;
    for (const AXNode& window : windows) {
        if (isStandardWindow(window))
            standard << window;
    }
    // Standard windows shut out the others, such as floating plug-in windows. Only when there is
    // none are all windows considered.
    const QList<AXNode>& kept = standard.isEmpty() ? windows : standard;
    for (const AXNode& window : kept) {
        if (isMainWindowTitle(window.title()))
            return window;
    }
    std::optional<AXNode> largest;
    // Below any real area, so that even a window of area 0 can be chosen. The strict comparison
    // keeps the first of two equal windows; 1440 × 900 (1 296 000) wins over 800 × 600 (480 000).
    qreal largestArea = -1;
    for (const AXNode& window : kept) {
        const auto frame = window.frame();
        if (frame && frame->width() * frame->height() > largestArea) {
            largest = window;
            largestArea = frame->width() * frame->height();
        }
    }
    return largest;
}

bool LogicProDriver::isStandardWindow(const AXNode& element) {
    return element.stringAttribute(QStringLiteral("AXSubrole")) == QStringLiteral("AXStandardWindow");
}

// Only the part after the last " - " is judged, so a project name may contain the separator: "A -
// B - Tracks" is tested on "Tracks". A title without a separator is refused, even if it is the
// bare label.
bool LogicProDriver::isMainWindowTitle(const std::optional<QString>& title) {
    if (!title || !title->contains(QLatin1String(" - ")))
        return false;
    const QString key = alphanumericKey(title->split(QStringLiteral(" - ")).last());
    return !key.isEmpty() && LogicLabel(LogicLabel::tracks).matchKeys().contains(key);
}

// Tries the group's own name first, from the snapshot already taken, and looks into its
// descendants only if that fails. The second way recognises the panel by a button's identifier,
// which does not depend on Logic's language.
bool LogicProDriver::isBrowserPanel(const AXNode::Snapshot& snapshot, const QSet<QString>& extraKeys) {
    if (snapshot.role != QStringLiteral("AXGroup"))
        return false;
    // An empty description counts as absent and gives way to the title.
    const QString name = snapshot.description && !snapshot.description->isEmpty() ? *snapshot.description
                                                                                  : snapshot.title.value_or(QString());
    const QString key = alphanumericKey(name);
    if (!key.isEmpty() && (LogicLabel(LogicLabel::browser).matchKeys().contains(key) || extraKeys.contains(key)))
        return true;
    // Only the first descendants in breadth-first order are examined: none past them is queued (a
    // window's group may hold hundreds of tracks).
    constexpr qsizetype limit = 15;
    // Each node waits with its depth, the group's children being at 1. Nodes at depth 5 are
    // examined but their children are not queued.
    std::deque<std::pair<AXNode, int>> queue;
    for (qsizetype index = 0; index < snapshot.children.size() && index < limit; ++index)
        queue.emplace_back(snapshot.children[index], 1);
    for (qsizetype examined = 1; examined <= limit && !queue.empty(); ++examined) {
        const auto [node, depth] = queue.front();
        queue.pop_front();
        const AXNode::Snapshot descendant = node.snapshot();
        if (descendant.identifier == QStringLiteral("replaceOnSelectionButton"))
            return true;
        if (depth < 5) {
            // Nodes examined plus nodes waiting never exceed the limit. With 10 children, the
            // first is examined while 9 wait, which leaves room for 5 of its own children.
            for (qsizetype index = 0; index < descendant.children.size() && examined + qsizetype(queue.size()) < limit;
                 ++index)
                queue.emplace_back(descendant.children[index], depth + 1);
        }
    }
    return false;
}

// A capture works in the project window wherever it stands, an ordinary insertion in the project
// window in front. Without a readable frame it throws and leaves insertionWindow as it was.
WindowFrame LogicProDriver::findInsertionWindow(bool capturing) {
    const auto window = capturing ? projectWindow() : frontProjectWindow();
    const auto frame = window ? window->frame() : std::nullopt;
    if (!frame)
        throw InsertionError(InsertionError::Case::noMainWindow);
    // Kept in the driver as the window of this insertion, and set only once its frame is known.
    insertionWindow = window;
    const QString title = window->title().value_or(QString());
    log(LogLevel::info,
        QStringLiteral("%1 : « %2 » (%3).")
            .arg(capturing ? QStringLiteral("Fenêtre de la capture") : QStringLiteral("Fenêtre au premier plan"),
                 windowName(*window),
                 isMainWindowTitle(title) ? QStringLiteral("fenêtre principale")
                                          : QStringLiteral("fenêtre du projet")));
    return {*window, *frame};
}

// Call this before changing anything: it throws when no strip is selected, and the error carries
// where the search looked.
AXNode LogicProDriver::safeStrip(const WindowFrame& window) {
    const StripLocation location = selectedStrip(window.window, window.frame);
    if (location.strip)
        return *location.strip;
    log(LogLevel::warning,
        QStringLiteral("Aucune tranche sûre dans « %1 » : rien n'est modifié.").arg(windowName(window.window)));
    throw InsertionError::noStripSelected(location.where);
}

// Returns the main window raised, with its frame, after reopening it from the Window menu if
// needed. Every failure it throws itself comes before the window is raised, and purpose only
// completes the log message.
WindowFrame LogicProDriver::ensureMainWindow(const QString& purpose) {
    app.setAttribute(QStringLiteral("AXFrontmost"), platform::ax::Value::boolean(true));
    auto window = tracksWindow();
    if (!window) {
        const QString windowMenu = localizedLabel(LogicLabel::windowMenu);
        const QString openItem = localizedLabel(LogicLabel::openMainWindow);
        const QString command = windowMenu + QStringLiteral(" › ") + openItem;
        log(LogLevel::info, QStringLiteral("Fenêtre principale « … - %1 » fermée : %2 pour %3…")
                                .arg(localizedLabel(LogicLabel::tracks), command, purpose));
        // A returned text is the reason of the failure. No text means only that the command was
        // sent, which is why the window is then waited for.
        if (const auto failed = pressMenuBarItem(LogicLabel::windowMenu, LogicLabel::openMainWindow)) {
            log(LogLevel::error, QStringLiteral("Fenêtre principale non rouverte : %1.").arg(*failed));
            throw InsertionError::mainWindowUnavailable(
                QStringLiteral(
                    "Ouvrez la fenêtre principale du projet (%1, ⌘1) puis recommencez : %2. Rien n'a été modifié.")
                    .arg(command, *failed));
        }
        const auto deadline = services_.clock.now() + 3s;
        // Looks every 200 ms for up to 3 s and stops as soon as the window exists.
        while (!window && services_.clock.now() < deadline) {
            services_.clock.sleep(200ms);
            window = tracksWindow();
        }
        if (!window) {
            log(LogLevel::error,
                QStringLiteral("Fenêtre principale toujours introuvable 3 s après « %1 ».").arg(openItem));
            throw InsertionError::mainWindowUnavailable(
                QStringLiteral("La fenêtre principale du projet ne s'est pas ouverte : ouvrez-la (%1, ⌘1) puis "
                               "recommencez. Rien n'a été modifié.")
                    .arg(command));
        }
        log(LogLevel::success, QStringLiteral("Fenêtre principale rouverte : « %1 ».").arg(windowName(*window)));
    }
    // Read before the window is raised, so that an unreadable window is refused without being
    // touched.
    const auto frame = window->frame();
    if (!frame)
        throw InsertionError::mainWindowUnavailable(
            QStringLiteral("Fenêtre principale du projet illisible. Rien n'a été modifié."));
    window->perform(QStringLiteral("AXRaise"));
    window->setAttribute(QStringLiteral("AXMain"), platform::ax::Value::boolean(true));
    // Raising takes effect later, so Logic is asked until it names this window as its main one.
    // Running out of time is not an error: the window is returned after 1 s all the same.
    const auto deadline = services_.clock.now() + 1s;
    while (services_.clock.now() < deadline) {
        services_.clock.sleep(100ms);
        const auto main = app.attribute(QStringLiteral("AXMainWindow"));
        const auto element = main ? main->asElement() : std::nullopt;
        if (element && AXNode(*element) == *window)
            break;
    }
    services_.clock.sleep(100ms);
    return {*window, *frame};
}

// The result tells the caller whether there is something to reopen: closed is returned only when
// this call shut the panel. A panel already closed gives nothingToDo and must stay closed
// afterwards; an unknown state and a refused closing both give failed.
BrowserClosing LogicProDriver::closeBrowserWhileWorking(const QString& purpose) {
    switch (browserPanelState()) {
    case BrowserPanelState::unknown:
        log(LogLevel::warning, QStringLiteral("État du Browser de Logic inconnu (bouton Library introuvable)."));
        return BrowserClosing::failed;
    case BrowserPanelState::closed:
        return BrowserClosing::nothingToDo;
    case BrowserPanelState::open:
        break;
    }
    if (!setBrowserOpen(false))
        return BrowserClosing::failed;
    log(LogLevel::info, QStringLiteral("Browser de Logic fermé le temps de %1 (rouvert à la fin).").arg(purpose));
    return BrowserClosing::closed;
}

} // namespace orvane::logic
