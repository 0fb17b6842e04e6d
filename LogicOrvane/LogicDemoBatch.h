#pragma once
// LogicOrvane's demo batch, asked through Logic as the capture sheet's DAW button asks it: eight
// of Logic's own plug-ins of every kind the capture handles, or, when ORVANE_DEMO_CAPTURE_EVERY=1,
// every one of them the sheet offers (the batch itself then leaves out those with a picture).

#include "OrvaneCore/model/AudioPlugin.h"

#include <QList>
#include <QStringList>

namespace orvane::logic {

class LogicDemoBatch {
public:
    static inline const char* everyVariable = "ORVANE_DEMO_CAPTURE_EVERY";

    // The eight, in the order the demo names them.
    static const QStringList& names();
    // Whether the environment asks for every one.
    static bool isEveryRequested();
    // From the Logic plug-ins the sheet offers: the eight found there, in their order, or all of them.
    static QList<AudioPlugin> pick(const QList<AudioPlugin>& natives, bool every);
};

} // namespace orvane::logic
