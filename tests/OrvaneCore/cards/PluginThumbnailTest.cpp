#include "OrvaneCore/cards/PluginThumbnail.h"
#include "OrvaneCore/cards/CardPictures.h"
#include "OrvaneCore/model/Orvane.h"
#include "platform/AppPaths.h"
#include "platform/SharedInstance.h"
#include "platform/fakes/FakeUserDefaults.h"
#include "platform/fakes/ManualMainQueue.h"
#include "platform/fakes/VirtualClock.h"
#include "tests/support/core/FakeDAWDriver.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace orvane;

namespace {

// A store on a folder of its own; pictures are written into it and found by a rescan, as the
// folder watcher would.
class PluginThumbnailTest : public ::testing::Test {
protected:
    PluginThumbnailTest() {
        paths.applicationSupport = dir.filePath("data");
        folder = paths.applicationSupport + "/OrvaneShared/Thumbnails/";
        QDir().mkpath(folder);
        defaults.set("sharedVisualsMerged", true);
        storage = std::make_unique<ThumbnailStore>(defaults, queue);
        storage->start();
    }

    // Written aside and renamed into place, as every writer of pictures does.
    void writePicture(const QString& key, QColor color, int width = 40, int height = 20) {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(color);
        ASSERT_TRUE(image.save(folder + ".tmp.png", "PNG"));
        ASSERT_TRUE(
            QFile::rename(folder + ".tmp.png", folder + key + ".png") ||
            (QFile::remove(folder + key + ".png") && QFile::rename(folder + ".tmp.png", folder + key + ".png")));
        storage->reload();
    }
    // Lets every decode end, those waiting for their turn too, and hands its result over.
    void settle() {
        ASSERT_TRUE(queue.runUntil([&] { return !storage->isDecoding(); }));
        queue.runPending();
    }
    static std::optional<QColor> colorOf(const PluginThumbnail& thumbnail) {
        if (!thumbnail.image())
            return std::nullopt;
        return thumbnail.image()->pixelColor(1, 1);
    }

