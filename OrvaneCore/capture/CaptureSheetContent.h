#pragma once
// What the capture sheet shows, computed from its request, the library, the picture store, the
// capture service and the driver's capture through the DAW: the candidates, the heading, the
// counts, the notes about hidden plug-ins, the DAW lists and whether their section shows, and
// the texts of the rows, captions and buttons. The sheet's widgets only draw it.

#include "OrvaneCore/library/CaptureFilter.h"
#include "OrvaneCore/library/PluginLibrary.h"
#include "OrvaneCore/model/AudioPlugin.h"

#include <QList>
#include <QString>
#include <optional>

namespace orvane {

class DAWDriver;
class ThumbnailStore;
class VisualCaptureService;

struct CaptureSheetContent {
    // Manufacturer wins over filter; neither is the whole library.
    enum class Scope { manufacturer, filter, library };

    struct Sources {
        const PluginLibrary& library;
        const ThumbnailStore& thumbnails;
        const VisualCaptureService& service;
        const DAWDriver& driver;
    };

    Scope scope = Scope::library;
    PluginLibrary::VisualScope candidates;
    QString title;
    // What the out-of-process batch would capture, one a family.
    int eligibleCount = 0;
    std::optional<QString> hiddenNote;
    // The DAW section's values, made only when the driver offers a capture through the DAW.
    QList<AudioPlugin> dawNatives;
    QList<AudioPlugin> dawThirdParty;
    // What the DAW batch would capture.
    QList<AudioPlugin> dawSelection;
    int dawSelectedNatives = 0;
    int dawSelectedThirdParty = 0;
    std::optional<QString> dawHiddenNote;
    bool showsDAWSection = false;

    static CaptureSheetContent make(const Sources& sources, const std::optional<QString>& manufacturer,
                                    const std::optional<CaptureFilter>& filter);

    // The texts; counts take the singular for 0 and 1.
    static QString hiddenNoteLine(const QString& note);
    static QString startTitle(int eligible);
    static QString eligibleCaption(int eligible);
    static QString failedMarksText(int failed);
    static QString dawMarksText(int marked, int crashed, const QString& shortName);
    static QString unavailableText(int unavailable, const QString& shortName, const std::optional<QString>& version);
    // Under the DAW section; the manufacturer names the manufacturer scope.
    static QString dawCaption(const std::optional<QString>& manufacturer, int natives, int thirdParty,
                              const QString& shortName);
    static QString dawButtonTitle(const QString& displayName, int selected);
    // The progress bar's caption and the plug-in under way.
    static QString progressLabel(const VisualCaptureService& service);
    static QString currentLabel(const std::optional<QString>& name);
    static QString succeededText(int succeeded);
    static QString failedText(int failed);
    // "%.1f s" in the C locale.
    static QString delayText(double seconds);
};

} // namespace orvane
