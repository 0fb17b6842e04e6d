#include "OrvaneCore/visuals/ThumbnailStore.h"

#include <gtest/gtest.h>

using namespace orvane;

namespace {

TEST(ThumbnailStoreTest, APluginHasAPictureUnderItsVisualKey) {
    ThumbnailStore store;
    int notifications = 0;
    QObject::connect(&store, &ThumbnailStore::existingChanged, [&] { ++notifications; });
    store.setExisting({"aufx-abcd-Manu"});
    store.setExisting({"aufx-abcd-Manu"});
    EXPECT_EQ(notifications, 1);

    AudioPlugin vst{.format = PluginFormat::vst3, .keyOverride = "vst3-Comp"};
    EXPECT_FALSE(store.hasThumbnail(vst));
    vst.visualKeyOverride = "aufx-abcd-Manu";
    EXPECT_TRUE(store.hasThumbnail(vst));
    const AudioPlugin au{.typeCode = "aufx", .subtypeCode = "abcd", .manufacturerCode = "Manu"};
    EXPECT_TRUE(store.hasThumbnail(au));
}

} // namespace
