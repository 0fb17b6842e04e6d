#include "OrvaneCore/capture/VisualCaptureService.h"
#include "OrvaneCore/visuals/ThumbnailStore.h"
#include "tests/support/core/InsertionCenterHarness.h"
#include "tests/support/core/LibraryStores.h"
#include "tests/support/core/PluginFixture.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

using testing::PluginFixture;
using Service = VisualCaptureService;

class CaptureClearingTest : public ::testing::Test {
protected:
    CaptureClearingTest() {
        native.isNativeDAWPlugin = true;
        hiddenVST.visualKeyOverride = glowAU.componentKey();
        overridden.visualKeyOverride = QStringLiteral("picture-of-wide");
        thumbnails.setExisting({glowAU.componentKey(), native.visualKey(), QStringLiteral("picture-of-wide"),
                                QStringLiteral("uninstalled-key"), other.componentKey()});
    }

    testing::InsertionCenterHarness h;
    testing::LibraryStores stores;
    ThumbnailStore thumbnails{h.defaults, h.queue};
    Service service{{.defaults = &h.defaults,
                     .journal = &h.center,
                     .thumbnails = &thumbnails,
                     .favorites = &stores.favorites,
                     .variants = &stores.variants,
                     .prompter = &h.prompter}};

    AudioPlugin glowAU = PluginFixture::au("Glow", "Acme");
    AudioPlugin hiddenVST = PluginFixture::vst3("Glow", "Acme");
    AudioPlugin overridden = PluginFixture::vst3("Wide", "Acme");
    AudioPlugin native = PluginFixture::au("Channel EQ", "Apple");
    AudioPlugin other = PluginFixture::au("Echo", "Other");
};

TEST_F(CaptureClearingTest, PicturesAreChosenAndProtectedByTheirPictureKey) {
    const QList<AudioPlugin> visible{glowAU, overridden, native, other};
    const Service::ClearSelection all = service.clearSelection(false, visible, {hiddenVST});
    EXPECT_EQ(all.keys, (QSet<QString>{QStringLiteral("picture-of-wide"), native.visualKey(), other.componentKey(),
                                       QStringLiteral("uninstalled-key")}));
    EXPECT_EQ(all.orphans, 1);
    EXPECT_EQ(all.keptHidden, 1);
    EXPECT_EQ(all.hiddenKeys, QSet<QString>{hiddenVST.componentKey()});

    const Service::ClearSelection others = service.clearSelection(true, visible, {hiddenVST});
    EXPECT_FALSE(others.keys.contains(native.visualKey()));
    EXPECT_TRUE(others.keys.contains(QStringLiteral("uninstalled-key")));
}

TEST_F(CaptureClearingTest, AManufacturersPicturesLeaveOutThoseOthersUse) {
    AudioPlugin sharing = PluginFixture::au("Echo clone", "Acme");
    sharing.visualKeyOverride = other.componentKey();
    EXPECT_EQ(service.manufacturerVisualKeys(QStringLiteral("Acme"), {glowAU, overridden, sharing, other}, {hiddenVST}),
              QSet<QString>{QStringLiteral("picture-of-wide")});
}

TEST(KeptHiddenTextTest, CountsFamiliesAndKeptPictures) {
    const struct {
        int families;
        int kept;
        std::optional<QString> text;
    } cases[] = {
        {0, 3, std::nullopt},
        {1, 0, QStringLiteral("1 plugin masqué non concerné")},
        {1, 1, QStringLiteral("1 plugin masqué non concerné : 1 visuel conservé")},
        {3, 2, QStringLiteral("3 plugins masqués non concernés : 2 visuels conservés")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Service::keptHiddenText(c.families, c.kept), c.text) << c.families << " " << c.kept;
}

} // namespace
} // namespace orvane
