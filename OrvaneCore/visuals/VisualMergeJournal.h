#pragma once
// The progress of a merge run, kept beside fusion.json while the run goes (".fusion-journal" in
// the shared folder): the sources merged, which edition's copy went into each shared place, and
// the temporary files the run made. fusion.json is written once, at the end, in the form older
// editions read; a run killed before then leaves this record, which the next plan and run take
// up, so nothing is set aside twice nor credited to no edition. One line of JSON per record,
// appended in one write: a kill leaves at most a torn last line, which is skipped.

#include "OrvaneCore/visuals/VisualMergeManifest.h"
#include "OrvaneCore/visuals/VisualMergeStamp.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <mutex>

namespace orvane {

class VisualMergeJournal {
public:
    // A source's copy about to take a key's shared place, with the stamp the copy carries.
    struct Placed {
        QString key;
        QString app;
        VisualMergeStamp stamp;
    };
    // What a journal left on disk holds, in the order it was written.
    struct Records {
        bool exists = false;
        // Begun on the fusion.json now in place, so its records are not in it yet.
        bool current = false;
        QMap<QString, VisualMergeStamp> processed;
        QList<Placed> placed;
        QStringList temporaries; // relative to the shared folder
    };

    static QString path();
    static Records read();
    // The processed sources of a current journal, and each key's origin: the last copy recorded
    // for it that is still the shared picture (a copy killed before its rename is not).
    static void foldInto(const Records& records, VisualMergeManifest& manifest);
    // Removes the temporaries a killed run left, only files of the merge's own form.
    static void removeTemporaries(const Records& records);

    // Goes on with a current journal, else begins a new one on the fusion.json now in place.
    // Where no file can be made, the run goes on unrecorded.
    explicit VisualMergeJournal(const Records& left);
    ~VisualMergeJournal();
    VisualMergeJournal(const VisualMergeJournal&) = delete;
    VisualMergeJournal& operator=(const VisualMergeJournal&) = delete;

    // Each is in the file when it returns, so a kill loses none; safe from the run's threads.
    void temporary(const QString& path);
    void placed(const QString& key, const QString& app, const VisualMergeStamp& stamp);
    void merged(const QString& sourceName, const VisualMergeStamp& stamp);
    // Once fusion.json holds everything: the journal goes.
    void remove();

private:
    void append(const QByteArray& line);

    std::mutex mutex_;
    int fd_ = -1;
};

} // namespace orvane
