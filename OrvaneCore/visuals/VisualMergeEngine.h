#pragma once
// The merge of every edition's plug-in pictures into the folder all editions share: the plan (what
// is new, on the main thread), the run (blocking, on a worker), the picture comparison and the
// HTML report. Holds no state; everything lasting is on disk. `VisualMerge` drives it.

#include "OrvaneCore/visuals/VisualMergeAppSummary.h"
#include "OrvaneCore/visuals/VisualMergeComparison.h"
#include "OrvaneCore/visuals/VisualMergeConflict.h"
#include "OrvaneCore/visuals/VisualMergeKind.h"
#include "OrvaneCore/visuals/VisualMergeManifest.h"
#include "OrvaneCore/visuals/VisualMergePlan.h"
#include "OrvaneCore/visuals/VisualMergeResult.h"
#include "OrvaneCore/visuals/VisualMergeSourceFile.h"
#include "OrvaneCore/visuals/VisualMergeStamp.h"
#include "platform/Clock.h"
#include "platform/FileWriteError.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QImage>
#include <QList>
#include <QSizeF>
#include <QString>
#include <functional>
#include <optional>

namespace orvane {

class VisualMergeJournal;

class VisualMergeEngine {
public:
    VisualMergeEngine() = delete;

    using Stamp = VisualMergeStamp;
    using Manifest = VisualMergeManifest;
    using SourceFile = VisualMergeSourceFile;
    using AppSummary = VisualMergeAppSummary;
    using Plan = VisualMergePlan;
    using Kind = VisualMergeKind;
    using Conflict = VisualMergeConflict;
    using Result = VisualMergeResult;
    using Comparison = VisualMergeComparison;
    // (done, total) keys; called on the run's threads.
    using Progress = std::function<void(int done, int total)>;
    // Visual key -> plug-in display name, for the report.
    using Names = QHash<QString, QString>;

    // Plan and run
    static Plan plan();
    // Never throws: every problem becomes a failure line. `appName` and `clock` date the report.
    static Result run(const QList<SourceFile>& sources, const QList<AppSummary>& summaries, const Names& names,
                      const QString& appName, platform::Clock& clock, const Progress& progress = {});
    // Regular files only.
    static std::optional<Stamp> stamp(const QString& path);
    // fusion.json with the progress a killed run recorded beside it.
    static Manifest readManifest();
    // A file of the shared folder, read only when it is a regular file in its own name: a link or a
    // device there reads as nothing.
    static std::optional<QByteArray> readOwnFile(const QString& path);
    // Throws platform::FileWriteError.
    static void writeManifest(const Manifest& manifest);
    // Merges one source against the shared picture; updates the manifest's origins and the result,
    // recording each step in the journal. Throws platform::FileWriteError; steps already done stay done.
    static void mergeFile(const SourceFile& source, Manifest& manifest, Result& result, VisualMergeJournal& journal);
    // Copies through a hidden temporary file dated with the source's exact time. Throws platform::FileWriteError.
    static void copyPreservingDate(const SourceFile& source, const QString& target, VisualMergeJournal& journal);
    // "^Foo.png", then "^Foo (2).png", "^Foo (3).png"… whichever is free in `folder` (ending with "/"),
    // shortened to fit a file name. With `sameAs`, a name holding the same bytes as that file is
    // taken first, so a picture already set aside is found again rather than copied twice.
    static QString uniqueURL(const QString& folder, const QString& fileName, const QString& sameAs = {});
    // Relative to the shared folder; a path outside it whole.
    static QString relativePath(const QString& path);
    // An edition name as a folder of Conflits-fusion: a plain name that fits a file name, else "OrvaneShared".
    static QString conflictFolderName(const QString& appName);
    // A failure's sentence, naming the file, with the system's reason in French.
    static QString describe(const platform::FileWriteError& error);
    // A path for messages, the home folder written "~".
    static QString displayPath(const QString& path);

    // Comparison
    // The source picture first, the shared one second. Never fails.
    static Comparison compare(const QString& sourcePath, const QString& sharedPath);
    // Red, green and blue as stored, 3 bytes a pixel; none for a null image.
    static std::optional<QByteArray> rgbBytes(const QImage& image);
    // 96 × 64 grey values, column after column.
    static QByteArray greyThumbnail(const QByteArray& rgb, int width, int height);
    // A three-lobe Lanczos pass along one axis of `lines` lines.
    static QByteArray resample(const QByteArray& grey, int length, int step, int lines, int lineStep, int outputLength);

    // Report
    // The new file's path in the shared folder; throws platform::FileWriteError.
    static QString writeReport(const QList<AppSummary>& summaries, const Names& names, const Result& result,
                               const QString& appName, const QDateTime& date);
    static QString reportHTML(const QList<AppSummary>& summaries, const Names& names, const Result& result,
                              const QString& appName, const QDateTime& date);
    static QString escapeHTML(const QString& text);
    static QString reportRow(const QString& label, int count);
    static QString conflictCard(const Conflict& conflict, int number, const Names& names);
    static QString pathForHTML(const QString& path);
    static QString sizeText(const QSizeF& size);
    // Real before minor, then by lower-cased plug-in name.
    static bool conflictOrder(const Conflict& a, const Conflict& b, const Names& names);
};

} // namespace orvane
