/*
 * Exercises the demo tour on an in-memory library and chain store, from the JSON file down to the
 * plugins handed to the insertion center. One test reads files and checks which steps survive and
 * which line the journal gets for the rest; the other runs a list of steps on the fake queue until
 * the end callback fires. Both judge the tour by its journal lines, so the French wording is part
 * of what is checked. The second also compares the requests received by the fake driver's
 * sessions.
 */
#include "OrvaneCore/shell/ui/DemoTour.h"

#include "OrvaneCore/favorites/PluginChainStore.h"
#include "OrvaneCore/library/PluginLibrary.h"
#include "tests/support/core/HarnessLibrary.h"
#include "tests/support/core/InsertionCenterHarness.h"

#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>

using namespace orvane;
using Step = DemoTour::Step;

namespace {

// The name doubles as the id, and the key is derived from it, so "Alchemy" gets "key-Alchemy" and
// two plugins of different names never share a key.
AudioPlugin plugin(const QString& name, PluginType type = PluginType::effect) {
    return AudioPlugin{.id = name,
                       .name = name,
                       .manufacturer = QStringLiteral("Apple"),
                       .detectedType = type,
                       .keyOverride = QStringLiteral("key-") + name};
}

class DemoTourTest : public ::testing::Test {
protected:
    DemoTourTest() {
        library.setScannedPlugins({plugin("ChromaVerb"), plugin("Alchemy", PluginType::instrument),
                                   plugin("Channel EQ"), plugin("Compressor")});
        chains.create("Voix", {plugin("Channel EQ"), plugin("Compressor")});
    }

    // Each call overwrites the same file. The QFile closes when it leaves scope, which flushes the
    // text before the caller reads the path.
    QString write(const QByteArray& text) {
        const QString path = folder.filePath("tour.json");
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        return path;
    }
    QStringList inserted() const {
        QStringList names;
        for (const InsertionRequest& request : h.driver->sessions->insertedRequests())
            names << request.pluginName;
        return names;
    }
    QStringList tourLines() const {
        QStringList lines;
        for (const QString& line : h.journal())
            if (line.startsWith(QString::fromUtf8("Visite de démonstration")))
                lines << line;
        return lines;
    }

    // The order of these members matters: the stores, the chains and the tour are built on the
    // harness and the folder declared above them, and are destroyed before them.
    orvane::testing::InsertionCenterHarness h;
    QTemporaryDir folder;
    orvane::testing::HarnessLibrary stores{h};
    PluginLibrary& library = stores.library;
    PluginChainStore chains{folder.filePath("chains"), h.clock, {}, h.prompter, h.queue};
    DemoTour tour{h.center, library, chains, h.queue};
};

TEST_F(DemoTourTest, TheFileGivesItsStepsAndAnUnknownStepIsLoggedAndSkipped) {
    // Steps are numbered from 1 over the whole list, skipped ones included, hence 2 and 4 in the
    // journal. The last is refused for its value: "insert" is a known word, but 3 is not a string.
    const auto steps = DemoTour::read(
        write(R"({"steps": [{"insert": "ChromaVerb"}, {"dance": "x"}, {"chain": "Voix"}, {"insert": 3}]})"), h.center);
    ASSERT_TRUE(steps);
    EXPECT_EQ(*steps, (QList<Step>{{Step::Kind::insert, "ChromaVerb"}, {Step::Kind::chain, "Voix"}}));
    EXPECT_EQ(tourLines(), QStringList({QString::fromUtf8("Visite de démonstration : étape 2 inconnue, passée : "
                                                          "{\"dance\":\"x\"}."),
                                        QString::fromUtf8("Visite de démonstration : étape 4 inconnue, passée : "
                                                          "{\"insert\":3}.")}));

    // The last text is one byte over the limit and holds only spaces, so the reason given must be
    // the size and not the missing list.
    const struct {
        QByteArray text;
        const char* why;
    } refused[] = {
        {"[1, 2]", "pas de liste « steps »"},
        {R"({"steps": "all"})", "pas de liste « steps »"},
        {QByteArray(DemoTour::maxFileBytes + 1, ' '), "plus de 64 Kio"},
    };
    for (const auto& c : refused) {
        // Without this the lines of the previous case would still be counted.
        h.center.clearLog();
        const QString path = write(c.text);
        EXPECT_EQ(DemoTour::read(path, h.center), std::nullopt) << c.why;
        EXPECT_EQ(tourLines(), QStringList{QString::fromUtf8("Visite de démonstration : fichier « %1 » ignoré (%2).")
                                               .arg(path, QString::fromUtf8(c.why))});
    }
}

TEST_F(DemoTourTest, EachStepWaitsForTheOneBeforeAndWhatIsNotFoundIsSkipped) {
    int ended = 0;
    tour.run({{Step::Kind::insert, "ChromaVerb"},
              {Step::Kind::insert, "Absent"},
              {Step::Kind::chain, "Absente"},
              {Step::Kind::insert, "Alchemy"},
              {Step::Kind::chain, "Voix"}},
             [&ended] { ++ended; });
    ASSERT_TRUE(h.queue.runUntil([&ended] { return ended > 0; }));
    // Each step begins once the one before has told its outcome.
    const QStringList journal = h.journal();
    // A missing line gives -1, which would pass as the smaller side of EXPECT_LT, so its presence
    // is checked here first.
    const auto at = [&journal](const char* line) {
        const qsizetype index = journal.indexOf(QString::fromUtf8(line));
        EXPECT_NE(index, -1) << line;
        return index;
    };
    EXPECT_LT(at("« ChromaVerb » inséré."), at("Visite de démonstration : étape 2/5, insertion de « Absent »."));
    EXPECT_LT(at("« Alchemy » inséré."), at("Visite de démonstration : étape 5/5, chaîne « Voix »."));
    // The chain counts as one step but inserts its two plugins, in their order; the two absent
    // names leave no request.
    EXPECT_EQ(inserted(), QStringList({"ChromaVerb", "Alchemy", "Channel EQ", "Compressor"}));
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(tourLines(),
              QStringList({QString::fromUtf8("Visite de démonstration : étape 1/5, insertion de « ChromaVerb »."),
                           QString::fromUtf8("Visite de démonstration : étape 2/5, insertion de « Absent »."),
                           QString::fromUtf8("Visite de démonstration : « Absent » absent de la bibliothèque, "
                                             "étape passée."),
                           QString::fromUtf8("Visite de démonstration : étape 3/5, chaîne « Absente »."),
                           QString::fromUtf8("Visite de démonstration : chaîne « Absente » introuvable, étape passée."),
                           QString::fromUtf8("Visite de démonstration : étape 4/5, insertion de « Alchemy »."),
                           QString::fromUtf8("Visite de démonstration : étape 5/5, chaîne « Voix ».")}));
}

} // namespace
