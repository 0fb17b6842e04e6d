#include "OrvaneCore/library/PluginLibrary.h"

#include "OrvaneCore/insertion/DesktopExport.h"

#include "OrvaneCore/insertion/InsertionCenter.h"
#include "OrvaneCore/insertion/ToastController.h"
#include "OrvaneCore/matching/FormatLinkStore.h"
#include "OrvaneCore/matching/FormatMatcher.h"
#include "OrvaneCore/model/DAWDriver.h"
#include "OrvaneCore/model/DAWPluginSource.h"
#include "OrvaneCore/model/French.h"
#include "OrvaneCore/model/NativePluginCatalog.h"
#include "OrvaneCore/model/Orvane.h"
#include "OrvaneCore/model/PluginOrdering.h"
#include "OrvaneCore/uad/UADAuthorizationStore.h"
#include "platform/Clock.h"
#include "platform/Worker.h"

#include <algorithm>
#include <exception>

namespace orvane {

namespace {

void finished(const std::function<void()>& done) {
    if (done)
        done();
}

// "Alias de fabricant : « F » = « T » — détecté : 7 plugins du même nom (a, b, c, d, e…) ; ..."
QString aliasJournalLine(const ManufacturerAlias& alias) {
    QString how;
    if (alias.isManual) {
        how = QString::fromUtf8("« Même fabricant que… »");
    } else {
        constexpr qsizetype shown = 5;
        how = QString::fromUtf8("détecté : ") + QString::number(alias.evidence.size()) +
              QString::fromUtf8(" plugins du même nom (") + alias.evidence.mid(0, shown).join(QStringLiteral(", ")) +
              (alias.evidence.size() > shown ? QString::fromUtf8("…") : QString()) + u')';
    }
    return QString::fromUtf8("Alias de fabricant : « ") + alias.from + QString::fromUtf8(" » = « ") + alias.to +
           QString::fromUtf8(" » — ") + how + QString::fromUtf8(" ; plugins VST3/VST2 de « ") + alias.from +
           QString::fromUtf8(" » rangés sous « ") + alias.to + QString::fromUtf8(" ».");
}

} // namespace

// What a refresh of the DAW's list brings back: its summary and the list.
struct PluginLibrary::Refreshed {
    QString summary{};
    QList<AudioPlugin> plugins{};
};

void PluginLibrary::setFormatReport(const std::optional<FormatMatchReport>& report) {
    assign(formatReport_, report);
}

void PluginLibrary::setManufacturerGroups(const ManufacturerGroups& groups) {
    assign(manufacturerGroups_, groups);
}

void PluginLibrary::scan(std::function<void()> done) {
    Q_ASSERT(QThread::currentThread() == thread());
    if (isScanning_) {
        finished(done);
        return;
    }
    setScanning(true);
    platform::Worker::run(
        this, scanAudioUnits_,
        [this, done = std::move(done)](platform::WorkOutcome<std::vector<AudioPlugin>> found) mutable {
            if (!found.isSuccess()) {
                // The library keeps what it had; the next scan tries again.
                journal().log(LogLevel::error, QStringLiteral("Analyse des Audio Units impossible : %1")
                                                   .arg(platform::Worker::describe(found.error())));
                setScanning(false);
                finished(done);
                return;
            }
            applyScannedAudioUnits(std::move(found.value()), std::move(done));
        },
        queue_);
}

void PluginLibrary::applyScannedAudioUnits(std::vector<AudioPlugin> found, std::function<void()> done) {
    QList<AudioPlugin> audioUnits(std::make_move_iterator(found.begin()), std::make_move_iterator(found.end()));
    if (const std::shared_ptr<NativePluginCatalog> catalog = Orvane::driver()->nativeCatalog()) {
        const NativePluginCatalog::Loaded loaded = catalog->loadPlugins();
        for (const NativePluginCatalog::LogLine& line : loaded.lines)
            journal().log(line.level, line.message);
        audioUnits += loaded.plugins;
    }
    setAuPlugins(audioUnits);

    const std::shared_ptr<DAWPluginSource> source = Orvane::driver()->pluginSource();
    if (!source) {
        finishScan(std::move(done));
        return;
    }
    platform::Worker::run(
        this, [source] { return source->loadCachedPlugins(); },
        [this, done = std::move(done)](platform::WorkOutcome<QList<AudioPlugin>> cached) mutable {
            if (keepCachedPlugins(cached))
                setExternalPlugins(cached.value());
            finishScan(std::move(done));
        },
        queue_);
}

void PluginLibrary::finishScan(std::function<void()> done) {
    const std::shared_ptr<DAWDriver> driver = Orvane::driver();
    const bool hasSource = driver->pluginSource() != nullptr;
    {
        ChangeScope scope(*this);
        rebuild(hasSource);
        setLastScan(clock_.date());
        setScanning(false);
    }
    uadAuthorizations().reapplyToNewPlugins(thirdPartyPlugins());
    if (hasSource && driver->isRunning())
        refreshExternalPlugins(false, std::move(done));
    else
        finished(done);
}

void PluginLibrary::refreshExternalPlugins(bool announce, std::function<void()> done) {
    Q_ASSERT(QThread::currentThread() == thread());
    const std::shared_ptr<DAWDriver> driver = Orvane::driver();
    const std::shared_ptr<DAWPluginSource> source = driver->pluginSource();
    if (!source || isRefreshingExternal_) {
        finished(done);
        return;
    }
    if (!driver->isRunning()) {
        if (announce) {
            journal().log(LogLevel::error, driver->notRunningMessage());
            toasts().show(ToastController::Style::error, driver->notRunningMessage());
        }
        finished(done);
        return;
    }
    setRefreshingExternal(true);
    if (announce)
        toasts().show(ToastController::Style::running,
                      QStringLiteral("Lecture des plugins dans ") + driver->shortName() + QString::fromUtf8("…"));
    platform::Worker::runLong(
        this,
        [source]() {
            QString summary = source->refresh();
            return Refreshed{.summary = std::move(summary), .plugins = source->loadCachedPlugins()};
        },
        [this, announce, done = std::move(done)](platform::WorkOutcome<Refreshed> refreshed) mutable {
            applyRefresh(announce, std::move(refreshed), std::move(done));
        },
        queue_);
}

void PluginLibrary::applyRefresh(bool announce, platform::WorkOutcome<Refreshed> outcome, std::function<void()> done) {
    setRefreshingExternal(false);
    if (!outcome.isSuccess()) {
        const QString text =
            QStringLiteral("Liste des plugins %1 non actualisée : %2")
                .arg(French::de(Orvane::driver()->shortName()), platform::Worker::describe(outcome.error()));
        journal().log(announce ? LogLevel::error : LogLevel::warning, text);
        if (announce)
            toasts().show(ToastController::Style::error, text);
        finished(done);
        return;
    }
    Refreshed& refreshed = outcome.value();
    {
        ChangeScope scope(*this);
        setExternalPlugins(refreshed.plugins);
        journal().log(LogLevel::success, refreshed.summary);
        rebuild(true);
    }
    if (announce)
        toasts().show(ToastController::Style::success, formatReport_ ? formatReport_->summary() : refreshed.summary);
    finished(done);
}

void PluginLibrary::loadCachedExternalPlugins(std::function<void()> done) {
    Q_ASSERT(QThread::currentThread() == thread());
    const std::shared_ptr<DAWPluginSource> source = Orvane::driver()->pluginSource();
    if (!source) {
        finished(done);
        return;
    }
    platform::Worker::run(
        this, [source] { return source->loadCachedPlugins(); },
        [this, done = std::move(done)](platform::WorkOutcome<QList<AudioPlugin>> cached) {
            if (!keepCachedPlugins(cached)) {
                finished(done);
                return;
            }
            {
                ChangeScope scope(*this);
                setExternalPlugins(cached.value());
                rebuild(false);
            }
            finished(done);
        },
        queue_);
}

bool PluginLibrary::keepCachedPlugins(const platform::WorkOutcome<QList<AudioPlugin>>& cached) {
    if (cached.isSuccess())
        return true;
    // The list read last stays; the DAW's list is read again at the next refresh.
    journal().log(LogLevel::warning,
                  QStringLiteral("Liste des plugins %1 en cache illisible : %2")
                      .arg(French::de(Orvane::driver()->shortName()), platform::Worker::describe(cached.error())));
    return false;
}

void PluginLibrary::rebuild(bool logLines) {
    Q_ASSERT(QThread::currentThread() == thread());
    ChangeScope scope(*this);
    const QList<AudioPlugin> audioUnits = auPlugins_;
    const QList<AudioPlugin> external = externalPlugins_;

    if (external.isEmpty()) {
        // Without a DAW list the Logic edition keeps its initial report and groups.
        if (Orvane::driver()->pluginSource()) {
            setFormatReport(std::nullopt);
            setManufacturerGroups(ManufacturerGroups());
        }
        setScannedPlugins(PluginOrdering::nameOrder(audioUnits));
        return;
    }

    QList<AudioPlugin> candidates;
    std::copy_if(audioUnits.cbegin(), audioUnits.cend(), std::back_inserter(candidates),
                 [](const AudioPlugin& plugin) { return !plugin.isNativeDAWPlugin; });
    candidates = supportedByDriver(applyingTypeOverrides(std::move(candidates)));

    const FormatLinkStore& links = formatLinks();
    FormatMatcher::Output matched =
        formatMatch_(candidates, external, links.links(), links.splits(), links.manufacturerAliases());

    QList<AudioPlugin> merged = audioUnits;
    if (!matched.auVariantCodes.isEmpty()) {
        for (AudioPlugin& plugin : merged) {
            const auto code = matched.auVariantCodes.constFind(plugin.componentKey());
            if (code != matched.auVariantCodes.cend())
                plugin.variantCodeOverride = *code;
        }
    }
    merged += matched.plugins;
    setFormatReport(matched.report);

    const ManufacturerGroups groups(matched.report.aliases, merged, links.manufacturerDisplayNames());
    if (!groups.groups.isEmpty()) {
        for (AudioPlugin& plugin : merged)
            plugin = groups.applyingDisplayName(plugin);
    }
    setManufacturerGroups(groups);

    if (logLines) {
        for (const ManufacturerGroup& group : groups.groups)
            journal().log(LogLevel::info, QStringLiteral("Fabricant affiché : ") + group.summary() + u'.');
        journal().log(LogLevel::info, matched.report.summary());
        for (const ManufacturerAlias& alias : matched.report.aliases)
            journal().log(LogLevel::info, aliasJournalLine(alias));
    }
    setScannedPlugins(PluginOrdering::nameOrder(std::move(merged)));
}

void PluginLibrary::exportFormatReport() {
    Q_ASSERT(QThread::currentThread() == thread());
    if (!formatReport_) {
        toasts().show(ToastController::Style::warning,
                      QStringLiteral("Aucune liste de plugins VST3/VST2 : actualisez-la depuis ") +
                          Orvane::driver()->shortName() + u'.');
        return;
    }
    const QString title = Orvane::appName() + QString::fromUtf8(" — rapprochement des formats AU / VST3 / VST2");
    journal().exportText(DesktopExport::header(title, QString::fromUtf8("—"), clock_.date()) + formatReport_->text(),
                         QStringLiteral("Formats-rapprochement"), QStringLiteral("Rapport du rapprochement"));
}

FormatLinkStore& PluginLibrary::formatLinks() const {
    return formatLinks_ ? *formatLinks_ : FormatLinkStore::shared();
}

UADAuthorizationStore& PluginLibrary::uadAuthorizations() const {
    return uadAuthorizations_ ? *uadAuthorizations_ : UADAuthorizationStore::shared();
}

InsertionCenter& PluginLibrary::journal() const {
    return journal_ ? *journal_ : InsertionCenter::shared();
}

ToastController& PluginLibrary::toasts() const {
    return toasts_ ? *toasts_ : ToastController::shared();
}

} // namespace orvane
