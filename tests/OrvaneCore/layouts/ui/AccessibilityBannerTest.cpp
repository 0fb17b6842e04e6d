/*
 * Checks which rows the banner shows above the content, in what order, and how a long warning is
 * laid out. The banner observes two sources from the fixture, the accessibility permission and the
 * current DAW warning, and rebuilds or hides itself as they change. A fake driver decides whether
 * the permission is required at all. A change of trust reaches the banner only through a refresh
 * of the permission, whereas setting a warning takes effect directly.
 */
#include "OrvaneCore/layouts/ui/AccessibilityBanner.h"

#include "OrvaneCore/model/Orvane.h"
#include "platform/ui/DarkPalette.h"
#include "tests/support/core/FakeDAWDriver.h"
#include "tests/support/core/LibraryServices.h"

#include <QApplication>
#include <QEvent>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace orvane;

namespace {

class AccessibilityBannerTest : public ::testing::Test, protected orvane::testing::LibraryServices {
protected:
    // Lists only direct child widgets, so the layout, which is also a child object, is skipped. Qt
    // keeps children in the order they were added, and that is the order the expectations compare.
    QStringList rowNames(const AccessibilityBanner& banner) const {
        // Rows removed with deleteLater would remain children until an event loop runs, so their
        // deletion is forced here; otherwise old rows would be counted too.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QStringList names;
        for (QObject* child : banner.children())
            if (auto* widget = qobject_cast<QWidget*>(child))
                names << widget->objectName();
        return names;
    }

    // Declared before the configuration, which takes it in its initialiser. Tests keep this
    // pointer to change the driver's answers after the configuration is in place.
    std::shared_ptr<orvane::testing::FakeDAWDriver> driver = std::make_shared<orvane::testing::FakeDAWDriver>();
    Orvane::ConfigurationScope configuration{"LogicOrvane", driver};
};

} // namespace

TEST_F(AccessibilityBannerTest, TheWarningRowComesFirstAndTheBannerHidesWhenNothingIsWrong) {
    accessibility.setTrusted(false);
    permission.refresh();
    {
        // Trust is missing here, but the driver does not ask for it, so no row appears. The inner
        // scope destroys this banner before the requirement is switched on.
        AccessibilityBanner banner(permission, warnings);
        EXPECT_TRUE(rowNames(banner).isEmpty());
        EXPECT_TRUE(banner.isHidden());
    }
    driver->answers.requiresAccessibility = true;
    AccessibilityBanner banner(permission, warnings);
    EXPECT_EQ(rowNames(banner), QStringList{"accessibility"});
    // The markup must show literally: if the text were read as HTML, the plain text would come
    // back without its tags.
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

TEST_F(AccessibilityBannerTest, ALongWarningWrapsAndKeepsItsButtonAtTheTrailingEdge) {
    platform::DarkPalette::install(*qApp);
    driver->answers.requiresAccessibility = true;
    driver->answers.displayName = "Logic Pro";
    accessibility.setTrusted(false);
    permission.refresh();
    QWidget window;
    window.resize(700, 300);
    // The window owns the layout and, once added, the banner, so neither is deleted by hand. Zero
    // margins give the banner the full 700 points.
    auto* column = new QVBoxLayout(&window);
    column->setContentsMargins(0, 0, 0, 0);
    auto* banner = new AccessibilityBanner(permission, warnings);
    column->addWidget(banner);
    // The stretch absorbs the spare height, so the row's measured height comes from its text and
    // not from the window.
    column->addStretch(1);
    window.show();
    // Looks the row up again at each call because a new warning may replace the widget, and
    // processes events first so that the layout has settled.
    const auto rowHeight = [&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        return banner->findChild<QWidget*>("dawWarning")->height();
    };
    warnings.setCurrent(DAWWarning{.bannerText = "Live ne répond pas."});
    const int shortHeight = rowHeight();
    warnings.setCurrent(DAWWarning{.bannerText = QString("Live fonctionne, mais la surface de contrôle OrvaneBridge ne "
                                                         "répond pas. ")
                                                     .repeated(3)});
    EXPECT_GT(rowHeight(), shortHeight + 10);
    auto* strip = banner->findChild<QWidget*>("dawWarning");
    const QWidget* remedy = strip->findChild<QWidget*>("remedy");
    // QRect::right() is one less than the true edge, hence the 1; the 14 is the trailing margin. A
    // strip 700 wide would put the button's right at 685.
    EXPECT_EQ(remedy->geometry().right(), strip->width() - 1 - 14);
    if (const QString shots = qEnvironmentVariable("ORVANE_SHOTS_DIR"); !shots.isEmpty()) {
        EXPECT_TRUE(window.grab().save(shots + "/accessibility-banner.png"));
    }
}
