/*
 * Builds a DAW driver that offers capture for every plug-in type yet captures nothing. The driver
 * adds a single capture object to NoDAWDriver; that object's actions are empty and its other
 * answers are blank, so the one real decision is which plug-ins of a request it takes.
 */
#include "bench/support/CaptureServices.h"

#include "OrvaneCore/model/DAWVisualCapture.h"
#include "OrvaneCore/model/NoDAWDriver.h"

namespace orvane::bench {

namespace {

class VSTCapture : public DAWVisualCapture {
public:
    bool canCapture(PluginType) const override { return true; }
    QList<AudioPlugin> capturablePlugins(const QList<AudioPlugin>& natives, const QList<AudioPlugin>& others,
                                         bool) const override {
        // Natives go first and whole, whatever their format; the format test applies to the others
        // alone, which keep their order behind them.
        QList<AudioPlugin> kept = natives;
        for (const AudioPlugin& plugin : others) {
            if (plugin.format != PluginFormat::au)
                kept.append(plugin);
        }
        return kept;
    }
    void logBatchRequest(const QList<AudioPlugin>&, const QList<AudioPlugin>&, bool,
                         const std::optional<QString>&) override {}
    void startBatch(const AudioPlugin&) override {}
    void capture(const AudioPlugin&) override {}
    QSet<QString> unavailableNativeKeys() const override { return {}; }
    void clearUnavailableMarks() override {}
    std::optional<QString> dawVersion() const override { return std::nullopt; }
    QString helpText() const override { return {}; }
    QString symbolName() const override { return {}; }
};

class CapturingDriver : public NoDAWDriver {
public:
    std::shared_ptr<DAWVisualCapture> visualCapture() const override { return capture_; }

private:
    // Made once with the driver, so repeated visualCapture() calls share one object.
    std::shared_ptr<DAWVisualCapture> capture_ = std::make_shared<VSTCapture>();
};

} // namespace

std::shared_ptr<DAWDriver> CaptureServices::capturingDriver() {
    return std::make_shared<CapturingDriver>();
}

} // namespace orvane::bench
