// What the user waits for in the library window at 20,000 plug-ins (ORVANE_BENCH_PLUGINS sets
// another count) and 5,000 pictures: from a key (or a click, a scroll) to the end of the paint
// that shows the visible view's new content, in the real window at its default size, offscreen,
// and from an arrow key to the quick panel painted and idle again. Each case reports the median over its
// iterations (`median_ms`); the keystroke cases also run the same key through the plainest Qt an
// application developer would write for the job (an icon-mode QListView over a
// QSortFilterProxyModel on a QStringListModel of the display names, filtered with
// setFilterFixedString) and report its median (`anchor_ms`) and the ratio (`vs_anchor`).
// Targets: a keystroke within 33 ms and 2 × the anchor, a layout switch within 50 ms, a page
// scroll within 16 ms, the cold start within 500 ms.

#include "OrvaneCore/cards/ui/PluginCardGrid.h"
#include "OrvaneCore/favorites/PluginChainStore.h"
#include "OrvaneCore/layouts/ui/CoverFlowView.h"
#include "OrvaneCore/layouts/ui/RackStudioView.h"
#include "OrvaneCore/model/Orvane.h"
#include "OrvaneCore/quick/QuickPanelController.h"
#include "OrvaneCore/quick/QuickSearchModel.h"
#include "OrvaneCore/quick/ui/QuickPanel.h"
#include "OrvaneCore/quick/ui/QuickResultListModel.h"
#include "OrvaneCore/quick/ui/QuickSearchView.h"
#include "OrvaneCore/shell/LibraryDisplaySettings.h"
#include "OrvaneCore/shell/ui/ContentViewWindow.h"
#include "OrvaneCore/shell/ui/FamilyTableView.h"
#include "OrvaneCore/shell/ui/LibraryScreen.h"
#include "bench/support/PicturedWindowServices.h"
#include "bench/support/SyntheticLibrary.h"
#include "platform/ui/DarkPalette.h"
#include "tests/OrvaneCore/shell/ui/LibraryWindowServices.h"

#include <benchmark/benchmark.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QBuffer>
#include <QDialog>
#include <QElapsedTimer>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QScrollBar>
#include <QSortFilterProxyModel>
#include <QStringListModel>
#include <QStyledItemDelegate>
#include <QThread>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>
#include <memory>

using namespace orvane;
using orvane::bench::SyntheticLibrary;

namespace {

// ORVANE_BENCH_PLUGINS, else 20,000.
int pluginCount() {
    bool given = false;
    const int count = qEnvironmentVariableIntValue("ORVANE_BENCH_PLUGINS", &given);
    return given && count > 0 ? count : 20'000;
}
constexpr QSize windowSize{1100, 720};

// Counts the paints of a widget and its children, and whether one began after the content changed.
class PaintProbe : public QObject {
public:
    explicit PaintProbe(QWidget* target) : target_(target) { qApp->installEventFilter(this); }
    ~PaintProbe() override { qApp->removeEventFilter(this); }

    // The next paint counts only once `changed()` was called.
    void arm(bool waitForChange) {
        changed_ = !waitForChange;
        painted_ = false;
    }
    void changed() { changed_ = true; }
    bool painted() const { return painted_; }
    // Follows the rows of an item view's model.
    void watch(const QAbstractItemModel& model) {
        connect(&model, &QAbstractItemModel::modelReset, this, [this] { changed(); });
        connect(&model, &QAbstractItemModel::layoutChanged, this, [this] { changed(); });
        connect(&model, &QAbstractItemModel::rowsInserted, this, [this] { changed(); });
        connect(&model, &QAbstractItemModel::rowsRemoved, this, [this] { changed(); });
        connect(&model, &QAbstractItemModel::dataChanged, this, [this] { changed(); });
    }
    void setTarget(QWidget* target) { target_ = target; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && changed_ && watched->isWidgetType()) {
            auto* widget = static_cast<QWidget*>(watched);
            if (widget == target_ || target_->isAncestorOf(widget))
                painted_ = true;
        }
        return false;
    }

private:
    QWidget* target_;
    bool changed_ = true;
    bool painted_ = false;
};

// Runs the event loop (and the stores' hand-pumped queue) until the probe saw its paint; the
// paint has returned when processEvents does. Returns the elapsed milliseconds, or a negative
// number after five seconds without the paint.
double runUntilPainted(PaintProbe& probe, const QElapsedTimer& since, platform::ManualMainQueue* queue) {
    while (!probe.painted()) {
        QApplication::processEvents(QEventLoop::AllEvents);
        if (queue)
            queue->runPending();
        if (since.elapsed() > 5000)
            return -1;
    }
    return since.nsecsElapsed() / 1e6;
}

