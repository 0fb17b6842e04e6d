// Logic's Browser panel: recognising it, telling whether it shows and showing or hiding it with
// the control bar's Library button, so that walks never look for strips or headers inside it.

#include "LogicOrvane/driver/Controls.h"
#include "LogicOrvane/driver/LogicProDriver.h"
#include "LogicOrvane/driver/Windows.h"

#include <chrono>

namespace orvane::logic {

using namespace std::chrono_literals;

BrowserPanelState LogicProDriver::browserPanelState() {
    const auto window = trackList_.tracksWindow();
    if (!window)
        return BrowserPanelState::unknown;
    return browser_.stateIn(*window, libraryButton(*window));
}

bool LogicProDriver::setBrowserOpen(bool open) {
    const auto window = trackList_.tracksWindow();
    if (!window) {
        log(LogLevel::info, QStringLiteral("Pas de fenêtre principale « … - %1 » ouverte : Browser non cherché.")
                                .arg(labels_.localizedLabel(LogicLabel::tracks)));
        return false;
    }
    const auto button = libraryButton(*window);
    if (!button) {
        log(LogLevel::warning, QStringLiteral("Bouton Browser introuvable : état du panneau inchangé."));
        return false;
    }
    const BrowserPanelState wanted = open ? BrowserPanelState::open : BrowserPanelState::closed;
    if (browser_.stateIn(*window, button) == wanted)
        return true;

    button->first.setMessagingTimeout(0.5f);
    const platform::ax::Error pressed = button->first.perform(QStringLiteral("AXPress"));
    const auto& frame = button->second.frame;
    if (pressed != platform::ax::Error::Success && pressed != platform::ax::Error::CannotComplete && frame &&
        frame->width() > 0 && frame->height() > 0)
        postMouseClick(frame->center());

    const auto deadline = services_.clock.now() + 1s;
    while (true) {
        services_.clock.sleep(100ms);
        // A poll that does not find the button does not count.
        if (const auto again = libraryButton(*window); again && browser_.stateIn(*window, again) == wanted) {
            log(LogLevel::info, open ? QStringLiteral("Browser rouvert.") : QStringLiteral("Browser refermé."));
            return true;
        }
        if (services_.clock.now() > deadline) {
            log(LogLevel::warning, QStringLiteral("Le Browser n'a pas pu être %1.")
                                       .arg(open ? QStringLiteral("rouvert") : QStringLiteral("refermé")));
            return false;
        }
    }
}

} // namespace orvane::logic
