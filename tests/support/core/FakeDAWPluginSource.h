#pragma once
// The DAW's own plug-in list for tests: the cache and the formats set in `answers`, refresh
// scripted (it may throw), the cache may fail, calls counted.

#include "OrvaneCore/model/DAWPluginSource.h"

#include <atomic>
#include <functional>
#include <optional>
#include <stdexcept>

namespace orvane::testing {

class FakeDAWPluginSource : public DAWPluginSource {
public:
    struct Answers {
        QList<PluginFormat> formats = {PluginFormat::vst3, PluginFormat::vst2};
        QString refreshTitle = QStringLiteral("Actualiser les plugins du DAW");
        QList<AudioPlugin> cachedPlugins;
        // Set: reading the cache throws this text.
        std::optional<QString> cacheFailure;
        // Unset: answers "Liste actualisée." and leaves the cache as it is.
        std::function<QString()> onRefresh;
    };

    QList<PluginFormat> formats() const override { return answers.formats; }
    QString refreshTitle() const override { return answers.refreshTitle; }
    QList<AudioPlugin> loadCachedPlugins() override {
        ++cacheLoads;
        if (answers.cacheFailure)
            throw std::runtime_error(answers.cacheFailure->toStdString());
        return answers.cachedPlugins;
    }
    QString refresh() override {
        ++refreshes;
        return answers.onRefresh ? answers.onRefresh() : QString::fromUtf8("Liste actualisée.");
    }

    Answers answers;
    std::atomic<int> cacheLoads{0};
    std::atomic<int> refreshes{0};
};

} // namespace orvane::testing
