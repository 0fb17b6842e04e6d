// Undoing Logic's last actions one at a time through Edit › Undo (⌘Z when the menu cannot be
// used) while the selected strip is watched until it is back in the wanted shape.

#include "LogicOrvane/driver/LogicProDriver.h"
#include "LogicOrvane/driver/MenuItems.h"
#include "LogicOrvane/driver/StripSlots.h"
#include "LogicOrvane/driver/Windows.h"
#include "OrvaneCore/model/Plural.h"
#include "OrvaneCore/model/TextNormalization.h"
#include "platform/MacKeyCodes.h"

#include <chrono>

namespace orvane::logic {

namespace {

using namespace std::chrono_literals;
using platform::ax::Error;

// Time one undo gets to show in the strip before the next is sent. The clock is checked after each
// reading, so with undoPoll at 300 ms the readings fall at about 300, 600 … 2400 and 2700 ms, the
// last one past the limit.
constexpr auto undoWait = 2500ms;
constexpr auto undoPoll = 300ms;

QString undoCount(qint64 count) {
    return Plural::counted(count, QStringLiteral("annulation"));
}

// Finds the command by its shortcut, which does not depend on the menu's language. A modifiers
// value of 0 means Command alone; Redo on ⇧⌘Z carries the Shift bit and is turned down. An item
// lacking either attribute does not match.
bool isCommandZ(const AXNode& item) {
    const auto key = item.attribute(QStringLiteral("AXMenuItemCmdChar"));
    const auto modifiers = item.attribute(QStringLiteral("AXMenuItemCmdModifiers"));
    const auto character = key ? key->asString() : std::nullopt;
    const auto flags = modifiers ? modifiers->asInteger() : std::nullopt;
    return character && character->toUpper() == QStringLiteral("Z") && flags == 0;
}

} // namespace

bool LogicProDriver::undoUntilInstrumentSlot(int maximum, const QString& successText, const QString& failureText) {
    return undoUntil(maximum, successText, failureText,
                     [this](const AXNode& strip) { return isInstrumentStrip(strip); });
}

// The goal is at most limit loaded MIDI effects, not exactly limit: with a limit of 1, a strip
// holding 2 asks for another undo and one holding 1 or 0 stops. A strip whose slots give no list
// does not meet the goal, so undoing goes on.
bool LogicProDriver::undoUntilMIDIFXCount(int maximum, const QString& successText, const QString& failureText,
                                          int limit) {
    return undoUntil(maximum, successText, failureText, [this, limit](const AXNode& strip) {
        const auto loaded = loadedMIDIEffectSlots(stripSlots(strip));
        return loaded && loaded->size() <= limit;
    });
}

// Reads the strip before each undo as well as after it, so a strip already in shape costs no undo.
// Returns false when the project window has no frame, when performUndo sends nothing, or when
// maximum undos did not reach the goal; undos already sent stay done in each of these cases.
bool LogicProDriver::undoUntil(int maximum, const QString& successText, const QString& failureText,
                               const std::function<bool(const AXNode&)>& goal) {
    app.setAttribute(QStringLiteral("AXFrontmost"), platform::ax::Value::boolean(true));
    const auto window = projectWindow(app);
    const auto frame = window ? window->frame() : std::nullopt;
    if (!frame)
        return false;
    window->perform(QStringLiteral("AXRaise"));
    window->setAttribute(QStringLiteral("AXMain"), platform::ax::Value::boolean(true));
    // Logic gets a moment to come forward and raise the window before the strip is read.
    services_.clock.sleep(200ms);
    // A location without a strip counts as not reached, so goal is not called without a strip.
    const auto reached = [&](const StripLocation& location) { return location.strip && goal(*location.strip); };
    for (int undo = 1; undo <= maximum; ++undo) {
        if (reached(strips_.selectedStrip(*window, *frame))) {
            // This turn's undo has not been sent yet, hence undo - 1: found on the first turn, the
            // goal is logged with a count of 0.
            log(LogLevel::success, QStringLiteral("%1 (%2).").arg(successText, undoCount(undo - 1)));
            return true;
        }
        if (!performUndo())
            return false;
        log(LogLevel::info, QStringLiteral("Annuler (%1/%2)…").arg(undo).arg(maximum));
        // The wait starts once the command has been sent. The do loop reads the strip at least
        // once, and stops at the first reading that meets the goal so that no undo too many is
        // sent.
        const auto deadline = services_.clock.now() + undoWait;
        do {
            services_.clock.sleep(undoPoll);
            if (reached(strips_.selectedStrip(*window, *frame))) {
                log(LogLevel::success, QStringLiteral("%1 (%2).").arg(successText, undoCount(undo)));
                return true;
            }
        } while (services_.clock.now() <= deadline);
    }
    // Also reached at once when maximum is 0 or less: the loop does not run and the strip is not
    // read.
    log(LogLevel::error, QStringLiteral("%1 après %2.").arg(failureText, undoCount(maximum)));
    return false;
}

// True means an undo was sent, not that it took effect; undoUntil learns that from the strip. ⌘Z
// stands in when the menu or its item is not found or the press is refused.
bool LogicProDriver::performUndo() {
    // Posts the key down and then up to Logic's process. It returns true whatever comes of it, so
    // the callers can return its result directly.
    const auto commandZ = [this](const QString& reason) {
        log(LogLevel::warning, reason + QStringLiteral(" : envoi de ⌘Z."));
        services_.input.postKey(pid, platform::MacKeyCodes::z, platform::MacKeyCodes::command, true);
        services_.input.postKey(pid, platform::MacKeyCodes::z, platform::MacKeyCodes::command, false);
        return true;
    };
    const auto barItem = labels_.languageMenuItem();
    const auto menu = barItem ? menuChild(*barItem) : std::nullopt;
    if (!menu)
        return commandZ(QStringLiteral("menu Édition introuvable"));
    const auto barTitle = barItem->title();
    // A title outside the known names is reported, but the menu is used all the same.
    if (!LogicLabel(LogicLabel::edit).matchKeys().contains(alphanumericKey(barTitle.value_or(QString()))))
        labels_.reportUnlistedLabel(LogicLabel::edit, barTitle);
    const QString menuName = barTitle.value_or(QStringLiteral("Édition"));
    const auto item = undoMenuItem(*menu);
    if (!item) {
        QStringList titles;
        for (const AXNode& each : menuItems(*menu)) {
            if (const auto title = each.title())
                titles << *title;
        }
        labels_.reportLabelNotFound(QStringLiteral("Undo"), titles);
        return commandZ(QStringLiteral("« Annuler » absent du menu ") + menuName);
    }
    const QString itemName = item->title().value_or(QStringLiteral("Annuler"));
    // A disabled command ends the undoing here instead of falling back to ⌘Z. Testing it before
    // pressMenuCommand matters, because any reason returned by that function leads to ⌘Z.
    if (!item->isEnabled()) {
        log(LogLevel::warning, QStringLiteral("« %1 » est désactivé dans le menu %2.").arg(itemName, menuName));
        return false;
    }
    if (const auto refused = pressMenuCommand(*item, itemName, {}))
        return commandZ(*refused);
    log(LogLevel::info, QStringLiteral("Menu %1 › « %2 ».").arg(menuName, itemName));
    return true;
}

// The shortcut is tried over the whole menu before any title is, so an item in an unlisted
// language is still found. Titles serve only when no item carries ⌘Z.
std::optional<AXNode> LogicProDriver::undoMenuItem(const AXNode& menu) {
    const QList<AXNode> items = menuItems(menu);
    const LogicLabel undo = LogicLabel::undo;
    for (const AXNode& item : items) {
        if (!isCommandZ(item))
            continue;
        const auto title = item.title();
        // The shortcut is proof enough: an unknown title is reported and the item returned anyway.
        if (!undo.isPrefix(title))
            labels_.reportUnlistedLabel(undo, title);
        return item;
    }
    const LogicLabel history = LogicLabel::undoHistory;
    for (const AXNode& item : items) {
        const auto title = item.title();
        // An undo history title can begin with the same word as the undo command, so a prefix
        // match alone could pick the history item.
        if (undo.isPrefix(title) && !history.isContained(title))
            return item;
    }
    return std::nullopt;
}

} // namespace orvane::logic
