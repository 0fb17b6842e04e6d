// The switch of a Mono audio strip to Stereo: Logic leaves the stereo-only plug-ins out of a Mono
// strip's slot menus. The strip's format button is pressed, clicked when the press is refused,
// and read again on the strip Logic draws after the switch.

#include "LogicOrvane/driver/Controls.h"
#include "LogicOrvane/driver/InsertionError.h"
#include "LogicOrvane/driver/LogicProDriver.h"
#include "LogicOrvane/driver/MenuItems.h"

#include <chrono>

namespace orvane::logic {

using namespace std::chrono_literals;

namespace {

// Each of the three rounds presses once and then waits up to 1.5 s for the strip to show its new
// format, so a strip that stays Mono costs about 4.5 s before the exception.
constexpr int switchClicks = 3;
constexpr auto switchPoll = 150ms;
constexpr auto switchWait = 1500ms;
constexpr auto settleAfterSwitch = 250ms;

QString formatName(InputFormat format) {
    switch (format) {
    case InputFormat::mono:
        return QStringLiteral("mono");
    case InputFormat::stereo:
        return QStringLiteral("stereo");
    case InputFormat::unknown:
        break;
    }
    return QStringLiteral("unknown");
}

// The button's value, else its description, else "?".
QString formatText(const AXNode::Snapshot& button) {
    for (const auto* text : {&button.value, &button.description})
        if (text->has_value() && !(*text)->isEmpty())
            return **text;
    return QStringLiteral("?");
}

} // namespace

// Returns the strip as last read after the switch. Nothing returned means that the strip passed in
// was left untouched, because it has no format button or its format is not Mono. Throws when no
// round brings the strip out of Mono.
std::optional<AXNode> LogicProDriver::ensureStereoInput(const AXNode& strip, const AXNode& window,
                                                        const QRectF& frame) {
    const std::optional<ElementWithSnapshot> first = inputFormatControl(strip);
    if (!first) {
        log(LogLevel::info,
            QStringLiteral("Bouton de format d'entrée introuvable sur la tranche (piste non audio ?)."));
        return std::nullopt;
    }
    const InputFormat format = inputFormat(first->second);
    log(LogLevel::info, QStringLiteral("Format d'entrée de la piste : %1 (« %2 »).")
                            .arg(formatName(format), formatText(first->second)));
    // An unreadable format is left alone like Stereo, since pressing the button blindly could turn
    // a Stereo strip to Mono.
    if (format != InputFormat::mono)
        return std::nullopt;
    log(LogLevel::warning,
        QStringLiteral("Piste en Mono : Logic masque les effets stéréo uniquement. Passage en Stéréo…"));

    AXNode current = strip;
    for (int click = 1; click <= switchClicks; ++click) {
        // Logic may have drawn the strip anew: its button then is another element.
        const ElementWithSnapshot button = inputFormatControl(current).value_or(*first);
        const platform::ax::Error pressed = pressWithShortTimeout(button.first);
        const auto& buttonFrame = button.second.frame;
        // CannotComplete may mean that the short timeout ran out while the press was being carried
        // out, and a click on top could switch the strip back. Other refusals get a mouse click,
        // provided the button has a frame with an area to aim at.
        if (pressed != platform::ax::Error::Success && pressed != platform::ax::Error::CannotComplete && buttonFrame &&
            buttonFrame->width() > 0 && buttonFrame->height() > 0)
            postMouseClick(buttonFrame->center());

        const auto deadline = services_.clock.now() + switchWait;
        // In this loop continue jumps to the deadline test, so a missing button or a strip still
        // in Mono is read again until the time is up; the next round then presses again.
        do {
            services_.clock.sleep(switchPoll);
            // When the selected strip cannot be found, the last one known is read again.
            if (const std::optional<AXNode> found = strips_.selectedStrip(window, frame).strip)
                current = *found;
            const std::optional<ElementWithSnapshot> reread = inputFormatControl(current);
            if (!reread)
                continue;
            switch (inputFormat(reread->second)) {
            case InputFormat::mono:
                continue;
            case InputFormat::stereo:
                log(LogLevel::success, QStringLiteral("Piste passée en Stéréo (clic %1).").arg(click));
                services_.clock.sleep(settleAfterSwitch);
                return current;
            case InputFormat::unknown:
                // Another press on an unreadable format could undo a switch that worked, so the
                // strip is returned as if it had.
                log(LogLevel::warning,
                    QStringLiteral("Format relu illisible après le clic : on suppose la piste en Stéréo."));
                return current;
            }
        } while (services_.clock.now() < deadline);
    }
    throw InsertionError(InsertionError::Case::stereoSwitchFailed);
}

} // namespace orvane::logic
