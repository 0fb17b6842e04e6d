#pragma once
// The DAW's own devices for tests: every answer set in `answers`, loads counted with the thread
// of the last, and device() to build records the way a catalogue does.

#include "OrvaneCore/model/NativePluginCatalog.h"

#include <atomic>
#include <thread>

namespace orvane::testing {

class FakeNativeCatalog : public NativePluginCatalog {
public:
    struct Answers {
        QString manufacturer = QStringLiteral("FakeDAW");
        QString examples = QStringLiteral("Channel EQ, Compressor");
        QString symbolName = QStringLiteral("hammer");
        QString keyPrefix = QStringLiteral("fake-");
        Loaded loaded;
        QList<NativeOptionalCategory> optionalCategories;
    };

    // A native device record: the catalogue's manufacturer, location dawNative.
    AudioPlugin device(const QString& name, PluginType type = PluginType::effect,
                       std::optional<QString> category = std::nullopt) const;

    QString manufacturer() const override { return answers.manufacturer; }
    QString examples() const override { return answers.examples; }
    QString symbolName() const override { return answers.symbolName; }
    QString keyPrefix() const override { return answers.keyPrefix; }
    Loaded loadPlugins() override {
        ++loads;
        loadedOn = std::this_thread::get_id();
        return answers.loaded;
    }
    QList<NativeOptionalCategory> optionalCategories() const override { return answers.optionalCategories; }

    Answers answers;
    std::atomic<int> loads{0};
    std::atomic<std::thread::id> loadedOn{};
};

} // namespace orvane::testing
