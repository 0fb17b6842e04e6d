/*
 * Checks that the delegate sizes the version column from the member each family row shows, and
 * that changing the default variant changes that width.
 */
#include "OrvaneCore/shell/ui/FamilyTableDelegate.h"
#include "OrvaneCore/cards/TextStyle.h"
#include "tests/OrvaneCore/cards/CardStoresFixture.h"

#include <QFontMetricsF>

#include <cmath>

using namespace orvane;
using namespace orvane::testing;

namespace {

using F = PluginFormat;

class FamilyTableDelegateTest : public CardStoresFixture {
protected:
    static AudioPlugin versioned(AudioPlugin plugin, const QString& version) {
        plugin.version = version;
        return plugin;
    }
    // The version column's width for the text alone, as the delegate pads it.
    static qreal versionWidth(const QString& text) {
        // The font and the 12 pixels of padding must stay equal to the delegate's own, since the
        // test compares exact widths.
        const QFontMetricsF digits(TextStyle(TextStyle::body).font(QFont::Normal, true));
        return std::ceil(digits.horizontalAdvance(text)) + 12;
    }

    CardPictures pictures{120, thumbnails};
    CardPictures touchPictures{200, thumbnails};
    FamilyTableDelegate delegate{stores.hidden, stores.favorites, h.variants, pictures, touchPictures};
    FamilyTableModel model;
};

// The widths follow the member each row shows, not the widest of its members.
TEST_F(FamilyTableDelegateTest, TheVersionColumnFitsTheShownMembersVersion) {
    const AudioPlugin shown = versioned(plug("Verb (s)", F::au, "au"), "1.0");
    const AudioPlugin other = versioned(plug("Verb (s)", F::vst3, "vst3"), "10.2");
    const AudioPlugin single = versioned(plug("Delay", F::au, "delay"), "2.1");
    model.setFamilies({only({shown, other}), only({single})}, false, false);
    // The Verb family is passed first yet expected at index 1, after Delay: the model orders its
    // rows itself. Its hidden 10.2 must not widen the column yet.
    ASSERT_EQ(model.family(1).representative().componentKey(), "au");
    EXPECT_EQ(delegate.contentWidths(model).version, versionWidth("2.1"));

    // The default variant makes 10.2 the shown version, with no new call to setFamilies.
    h.variants.setDefaultVariant(other);
    EXPECT_EQ(delegate.contentWidths(model).version, versionWidth("10.2"));
}

} // namespace