    QTemporaryDir dir;
    platform::AppPaths paths;
    platform::SharedInstance<platform::AppPaths>::Scope pathsScope{paths};
    std::shared_ptr<orvane::testing::FakeDAWDriver> driver = std::make_shared<orvane::testing::FakeDAWDriver>();
    Orvane::ConfigurationScope configuration{"LogicOrvane", driver};
    QString folder;
    platform::FakeUserDefaults defaults;
    platform::VirtualClock clock;
    platform::ManualMainQueue queue{clock};
    std::unique_ptr<ThumbnailStore> storage; // made once the folders are set
    const AudioPlugin plugin{.id = "p", .name = "Hall", .keyOverride = "comp", .visualKeyOverride = "pic"};
};

TEST_F(PluginThumbnailTest, APictureAppearsIsReplacedAndGoesWithoutAnyOtherAction) {
    writePicture("comp", Qt::green); // under the component key: not this plug-in's picture
    PluginThumbnail thumbnail(plugin, 720, *storage);
    int changes = 0;
    QObject::connect(&thumbnail, &PluginThumbnail::imageChanged, [&] { ++changes; });
    settle();
    EXPECT_EQ(thumbnail.loadIdentity(), "pic#0#false");
    EXPECT_EQ(thumbnail.image(), std::nullopt);

    writePicture("pic", Qt::red);
    EXPECT_EQ(thumbnail.loadIdentity(), "pic#" + QString::number(storage->revisions().value("pic")) + "#true");
    settle();
    EXPECT_EQ(colorOf(thumbnail), QColor(Qt::red));

    // A picture of another plug-in changes nothing here.
    const int before = changes;
    writePicture("other", Qt::blue);
    settle();
    EXPECT_EQ(changes, before);

    // A replaced picture: the old one stays until the new one is decoded.
    writePicture("pic", Qt::blue);
    EXPECT_EQ(colorOf(thumbnail), QColor(Qt::red));
    settle();
    EXPECT_EQ(colorOf(thumbnail), QColor(Qt::blue));

    ASSERT_TRUE(QFile::remove(folder + "pic.png"));
    storage->reload();
    settle();
    EXPECT_EQ(thumbnail.image(), std::nullopt);
}

TEST_F(PluginThumbnailTest, ALateResultForAnOlderIdentityIsDropped) {
    writePicture("pic", Qt::red);
    PluginThumbnail thumbnail(plugin, 720, *storage); // decoding on a worker
    storage->setExisting({});                         // answered at once: no picture
    settle();                                         // the first decode ends last
    EXPECT_EQ(thumbnail.image(), std::nullopt);

    // The same for a thumbnail switched to another plug-in while loading.
    storage->reload();
    PluginThumbnail switched(plugin, 720, *storage);
    switched.setPlugin(AudioPlugin{.id = "q", .name = "Plate", .keyOverride = "none"});
    settle();
    EXPECT_EQ(switched.image(), std::nullopt);
}

TEST_F(PluginThumbnailTest, ADeletedThumbnailDropsItsLoad) {
    writePicture("pic", Qt::red);
    auto thumbnail = std::make_unique<PluginThumbnail>(plugin, 720, *storage);
    thumbnail.reset();
    settle(); // must not touch the deleted view
}

// The grid's pictures come ready to copy: scaled to their frame, an opaque one letterboxed on
// black to the whole frame; a small one stays as it is, for the painter to enlarge.
TEST_F(PluginThumbnailTest, CardPicturesComeScaledAndLetterboxedToTheirFrame) {
    writePicture("pic", Qt::red, 40, 20);
    CardPictures pictures(720, *storage);
    EXPECT_EQ(pictures.image(plugin, QSize(20, 20)), std::nullopt); // starts the load
    settle();

    const std::optional<QImage> boxed = pictures.image(plugin, QSize(20, 20));
    ASSERT_TRUE(boxed);
    EXPECT_EQ(boxed->size(), QSize(20, 20));
    EXPECT_EQ(boxed->format(), QImage::Format_RGB32);
    EXPECT_EQ(boxed->pixelColor(10, 10), QColor(Qt::red));
    EXPECT_EQ(boxed->pixelColor(10, 2), QColor(Qt::black));
    EXPECT_EQ(boxed->pixelColor(10, 17), QColor(Qt::black));

    const std::optional<QImage> small = pictures.image(plugin, QSize(100, 100));
    ASSERT_TRUE(small);
    EXPECT_EQ(small->size(), QSize(40, 20));
}

TEST_F(PluginThumbnailTest, CardPicturesAreDecodedNearTheirFrameAndShowTheFormerSizeWhileResized) {
    writePicture("pic", Qt::red, 400, 200);
    CardPictures pictures(720, *storage);
    pictures.image(plugin, QSize(40, 40));
    settle();
    ASSERT_TRUE(pictures.image(plugin, QSize(40, 40)));
    // The decode at 64 px and its copy letterboxed to the frame, not the picture at 720 px.
    EXPECT_EQ(pictures.bytes(), 64 * 32 * 4 + 40 * 40 * 4);

    const std::optional<QImage> meanwhile = pictures.image(plugin, QSize(300, 300));
    ASSERT_TRUE(meanwhile);
    EXPECT_EQ(meanwhile->size(), QSize(40, 40));
    settle();
    const std::optional<QImage> resized = pictures.image(plugin, QSize(300, 300));
    ASSERT_TRUE(resized);
    EXPECT_EQ(resized->size(), QSize(300, 300));
    EXPECT_EQ(resized->pixelColor(150, 150), QColor(Qt::red));
}

TEST_F(PluginThumbnailTest, CardPicturesBeyondTheirBytesKeepOnlyTheLatestPainted) {
    constexpr int painted = 30;
    for (int i = 0; i < painted; ++i)
        writePicture(QStringLiteral("pic%1").arg(i), Qt::red, 40, 20);
    CardPictures pictures(720, *storage, 256, 1);
    const auto pictured = [](int i) {
        return AudioPlugin{.id = "p", .visualKeyOverride = QStringLiteral("pic%1").arg(i)};
    };
    for (int i = 0; i < painted; ++i) {
        pictures.image(pictured(i), QSize(20, 20));
        settle();
        ASSERT_TRUE(pictures.image(pictured(i), QSize(20, 20))) << i;
    }

    // Each kept one weighs its decode and its letterboxed copy.
    EXPECT_EQ(pictures.bytes(), 24 * (40 * 20 * 4 + 20 * 20 * 4));
    // A new revision misses the store's cache: a kept picture would show until it is decoded again.
    writePicture("pic0", Qt::red, 40, 20);
    EXPECT_EQ(pictures.image(pictured(0), QSize(20, 20)), std::nullopt); // loaded again
    EXPECT_TRUE(pictures.image(pictured(painted - 1), QSize(20, 20)));
}

} // namespace
