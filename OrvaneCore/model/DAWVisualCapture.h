#pragma once
// Photographing plug-in windows inside the DAW (native devices, and plug-ins that fail outside
// it), offered by a driver that can do it. Used on the main thread by the capture sheet and the
// library window.

#include "OrvaneCore/model/AudioPlugin.h"
#include "OrvaneCore/model/PluginType.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <optional>

namespace orvane {

class DAWVisualCapture : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    virtual bool canCapture(PluginType type) const = 0;
    // The plug-ins of both lists this capture would photograph; only those without a picture
    // when `onlyMissing`.
    virtual QList<AudioPlugin> capturablePlugins(const QList<AudioPlugin>& nativePlugins,
                                                 const QList<AudioPlugin>& otherPlugins, bool onlyMissing) const = 0;
    // The capture sheet's batch: journals what was asked (with the note about the hidden plug-ins
    // left out, when there is one), then starts the run, which reports into the capture service.
    virtual void logBatchRequest(const QList<AudioPlugin>& nativePlugins, const QList<AudioPlugin>& otherPlugins,
                                 bool onlyMissing, const std::optional<QString>& hiddenNote) = 0;
    // Starts a capture run inside the DAW for the plug-in, with the run's own checks and summary.
    virtual void startBatch(const AudioPlugin& plugin) = 0;
    virtual void capture(const AudioPlugin& plugin) = 0;
    // Native devices this DAW version does not offer; unavailableNativeKeysChanged() tells views.
    virtual QSet<QString> unavailableNativeKeys() const = 0;
    virtual void clearUnavailableMarks() = 0;
    virtual std::optional<QString> dawVersion() const = 0;
    // Explanation shown in the capture sheet.
    virtual QString helpText() const = 0;
    // SF Symbols name of the DAW's icon.
    virtual QString symbolName() const = 0;

signals:
    void unavailableNativeKeysChanged();
};

} // namespace orvane
