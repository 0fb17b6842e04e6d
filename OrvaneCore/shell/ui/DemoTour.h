#pragma once
// The demo's tour (ORVANE_DEMO_TOUR names its file, read in shots mode): once the first scan is
// over, a few insertions are asked through the insertion centre as a click on a card or a chain
// asks them, each once the one before has ended, so that the pictures show their outcome.
//
// The file: {"steps": [{"insert": "<plug-in name>"}, {"chain": "<chain name>"}, …]}.

#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

namespace orvane {

namespace platform {
class MainQueue;
}

class InsertionCenter;
class Journal;
class PluginChainStore;
class PluginLibrary;

class DemoTour : public QObject {
    Q_OBJECT

public:
    static inline const char* variable = "ORVANE_DEMO_TOUR";
    // The largest tour file read.
    static constexpr qint64 maxFileBytes = 64 * 1024;

    struct Step {
        enum class Kind { insert, chain };
        Kind kind = Kind::insert;
        // The library plug-in's name, or the chain's.
        QString name;

        bool operator==(const Step&) const = default;
    };

    // The steps of the file. A step that is not one object with one text under "insert" or
    // "chain" is logged to `journal` and skipped. None, logged, for a file that is missing, larger
    // than maxFileBytes or not a JSON object with a "steps" list.
    static std::optional<QList<Step>> read(const QString& path, Journal& journal);

    // The next step is asked on a later turn of `queue`, once the centre has told the outcome.
    DemoTour(InsertionCenter& center, const PluginLibrary& library, const PluginChainStore& chains,
             platform::MainQueue& queue, QObject* parent = nullptr);

    // Asks the steps in order, each once the centre is no longer busy with the one before (a
    // plug-in or chain that is not found is logged and skipped), then calls `ended`.
    void run(const QList<Step>& steps, std::function<void()> ended);

private:
    void next();
    // Starts the step; false when it could not start.
    bool start(const Step& step);

    InsertionCenter& center_;
    const PluginLibrary& library_;
    const PluginChainStore& chains_;
    platform::MainQueue& queue_;
    QList<Step> steps_;
    qsizetype current_ = 0;
    std::function<void()> ended_;
    QMetaObject::Connection waiting_;
};

} // namespace orvane