// Everything that is pending, so the next measure starts from rest.
void settle(platform::ManualMainQueue* queue) {
    for (int i = 0; i < 4; ++i) {
        QApplication::processEvents(QEventLoop::AllEvents);
        if (queue)
            queue->runPending();
    }
}

void sendKey(QWidget& field, int key, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(&field, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(&field, &release);
}

struct Key {
    int code;
    QString text;
    static Key letter(QChar c) { return {Qt::Key_A + (c.toLower().unicode() - 'a'), QString(c)}; }
    static Key space() { return {Qt::Key_Space, QStringLiteral(" ")}; }
    static Key backspace() { return {Qt::Key_Backspace, QString()}; }
};

double median(std::vector<double> values) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// The plainest window for the same job: a field over an icon-mode list of the names.
class Anchor {
public:
    explicit Anchor(const QList<AudioPlugin>& plugins) {
        QStringList names;
        for (const AudioPlugin& plugin : plugins) {
            names << plugin.name;
            makers_ << plugin.manufacturer;
        }
        source_.setStringList(names);
        proxy_.setSourceModel(&source_);
        proxy_.setFilterCaseSensitivity(Qt::CaseInsensitive);
        list_ = new QListView;
        list_->setViewMode(QListView::IconMode);
        list_->setResizeMode(QListView::Adjust);
        list_->setUniformItemSizes(true);
        list_->setMovement(QListView::Static);
        list_->setGridSize(QSize(240, 200));
        list_->setModel(&proxy_);
        list_->setItemDelegate(&delegate_);
        delegate_.makers = &makers_;
        delegate_.proxy = &proxy_;
        field_ = new QLineEdit;
        QObject::connect(field_, &QLineEdit::textEdited, &proxy_,
                         [this](const QString& text) { proxy_.setFilterFixedString(text); });
        auto* column = new QVBoxLayout(&window_);
        column->addWidget(field_);
        column->addWidget(list_, 1);
        window_.resize(windowSize);
        window_.show();
        probe_ = std::make_unique<PaintProbe>(list_->viewport());
        probe_->watch(proxy_);
        settle(nullptr);
    }

    void setText(const QString& text) {
        field_->setText(text);
        proxy_.setFilterFixedString(text);
        settle(nullptr);
    }
    double type(const Key& key) {
        probe_->arm(true);
        QElapsedTimer timer;
        timer.start();
        sendKey(*field_, key.code, key.text);
        return runUntilPainted(*probe_, timer, nullptr);
    }
    // An arrow key in the list, until it has painted and settled.
    double press(int key) {
        if (!list_->currentIndex().isValid())
            list_->setCurrentIndex(proxy_.index(0, 0));
        settle(nullptr);
        probe_->arm(false);
        QElapsedTimer timer;
        timer.start();
        sendKey(*list_, key, QString());
        if (runUntilPainted(*probe_, timer, nullptr) < 0)
            return -1;
        settle(nullptr);
        return timer.nsecsElapsed() / 1e6;
    }

private:
    struct Delegate : QStyledItemDelegate {
        QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override { return QSize(232, 192); }
        void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
            const QRect box = option.rect.adjusted(4, 4, -4, -4);
            painter->fillRect(box, QColor(40, 40, 46));
            painter->setPen(Qt::white);
            painter->drawText(box.adjusted(8, 140, -8, -24), Qt::AlignLeft | Qt::AlignVCenter, index.data().toString());
            painter->setPen(Qt::gray);
            painter->drawText(box.adjusted(8, 164, -8, 0), Qt::AlignLeft | Qt::AlignVCenter,
                              makers->at(proxy->mapToSource(index).row()));
        }
        const QStringList* makers = nullptr;
        const QSortFilterProxyModel* proxy = nullptr;
    };

    QWidget window_;
    QStringListModel source_;
    QSortFilterProxyModel proxy_;
    QStringList makers_;
    Delegate delegate_;
    QListView* list_;
    QLineEdit* field_;
    std::unique_ptr<PaintProbe> probe_;
};

// The window on its library, with its pictures.
struct Window : orvane::bench::PicturedWindowServices {
    Window() {
        QApplication::setPalette(platform::DarkPalette::palette());
        const SyntheticLibrary::Result made = SyntheticLibrary::make(pluginCount());
        plugins = pictured(made.plugins);
        for (const QString& key : made.favoriteKeys)
            favorites.setFavorite(true, key);
        QHash<QString, QString> hiddenKeys;
        for (const QString& key : made.hiddenKeys)
            hiddenKeys.insert(key, key);
        hidden.assignPlugins(hiddenKeys);
        library.setScannedPlugins(plugins);

        window = std::make_unique<ContentViewWindow>(library, windowCollaborators());
        window->resize(windowSize);
        window->show();
        probe = std::make_unique<PaintProbe>(window.get());
        LibraryScreen& screen = window->libraryBody();
        probe->watch(screen.grid().families());
        probe->watch(screen.table().table());
        waitForPictures();
    }

