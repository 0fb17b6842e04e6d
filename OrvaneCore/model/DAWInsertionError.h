#pragma once
// How a failed DAW session call is classed and worded. Each edition throws its own errors of
// this kind; the core reads nothing of them beyond these six answers.

#include <QString>
#include <QStringList>
#include <exception>
#include <optional>

namespace orvane {

class DAWInsertionError : public std::exception {
public:
    // The French sentence logged and shown for the failure.
    virtual QString message() const = 0;
    // The failure concerns this plug-in only: a running chain skips the item and goes on.
    virtual bool isPluginSpecific() const = 0;
    // Menu entries seen while looking for the plug-in, logged when not empty.
    virtual QStringList menuItems() const = 0;
    // Present when the plug-in cannot go on a Mono track without instrument.
    virtual std::optional<QString> monoTrackPluginName() const = 0;
    // The journal adds the tip that names the driver's diagnostic command.
    virtual bool suggestsInterfaceAnalysis() const = 0;
    // The user refused in the DAW: reported as a cancellation, not as a fault.
    virtual bool isCancelledByUser() const = 0;
};

} // namespace orvane
