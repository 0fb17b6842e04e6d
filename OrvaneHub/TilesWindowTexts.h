#pragma once
// The texts of the tiles window that do not belong to a tile: the empty state, the mode label
// and its help, the DAWs not installed, and the time shown in the message banner.

#include "OrvaneHub/HubModel.h"

#include <QString>

namespace orvane::hub {

class TilesWindowTexts {
public:
    TilesWindowTexts() = delete;

    static QString emptyTitle();
    // "DAW cherchés : Logic Pro, Ableton Live. Installez-en un, puis cliquez sur « Actualiser »."
    static QString emptyDescription();
    static QString modeLabel(bool autoMode);
    static QString modeHelp(bool autoMode);
    // "Non installé : …", empty when every released DAW is installed.
    static QString notInstalled(const HubModel& model);
    // The time of day of a message, as French clocks read it.
    static QString bannerTime(const QDateTime& date);
};

} // namespace orvane::hub
