/*
 * Gives each Hub test a world of its own: a temporary directory behind the paths, fakes for the
 * collaborators, and a HubModel wired to them. The model is built on the first call to model(), so
 * a test installs bundles, stores settings or changes paths first when the model must find them at
 * its creation. Application starts go in through the fake workspace, queued work waits until the
 * test runs the queue, and results are read from the model's message or from what the fakes
 * recorded.
 */
#pragma once
// A Hub model over fakes: a temporary system root and home with application bundles written in the
// test, a scriptable workspace, virtual time and scripted answers to alerts.

#include "OrvaneHub/HubModel.h"
#include "platform/fakes/BundleFixture.h"
#include "platform/fakes/FakeDistributedNotifications.h"
#include "platform/fakes/FakeLoginItemService.h"
#include "platform/fakes/FakeLoginRecords.h"
#include "platform/fakes/FakeRunningApplication.h"
#include "platform/fakes/FakeSystemInfo.h"
#include "platform/fakes/FakeUserDefaults.h"
#include "platform/fakes/FakeWorkspace.h"
#include "platform/fakes/ManualMainQueue.h"
#include "platform/fakes/ScriptedPrompter.h"
#include "platform/fakes/VirtualClock.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace orvane::hub::testing {

class HubFixture : public ::testing::Test {
protected:
    // Only the system Applications folder is created. The home, support and Desktop folders are
    // just names at this point.
    HubFixture() {
        paths.systemRoot = dir.filePath("root");
        paths.home = dir.filePath("home");
        paths.applicationSupport = dir.filePath("home/.local/share");
        paths.desktop = dir.filePath("home/Desktop");
        QDir().mkpath(paths.systemRoot + "/Applications");
    }

    HubModel& model() {
        if (!model_)
            model_ = std::make_unique<HubModel>(HubModel::Collaborators{defaults, workspace, notifications, clock,
                                                                        queue, prompter, loginItems, loginRecords,
                                                                        paths, system, mainBundle});
        return *model_;
    }

    // Writes `Name.app` with that identifier and version under the folder and returns its path.
    QString install(const QString& folder, const QString& name, const QString& identifier,
                    const QString& version = "1.0") {
        // The same folder and name give the same path, so two copies of one application need
        // different folders or names.
        const QString path = QDir(folder).filePath(name + ".app");
        EXPECT_TRUE(platform::BundleFixture::write(path, platform::BundleFixture::info(identifier, version)));
        return path;
    }
    QString applications() const { return paths.systemRoot + "/Applications"; }

    std::shared_ptr<platform::FakeRunningApplication> run(qint64 pid, const QString& identifier, const QString& bundle,
                                                          bool notify = true) {
        auto application = std::make_shared<platform::FakeRunningApplication>(pid, identifier, bundle);
        // With notify false the application only joins the running list: the workspace shows it
        // when asked, but its launch is not announced.
        if (notify)
            workspace.launch(application);
        else
            workspace.running.push_back(application);
        return application;
    }

    QStringList messages() const {
        QStringList texts;
        for (const auto& alert : prompter.alerts)
            texts.append(alert.text);
        return texts;
    }

    QTemporaryDir dir;
    platform::AppPaths paths;
    platform::FakeUserDefaults defaults;
    platform::FakeWorkspace workspace;
    platform::FakeDistributedNotifications notifications;
    platform::VirtualClock clock;
    // Takes the clock at construction, so the clock has to stay declared above it.
    platform::ManualMainQueue queue{clock};
    platform::ScriptedPrompter prompter;
    platform::FakeLoginItemService loginItems;
    platform::FakeLoginRecords loginRecords;
    platform::FakeSystemInfo system;
    platform::MainBundle mainBundle;

private:
    // Declared last so that it is destroyed first, while the fakes handed to it still exist.
    std::unique_ptr<HubModel> model_;
};

} // namespace orvane::hub::testing
