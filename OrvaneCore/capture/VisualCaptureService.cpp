#include "OrvaneCore/capture/VisualCaptureService.h"

#include "platform/SharedInstance.h"

namespace orvane {

VisualCaptureService::VisualCaptureService(QObject* parent) : QObject(parent) {}

VisualCaptureService& VisualCaptureService::shared() {
    return platform::SharedInstance<VisualCaptureService>::get();
}

std::unique_ptr<VisualCaptureService> VisualCaptureService::makeShared() {
    return std::make_unique<VisualCaptureService>();
}

} // namespace orvane
