/*
 * Tests the store of plug-in pictures on real folders in a temporary directory, from file names to
 * revisions, saving, trash, decoding and rescans. A test usually prepares files, calls start(),
 * which scans them, and then changes the folder through the store or behind its back. A picture
 * added from outside counts after a rescan, and each change moves the revision of its key. The
 * main queue and its clock are turned by hand, so a test decides when answers and delayed rescans
 * arrive. Work meant for other threads goes through onWorker, which turns the queue meanwhile.
 */
#include "OrvaneCore/visuals/ThumbnailStore.h"
#include "OrvaneCore/model/CaptureError.h"
#include "OrvaneCore/model/Orvane.h"
#include "platform/AppPaths.h"
#include "platform/SharedInstance.h"
#include "platform/fakes/FakeUserDefaults.h"
#include "platform/fakes/ManualMainQueue.h"
#include "platform/fakes/RefusedFolder.h"
#include "platform/fakes/VirtualClock.h"
#include "tests/support/core/FakeDAWDriver.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>

using namespace orvane;
using namespace std::chrono_literals;
using platform::AppPaths;
using platform::FakeUserDefaults;
using platform::FileWriteError;
using platform::ManualMainQueue;
using platform::RefusedFolder;
using platform::SharedInstance;
using platform::VirtualClock;

