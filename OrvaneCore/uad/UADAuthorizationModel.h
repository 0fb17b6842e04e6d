#pragma once
// The state, texts and button operations of the window "Plugins UAD autorisés": the profile file
// read, the entries of the Universal Audio plug-ins with their boxes, the open verdict groups.
// Headless, on the main thread; the window's widget draws it and refreshes on changed(). The
// plug-ins are classified on a worker, while the window shows that it works.

#include "OrvaneCore/uad/UADAuthorizationStore.h"
#include "OrvaneCore/uad/UADProfile.h"
#include "platform/AppPaths.h"
#include "platform/Clock.h"
#include "platform/LimitedFile.h"
#include "platform/MainQueue.h"
#include "platform/Prompter.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <optional>

namespace orvane {

class Journal;
class PluginLibrary;
class ToastController;

class UADAuthorizationModel : public QObject {
    Q_OBJECT

public:
    using Verdict = UADLicenseMatcher::Verdict;
    using Entry = UADAuthorizationStore::Entry;

    static constexpr int staleDays = 30;
    static constexpr qint64 maxFileBytes = 16 * 1024 * 1024;

    // The colours the groups' symbols take.
    enum class Tint { green, orange, secondary, yellow, red };

    struct Group {
        Verdict verdict;
        QString symbol;
        Tint tint;
        QString title;
        // Indices into entries(), ascending.
        QList<int> indices;
        // Localised count of the entries.
        QString countText;
        // "2 corrigés"; empty without a corrected entry.
        QString correctedText;
    };

    struct Collaborators {
        UADAuthorizationStore* store = nullptr;
        Journal* journal = nullptr;
        ToastController* toasts = nullptr;
        platform::Prompter* prompter = nullptr;
        platform::Clock* clock = nullptr;
        const platform::AppPaths* paths = nullptr;
        platform::MainQueue* queue = nullptr;
    };

    // The plug-ins come from the library's third-party plug-ins; a null collaborator is its
    // shared instance.
    UADAuthorizationModel(PluginLibrary& library, Collaborators collaborators, QObject* parent = nullptr);
    explicit UADAuthorizationModel(PluginLibrary& library, QObject* parent = nullptr);

    const std::optional<QString>& fileURL() const { return fileURL_; }
    const std::optional<QDateTime>& fileDate() const { return fileDate_; }
    const std::optional<UADProfile>& profile() const { return profile_; }
    const std::optional<QString>& errorMessage() const { return errorMessage_; }
    // Empty while the plug-ins are being classified.
    const QList<Entry>& entries() const { return entries_; }
    // A profile is read and its Universal Audio plug-ins are being classified.
    bool isWorking() const { return working_; }
    const QSet<Verdict>& expanded() const { return expanded_; }
    void setExpanded(Verdict verdict, bool open);

    // The Desktop's file, else the last applied one when it still exists, else nothing loaded.
    void loadInitialProfile();
    // The open panel; cancelling changes nothing.
    void chooseFile();
    // Reads and parses, then classifies on a worker when there are Universal Audio plug-ins; a
    // failure clears the profile, keeps the file and is logged. A classification still running
    // for an earlier reading is dropped.
    void read(const QString& path);
    // Strictly earlier than 30 calendar days before now, in the local time zone.
    bool isStale(const QDateTime& date) const;
    // A stereo card and the mono cards linked to it change together.
    void setVisible(bool visible, int index);
    // Hands the entries to the store, toasts, then asks for the window to close.
    void apply();
    bool canApply() const { return profile_.has_value() && !working_; }

    bool autoReapply() const;
    void setAutoReapply(bool autoReapply);

    // Texts.
    static QString title();
    static QString instructions();
    static QString caption();
    static QString chooseFileTitle();
    static QString reloadHelp();
    // "doc.text" once a file is chosen, else "doc.badge.ellipsis".
    QString fileSymbol() const;
    // The Desktop file's absence, or the chosen file's path.
    QString fileText() const;
    // "Modifié le …", empty without a date.
    QString fileDateText() const;
    // Empty unless the file's date is stale.
    QString ageWarning() const;
    // Empty without a profile and while working.
    QString summary() const;
    // "Classement de 40 plugins UAD selon 20 000 licences…"; empty unless working.
    QString workingText() const;
    // Shown only with a profile or a file.
    bool showsErrorLine() const { return errorMessage_ && (profile_ || fileURL_); }
    static QString placeholderTitle();
    QString placeholderDescription() const;
    static QString listIntroduction();
    static QString listConclusion();
    QList<Group> groups() const;
    // "corrigé : affiché" or "corrigé : masqué"; empty unless the entry is corrected and not linked.
    static QString badge(const Entry& entry);
    static QString explanation(const Entry& entry);
    static QString autoReapplyTitle();
    static QString autoReapplyHelp();
    // "2 seront masqués"; empty without a profile and while working.
    QString footerCount() const;
    // The French description of a read failure.
    static QString description(platform::LimitedFile::Failure failure);
    // Bytes as text: strict UTF-8, else UTF-16 with a byte-order mark, else UTF-8 with replacements.
    static QString decoded(const QByteArray& bytes);

signals:
    void changed();
    // "Appliquer" is done: the window closes.
    void dismissRequested();

private:
    qsizetype hiddenCount() const;
    void classify(const QList<AudioPlugin>& plugins, const QString& path);
    void fail(const QString& path, const QString& description);

    PluginLibrary& library_;
    UADAuthorizationStore& store_;
    Journal& journal_;
    ToastController& toasts_;
    platform::Prompter& prompter_;
    platform::Clock& clock_;
    const platform::AppPaths& paths_;
    platform::MainQueue& queue_;

    std::optional<QString> fileURL_;
    std::optional<QDateTime> fileDate_;
    std::optional<UADProfile> profile_;
    std::optional<QString> errorMessage_;
    QList<Entry> entries_;
    bool working_ = false;
    qsizetype classifiedPlugins_ = 0;
    // Counts the readings, so that a classification finishing after a later one is dropped.
    quint64 reading_ = 0;
    QSet<Verdict> expanded_{Verdict::notAuthorized, Verdict::unrecognized, Verdict::nativeUnverified};
};

} // namespace orvane