    LibraryScreen& screen() const { return window->libraryBody(); }

    // Until the pictures of the screen in view are decoded and painted.
    void waitForPictures() {
        for (int round = 0; round < 40; ++round) {
            settle(&queue);
            QThread::msleep(10);
        }
        settle(&queue);
    }

    // The text in the field as if typed, settled; not measured.
    void setText(const QString& text) {
        window->searchField().setText(text);
        library.setSearchText(text);
        settle(&queue);
    }

    // From the event to the end of the paint of `view` that shows the change.
    double measure(QWidget& view, bool waitForChange, const std::function<void()>& trigger) {
        probe->setTarget(&view);
        probe->arm(waitForChange);
        QElapsedTimer timer;
        timer.start();
        trigger();
        const double elapsed = runUntilPainted(*probe, timer, &queue);
        settle(&queue);
        return elapsed;
    }
    double type(const Key& key) {
        return measure(*screen().grid().viewport(), true, [&] { sendKey(window->searchField(), key.code, key.text); });
    }

    void setLayout(LibraryLayout layout) {
        settings.setLayoutMode(layout);
        settle(&queue);
    }

    QList<AudioPlugin> plugins;
    std::unique_ptr<ContentViewWindow> window;
    std::unique_ptr<PaintProbe> probe;
};

// One window for every case: it takes seconds to build. Each case starts at rest.
Window& window() {
    static Window* made = new Window;
    made->quiesce();
    return *made;
}
Anchor& anchor() {
    static Anchor* made = new Anchor(window().plugins);
    return *made;
}

void report(benchmark::State& state, const std::vector<double>& times, const std::vector<double>& anchors = {}) {
    if (std::any_of(times.cbegin(), times.cend(), [](double t) { return t < 0; }))
        state.SkipWithError("the view did not paint within five seconds");
    const double ours = median(times);
    state.counters["median_ms"] = ours;
    if (!anchors.empty()) {
        const double plain = median(anchors);
        state.counters["anchor_ms"] = plain;
        state.counters["vs_anchor"] = plain > 0 ? ours / plain : 0;
    }
}

// Each iteration starts from `before` in the field and types `key`; the anchor does the same.
void keystroke(benchmark::State& state, const QString& before, const Key& key,
               const std::function<void(Window&)>& prepare = {}) {
    Window& w = window();
    Anchor& plain = anchor();
    w.setLayout(LibraryLayout::grid);
    std::vector<double> times;
    std::vector<double> anchors;
    for (auto _ : state) {
        w.setText(before);
        if (prepare)
            prepare(w);
        const double elapsed = w.type(key);
        state.SetIterationTime(std::max(0.0, elapsed) / 1000);
        times.push_back(elapsed);
        plain.setText(before);
        anchors.push_back(plain.type(key));
    }
    w.setText(QString());
    plain.setText(QString());
    report(state, times, anchors);
}

void BM_KeystrokeTwoTerms(benchmark::State& state) {
    keystroke(state, QStringLiteral("warm d"), Key::letter(u'e'));
}

void BM_KeystrokeOneMoreLetter(benchmark::State& state) {
    keystroke(state, QStringLiteral("co"), Key::letter(u'm'));
}

// The Backspace that brings the whole library back; with hidden items shown, a type filter or
// the favourites; with an effect chain, whose editor waits behind the library.
enum class Scope { plain, hiddenShown, typeFilter, favorites, chain };

