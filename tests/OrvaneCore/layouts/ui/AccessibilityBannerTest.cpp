#include "OrvaneCore/layouts/ui/AccessibilityBanner.h"

#include "OrvaneCore/model/Orvane.h"
#include "tests/support/core/FakeDAWDriver.h"
#include "tests/support/core/LibraryServices.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTextBrowser>
#include <gtest/gtest.h>

using namespace orvane;

namespace {

class AccessibilityBannerTest : public ::testing::Test, protected orvane::testing::LibraryServices {
protected:
    QStringList rowNames(const AccessibilityBanner& banner) const {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QStringList names;
        for (QObject* child : banner.children())
            if (auto* widget = qobject_cast<QWidget*>(child))
                names << widget->objectName();
        return names;
    }

    std::shared_ptr<orvane::testing::FakeDAWDriver> driver = std::make_shared<orvane::testing::FakeDAWDriver>();
    Orvane::ConfigurationScope configuration{"LogicOrvane", driver};
};

} // namespace

TEST_F(AccessibilityBannerTest, TheWarningRowComesFirstAndTheBannerHidesWhenNothingIsWrong) {
    accessibility.setTrusted(false);
    permission.refresh();
    {
        AccessibilityBanner banner(permission, warnings);
        EXPECT_TRUE(rowNames(banner).isEmpty());
        EXPECT_TRUE(banner.isHidden());
    }
    driver->answers.requiresAccessibility = true;
    AccessibilityBanner banner(permission, warnings);
    EXPECT_EQ(rowNames(banner), QStringList{"accessibility"});
    warnings.setCurrent(DAWWarning{.bannerText = "Live <b>ne</b> répond pas"});
    EXPECT_EQ(rowNames(banner), QStringList({"dawWarning", "accessibility"}));
    EXPECT_FALSE(banner.isHidden());
    EXPECT_EQ(banner.findChild<QWidget*>("dawWarning")->findChild<QTextBrowser*>("text")->toPlainText(),
              "Live <b>ne</b> répond pas");
    warnings.setCurrent(std::nullopt);
    EXPECT_EQ(rowNames(banner), QStringList{"accessibility"});
    // Granting the permission removes its row at the next refresh.
    accessibility.setTrusted(true);
    permission.refresh();
    EXPECT_TRUE(rowNames(banner).isEmpty());
    EXPECT_TRUE(banner.isHidden());
}
