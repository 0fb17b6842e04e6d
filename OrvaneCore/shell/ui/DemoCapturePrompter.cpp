/*
 * Answers an alert itself when it offers the capture's start button, and passes the rest to the
 * wrapped prompter.
 */
#include "OrvaneCore/shell/ui/DemoCapturePrompter.h"

namespace orvane {

platform::AlertResponse DemoCapturePrompter::alert(const platform::AlertRequest& request) {
    // The answer is the button's index: 1 when it is second.
    if (const qsizetype start = request.buttons.indexOf(startButton); start >= 0)
        return {.button = int(start), .checkboxChecked = request.checkboxChecked, .text = {}};
    return other_.alert(request);
}

std::optional<QString> DemoCapturePrompter::savePanel(const platform::SavePanelRequest& request) {
    return other_.savePanel(request);
}

std::optional<QStringList> DemoCapturePrompter::openPanel(const platform::OpenPanelRequest& request) {
    return other_.openPanel(request);
}

} // namespace orvane
