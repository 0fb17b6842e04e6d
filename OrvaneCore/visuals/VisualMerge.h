#pragma once
// The user's side of the merge of every edition's pictures into the shared folder: the one offer
// at launch, the menu item and its title, the confirmation, the cross-process lock, the run on a
// worker, then the switch of the picture store, the journal lines and the result alert. The shell
// owns the program's one and wires it to the capture service and the journal.

#include "OrvaneCore/model/AudioPlugin.h"
#include "OrvaneCore/visuals/VisualMergeEngine.h"
#include "platform/FileLock.h"

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace orvane {

class Journal;
class ThumbnailStore;
class ToastController;

namespace platform {
class Clock;
class MainQueue;
class Prompter;
class UserDefaults;
class Workspace;
} // namespace platform

class VisualMerge : public QObject {
    Q_OBJECT

public:
    // A null member stands for the shared one.
    struct Collaborators {
        platform::UserDefaults* defaults = nullptr;
        ThumbnailStore* thumbnails = nullptr;
        Journal* journal = nullptr;
        ToastController* toasts = nullptr;
        platform::Prompter* prompter = nullptr;
        platform::Workspace* workspace = nullptr;
        platform::MainQueue* queue = nullptr;
        platform::Clock* clock = nullptr;
        // Whether a capture runs (the capture service's isRunning); unset: never.
        std::function<bool()> captureRunning{};
    };

    static inline const QString offeredKey = QStringLiteral("sharedVisualsMergeOffered");

    explicit VisualMerge(QObject* parent = nullptr);
    explicit VisualMerge(const Collaborators& collaborators, QObject* parent = nullptr);
    ~VisualMerge() override;

    bool isRunning() const { return isRunning_; }
    // (done, total) keys of the running merge.
    std::pair<int, int> progress() const { return progress_; }
    // Set by the run as it goes; notifies only on a change.
    void setProgress(int done, int total);
    QString menuTitle() const;

    // `plugins` are the library's (the report names the pictures after them).

    // Once per edition, and never once the picture store uses the shared folder.
    void offerAtLaunch(const QList<AudioPlugin>& plugins);
    // Does nothing while a merge of this process runs.
    void mergeFromMenu(const QList<AudioPlugin>& plugins);

    // True when the user chose "Fusionner".
    bool askMerge(const QList<VisualMergeEngine::AppSummary>& summaries, const QString& title,
                  const QString& secondButton);
    static QString summaryLine(const VisualMergeEngine::AppSummary& summary);

    // Refused with a toast while a capture runs or another process holds the lock; else the run
    // goes to a worker and finish() follows on the main thread.
    void start(const QList<VisualMergeEngine::SourceFile>& sources,
               const QList<VisualMergeEngine::AppSummary>& summaries, const QList<AudioPlugin>& plugins);
    void finish(const VisualMergeEngine::Result& result);
    void showResult(const VisualMergeEngine::Result& result);

signals:
    void isRunningChanged();
    void progressChanged();

private:
    void setRunning(bool running);

    platform::UserDefaults& defaults_;
    ThumbnailStore& thumbnails_;
    Journal& journal_;
    ToastController& toasts_;
    platform::Prompter& prompter_;
    platform::Workspace& workspace_;
    platform::MainQueue& queue_;
    platform::Clock& clock_;
    std::function<bool()> captureRunning_;
    bool isRunning_ = false;
    std::pair<int, int> progress_{0, 0};
    std::optional<platform::FileLock> lock_;
};

} // namespace orvane
