// Opening a slot's plug-in menu by the gestures Logic answers, its legacy form, and the press of
// a plug-in's channel variant.

#include "LogicOrvane/driver/InsertionError.h"
#include "LogicOrvane/driver/LogicProDriver.h"

#include "OrvaneCore/model/TextNormalization.h"

#include <chrono>
#include <functional>
#include <utility>

namespace orvane::logic {

namespace {

using namespace std::chrono_literals;
using platform::ax::Error;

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

// The usable entry whose title key is one of `keys`.
std::optional<AXNode> entryWithKey(const QList<AXNode>& entries, const QStringList& keys) {
    for (const AXNode& entry : entries) {
        if (keys.contains(alphanumericKey(entry.title().value_or(QString()))))
            return entry;
    }
    return std::nullopt;
}

bool containsAny(const QString& key, const QStringList& parts) {
    for (const QString& part : parts) {
        if (!part.isEmpty() && key.contains(part))
            return true;
    }
    return false;
}

// Logic often closes the menu before it answers the press.
void pressMenuEntry(const AXNode& element) {
    element.setMessagingTimeout(1.0f);
    const Error code = element.perform(QStringLiteral("AXPress"));
    if (code != Error::Success && code != Error::CannotComplete)
        throw InsertionError::pressFailed(static_cast<qint32>(code));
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

QString LogicProDriver::chooseVariant(const AXNode& item, bool monoRequested) {
    const QString name = item.title().value_or(QString());
    const QString monoPath = name + QStringLiteral(" › Mono");
    std::optional<AXNode> submenu;
    if (menuChild(item))
        submenu = pressForMenu(item);
    QList<AXNode> entries;
    if (submenu) {
        for (const AXNode& entry : menuItems(*submenu)) {
            if (entry.isEnabled())
                entries << entry;
        }
    }
    if (!submenu || menuItems(*submenu).isEmpty()) {
        if (monoRequested) {
            log(LogLevel::warning,
                QStringLiteral("« %1 » n'a pas de sous-menu Mono / Stéréo : utilitaire Mono non chargé.").arg(name));
            throw InsertionError::menuItemNotFound(monoPath, {});
        }
        pressMenuEntry(item);
        return name;
    }
    QStringList titles;
    for (const AXNode& entry : std::as_const(entries))
        titles << entry.title().value_or(QString());
    log(LogLevel::info, QStringLiteral("Variantes proposées : ") + titles.join(QStringLiteral(", ")));
    if (entries.isEmpty() && !monoRequested) {
        pressMenuEntry(item);
        return name;
    }

    const QStringList& stereoKeys = LogicLabel(LogicLabel::stereo).matchKeys();
    const QStringList& monoKeys = LogicLabel(LogicLabel::mono).matchKeys();
    std::optional<AXNode> stereo = entryWithKey(entries, stereoKeys);
    if (!stereo) {
        for (const AXNode& entry : std::as_const(entries)) {
            const QString key = alphanumericKey(entry.title().value_or(QString()));
            // "Mono → Stéréo" holds both words and is no stereo entry.
            if (containsAny(key, stereoKeys) && !containsAny(key, monoKeys)) {
                stereo = entry;
                break;
            }
        }
    }
    const std::optional<AXNode> mono = entryWithKey(entries, monoKeys);

    std::optional<AXNode> chosen;
    QString reason;
    if (monoRequested) {
        if (!mono) {
            log(LogLevel::warning, QStringLiteral("Variante Mono introuvable sous « %1 » (proposées : %2).")
                                       .arg(name, titles.join(QStringLiteral(", "))));
            throw InsertionError::menuItemNotFound(monoPath, titles);
        }
        chosen = mono;
        reason = QStringLiteral("Mono demandé");
    } else if (stereo) {
        chosen = stereo;
        reason = QStringLiteral("Stéréo par défaut");
    } else if (mono) {
        chosen = mono;
        reason = QStringLiteral("pas de Stéréo proposée");
    } else {
        chosen = entries.first();
        reason = QStringLiteral("seule variante utilisable");
    }
    const QString title = chosen->title().value_or(QString());
    log(LogLevel::info, QStringLiteral("Variante choisie : « %1 » (%2).").arg(title, reason));
    pressMenuEntry(*chosen);
    return name + QStringLiteral(" › ") + title;
}

} // namespace orvane::logic
