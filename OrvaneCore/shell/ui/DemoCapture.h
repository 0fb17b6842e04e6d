#pragma once
// The demo's capture switch (ORVANE_DEMO_CAPTURE=1, read in shots mode): once the first scan and
// the edition's wait are over, the edition's demo batch is asked through the DAW's capture as the
// capture sheet's DAW button asks it, and the pictures wait for the run's summary. An edition
// without a demo batch, or whose driver captures nothing through the DAW, asks nothing.

#include "OrvaneCore/capture/CaptureSheetContent.h"
#include "OrvaneCore/model/AudioPlugin.h"
#include "OrvaneCore/model/PluginType.h"

#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

namespace orvane {

class DemoCapture : public QObject {
    Q_OBJECT

public:
    static inline const char* variable = "ORVANE_DEMO_CAPTURE";

    // The two lists handed to the DAW's batch request.
    struct Batch {
        QList<AudioPlugin> natives;
        QList<AudioPlugin> others;

        bool operator==(const Batch&) const = default;
    };
    // The edition's demo batch, picked from the whole library's capture sheet; none asks nothing.
    using Pick = std::function<std::optional<Batch>(const CaptureSheetContent& sheet)>;

    // Whether the environment turns the switch on.
    static bool isRequested();
    // The first `count` items of the batch the sheet's DAW button would start, in its order.
    static Batch leadingItems(const CaptureSheetContent& sheet, qsizetype count);

    using QObject::QObject;

    // Asks for the picked batch (nothing twice), then calls `ended` once its run has ended, or
    // at once when nothing was asked or the run did not start (refused, declined).
    void run(const CaptureSheetContent::Sources& sources, const Pick& pick, std::function<void()> ended);
    // Where the library shows the new pictures: on the maker of most of the asked plug-ins (the
    // first met of a tie), and on their type when they all share one. Nothing before a request.
    struct Scope {
        std::optional<QString> manufacturer;
        std::optional<PluginType> type;

        bool operator==(const Scope&) const = default;
    };
    Scope shownScope() const;

signals:
    // Once, as the run's last item begins: the sheet then lists every other item's result.
    void lastItemStarted();

private:
    std::optional<Batch> asked_;
};

} // namespace orvane
