// Opening a slot's plug-in menu by the gestures Logic answers, and its legacy form.

#include "LogicOrvane/driver/InsertionError.h"
#include "LogicOrvane/driver/LogicProDriver.h"

#include <chrono>
#include <functional>
#include <utility>

namespace orvane::logic {

namespace {

using namespace std::chrono_literals;

constexpr auto menuWait = 1s;
constexpr auto menuPoll = 50ms;
constexpr auto straySettle = 150ms;

struct Gesture {
    QString label;
    std::function<void()> action;
};

// Each action name's lines trimmed and joined with " / ", the names with ", ".
QString emptySlotActionsText(const QStringList& actions) {
    QStringList names;
    for (const QString& action : actions) {
        QStringList lines;
        for (const QString& line : action.split(u'\n')) {
            if (const QString trimmed = line.trimmed(); !trimmed.isEmpty())
                lines << trimmed;
        }
        names << lines.join(QStringLiteral(" / "));
    }
    return names.isEmpty() ? QStringLiteral("(aucune)") : names.join(QStringLiteral(", "));
}

} // namespace

std::optional<AXNode> LogicProDriver::waitForOpenMenu(platform::Clock::Duration timeout) {
    const auto deadline = services_.clock.now() + timeout;
    while (true) {
        if (auto menu = openMenu())
            return menu;
        if (services_.clock.now() >= deadline)
            return std::nullopt;
        services_.clock.sleep(menuPoll);
    }
}

AXNode LogicProDriver::openSlotMenu(const Slot& slot) {
    if (openMenu()) {
        log(LogLevel::warning,
            QStringLiteral("Un menu de Logic est encore ouvert : fermeture avant d'ouvrir celui du slot."));
        sendEscape();
    }
    slot.node.setMessagingTimeout(0.5f);
    const QStringList actions = slot.node.actionNames();
    const QString showMenuAction = QStringLiteral("AXShowMenu");

    QList<Gesture> gestures;
    if (!slot.content.isEmpty()) {
        logSlotActions(slot.node, slot.content);
        if (slot.menuButton) {
            const AXNode button = *slot.menuButton;
            gestures.append({QStringLiteral("bouton « list » du slot"), [button] { pressWithShortTimeout(button); }});
        }
        if (actions.contains(showMenuAction))
            gestures.append({showMenuAction, [&slot] { showMenu(slot.node); }});
        if (const auto arrow = slotMenuButton(slot)) {
            const QString title = arrow->title().value_or(QString());
            gestures.append(
                {QStringLiteral("bouton menu « %1 »").arg(title.isEmpty() ? QStringLiteral("flèche") : title),
                 [arrow] { pressMenuButton(*arrow); }});
        }
        gestures.append({QStringLiteral("survol + clic sur la flèche"), [this, &slot] { guardedHoverClick(slot); }});
    } else {
        log(LogLevel::info, QStringLiteral("Actions AX du slot : ") + emptySlotActionsText(actions));
        if (actions.contains(QStringLiteral("AXPress")))
            gestures.append({QStringLiteral("AXPress"), [&slot] { slot.node.perform(QStringLiteral("AXPress")); }});
        if (actions.contains(showMenuAction))
            gestures.append({showMenuAction, [&slot] { showMenu(slot.node); }});
        gestures.append({QStringLiteral("clic souris"), [this, &slot] { guardedClick(slot); }});
    }

    for (const Gesture& gesture : std::as_const(gestures)) {
        const QList<AXNode> before = elementList(app.attribute(QStringLiteral("AXWindows")));
        gesture.action();
        if (const auto menu = waitForOpenMenu(menuWait)) {
            log(LogLevel::info, QStringLiteral("Menu ouvert via %1.").arg(gesture.label));
            checkMenuOpenedOnTestTrack(gesture.label);
            return *menu;
        }
        closeStrayWindows(before);
        log(LogLevel::warning, QStringLiteral("%1 n'a pas ouvert de menu.").arg(gesture.label));
    }
    throw InsertionError(InsertionError::Case::menuDidNotOpen);
}

std::optional<AXNode> LogicProDriver::openLegacyMenu(const Slot& slot) {
    QList<AXNode> candidates;
    if (!slot.content.isEmpty() && slot.menuButton)
        candidates << *slot.menuButton;
    candidates << slot.node;
    bool anyAction = false;
    for (const AXNode& candidate : std::as_const(candidates)) {
        const auto action = legacyMenuActionName(candidate);
        if (!action)
            continue;
        anyAction = true;
        const QString shown = action->section(u'\n', 0, 0);
        candidate.setMessagingTimeout(0.5f);
        const auto code = candidate.perform(*action);
        if (const auto menu = waitForOpenMenu(menuWait)) {
            log(LogLevel::info, QStringLiteral("Menu legacy ouvert via l'action AX « %1 ».").arg(shown));
            return menu;
        }
        log(LogLevel::warning, QStringLiteral("L'action AX « %1 » n'a pas ouvert de menu (erreur %2).")
                                   .arg(shown)
                                   .arg(static_cast<qint32>(code)));
    }
    if (!anyAction)
        log(LogLevel::warning, QStringLiteral("Aucune action AX « menu legacy » sur ce slot."));
    return std::nullopt;
}

void LogicProDriver::closeStrayWindows(const QList<AXNode>& before) {
    services_.clock.sleep(straySettle);
    for (const AXNode& window : elementList(app.attribute(QStringLiteral("AXWindows")))) {
        if (before.contains(window))
            continue;
        const QString title = window.title().value_or(QString());
        const QString shown = title.isEmpty() ? QStringLiteral("plugin") : title;
        // Closing a question would answer it for the user.
        if (isLogicQuestion(window)) {
            log(LogLevel::info,
                QStringLiteral("Fenêtre « %1 » ouverte pendant le geste : question de Logic laissée ouverte "
                               "(répondez dans Logic).")
                    .arg(shown));
            continue;
        }
        log(LogLevel::info, QStringLiteral("Fenêtre « %1 » ouverte par erreur : fermeture.").arg(shown));
        const auto button = window.attribute(QStringLiteral("AXCloseButton"));
        if (const auto element = button ? button->asElement() : std::nullopt)
            AXNode(*element).perform(QStringLiteral("AXPress"));
    }
}

} // namespace orvane::logic
