/*
 * Asks the DAW's capture for one batch and follows that run to its end. run() builds the capture
 * sheet's content, lets the caller's pick choose plug-ins from it, logs the request, then listens
 * to the service's signals until it stops. The chosen batch stays in asked_, which blocks a second
 * request and is what shownScope() counts makers and types from.
 */
#include "OrvaneCore/shell/ui/DemoCapture.h"

#include "OrvaneCore/capture/VisualCaptureService.h"
#include "OrvaneCore/model/DAWDriver.h"
#include "OrvaneCore/model/DAWVisualCapture.h"

#include <QPair>
#include <QtGlobal>

#include <algorithm>
#include <memory>

namespace orvane {

bool DemoCapture::isRequested() {
    return qEnvironmentVariable(variable) == QStringLiteral("1");
}

DemoCapture::Batch DemoCapture::leadingItems(const CaptureSheetContent& sheet, qsizetype count) {
    Batch batch;
    // A count above the selection's size is cut to it, since first() accepts no more; a negative
    // count must not be passed.
    for (const AudioPlugin& plugin : sheet.dawSelection.first(std::min(count, sheet.dawSelection.size())))
        (plugin.isNativeDAWPlugin ? batch.natives : batch.others).append(plugin);
    return batch;
}

void DemoCapture::run(const CaptureSheetContent::Sources& sources, const Pick& pick, std::function<void()> ended) {
    const std::shared_ptr<DAWVisualCapture> capture = sources.driver.visualCapture();
    if (asked_ || !capture || !pick)
        return ended();
    const CaptureSheetContent sheet = CaptureSheetContent::make(sources, std::nullopt, std::nullopt);
    const std::optional<Batch> batch = pick(sheet);
    if (!batch || (batch->natives.isEmpty() && batch->others.isEmpty()))
        return ended();
    // Set before the request goes out, so a refused run also counts as asked.
    asked_ = batch;

    // The request starts the run or refuses it before it returns.
    capture->logBatchRequest(batch->natives, batch->others, false, sheet.dawHiddenNote);
    const VisualCaptureService& service = sources.service;
    if (!service.isRunning())
        return ended();
    // The slot disconnects itself, so it needs a handle that connect() fills in only after the
    // slot exists; sharing it solves that.
    auto lastItem = std::make_shared<QMetaObject::Connection>();
    *lastItem = connect(&service, &VisualCaptureService::currentNameChanged, this, [this, &service, lastItem] {
        // With a total of 5, this returns until 4 items are processed.
        if (!service.isRunning() || !service.currentName() || service.processed() + 1 < service.total())
            return;
        disconnect(*lastItem);
        emit lastItemStarted();
    });
    auto end = std::make_shared<QMetaObject::Connection>();
    *end = connect(&service, &VisualCaptureService::isRunningChanged, this,
                   [&service, end, lastItem, ended = std::move(ended)] {
                       if (service.isRunning())
                           return;
                       // Both connections go before the callback, so a later run of the service
                       // cannot call it again.
                       disconnect(*end);
                       disconnect(*lastItem);
                       ended();
                   });
}

DemoCapture::Scope DemoCapture::shownScope() const {
    if (!asked_)
        return {};
    const QList<AudioPlugin> plugins = asked_->natives + asked_->others;
    QList<QPair<QString, int>> makers;
    for (const AudioPlugin& plugin : plugins) {
        const auto known = std::find_if(makers.begin(), makers.end(),
                                        [&plugin](const auto& entry) { return entry.first == plugin.manufacturer; });
        if (known == makers.end())
            makers.append({plugin.manufacturer, 1});
        else
            ++known->second;
    }
    Scope scope;
    // max_element keeps the first of equal counts: A 2, B 2 gives A.
    const auto most = std::max_element(makers.cbegin(), makers.cend(),
                                       [](const auto& a, const auto& b) { return a.second < b.second; });
    if (most != makers.cend())
        scope.manufacturer = most->first;
    // front() needs an item, and run() stores only batches that have one.
    const PluginType type = plugins.front().effectiveType();
    if (std::all_of(plugins.cbegin(), plugins.cend(),
                    [type](const AudioPlugin& plugin) { return plugin.effectiveType() == type; }))
        scope.type = type;
    return scope;
}

} // namespace orvane
