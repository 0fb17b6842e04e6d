#include "OrvaneCore/shell/AppCoordinator.h"

#include "OrvaneCore/insertion/AccessibilityPermission.h"
#include "OrvaneCore/library/PluginLibrary.h"
#include "OrvaneCore/model/DAWDriver.h"
#include "OrvaneCore/model/Orvane.h"
#include "OrvaneCore/visuals/VisualMerge.h"
#include "platform/MainBundle.h"
#include "platform/SharedInstance.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QWindow>

namespace orvane {

AppCoordinator::AppCoordinator(QObject* parent) : AppCoordinator(Collaborators{}, parent) {}

AppCoordinator::AppCoordinator(const Collaborators& collaborators, QObject* parent)
    : QObject(parent), ownedLibrary_(collaborators.library ? nullptr : std::make_unique<PluginLibrary>()),
      library_(collaborators.library ? collaborators.library : ownedLibrary_.get()),
      permission_(collaborators.permission ? collaborators.permission : &AccessibilityPermission::shared()),
      ownedCaptureActivity_(collaborators.captureActivity ? nullptr : std::make_unique<family::CaptureActivity>()),
      captureActivity_(collaborators.captureActivity ? collaborators.captureActivity : ownedCaptureActivity_.get()),
      bundleIdentifier_(
          collaborators.bundleIdentifier.value_or(platform::MainBundle::shared().bundle.bundleIdentifier())),
      processIdentifier_(collaborators.processIdentifier.value_or(qint32(QCoreApplication::applicationPid()))),
      launchOffer_(collaborators.launchOffer ? collaborators.launchOffer : [](const PluginLibrary& library) {
          VisualMerge::shared().offerAtLaunch(library);
      }) {}

AppCoordinator::~AppCoordinator() = default;

void AppCoordinator::start() {
    // An empty identifier writes no record; the start-up goes on.
    captureActivity_->write(false, std::nullopt, bundleIdentifier_, processIdentifier_);
    permission_->startMonitoring();
    if (Orvane::driver()->requiresAccessibility())
        permission_->requestPrompt();
    library_->scan([self = QPointer<AppCoordinator>(this)] {
        if (!self)
            return;
        self->launchOffer_(*self->library_);
        emit self->launchScanFinished();
    });
}

void AppCoordinator::showLibrary() {
    if (openWindowAction_) {
        openWindowAction_(libraryWindowID);
        return;
    }
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return;
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        if (window->objectName() == libraryWindowID) {
            window->raise();
            window->requestActivate();
            return;
        }
    }
}

AppCoordinator& AppCoordinator::shared() {
    return platform::SharedInstance<AppCoordinator>::get();
}

std::unique_ptr<AppCoordinator> AppCoordinator::makeShared() {
    return std::make_unique<AppCoordinator>();
}

} // namespace orvane
