// The merge of the pictures of two editions: one comparison of two 4,800 × 3,200 window pictures,
// decoding included (target under 300 ms), and a whole plan and run over 2,000 pictures of
// 1,200 × 800 in each edition, byte-identical apart from 5 % (target under 5 s).

#include "OrvaneCore/visuals/ThumbnailStore.h"
#include "OrvaneCore/visuals/VisualMergeEngine.h"
#include "platform/AppPaths.h"
#include "platform/SharedInstance.h"
#include "platform/fakes/VirtualClock.h"

#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QTemporaryDir>

using namespace orvane;

namespace {

// A window-like picture: a gradient, panels, knobs and label strokes; `variant` changes its middle panel.
QByteArray windowPicture(int width, int height, int variant) {
    QImage image(width, height, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, width, height);
    gradient.setColorAt(0, QColor(40, 44, 52));
    gradient.setColorAt(1, QColor(90, 100, 140));
    painter.fillRect(image.rect(), gradient);
    painter.setPen(QColor(220, 220, 220));
    const int step = width / 20;
    for (int x = step / 2; x < width; x += step) {
        painter.fillRect(x - step / 3, height / 6, step * 2 / 3, height / 3, QColor(30, 30, 34));
        painter.drawEllipse(QPoint(x, height * 2 / 3 + (x % 7) * height / 80), step / 3, step / 3);
        // Label-like strokes (text needs a GUI application).
        for (int line = 0; line < 3; ++line)
            painter.drawLine(x - step / 3, height / 12 + line * 6, x - step / 3 + (x * (line + 3)) % (step / 2),
                             height / 12 + line * 6);
    }
    // Another variant shows another page in the middle of the window.
    painter.fillRect(width / 3, height / 3, width / 3, height / 3, QColor(20 + variant * 25, 60, 200 - variant * 20));
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

struct Folders {
    Folders() {
        paths.applicationSupport = dir.filePath("data");
        paths.home = dir.path();
    }
    QTemporaryDir dir;
    platform::AppPaths paths;
    platform::SharedInstance<platform::AppPaths>::Scope pathsScope{paths};
    platform::VirtualClock clock;
};

void compareLargePictures(benchmark::State& state) {
    Folders folders;
    const QString first = folders.dir.filePath("first.png");
    const QString second = folders.dir.filePath("second.png");
    writeFile(first, windowPicture(4800, 3200, 0));
    writeFile(second, windowPicture(4800, 3200, 1));
    for (auto _ : state) {
        const VisualMergeEngine::Comparison comparison = VisualMergeEngine::compare(first, second);
        benchmark::DoNotOptimize(comparison);
    }
    state.SetLabel("4800x3200, decoding included");
}
BENCHMARK(compareLargePictures)->Unit(benchmark::kMillisecond)->Iterations(10);

void mergeTwoEditions(benchmark::State& state) {
    Folders folders;
    const int count = 2000;
    const QString logic = folders.paths.applicationSupport + "/LogicOrvane/Thumbnails/";
    const QString ableton = folders.paths.applicationSupport + "/AbletonOrvane/Thumbnails/";
    QDir().mkpath(logic);
    QDir().mkpath(ableton);
    // A few distinct pictures are enough: the cost is in reading, decoding and copying.
    QList<QByteArray> pictures;
    for (int v = 0; v < 8; ++v)
        pictures.append(windowPicture(1200, 800, v));
    for (int i = 0; i < count; ++i) {
        const QString name =
            ThumbnailStore::escapedKey(QStringLiteral("aufx-Bn%1-Acme").arg(i, 5, 10, QLatin1Char('0'))) + ".png";
        writeFile(ableton + name, pictures[i % 4]);
        writeFile(logic + name, i % 20 == 0 ? pictures[4 + i % 4] : pictures[i % 4]);
    }
    int conflicts = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QDir(folders.paths.applicationSupport + "/OrvaneShared").removeRecursively();
        state.ResumeTiming();
        const VisualMergeEngine::Plan plan = VisualMergeEngine::plan();
        const VisualMergeEngine::Result result =
            VisualMergeEngine::run(plan.sources, plan.summaries, {}, "LogicOrvane", folders.clock);
        conflicts = int(result.conflicts.size());
        benchmark::DoNotOptimize(result);
    }
    state.SetLabel(QStringLiteral("2 x %1 pictures of 1200x800, %2 conflicts").arg(count).arg(conflicts).toStdString());
}
BENCHMARK(mergeTwoEditions)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
