#pragma once
// The DAW's capture for tests of the capture service: it accepts the plug-in types a test says,
// records the plug-ins handed to startBatch, and offers nothing else.

#include "OrvaneCore/model/DAWVisualCapture.h"

#include <QStringList>

namespace orvane::testing {

class FakeDAWVisualCapture : public DAWVisualCapture {
public:
    bool canCapture(PluginType) const override { return accepts; }
    QList<AudioPlugin> capturablePlugins(const QList<AudioPlugin>&, const QList<AudioPlugin>&, bool) const override {
        return {};
    }
    void logBatchRequest(const QList<AudioPlugin>&, const QList<AudioPlugin>&, bool, const QString&) override {}
    void startBatch(const AudioPlugin& plugin) override { started.append(plugin.name); }
    void capture(const AudioPlugin&) override {}
    QSet<QString> unavailableNativeKeys() const override { return {}; }
    void clearUnavailableMarks() override {}
    std::optional<QString> dawVersion() const override { return std::nullopt; }
    QString helpText() const override { return {}; }
    QString symbolName() const override { return {}; }

    bool accepts = true;
    QStringList started; // names, in order
};

} // namespace orvane::testing
