/*
 * Gathers the third-party plug-in pictures of the Orvane apps into the folder they share, then
 * switches the thumbnail store to it. The launch offer and the menu both make a plan on the main
 * thread, ask the user, and pass an accepted plan to start(), which takes a lock between apps and
 * runs the engine on a worker. Progress and the result come back through the main queue to
 * setProgress() and finish(). The lock is held from start() to finish(), so two apps do not merge
 * at once. A plan without sources switches the store with no run.
 */
#include "OrvaneCore/visuals/VisualMerge.h"

#include "OrvaneCore/model/DAWDriver.h"
#include "OrvaneCore/model/Journal.h"
#include "OrvaneCore/model/Orvane.h"
#include "OrvaneCore/services/ToastController.h"
#include "OrvaneCore/visuals/SharedVisuals.h"
#include "OrvaneCore/visuals/ThumbnailStore.h"
#include "family/French.h"
#include "platform/Clock.h"
#include "platform/MainQueue.h"
#include "platform/OrShared.h"
#include "platform/Prompter.h"
#include "platform/UserDefaults.h"
#include "platform/Worker.h"
#include "platform/Workspace.h"

#include <QDir>
#include <QPointer>
#include <QUrl>

namespace orvane {

namespace {

// Journal lines of the failures; the report has them all.
constexpr qsizetype loggedFailures = 30;

// Joins one "count name" part per entry of `kept`, with French::de() putting the name in its form
// after the number. No entry gives an empty string, which showResult() replaces by "0" in the
// journal and "aucun" in the alert.
QString keptText(const VisualMergeEngine::Result& result) {
    QStringList parts;
    for (auto it = result.kept.cbegin(); it != result.kept.cend(); ++it)
        parts.append(QString::number(*it) + u' ' + French::de(it.key()));
    return parts.join(QStringLiteral(", "));
}

} // namespace

VisualMerge::VisualMerge(QObject* parent) : VisualMerge(Collaborators{}, parent) {}

// A collaborator left out is replaced by the shared instance. Without `captureRunning` the answer
// is always no, so start() is then never held back by a capture.
VisualMerge::VisualMerge(const Collaborators& collaborators, QObject* parent)
    : QObject(parent), defaults_(collaborators.defaults ? *collaborators.defaults : platform::UserDefaults::standard()),
      thumbnails_(platform::orShared(collaborators.thumbnails)), journal_(platform::orShared(collaborators.journal)),
      toasts_(platform::orShared(collaborators.toasts)), prompter_(platform::orShared(collaborators.prompter)),
      workspace_(platform::orShared(collaborators.workspace)), queue_(platform::orShared(collaborators.queue)),
      clock_(platform::orShared(collaborators.clock)),
      captureRunning_(collaborators.captureRunning ? collaborators.captureRunning : [] { return false; }) {}

VisualMerge::~VisualMerge() = default;

// Unchanged counts emit nothing. The values are stored before the signal, so a slot that reads
// menuTitle() sees the new ones.
void VisualMerge::setProgress(int done, int total) {
    if (progress_ == std::pair(done, total))
        return;
    progress_ = {done, total};
    emit progressChanged();
}

void VisualMerge::setRunning(bool running) {
    if (isRunning_ == running)
        return;
    isRunning_ = running;
    emit isRunningChanged();
}

QString VisualMerge::menuTitle() const {
    if (isRunning_)
        return QStringLiteral("Fusion des visuels en cours (%1/%2)…").arg(progress_.first).arg(progress_.second);
    return QStringLiteral("Fusionner les visuels des apps Orvane…");
}

// Puts the question at most once per defaults store, and not at all once the shared folder is in
// use. After "Plus tard", or when start() turns the run down, the menu is the way back, as the
// journal line and the toast say.
void VisualMerge::offerAtLaunch(const QList<AudioPlugin>& plugins) {
    Q_ASSERT(queue_.isMainThread());
    if (thumbnails_.usesSharedFolder() || defaults_.boolValue(offeredKey))
        return;
    const VisualMergeEngine::Plan plan = VisualMergeEngine::plan();
    // Stored before the dialog opens, so an app that ends while the question is up does not ask
    // again at the next launch.
    defaults_.set(offeredKey, true);
    if (!plan.sources.isEmpty()) {
        if (askMerge(plan.summaries, QStringLiteral("Visuels communs à toutes les apps Orvane"),
                     QStringLiteral("Plus tard"))) {
            start(plan.sources, plan.summaries, plugins);
        } else {
            journal_.log(LogLevel::info,
                         QStringLiteral("Fusion des visuels remise à plus tard : les visuels restent dans le dossier "
                                        "de ") +
                             Orvane::appName() +
                             QStringLiteral(". Menu 🧩 › « Fusionner les visuels des apps Orvane… »."));
        }
        return;
    }
    // Nothing to merge means nothing to ask: the store moves to the shared folder at once.
    thumbnails_.setUsesSharedFolder();
    journal_.log(LogLevel::info, QStringLiteral("Visuels des plugins tiers : dossier commun %1 utilisé (rien de "
                                                "nouveau à fusionner, %2 visuels).")
                                     .arg(SharedVisuals::folderName())
                                     .arg(thumbnails_.existing().size()));
}

// Unlike the launch offer, this looks at neither the offered flag nor the folder in use, so a
// merge can be repeated to bring in pictures added since the last one.
void VisualMerge::mergeFromMenu(const QList<AudioPlugin>& plugins) {
    Q_ASSERT(queue_.isMainThread());
    if (isRunning_)
        return;
    const VisualMergeEngine::Plan plan = VisualMergeEngine::plan();
    if (!plan.sources.isEmpty()) {
        if (askMerge(plan.summaries, QStringLiteral("Fusionner les visuels des apps Orvane ?"),
                     QStringLiteral("Annuler")))
            start(plan.sources, plan.summaries, plugins);
        return;
    }
    // The store switches here too, so an edition whose merge was put off still ends up on the
    // shared folder.
    thumbnails_.setUsesSharedFolder();
    platform::AlertRequest alert;
    alert.style = platform::AlertRequest::Style::Informational;
    alert.title = QStringLiteral("Rien de nouveau à fusionner");
    alert.text = QStringLiteral("Tous les visuels des plugins tiers des apps Orvane sont déjà dans le dossier commun "
                                "(%1).")
                     .arg(VisualMergeEngine::displayPath(SharedVisuals::thumbnailsDirectory()));
    alert.buttons = {QStringLiteral("OK")};
    prompter_.alert(alert);
}

// With 40 pictures, 12 of them merged before, the line ends in "40 visuels de plugins tiers (dont
// 12 déjà fusionnés)": the second count is part of the first.
QString VisualMerge::summaryLine(const VisualMergeEngine::AppSummary& summary) {
    QString line =
        QStringLiteral("• %1 : %2 visuels de plugins tiers").arg(summary.appName).arg(summary.thirdPartyCount);
    if (summary.alreadyMergedCount >= 1)
        line += QStringLiteral(" (dont %1 déjà fusionnés)").arg(summary.alreadyMergedCount);
    return line;
}

// Shows the summaries and returns true only for the first button, "Fusionner". Apps without
// third-party pictures get no line.
bool VisualMerge::askMerge(const QList<VisualMergeEngine::AppSummary>& summaries, const QString& title,
                           const QString& secondButton) {
    const QString root = VisualMergeEngine::displayPath(SharedVisuals::rootDirectory());
    QStringList lines;
    for (const VisualMergeEngine::AppSummary& summary : summaries) {
        if (summary.thirdPartyCount > 0)
            lines.append(summaryLine(summary));
    }
    // Each arg() fills its own literal before the pieces are joined, so a percent sign in an app's
    // name is never taken for a placeholder.
    QString text = QStringLiteral("Les visuels des plugins tiers deviennent communs à toutes les apps Orvane : un "
                                  "visuel capturé ou effacé dans une app l'est aussi dans les autres. Ils sont "
                                  "regroupés dans %1.\n\n")
                       .arg(root) +
                   lines.join(u'\n') +
                   QStringLiteral("\n\nVisuel présent dans plusieurs apps : s'il est identique, un seul est gardé ; "
                                  "sinon le plus récent est gardé et l'autre est rangé dans %1/Conflits-fusion/.\n\n"
                                  "Les dossiers actuels des apps ne sont pas modifiés et rien n'est supprimé. Les "
                                  "visuels des plugins natifs %2 restent dans l'app. Un rapport s'ouvre à la fin (de "
                                  "quelques secondes à environ une minute).")
                       .arg(SharedVisuals::folderName(), French::de(Orvane::driver()->displayName()));
    // The launch offer is recognised by its button's text: changing that text in offerAtLaunch()
    // without changing it here drops the reminder about the menu.
    if (secondButton == QLatin1StringView("Plus tard"))
        text += QStringLiteral("\n\nPlus tard : menu 🧩 › « Fusionner les visuels des apps Orvane… ».");
    platform::AlertRequest alert;
    alert.style = platform::AlertRequest::Style::Informational;
    alert.title = title;
    alert.text = text;
    alert.buttons = {QStringLiteral("Fusionner"), secondButton};
    return prompter_.alert(alert).button == 0;
}

// Begins the run, or shows a toast and leaves everything as it was when a capture is running or
// the lock is taken. The plan was made before the question, so the sources are those the user was
// told about.
void VisualMerge::start(const QList<VisualMergeEngine::SourceFile>& sources,
                        const QList<VisualMergeEngine::AppSummary>& summaries, const QList<AudioPlugin>& plugins) {
    Q_ASSERT(queue_.isMainThread());
    // Asked after the user's answer, since a capture may have started while the dialog was open.
    if (captureRunning_()) {
        toasts_.show(ToastStyle::warning,
                     QStringLiteral("Une capture est en cours : relancer la fusion des visuels une fois la "
                                    "capture finie (menu 🧩 › « Fusionner les visuels des apps Orvane… »)."));
        return;
    }
    // A folder that cannot be made is the run's one failure.
    QDir().mkpath(SharedVisuals::rootDirectory());
    std::optional<platform::FileLock> lock = platform::FileLock::tryAcquire(SharedVisuals::lockURL());
    if (!lock) {
        toasts_.show(ToastStyle::warning,
                     QStringLiteral("Une fusion des visuels est déjà en cours dans une autre app Orvane."));
        return;
    }
    // Moved to the member because the worker is still busy when this method returns; a local lock
    // would end with it.
    lock_ = std::move(lock);
    VisualMergeEngine::Names names;
    for (const AudioPlugin& plugin : plugins) {
        const QString key = plugin.visualKey();
        // Several plug-ins can have the same visual key; the first in the list gives the name.
        if (!names.contains(key))
            names.insert(key, plugin.name);
    }
    setRunning(true);
    // Clears the counts of an earlier run, so the menu shows 0/0 until the engine reports.
    setProgress(0, 0);
    journal_.log(LogLevel::info,
                 QStringLiteral("Fusion des visuels : %1 visuels de plugins tiers à traiter.").arg(sources.size()));
    const QPointer<VisualMerge> self(this);
    // Taken as references of their own so that the worker does not reach them through `this`,
    // which may be destroyed during the run. Both objects must outlive it.
    platform::MainQueue& queue = queue_;
    platform::Clock& clock = clock_;
    platform::Worker::run(
        [sources, summaries, names, appName = Orvane::appName(), &clock, &queue, self] {
            return VisualMergeEngine::run(sources, summaries, names, appName, clock,
                                          [&queue, self](int done, int total) {
                                              // The engine reports from its own run, so the count
                                              // is posted and `self` is tested on the main thread,
                                              // where the object lives. If it is gone, the count
                                              // is dropped.
                                              queue.post([self, done, total] {
                                                  if (self)
                                                      self->setProgress(done, total);
                                              });
                                          });
        },
        [self](VisualMergeEngine::Result result) {
            if (self)
                self->finish(result);
        },
        queue_);
}

// The lock and the running flag are given up before showResult(), whose alert waits for the user:
// an open dialog then blocks neither a merge in another app nor the menu of this one.
void VisualMerge::finish(const VisualMergeEngine::Result& result) {
    Q_ASSERT(queue_.isMainThread());
    if (lock_) {
        lock_->release();
        lock_.reset();
    }
    setRunning(false);
    showResult(result);
}

void VisualMerge::showResult(const VisualMergeEngine::Result& result) {
    const int conflicts = int(result.conflicts.size());
    const bool failed = !result.failures.isEmpty();
    // A run without failures always switches the store. With 3 failures and nothing kept,
    // identical or in conflict, it stays on its present folder; with 3 failures and 1 picture kept
    // it switches. This comes before the journal line, whose last count is read from the store
    // after the switch.
    if (!failed || result.keptTotal() + result.identical + conflicts > 0)
        thumbnails_.setUsesSharedFolder();
    const QString kept = keptText(result);
    const int minor = int(result.minorConflicts().size());
    const int real = int(result.realConflicts().size());
    journal_.log(failed ? LogLevel::warning : LogLevel::success,
                 QStringLiteral("Fusion des visuels : gardés %1 ; %2 remplacés par une version plus récente ; %3 "
                                "identiques ; %4 même écran et %5 vrais conflits (le plus récent gardé, l'autre dans "
                                "Conflits-fusion) ; %6 visuels affichés.")
                     .arg(kept.isEmpty() ? QStringLiteral("0") : kept)
                     .arg(result.replaced)
                     .arg(result.identical)
                     .arg(minor)
                     .arg(real)
                     .arg(thumbnails_.existing().size()));
    // first() needs a count within the list, hence the minimum: 45 failures give 30 journal lines,
    // 5 failures give 5. The alert states the full number.
    for (const QString& failure : result.failures.first(std::min(result.failures.size(), loggedFailures)))
        journal_.log(LogLevel::warning, QStringLiteral("Fusion : ") + failure);
    if (result.reportURL)
        journal_.log(LogLevel::info, QStringLiteral("Rapport de fusion : ") + *result.reportURL);

    platform::AlertRequest alert;
    alert.style = failed ? platform::AlertRequest::Style::Warning : platform::AlertRequest::Style::Informational;
    alert.title = failed ? QStringLiteral("Visuels fusionnés, avec des échecs") : QStringLiteral("Visuels fusionnés");
    alert.text = QStringLiteral("Gardés dans le dossier commun : %1\nRemplacés par une version plus récente : %2\n"
                                "Identiques (un seul gardé) : %3\nMême écran (le plus récent gardé) : %4\nVrais "
                                "conflits (le plus récent gardé) : %5\n")
                     .arg(kept.isEmpty() ? QStringLiteral("aucun") : kept)
                     .arg(result.replaced)
                     .arg(result.identical)
                     .arg(minor)
                     .arg(real);
    if (failed)
        alert.text += QStringLiteral("Échecs : %1 (voir le journal)\n").arg(result.failures.size());
    alert.text += QStringLiteral("\nLes visuels écartés sont dans %1/Conflits-fusion/ ; rien n'a été supprimé.")
                      .arg(SharedVisuals::folderName());
    alert.buttons = {QStringLiteral("OK")};
    // Putting the report button in front makes it button 0 and "OK" button 1. Without a report
    // "OK" is button 0, which is why the test below checks `reportURL` as well as the index.
    if (result.reportURL)
        alert.buttons.prepend(QStringLiteral("Ouvrir le rapport"));
    const platform::AlertResponse answer = prompter_.alert(alert);
    if (result.reportURL && answer.button == 0)
        workspace_.open(QUrl::fromLocalFile(*result.reportURL));
}

} // namespace orvane
