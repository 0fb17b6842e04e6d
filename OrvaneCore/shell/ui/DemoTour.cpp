/*
 * Reads a list of insertions from a JSON file and plays them one by one through the insertion
 * centre. read() keeps the steps it understands, run() stores them, and next() walks the list with
 * start(). While the centre is busy next() returns, and a statusChanged connection brings it back
 * through the main queue, with current_ holding the place.
 */
#include "OrvaneCore/shell/ui/DemoTour.h"

#include "OrvaneCore/favorites/PluginChainStore.h"
#include "OrvaneCore/insertion/InsertionCenter.h"
#include "OrvaneCore/library/PluginLibrary.h"
#include "OrvaneCore/model/Journal.h"
#include "platform/LimitedFile.h"
#include "platform/MainQueue.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <utility>

namespace orvane {

namespace {

const QString prefix = QString::fromUtf8("Visite de démonstration : ");

} // namespace

std::optional<QList<DemoTour::Step>> DemoTour::read(const QString& path, Journal& journal) {
    platform::LimitedFile::Failure failure{};
    const auto bytes = platform::LimitedFile::read(path, maxFileBytes, &failure);
    if (!bytes) {
        // Indexed by the failure's value, so the texts must keep the order of LimitedFile::Failure
        // and cover each of its values.
        static const char* const why[] = {"absent", "pas un fichier ordinaire", "accès refusé", "plus de 64 Kio",
                                          "illisible"};
        journal.log(
            LogLevel::warning,
            prefix + QString::fromUtf8("fichier « %1 » ignoré (%2).").arg(path, QString::fromUtf8(why[int(failure)])));
        return std::nullopt;
    }
    const QJsonDocument document = QJsonDocument::fromJson(*bytes);
    // Unreadable JSON gives a null document, whose object() is empty, so it ends in the same
    // refusal as a missing list.
    const QJsonValue list = document.object().value(QStringLiteral("steps"));
    if (!document.isObject() || !list.isArray()) {
        journal.log(LogLevel::warning,
                    prefix + QString::fromUtf8("fichier « %1 » ignoré (pas de liste « steps »).").arg(path));
        return std::nullopt;
    }
    QList<Step> steps;
    const QJsonArray entries = list.toArray();
    for (qsizetype index = 0; index < entries.size(); ++index) {
        const QJsonObject entry = entries[index].toObject();
        // An entry that is not an object, or has several keys, gets an empty key and falls through
        // to the warning below.
        const QString key = entry.size() == 1 ? entry.begin().key() : QString();
        const QJsonValue name = entry.value(key);
        if ((key == QLatin1String("insert") || key == QLatin1String("chain")) && name.isString() &&
            !name.toString().trimmed().isEmpty()) {
            // Trimming only rules out blank names: the name is kept with its spaces, and start()
            // compares it exactly.
            steps.append({key == QLatin1String("insert") ? Step::Kind::insert : Step::Kind::chain, name.toString()});
            continue;
        }
        // QJsonDocument takes only an array or object at its root, so the entry is wrapped in an
        // array and the brackets are cut off later: [42] is shown as 42.
        const QString shown =
            QString::fromUtf8(QJsonDocument(QJsonArray{entries[index]}).toJson(QJsonDocument::Compact));
        journal.log(LogLevel::warning, prefix + QString::fromUtf8("étape %1 inconnue, passée : %2.")
                                                    .arg(index + 1)
                                                    .arg(shown.mid(1, shown.size() - 2).left(200)));
    }
    return steps;
}

DemoTour::DemoTour(InsertionCenter& center, const PluginLibrary& library, const PluginChainStore& chains,
                   platform::MainQueue& queue, QObject* parent)
    : QObject(parent), center_(center), library_(library), chains_(chains), queue_(queue) {}

void DemoTour::run(const QList<Step>& steps, std::function<void()> ended) {
    steps_ = steps;
    current_ = 0;
    ended_ = std::move(ended);
    next();
}

void DemoTour::next() {
    while (current_ < steps_.size()) {
        // Advanced before the step starts, so the log counts from 1 and the next call takes the
        // following step.
        const Step& step = steps_[current_++];
        center_.log(LogLevel::info,
                    prefix + QString::fromUtf8("étape %1/%2, %3 « %4 ».")
                                 .arg(current_)
                                 .arg(steps_.size())
                                 .arg(step.kind == Step::Kind::insert ? QString::fromUtf8("insertion de")
                                                                      : QString::fromUtf8("chaîne"),
                                      step.name));
        // Waiting makes sense only while the centre is busy; a step that was skipped or is already
        // over goes straight on to the next.
        if (!start(step) || !center_.isBusy())
            continue;
        waiting_ = connect(&center_, &InsertionCenter::statusChanged, this, [this] {
            if (center_.isBusy())
                return;
            // Disconnected first, so that another status change before the posted call runs cannot
            // post next() twice.
            disconnect(waiting_);
            queue_.post([this] { next(); });
        });
        return;
    }
    // ended_ is emptied before the call, so it runs once and may itself start a new tour. With no
    // steps it runs inside run().
    if (ended_)
        std::exchange(ended_, nullptr)();
}

bool DemoTour::start(const Step& step) {
    if (step.kind == Step::Kind::insert) {
        const QList<AudioPlugin> plugins = library_.plugins();
        const auto plugin = std::find_if(plugins.cbegin(), plugins.cend(),
                                         [&step](const AudioPlugin& each) { return each.name == step.name; });
        if (plugin == plugins.cend()) {
            center_.log(LogLevel::warning,
                        prefix + QString::fromUtf8("« %1 » absent de la bibliothèque, étape passée.").arg(step.name));
            return false;
        }
        center_.insert(*plugin);
        // True means the insertion was asked for, not that it succeeded.
        return true;
    }
    const QList<PluginChain>& chains = chains_.chains();
    const auto chain = std::find_if(chains.cbegin(), chains.cend(),
                                    [&step](const PluginChain& each) { return each.name == step.name; });
    if (chain == chains.cend()) {
        center_.log(LogLevel::warning,
                    prefix + QString::fromUtf8("chaîne « %1 » introuvable, étape passée.").arg(step.name));
        return false;
    }
    center_.insertChain(*chain, library_);
    return true;
}

} // namespace orvane
