/*
 * Keeps a correction panel in step with the library by running regroup(), then refresh(), at once
 * and on each change.
 */
#include "OrvaneCore/layouts/ui/MatchingCorrectionPanel.h"

#include "OrvaneCore/library/PluginLibrary.h"

namespace orvane {

MatchingCorrectionPanel::MatchingCorrectionPanel(const Texts& texts, QSize size, QSize minimum, const Stores& stores,
                                                 QWidget* parent)
    : MaintenancePanel(texts, size, minimum, parent), stores_(stores) {}

void MatchingCorrectionPanel::followLibrary() {
    const auto again = [this] {
        regroup();
        refresh();
    };
    // With `this` as context, the connection ends with the panel.
    connect(&stores_.library, &PluginLibrary::changed, this, again);
    again();
}

} // namespace orvane
