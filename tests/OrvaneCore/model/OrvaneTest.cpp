/*
 * Checks the app name, support folder and driver that Orvane gives before, during and after a
 * configuration. The paths are replaced by fixed ones, so the folder is the data path followed by
 * the app name and a slash.
 */
#include "OrvaneCore/model/Orvane.h"
#include "OrvaneCore/model/NoDAWDriver.h"
#include "platform/AppPaths.h"
#include "platform/SharedInstance.h"
#include "tests/support/core/FakeDAWDriver.h"

#include <gtest/gtest.h>

using namespace orvane;

namespace {

TEST(OrvaneTest, ConfigurationNamesTheEditionAndItsFolder) {
    platform::AppPaths paths{"/data/share", "/home/u/Bureau", "/", "/home/u"};
    platform::SharedInstance<platform::AppPaths>::Scope pathsScope(paths);

    EXPECT_EQ(Orvane::appName(), "Orvane");
    EXPECT_FALSE(Orvane::isConfigured());
    EXPECT_EQ(Orvane::supportDirectory(), "/data/share/Orvane/");
    EXPECT_NE(dynamic_cast<NoDAWDriver*>(Orvane::driver().get()), nullptr);
    EXPECT_EQ(Orvane::driver(), Orvane::driver()); // made once

    auto driver = std::make_shared<orvane::testing::FakeDAWDriver>();
    {
        // configure() changes state shared by the whole process. The scope around it brings back
        // the name and the unconfigured state when the block ends; without it, later tests would
        // run as LogicOrvane.
        Orvane::ConfigurationScope scope("Orvane", Orvane::driver());
        Orvane::configure("LogicOrvane", driver);
        EXPECT_EQ(Orvane::appName(), "LogicOrvane");
        EXPECT_TRUE(Orvane::isConfigured());
        EXPECT_EQ(Orvane::driver(), driver);
        EXPECT_EQ(Orvane::supportDirectory(), "/data/share/LogicOrvane/");
        EXPECT_EQ(DAWDriver::defaultDiagnosticFileBaseName(), "LogicOrvane-diagnostic-AX");
    }
    EXPECT_EQ(Orvane::appName(), "Orvane");
    EXPECT_FALSE(Orvane::isConfigured());
}

} // namespace