namespace {

// The visual key is the one field set, as it is what names the picture.
AudioPlugin withKey(const QString& key) {
    return AudioPlugin{.visualKeyOverride = key};
}

QImage filled(QColor color, int width = 40, int height = 20) {
    // This format has no transparency, so a colour read back from a saved PNG can be compared
    // exactly.
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

void writePicture(const QString& path, QColor color = Qt::red, int width = 40, int height = 20) {
    // The format is given outright and not taken from the name, because some tests write pictures
    // called ".other.tmp" or "Picture.PNG".
    ASSERT_TRUE(filled(color, width, height).save(path, "PNG")) << path.toStdString();
}

QStringList entries(const QString& folder) {
    // Hidden files are listed too, so that a temporary file left behind shows up in the
    // comparisons.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

QSet<QString> keys(std::initializer_list<QString> list) {
    return QSet<QString>(list);
}

class ThumbnailStoreTest : public ::testing::Test {
protected:
    ThumbnailStoreTest() {
        paths.applicationSupport = dir.filePath("data");
        // Lets a test that gives up root's rights still reach its files.
        QFile::setPermissions(dir.path(), QFile::permissions(dir.path()) | QFile::ReadOther | QFile::ExeOther);
        // `own` belongs to the edition named in the configuration below, `shared` to all the
        // editions. Both exist before a store does, and no store is started here, so that a test
        // can first fill them.
        own = paths.applicationSupport + "/LogicOrvane/Thumbnails/";
        shared = paths.applicationSupport + "/OrvaneShared/Thumbnails/";
        QDir().mkpath(own);
        QDir().mkpath(shared);
    }

    ThumbnailStore& start() {
        // A second call replaces the store but keeps the defaults and the folders, as a relaunch
        // of the program would. Signals connected to the former store are gone with it.
        store = std::make_unique<ThumbnailStore>(defaults, queue);
        store->start();
        return *store;
    }

    // save() and importImage() are for worker threads: run one there while the main queue turns.
    std::exception_ptr onWorker(const std::function<void()>& work) {
        // An exception that left the thread's function would end the process, so it is caught
        // there and handed back. A null result means that the work succeeded.
        std::exception_ptr error;
        std::atomic<bool> done = false;
        std::thread worker([&] {
            try {
                work();
            } catch (...) {
                error = std::current_exception();
            }
            // Set last, once the error is stored. The join below also makes that write visible to
            // this thread before it is returned.
            done = true;
        });
        // The queue has to turn before the join: work that waits for the main thread would
        // otherwise never finish, and the join with it.
        EXPECT_TRUE(queue.runUntil([&] { return done.load(); }));
        worker.join();
        return error;
    }
    std::exception_ptr save(const QImage& image, const QString& key) {
        return onWorker([&] { store->save(image, withKey(key)); });
    }

    // The answer of imageForKey(), and whether it came at once (from the cache or without a picture).
    struct Answer {
        std::optional<QImage> image;
        bool atOnce = false;
    };
    Answer ask(const QString& key, int size) {
        Answer answer;
        bool answered = false;
        store->imageForKey(key, size, [&](std::optional<QImage> image) {
            answer.image = std::move(image);
            answered = true;
        });
        // Read before the queue turns, so it is true just when the callback ran inside
        // imageForKey().
        answer.atOnce = answered;
        // The callback writes to local variables of this function, so the function must not return
        // before it has run.
        EXPECT_TRUE(queue.runUntil([&] { return answered; }));
        return answer;
    }

    QTemporaryDir dir;
    AppPaths paths;
    SharedInstance<AppPaths>::Scope pathsScope{paths};
    std::shared_ptr<orvane::testing::FakeDAWDriver> driver = std::make_shared<orvane::testing::FakeDAWDriver>();
    Orvane::ConfigurationScope configuration{"LogicOrvane", driver};
    FakeUserDefaults defaults;
    VirtualClock clock;
    ManualMainQueue queue{clock};
    QString own;
    QString shared;
    // Declared last and so destroyed first, while the queue and the defaults it was given still
    // exist.
    std::unique_ptr<ThumbnailStore> store;
};

TEST_F(ThumbnailStoreTest, FileNamesMarkCapitalsSoCaseNeverMeets) {
    // The mark goes before each capital from A to Z, so "Ab" and "ab" become "^Ab" and "ab", which
    // differ even where the file system ignores case. An accented capital such as "É" is left as
    // it is.
    const QList<std::pair<QString, QString>> cases = {{"aufx-Abcd-Wxyz", "aufx-^Abcd-^Wxyz"},
                                                      {"Ab", "^Ab"},
                                                      {"ab", "ab"},
                                                      {QString::fromUtf8("Élan"), QString::fromUtf8("Élan")}};
    start();
    for (const auto& [key, name] : cases) {
        EXPECT_EQ(ThumbnailStore::escapedKey(key), name);
        EXPECT_EQ(ThumbnailStore::unescapedKey(name), key);
        EXPECT_EQ(store->fileURL(key), own + name + ".png");
    }
    // Keys come from the DAW: only a plain name inside the folder is ever used.
    for (const QString& key :
         {QString("../Escape"), QString("a/b"), QString(), QString(".hidden"), QString("x") + QChar(0)})
        EXPECT_EQ(store->fileURL(key), std::nullopt) << key.toStdString();
    // A change reported for an unusable key must not slip it into the list or give it a revision.
    store->markChanged("../Escape", true);
    EXPECT_TRUE(store->existing().isEmpty());
    EXPECT_EQ(store->revision("../Escape"), std::nullopt);
}

TEST_F(ThumbnailStoreTest, StartRenamesLegacyNamesAndFindsEachPictureOnce) {
    // "FooBar.png" becomes "^Foo^Bar.png". "BarBaz.png" keeps its old name because "^Bar^Baz.png"
    // already exists and must not be overwritten. "Picture.PNG" and the hidden file are neither
    // renamed nor listed.
    for (const char* name :
         {"FooBar.png", "BarBaz.png", "^Bar^Baz.png", "foobar.png", "^Foo.png", "Picture.PNG", ".^Hidden.png"})
        writePicture(own + name);
    writePicture(shared + "QuxQuux.png");

    start();
    EXPECT_EQ(entries(own), QStringList({".^Hidden.png", "BarBaz.png", "Picture.PNG", "^Bar^Baz.png", "^Foo.png",
                                         "^Foo^Bar.png", "foobar.png"}));
    // The store is not in the shared mode, so this folder is neither renamed nor scanned.
    EXPECT_EQ(entries(shared), QStringList({"QuxQuux.png"}));
    // "BarBaz" is there once, though two files stand for it.
    EXPECT_EQ(store->existing(), keys({"FooBar", "BarBaz", "foobar", "Foo"}));
    for (const QString& key : store->existing())
        EXPECT_EQ(store->revision(key), 1) << key.toStdString();
    EXPECT_EQ(store->revision("Picture"), std::nullopt);
}

TEST_F(ThumbnailStoreTest, NativePicturesStayWithTheEditionInTheSharedMode) {
    writePicture(own + "logic-^Chroma.png");
    writePicture(own + "aufx-^Old.png");
    start();
    EXPECT_EQ(store->folder("logic-Chroma"), own);
    EXPECT_EQ(store->folder("aufx-Old"), own);
    EXPECT_TRUE(store->hasThumbnail(withKey("aufx-Old")));

    int switches = 0;
    QObject::connect(store.get(), &ThumbnailStore::usesSharedFolderChanged, [&] { ++switches; });
    // The switch has to recreate the shared folder when it is gone.
    QDir(shared).removeRecursively();
    store->setUsesSharedFolder();
    EXPECT_TRUE(store->usesSharedFolder());
    EXPECT_TRUE(QFileInfo(shared).isDir());
    EXPECT_EQ(switches, 1);
    EXPECT_EQ(defaults.object("sharedVisualsMerged"), QVariant(true));
    EXPECT_EQ(store->folder("logic-Chroma"), own);
    // From here on, just native keys lead to the edition's folder.
    EXPECT_EQ(store->folder("aufx-Old"), shared);
    // "aufx-Old" drops out because its picture is now looked for in the shared folder. The switch
    // does not move the file, which stays where it was.
    EXPECT_EQ(store->existing(), keys({"logic-Chroma"}));
    EXPECT_FALSE(store->hasThumbnail(withKey("aufx-Old")));
    EXPECT_TRUE(QFile::exists(own + "aufx-^Old.png"));

    // A second call must not announce a switch that has already taken place.
    store->setUsesSharedFolder();
    EXPECT_EQ(switches, 1);
    // A later start begins in the shared mode.
    writePicture(shared + "aufx-^New.png");
    start();
    EXPECT_TRUE(store->usesSharedFolder());
    EXPECT_EQ(store->existing(), keys({"logic-Chroma", "aufx-New"}));
}

TEST_F(ThumbnailStoreTest, RevisionsMoveOncePerChange) {
    // Set before start(), this makes the store begin in the shared mode without a switch.
    defaults.set("sharedVisualsMerged", true);
    writePicture(shared + "^A.png");
    writePicture(shared + "^B.png");
    start();
    QStringList revised;
    QObject::connect(store.get(), &ThumbnailStore::revisionChanged, [&](const QString& key) { revised << key; });

    // The scan gave "A" revision 1, and the save makes it 2.
    ASSERT_EQ(save(filled(Qt::blue), "A"), nullptr);
    EXPECT_EQ(store->revision("A"), 2);
    store->reload(); // what the watcher's rescan does for that write
    EXPECT_EQ(store->revision("A"), 2);
    EXPECT_EQ(revised, QStringList({"A"}));
    // The save has left no temporary file beside the pictures.
    EXPECT_EQ(entries(shared), QStringList({"^A.png", "^B.png"}));

    // A key seen for the first time starts at 1, and the signal is sent for it too.
    ASSERT_EQ(save(filled(Qt::green), "C"), nullptr);
    EXPECT_EQ(store->revision("C"), 1);
    EXPECT_TRUE(store->existing().contains("C"));

    // The key leaves the list but its counter lives on and moves to 2, so whoever shows revision 1
    // can tell that the picture has changed.
    ASSERT_TRUE(QFile::remove(shared + "^B.png"));
    store->reload();
    EXPECT_EQ(store->existing(), keys({"A", "C"}));
    EXPECT_EQ(store->revision("B"), 2);
    EXPECT_EQ(revised, QStringList({"A", "C", "B"}));

    // Another edition replaces a picture within one tick of the file system's clock.
    struct stat old {};
    ASSERT_EQ(::stat(QFile::encodeName(shared + "^C.png").constData(), &old), 0);
    writePicture(shared + ".other.tmp", Qt::black);
    // The new file takes over both times of the old one, so a rescan that compared just
    // modification times would miss the change. They are set before the rename, so the file never
    // stands under its final name with other times.
    const struct timespec times[2] = {old.st_atim, old.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(shared + ".other.tmp").constData(), times, 0), 0);
    ASSERT_EQ(::rename(QFile::encodeName(shared + ".other.tmp").constData(),
                       QFile::encodeName(shared + "^C.png").constData()),
              0);
    store->reload();
    EXPECT_EQ(store->revision("C"), 2);
}

TEST_F(ThumbnailStoreTest, AFailedSaveLeavesTheOldPictureAndNoTemporaryFile) {
    writePicture(own + "^Foo.png", Qt::red);
    start();
    // Kept so that the picture can be written back once the folder has been deleted further down.
    const QByteArray before = [&] {
        QFile file(own + "^Foo.png");
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();

    // Turns the result of onWorker into the kind of CaptureError. Success and other exceptions
    // both give nullopt, which matches none of the expected kinds.
    const auto captureCase = [](std::exception_ptr error) -> std::optional<CaptureError::Case> {
        try {
            if (error)
                std::rethrow_exception(error);
        } catch (const CaptureError& e) {
            return e.kind();
        } catch (...) {
        }
        return std::nullopt;
    };
    // Three refusals before a picture is replaced: an empty image, a key that is not a plain file
    // name, and a source file that does not exist. The last has a kind of its own.
    EXPECT_EQ(captureCase(save(QImage(), "Foo")), CaptureError::Case::encodingFailed);
    EXPECT_EQ(captureCase(save(filled(Qt::blue), "a/b")), CaptureError::Case::encodingFailed);
    EXPECT_EQ(captureCase(onWorker([&] { store->importImage(dir.filePath("absent.png"), withKey("Foo")); })),
              CaptureError::Case::unreadableImage);
    EXPECT_EQ(CaptureError(CaptureError::Case::encodingFailed).description(),
              QString::fromUtf8("Échec de l'enregistrement de l'image."));
    EXPECT_EQ(CaptureError(CaptureError::Case::unreadableImage).description(), QString::fromUtf8("Image illisible."));

    // A folder in the file's place: the final rename fails with the system's reason.
    ASSERT_TRUE(QDir().mkpath(own + "^Bar.png/inside"));
    try {
        std::rethrow_exception(save(filled(Qt::blue), "Bar"));
        ADD_FAILURE() << "the save succeeded";
    } catch (const FileWriteError& error) {
        // The system refuses to rename a file over a folder with this code. The path reported is
        // the final one, not that of the temporary file.
        EXPECT_EQ(error.code, EISDIR);
        EXPECT_EQ(error.path, own + "^Bar.png");
    }
    // "^Bar.png" is the folder made above. No temporary file remains, and the failed key gets
    // neither a place in the list nor a revision.
    EXPECT_EQ(entries(own), QStringList({"^Bar.png", "^Foo.png"}));
    EXPECT_EQ(store->existing(), keys({"Foo"}));
    EXPECT_EQ(store->revision("Foo"), 1);
    EXPECT_EQ(store->revision("Bar"), std::nullopt);

    // With the folder gone, the save fails and the revision must stay where it was.
    QDir(own).removeRecursively();
    EXPECT_EQ(captureCase(save(filled(Qt::blue), "Foo")), CaptureError::Case::encodingFailed);
    EXPECT_EQ(store->revision("Foo"), 1);

    // The folder and the old picture come back by hand, without a rescan, so the move to revision
    // 2 below comes from the import alone.
    ASSERT_TRUE(QDir().mkpath(own));
    QFile file(own + "^Foo.png");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(before);
    file.close();
    writePicture(dir.filePath("import.png"), Qt::yellow, 30, 10);
    ASSERT_EQ(onWorker([&] { store->importImage(dir.filePath("import.png"), withKey("Foo")); }), nullptr);
    EXPECT_EQ(QImage(own + "^Foo.png").pixelColor(0, 0), QColor(Qt::yellow));
    EXPECT_EQ(store->revision("Foo"), 2);
}

// On Linux the user's trash lies in "Trash" under XDG_DATA_HOME. Pointing the variable at the
// temporary directory keeps the pictures out of the real one and lets a test look inside. The base
// fixture has already set the path used here.
class ThumbnailTrashTest : public ThumbnailStoreTest {
protected:
    ThumbnailTrashTest() : previous(qgetenv("XDG_DATA_HOME")) {
        qputenv("XDG_DATA_HOME", paths.applicationSupport.toUtf8());
    }
    // A variable that was not set comes back empty, which the XDG convention treats alike.
    ~ThumbnailTrashTest() override { qputenv("XDG_DATA_HOME", previous); }
    QByteArray previous;
};

TEST_F(ThumbnailTrashTest, MovesThePicturesOfExistingKeysToTheTrash) {
    writePicture(own + "^Gone.png");
    writePicture(own + "^Movable.png");
    writePicture(own + "^Other.png");
    start();
    // Deleted without telling the store, which still lists the key.
    ASSERT_TRUE(QFile::remove(own + "^Gone.png"));

    const ThumbnailStore::TrashOutcome outcome = store->trashThumbnails({"Gone", "Movable", "Absent"});
    // Just "Movable" counts as moved. "Gone" is not a failure: its key leaves the list and its
    // revision moves, as for a picture that was moved. "Absent" was not in the list, so it gets no
    // revision.
    EXPECT_EQ(outcome, (ThumbnailStore::TrashOutcome{1, {}}));
    EXPECT_EQ(store->existing(), keys({"Other"}));
    EXPECT_EQ(store->revision("Gone"), 2);
    EXPECT_EQ(store->revision("Movable"), 2);
    EXPECT_EQ(store->revision("Absent"), std::nullopt);
    EXPECT_TRUE(QFile::exists(paths.applicationSupport + "/Trash/files/^Movable.png"));
}

TEST_F(ThumbnailTrashTest, ARefusedTrashNamesTheFileAndKeepsTheKey) {
    writePicture(own + "^Foo.png");
    // A Trash open to everyone, so the refused folder is what stops the move.
    for (const char* folder : {"/Trash", "/Trash/files", "/Trash/info"}) {
        ASSERT_TRUE(QDir().mkpath(paths.applicationSupport + folder));
        ::chmod(QFile::encodeName(paths.applicationSupport + folder).constData(), 0777);
    }
    start();
    ThumbnailStore::TrashOutcome outcome;
    {
        // The refusal is confined to this block, so the rights are back before the checks and
        // before the temporary directory is cleared.
        RefusedFolder refusal(own);
        if (!refusal.isActive())
            GTEST_SKIP() << "this process cannot give up its rights to write";
        outcome = store->trashThumbnails({"Foo"});
    }
    EXPECT_EQ(outcome.moved, 0);
    // Each failure reads "file name : reason", with the system's own reason for the refusal.
    EXPECT_EQ(outcome.failures,
              QStringList("^Foo.png : " + FileWriteError{EACCES, own + "^Foo.png", {}}.description()));
    EXPECT_EQ(store->existing(), keys({"Foo"}));
    EXPECT_EQ(store->revision("Foo"), 1);
}

TEST_F(ThumbnailStoreTest, RemovingAPictureThatStaysChangesNothing) {
    writePicture(own + "^Foo.png");
    start();
    {
        RefusedFolder refusal(own);
        if (!refusal.isActive())
            GTEST_SKIP() << "this process cannot give up its rights to write";
        const std::optional<FileWriteError> error = store->removeThumbnail(withKey("Foo"));
        // Lifted before the checks, because the second half of the test needs to delete the file
        // for real.
        refusal.lift();
        ASSERT_TRUE(error.has_value());
        EXPECT_EQ(error->code, EACCES);
        EXPECT_EQ(error->path, own + "^Foo.png");
    }
    // The picture is still on disk, so the store must go on listing it under the same revision.
    EXPECT_EQ(store->existing(), keys({"Foo"}));
    EXPECT_EQ(store->revision("Foo"), 1);

    EXPECT_EQ(store->removeThumbnail(withKey("Foo")), std::nullopt);
    EXPECT_FALSE(QFile::exists(own + "^Foo.png"));
    EXPECT_TRUE(store->existing().isEmpty());
    EXPECT_EQ(store->revision("Foo"), 2);
    // Already gone counts as removed.
    EXPECT_EQ(store->removeThumbnail(withKey("Foo")), std::nullopt);
    // The revision moves even though there was no file left to delete.
    EXPECT_EQ(store->revision("Foo"), 3);
}

TEST_F(ThumbnailStoreTest, PicturesAreDecodedPerSizeAndRevisionAndCached) {
    defaults.set("sharedVisualsMerged", true);
    writePicture(shared + "^Wide.png", Qt::red, 1200, 800);
    start();

    // On disk but not yet seen by a rescan: not served.
    writePicture(shared + "^Late.png", Qt::green, 10, 10);
    // The file exists, but the store answers from its list of known keys.
    EXPECT_EQ(ask("Late", 128).image, std::nullopt);
    store->reload();
    EXPECT_EQ(ask("Late", 128).image->size(), QSize(10, 10)); // never enlarged

    const Answer small = ask("Wide", 128);
    EXPECT_FALSE(small.atOnce);
    // The longer side is brought to 128: 800 * 128 / 1200 = 85.3, cut to 85. For 512 the same sum
    // gives 341.3, hence 341.
    EXPECT_EQ(small.image->size(), QSize(128, 85));
    const Answer large = ask("Wide", 512);
    EXPECT_FALSE(large.atOnce);
    EXPECT_EQ(large.image->size(), QSize(512, 341));
    // The larger size did not push out the smaller one, as each size has its own entry in the
    // cache.
    const Answer again = ask("Wide", 128);
    EXPECT_TRUE(again.atOnce);
    EXPECT_EQ(again.image->size(), QSize(128, 85));

    ASSERT_EQ(save(filled(Qt::blue, 300, 600), "Wide"), nullptr);
    // The save has moved the revision, so the picture cached for the same key and size no longer
    // answers. The new one is taller than wide, so its height is the side brought to 128: 300 *
    // 128 / 600 = 64.
    const Answer changed = ask("Wide", 128);
    EXPECT_FALSE(changed.atOnce);
    EXPECT_EQ(changed.image->size(), QSize(64, 128));
    EXPECT_EQ(changed.image->pixelColor(10, 10), QColor(Qt::blue));
}

TEST_F(ThumbnailStoreTest, TheLatestPictureAskedForIsDecodedBeforeTheQueuedOnes) {
    defaults.set("sharedVisualsMerged", true);
    constexpr int earlier = 40;
    // Writes 41 pictures, p0 to p40. The first forty fill the waiting list and p40 is the late
    // request.
    for (int i = 0; i <= earlier; ++i)
        writePicture(shared + QStringLiteral("p%1.png").arg(i), Qt::red, 200, 100);
    start();

    std::vector<int> answered; // the earlier ones, in the order of their answers
    for (int i = 0; i < earlier; ++i)
        store->imageForKey(QStringLiteral("p%1").arg(i), 64, [&, i](std::optional<QImage>) { answered.push_back(i); });
    // Asked twice while queued: one decode answers both.
    std::vector<size_t> answeredBefore;
    std::vector<QSize> sizes;
    for (int twice = 0; twice < 2; ++twice) {
        store->imageForKey(QStringLiteral("p%1").arg(earlier), 64, [&](std::optional<QImage> image) {
            // Notes how many of the earlier pictures had been answered at that moment.
            answeredBefore.push_back(answered.size());
            sizes.push_back(image ? image->size() : QSize());
        });
    }
    ASSERT_TRUE(queue.runUntil([&] { return answeredBefore.size() == 2; }));
    // Equal counts mean that no other answer came between the two callbacks, as one decode served
    // both.
    EXPECT_EQ(answeredBefore.front(), answeredBefore.back());
    EXPECT_EQ(sizes, std::vector<QSize>(2, QSize(64, 32)));
    ASSERT_TRUE(queue.runUntil([&] { return answered.size() == size_t(earlier); }));
    // It starts as soon as one of the decodes running when it was asked for ends, so it is answered
    // before the ones that were waiting longest, however long the other decodes take beside it.
    const auto position = [&](int i) {
        // A picture that was not answered would give the size of the list, but the wait above
        // makes sure that all forty are there.
        return size_t(std::find(answered.begin(), answered.end(), i) - answered.begin());
    };
    // Position 2 in this list would mean two answers before p2. If p40 came after three answers,
    // p2 must stand at index 3 or later, that is, be answered after p40.
    EXPECT_LE(answeredBefore.front(), position(2));
    EXPECT_LE(answeredBefore.front(), position(3));
}

TEST_F(ThumbnailStoreTest, TheCacheKeepsTheLatestPicturesWithinItsBytes) {
    defaults.set("sharedVisualsMerged", true);
    // Some 1.5 MiB each once decoded: three fit.
    const QStringList keys = {"a", "b", "c", "d"};
    // Asked for at 700, a picture keeps its full size: 700 * 560 pixels of 4 bytes make 1,568,000
    // bytes.
    for (const QString& key : keys)
        writePicture(shared + key + ".png", Qt::red, 700, 560);
    start();
    for (const QString& key : keys)
        EXPECT_FALSE(ask(key, 700).atOnce);

    // The latest picture is asked for first, because asking for "a" decodes it again and changes
    // what the cache holds. "a" was the oldest of the four and had to make room for "d".
    EXPECT_TRUE(ask("d", 700).atOnce);
    EXPECT_FALSE(ask("a", 700).atOnce);
}

TEST_F(ThumbnailStoreTest, OutsideFilesNeverHangOrCrashTheDecoder) {
    // Opening a named pipe for reading normally waits until someone writes to it. Nobody does
    // here, so a decoder that simply opened the file would hang.
    ASSERT_EQ(::mkfifo(QFile::encodeName(own + "^X.png").constData(), 0644), 0);
    QFile garbage(own + "^Garbage.png");
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    // The opening bytes are a valid PNG signature, so the file passes for a PNG and fails in the
    // decoding itself.
    garbage.write("\x89PNG\r\n\x1a\nnot a picture");
    garbage.close();
    start();
    // The scan goes by names and does not look inside, so both are listed. The failure appears
    // when a picture is asked for.
    EXPECT_EQ(store->existing(), keys({"X", "Garbage"}));
    EXPECT_EQ(ask("X", 256).image, std::nullopt);
    EXPECT_EQ(ask("Garbage", 256).image, std::nullopt);
    EXPECT_EQ(ask("a/b", 256).image, std::nullopt);
    // A folder given in place of a picture file must also end in an empty answer.
    EXPECT_EQ(ThumbnailStore::loadThumbnail(own, 256), std::nullopt);
}

TEST_F(ThumbnailStoreTest, AWavesShellWithoutPictureGetsTheDefaultOne) {
    const AudioPlugin shell{.name = "WaveShell1-AU 14.0",
                            .bundleURL = QUrl::fromLocalFile("/L/WaveShell1-AU 14.0.component"),
                            .isLegacy = true};
    // The rest of the test relies on these fields making the plug-in a shell, so this is checked
    // first.
    ASSERT_TRUE(shell.isWavesShell());
    start();
    // hasThumbnail() asks for a picture of the plug-in's own, while hasVisual() also accepts the
    // default one.
    EXPECT_FALSE(store->hasThumbnail(shell));
    EXPECT_TRUE(store->hasVisual(shell));
    EXPECT_FALSE(store->hasVisual(withKey("aufx-Other")));

    std::optional<QImage> shown;
    store->image(shell, 256, [&](std::optional<QImage> image) { shown = std::move(image); });
    // The queue has not turned since the call: the default picture is handed over within it,
    // without a decode in the background.
    ASSERT_TRUE(shown.has_value());
    EXPECT_EQ(std::max(shown->width(), shown->height()), 256);
    // Equal addresses show that the picture is kept and not built anew for each call.
    EXPECT_EQ(&store->defaultWavesImage(), &store->defaultWavesImage());

    // Its own picture wins.
    ASSERT_EQ(save(filled(Qt::blue, 20, 20), shell.visualKey()), nullptr);
    // Emptied so that the wait below ends with the new answer and not with the previous one.
    shown.reset();
    store->image(shell, 256, [&](std::optional<QImage> image) { shown = std::move(image); });
    ASSERT_TRUE(queue.runUntil([&] { return shown.has_value(); }));
    // At 20 pixels a side, the saved picture is smaller than the 256 asked for and is not
    // enlarged.
    EXPECT_EQ(shown->size(), QSize(20, 20));
}

TEST_F(ThumbnailStoreTest, ABurstOfFolderEventsGivesOneRescanAfterTheLast) {
    defaults.set("sharedVisualsMerged", true);
    start();
    writePicture(shared + "^New.png");
    for (int i = 0; i < 10; ++i) {
        store->scheduleReload();
        // Each event replaces the delayed rescan of the one before. The events are 30 ms apart, so
        // the delay starts over each time and never runs out during the burst.
        EXPECT_EQ(queue.scheduledCount(), 1);
        queue.advance(30ms);
    }
    // The loop ended by moving the clock 30 ms past the last event. This brings it to 399 ms after
    // that event, and the next millisecond completes the 400 ms delay.
    queue.advance(399ms - 30ms);
    EXPECT_FALSE(store->existing().contains("New"));
    queue.advance(1ms);
    EXPECT_TRUE(store->existing().contains("New"));
    EXPECT_EQ(queue.scheduledCount(), 0);
}

TEST_F(ThumbnailStoreTest, ThePictureOfAnotherEditionShowsUpThroughTheWatcher) {
    start();
    writePicture(shared + "^Elsewhere.png");
    // The switch scans the shared folder itself, so the picture written just before is found
    // without the watcher.
    store->setUsesSharedFolder();
    store->startWatching();
    EXPECT_TRUE(store->existing().contains("Elsewhere"));

    writePicture(shared + "^Other.png");
    // The folder's events come from the system in real time, so the wait uses the real clock. The
    // limit turns a silent watcher into a failure instead of an endless loop.
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (queue.scheduledCount() == 0 && std::chrono::steady_clock::now() < deadline)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_EQ(queue.scheduledCount(), 1);
    // The event has only scheduled the rescan. The delay runs on the virtual clock, so the picture
    // cannot appear before the queue is moved on by 400 ms.
    EXPECT_FALSE(store->existing().contains("Other"));
    queue.advance(400ms);
    EXPECT_TRUE(store->existing().contains("Other"));
}

} // namespace