void BM_BackspaceClearsTheBox(benchmark::State& state, Scope scope) {
    Window& w = window();
    w.library.setShowHidden(scope == Scope::hiddenShown);
    w.library.setSelectedType(scope == Scope::typeFilter ? std::optional(PluginType::instrument) : std::nullopt);
    w.library.setFavoritesOnly(scope == Scope::favorites);
    const std::optional<PluginChain> chain =
        scope == Scope::chain ? w.chains.create(QStringLiteral("Voix"), w.plugins.mid(0, 2)) : std::nullopt;
    settle(&w.queue);
    keystroke(state, QStringLiteral("c"), Key::backspace());
    w.library.setShowHidden(false);
    w.library.setSelectedType(std::nullopt);
    w.library.setFavoritesOnly(false);
    if (chain)
        w.chains.deleteChain(chain->id);
    settle(&w.queue);
    // The editor goes with its chain: without an event loop of its own, now rather than never.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The library's lists were made again (a hidden plug-in shown) just before the key.
void BM_FirstKeystrokeAfterRebuild(benchmark::State& state) {
    bool flip = false;
    keystroke(state, QString(), Key::letter(u'c'), [&flip](Window& w) {
        flip = !flip;
        w.hidden.setPlugin(flip, w.plugins.first());
        settle(&w.queue);
    });
    window().hidden.setPlugin(false, window().plugins.first());
}

void layoutSwitch(benchmark::State& state, LibraryLayout layout, const std::function<QWidget&(LibraryScreen&)>& page) {
    Window& w = window();
    std::vector<double> times;
    QAbstractButton* button = w.window->layoutButtons()[int(LibraryLayout::Value(layout))];
    for (auto _ : state) {
        w.setLayout(LibraryLayout::grid);
        const double elapsed = w.measure(page(w.screen()), false, [button] { button->click(); });
        state.SetIterationTime(std::max(0.0, elapsed) / 1000);
        times.push_back(elapsed);
    }
    w.setLayout(LibraryLayout::grid);
    report(state, times);
}

void BM_SwitchToList(benchmark::State& state) {
    layoutSwitch(state, LibraryLayout::list, [](LibraryScreen& s) -> QWidget& { return *s.table().viewport(); });
}
void BM_SwitchToCoverFlow(benchmark::State& state) {
    layoutSwitch(state, LibraryLayout::coverFlow, [](LibraryScreen& s) -> QWidget& { return s.coverFlow(); });
}
void BM_SwitchToRack(benchmark::State& state) {
    layoutSwitch(state, LibraryLayout::rack, [](LibraryScreen& s) -> QWidget& { return *s.rack().viewport(); });
}

void pageScroll(benchmark::State& state, LibraryLayout layout, QAbstractItemView& view) {
    Window& w = window();
    w.setLayout(layout);
    QScrollBar& bar = *view.verticalScrollBar();
    bar.setValue(0);
    settle(&w.queue);
    std::vector<double> times;
    for (auto _ : state) {
        const int next = bar.value() + bar.pageStep();
        const double elapsed =
            w.measure(*view.viewport(), false, [&] { bar.setValue(next > bar.maximum() ? 0 : next); });
        state.SetIterationTime(std::max(0.0, elapsed) / 1000);
        times.push_back(elapsed);
    }
    bar.setValue(0);
    w.setLayout(LibraryLayout::grid);
    report(state, times);
}

void BM_PageScrollGrid(benchmark::State& state) {
    pageScroll(state, LibraryLayout::grid, window().screen().grid());
}
void BM_PageScrollTable(benchmark::State& state) {
    pageScroll(state, LibraryLayout::list, window().screen().table());
}

// The quick panel's rows and its view on the window's library and stores.
QuickSearchModel::Collaborators quickModelCollaborators(Window& w, platform::UserDefaults& settings) {
    return {.defaults = &settings,
            .favorites = &w.favorites,
            .groups = &w.groups,
            .chains = &w.chains,
            .variants = &w.variants,
            .insert = {},
            .insertChain = {}};
}
QuickSearchView::Collaborators quickViewCollaborators(Window& w) {
    return {.permission = &w.permission,
            .insertions = &w.journal,
            .cleanup = {.insertions = &w.journal, .queue = &w.queue},
            .numpad = {.store = &w.numpad,
                       .favorites = &w.favorites,
                       .thumbnails = &w.thumbnails,
                       .defaults = &w.displayDefaults,
                       .insertSlot = {},
                       .dawName = [] { return QStringLiteral("Logic Pro"); }},
            .contextMenu = {.insertion = &w.journal,
                            .typeOverrides = &w.types,
                            .favorites = &w.favorites,
                            .groups = &w.groups,
                            .hidden = &w.hidden,
                            .variants = &w.variants,
                            .formats = &w.formats,
                            .thumbnails = &w.thumbnails,
                            .library = &w.library}};
}

// The quick panel's view at the panel's size, on the same library.
void BM_QuickPanelKeystroke(benchmark::State& state) {
    Window& w = window();
    Anchor& plain = anchor();
    platform::FakeUserDefaults quickSettings;
    QuickSearchModel model{w.library, quickModelCollaborators(w, quickSettings)};
    QuickSearchView view(model, quickViewCollaborators(w));
    view.resize(640, 556);
    view.show();
    PaintProbe probe(view.list()->viewport());
    probe.watch(view.rows());
    settle(&w.queue);
    std::vector<double> times;
    std::vector<double> anchors;
    for (auto _ : state) {
        view.searchField()->setText(QStringLiteral("co"));
        model.setQuery(QStringLiteral("co"));
        view.refreshNow();
        settle(&w.queue);
        probe.arm(true);
        QElapsedTimer timer;
        timer.start();
        sendKey(*view.searchField(), Qt::Key_M, QStringLiteral("m"));
        const double elapsed = runUntilPainted(probe, timer, &w.queue);
        state.SetIterationTime(std::max(0.0, elapsed) / 1000);
        times.push_back(elapsed);
        plain.setText(QStringLiteral("co"));
        anchors.push_back(plain.type(Key::letter(u'm')));
    }
    plain.setText(QString());
    report(state, times, anchors);
}

// ↓ then ↑, in turn, in the panel as it opens (the whole library listed), through the panel's
// own key handling; until the list has painted and what the key set going is done, since the
// next key waits for it. The anchor moves the current item of the plain list the same way.
void BM_QuickPanelArrow(benchmark::State& state) {
    Window& w = window();
    Anchor& plain = anchor();
    platform::FakeUserDefaults quickSettings;
    QuickSearchView* view = nullptr;
    QuickPanelController controller(w.library, {},
                                    [&](QuickSearchModel& model, QSize size) {
                                        auto panel = std::make_unique<QuickPanel>(size);
                                        view = new QuickSearchView(model, quickViewCollaborators(w));
                                        panel->setContent(view);
                                        return panel;
                                    },
                                    {.defaults = &quickSettings,
                                     .screens = nullptr,
                                     .queue = &w.queue,
                                     .insertNumpadSlot = {},
                                     .model = quickModelCollaborators(w, quickSettings)});
    controller.show();
    settle(&w.queue);
    PaintProbe probe(view->list()->viewport());
    std::vector<double> times;
    std::vector<double> anchors;
    bool down = true;
    for (auto _ : state) {
        const int key = down ? Qt::Key_Down : Qt::Key_Up;
        down = !down;
        probe.arm(false);
        QElapsedTimer timer;
        timer.start();
        sendKey(*view->searchField(), key, QString());
        double elapsed = runUntilPainted(probe, timer, &w.queue);
        settle(&w.queue);
        if (elapsed >= 0)
            elapsed = timer.nsecsElapsed() / 1e6;
        state.SetIterationTime(std::max(0.0, elapsed) / 1000);
        times.push_back(elapsed);
        anchors.push_back(plain.press(key));
    }
    controller.hide();
    settle(&w.queue);
    report(state, times, anchors);
}

// Launch to first paint: the library made from the scanned list, the window built and shown,
// until the grid has painted its first screen.
void BM_ColdStart(benchmark::State& state) {
    Window& w = window();
    std::vector<double> times;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        PluginLibrary library{w.LibraryServices::collaborators()};
        library.setScannedPlugins(w.plugins);
        ContentViewWindow fresh(library, w.windowCollaborators());
        PaintProbe probe(fresh.libraryBody().grid().viewport());
        fresh.resize(windowSize);
        fresh.show();
        const double elapsed = runUntilPainted(probe, timer, &w.queue);
        state.SetIterationTime(std::max(0.0, elapsed) / 1000);
        times.push_back(elapsed);
        state.PauseTiming();
        fresh.hide();
        settle(&w.queue);
        state.ResumeTiming();
    }
    report(state, times);
}

constexpr int iterations = 15;

BENCHMARK(BM_KeystrokeTwoTerms)->Iterations(iterations)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KeystrokeOneMoreLetter)->Iterations(iterations)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BackspaceClearsTheBox, plain, Scope::plain)
    ->Iterations(iterations)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BackspaceClearsTheBox, hiddenShown, Scope::hiddenShown)
    ->Iterations(iterations)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BackspaceClearsTheBox, typeFilter, Scope::typeFilter)
    ->Iterations(iterations)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BackspaceClearsTheBox, favorites, Scope::favorites)
    ->Iterations(iterations)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BackspaceClearsTheBox, chain, Scope::chain)
    ->Iterations(iterations)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstKeystrokeAfterRebuild)->Iterations(iterations)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QuickPanelKeystroke)->Iterations(iterations)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QuickPanelArrow)->Iterations(30)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SwitchToList)->Iterations(iterations)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SwitchToCoverFlow)->Iterations(iterations)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SwitchToRack)->Iterations(iterations)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PageScrollGrid)->Iterations(30)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PageScrollTable)->Iterations(30)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ColdStart)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
