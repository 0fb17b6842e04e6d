// What the driver posts to Logic as a user would: a mouse click at a point, the Escape key, and
// the journal line listing a slot's actions before its gestures are tried.

#include "LogicOrvane/driver/LogicProDriver.h"
#include "platform/MacKeyCodes.h"

#include <chrono>

namespace orvane::logic {

namespace {

using namespace std::chrono_literals;

// The action names, each cut to its first line.
QString actionNamesText(const AXNode& element) {
    // A custom action's name may run over several lines, of which the journal keeps the first.
    QStringList names;
    for (const QString& action : element.actionNames())
        names << action.section(u'\n', 0, 0);
    return names.isEmpty() ? QStringLiteral("(aucune)") : names.join(QStringLiteral(", "));
}

// An empty text counts as missing, so that value_or moves on to the next candidate instead of
// showing a blank name.
std::optional<QString> present(const std::optional<QString>& text) {
    return text && !text->isEmpty() ? text : std::nullopt;
}

} // namespace

void LogicProDriver::postMouseClick(QPointF point) {
    platform::InputSynth& input = services_.input;
    // The position is read before the click, which moves the pointer, and put back afterwards; if
    // it could not be read, the pointer stays at the click point.
    const auto pointer = input.pointer();
    input.postMouse(platform::InputReceiver::Mouse::LeftDown, point);
    services_.clock.sleep(40ms);
    input.postMouse(platform::InputReceiver::Mouse::LeftUp, point);
    services_.clock.sleep(40ms);
    if (pointer)
        input.warpPointer(*pointer);
}

// Sends Escape, then polls openMenu every 50 ms. A menu still open past 400 ms gets one second
// Escape; at 800 ms the wait ends with a warning and a plain return, so a caller that needs the
// menu gone must look again. With exact sleeps, the check at 400 ms still waits, the one at 450 ms
// resends and the one at 800 ms gives up.
void LogicProDriver::sendEscape() {
    const auto post = [this] {
        services_.input.postKey(pid, platform::MacKeyCodes::escape, 0, true);
        services_.input.postKey(pid, platform::MacKeyCodes::escape, 0, false);
    };
    post();
    const auto start = services_.clock.now();
    bool resent = false;
    for (;;) {
        services_.clock.sleep(50ms);
        if (!openMenu())
            return;
        const auto elapsed = services_.clock.now() - start;
        if (elapsed >= 800ms) {
            log(LogLevel::warning, QStringLiteral("Menu de Logic toujours ouvert après Échap."));
            return;
        }
        if (!resent && elapsed > 400ms) {
            post();
            resent = true;
        }
    }
}

void LogicProDriver::logSlotActions(const AXNode& slot, const QString& label) {
    QStringList parts{QStringLiteral("groupe : ") + actionNamesText(slot)};
    for (const AXNode& child : slot.children()) {
        const AXNode::Snapshot snapshot = child.snapshot();
        const QString role = present(snapshot.role).value_or(QStringLiteral("?"));
        const QString name = present(snapshot.description)
                                 .value_or(present(snapshot.title).value_or(present(snapshot.role).value_or("?")));
        parts << QStringLiteral("%1 [%2] : %3").arg(name, role, actionNamesText(child));
    }
    log(LogLevel::info, QStringLiteral("Actions AX du slot « %1 » — %2").arg(label, parts.join(QStringLiteral(" · "))));
}

} // namespace orvane::logic
