/*
 * Finds the channel strip of the selected track by walking Logic's accessibility tree.
 * selectedStrip retries the choice until the strip shows slots, then logs it; the choice itself
 * prefers the one strip selected in the Mixer and falls back on the left strip of the inspector.
 * Both walks go breadth first, skip the panels the browser rules out and recognise a strip by the
 * slots the slot reader finds in it. A failure comes back as a location without a strip whose text
 * gives the reason. The last count and the last choice are kept between calls so that repeated
 * readings don't repeat their log lines.
 */
#include "LogicOrvane/driver/StripFinder.h"

#include "LogicOrvane/driver/Controls.h"
#include "LogicOrvane/driver/LogicLabel.h"
#include "LogicOrvane/driver/LogicNames.h"
#include "LogicOrvane/driver/Windows.h"
#include "OrvaneCore/model/Plural.h"
#include "OrvaneCore/model/TextNormalization.h"

#include <algorithm>
#include <chrono>
#include <deque>
#include <tuple>
#include <utility>

namespace orvane::logic {

using namespace std::chrono_literals;

namespace {

// Skipped elements count towards these limits too. A Mixer search that reaches its limit ends as
// if there were no Mixer, while the inspector walk goes on with the strips found so far.
constexpr int mixerWalkLimit = 4000;
constexpr int inspectorWalkLimit = 8000;
// Elements at this depth still queue their children, so the walks examine down to depth 30.
constexpr int stripWalkDepth = 29;
constexpr qsizetype mixerItemsChecked = 6;
constexpr int selectedStripAttempts = 7;

// A missing description gives an empty key, which is refused before the label's keys are
// consulted. The whole key must match, not a part of it.
bool isInspectorName(const std::optional<QString>& description) {
    const QString key = alphanumericKey(description.value_or(QString()));
    return !key.isEmpty() && LogicLabel(LogicLabel::inspector).matchKeys().contains(key);
}

bool hasLeftInspectorHelp(const std::optional<QString>& help) {
    return LogicLabel(LogicLabel::leftInspectorHelp).isContained(help);
}

QString stripName(const AXNode& strip) {
    return strip.stringAttribute(QStringLiteral("AXDescription")).value_or(QString());
}

// An untitled strip reads « ? », so that a message never shows empty quotes.
QString quotedName(const QString& name) {
    return QStringLiteral("« ") + (name.isEmpty() ? QStringLiteral("?") : name) + QStringLiteral(" »");
}

// What the walk keeps of a strip, so that the choice between strips needs no second reading of the
// tree.
struct InspectorCandidate {
    AXNode strip;
    QRectF frame;
    bool insideInspector = false;
    bool hasHelp = false;
};

// The leftmost candidate; on equal left edges the earlier one.
const InspectorCandidate* leftmost(const std::vector<const InspectorCandidate*>& candidates) {
    // Stays null for an empty list; callers test for it to move on to their next choice.
    const InspectorCandidate* found = nullptr;
    for (const InspectorCandidate* candidate : candidates) {
        if (!found || candidate->frame.left() < found->frame.left())
            found = candidate;
    }
    return found;
}

} // namespace

StripFinder::StripFinder(const LogicContext& context, LogicBrowser& browser, TrackList& trackList, SlotReader slotsOf)
    : context_(context), browser_(browser), trackList_(trackList), slotsOf_(std::move(slotsOf)) {}

std::optional<AXNode> StripFinder::frontProjectWindow() {
    QList<AXNode> candidates;
    // The main window is tried before the focused one and both before the full list, so with
    // several projects open the one in front wins.
    for (const char* attribute : {"AXMainWindow", "AXFocusedWindow"}) {
        const auto value = context_.app.attribute(QLatin1String(attribute));
        if (const auto element = value ? value->asElement() : std::nullopt)
            candidates << AXNode(*element);
    }
    candidates << elementList(context_.app.attribute(QStringLiteral("AXWindows")));
    QList<AXNode> seen;
    for (const AXNode& window : std::as_const(candidates)) {
        // The main window normally comes back in the window list; skipping it there saves a second
        // Mixer walk of up to 4000 elements.
        if (seen.contains(window))
            continue;
        seen << window;
        if (!isStandardWindow(window))
            continue;
        // The title is tested first because it is cheap; the Mixer walk runs only for a window
        // whose title doesn't match, such as a separate Mixer window.
        if (isMainWindowTitle(window.title()) || mixerArea(window))
            return window;
    }
    return projectWindow(context_.app);
}

std::optional<AXNode> StripFinder::mixerArea(const AXNode& window) {
    // The queue holds each examined element's list of children, shared with its snapshot, rather
    // than a copy of every child: the walk usually ends long before the children of a list of
    // tracks are reached.
    std::deque<std::pair<QList<AXNode>, int>> queue{{{window}, 0}};
    qsizetype next = 0;
    for (int examined = 0; examined < mixerWalkLimit && !queue.empty(); ++examined) {
        // Copied out before the list may be popped below. Indexing is valid because empty child
        // lists are never queued.
        const AXNode element = queue.front().first[next];
        const int depth = queue.front().second;
        if (++next == queue.front().first.size()) {
            queue.pop_front();
            next = 0;
        }
        const AXNode::Snapshot snapshot = element.snapshot();
        if (browser_.skipsPanel(snapshot, depth))
            continue;
        // The inspector's strips are not the Mixer's; a check box named so is only its switch.
        if (isInspectorName(snapshot.description) && snapshot.role != QLatin1String("AXCheckBox"))
            continue;
        if (snapshot.role == QLatin1String("AXLayoutItem"))
            continue;
        if (snapshot.role == QLatin1String("AXLayoutArea")) {
            const auto& frame = snapshot.frame;
            // An area with no real size is passed over, and so is one without AXSelectedChildren,
            // since the selected strip is later read from that attribute.
            if (!frame || frame->width() <= 1 || frame->height() <= 1 ||
                !element.attribute(QStringLiteral("AXSelectedChildren")))
                continue;
            QList<ElementWithSnapshot> items;
            // Only the first six children are read: they are enough to tell a Mixer from another
            // layout area without a snapshot of every strip in a large project.
            for (ElementWithSnapshot& child : withSnapshots(snapshot.children.mid(0, mixerItemsChecked))) {
                if (child.second.role == QLatin1String("AXLayoutItem"))
                    items << std::move(child);
            }
            const bool withSlots = std::any_of(items.begin(), items.end(), [this](const ElementWithSnapshot& item) {
                return !slotsOf_(item.first, withSnapshots(item.second.children)).isEmpty();
            });
            // One left-inspector strip among those checked disqualifies the whole area, even when
            // its strips have slots.
            const bool inspectors = std::any_of(items.begin(), items.end(), [](const ElementWithSnapshot& item) {
                return hasLeftInspectorHelp(item.second.help);
            });
            if (withSlots && !inspectors)
                return element;
            // A refused area is not searched any deeper.
            continue;
        }
        if (depth <= stripWalkDepth && !snapshot.children.isEmpty())
            queue.emplace_back(snapshot.children, depth + 1);
    }
    return std::nullopt;
}

std::optional<AXNode> StripFinder::inspectorStrip(const AXNode& window, const QRectF& frame) {
    return inspectorReading(window, frame).strip;
}

StripLocation StripFinder::inspectorReading(const AXNode& window, const QRectF& frame) {
    // With a window at x = 100 and 1000 wide the limit is 650: an element starting at 700 is
    // dropped with its whole subtree, while one without a frame is still walked.
    const qreal limit = frame.left() + 0.55 * frame.width();
    std::vector<InspectorCandidate> candidates;
    std::deque<std::tuple<AXNode, int, bool>> queue{{window, 0, false}};
    qint64 examined = 0;
    for (; examined < inspectorWalkLimit && !queue.empty(); ++examined) {
        // The entry is moved into its own storage first, so the pop doesn't invalidate these
        // names.
        const auto [element, depth, inherited] = std::move(queue.front());
        queue.pop_front();
        const AXNode::Snapshot snapshot = element.snapshot();
        if (snapshot.frame && snapshot.frame->left() > limit)
            continue;
        if (browser_.skipsPanel(snapshot, depth))
            continue;
        // Being inside the inspector passes down to every descendant, as the strip itself doesn't
        // carry the inspector's name.
        const bool inside = inherited || isInspectorName(snapshot.description);
        // A strip with slots is recorded and not entered; a layout item without slots is walked
        // like any other element.
        if (snapshot.role == QLatin1String("AXLayoutItem") && snapshot.frame &&
            !slotsOf_(element, withSnapshots(snapshot.children)).isEmpty()) {
            candidates.push_back({element, *snapshot.frame, inside, hasLeftInspectorHelp(snapshot.help)});
            continue;
        }
        if (depth <= stripWalkDepth) {
            for (const AXNode& child : snapshot.children)
                queue.emplace_back(child, depth + 1, inside);
        }
    }
    const auto count = qint64(candidates.size());
    // Logged only when the count changes, because one search may repeat this walk many times.
    if (lastCount_ != count) {
        lastCount_ = count;
        context_.log(LogLevel::info, Plural::counted(count, QStringLiteral("tranche")) +
                                         QStringLiteral(" de console ") +
                                         (count < 2 ? QStringLiteral("trouvée") : QStringLiteral("trouvées")) +
                                         QStringLiteral(" (%1 éléments AX parcourus).").arg(examined));
    }

    // Pointers into the candidates, valid because that vector no longer grows from here on.
    std::vector<const InspectorCandidate*> inside, all;
    for (const InspectorCandidate& candidate : candidates) {
        all.push_back(&candidate);
        if (candidate.insideInspector) {
            // The help text decides before position: of two inspector strips at x = 10 without it
            // and x = 90 with it, the second is returned. Outside the inspector the help text is
            // ignored.
            if (candidate.hasHelp)
                return {candidate.strip, {}};
            inside.push_back(&candidate);
        }
    }
    if (const InspectorCandidate* chosen = leftmost(inside))
        return {chosen->strip, {}};
    const InspectorCandidate* chosen = leftmost(all);
    if (!chosen)
        return {std::nullopt, {}};
    context_.log(
        LogLevel::warning,
        QStringLiteral("Inspecteur non détecté : utilisation de la tranche la plus à gauche (table de mixage ?)."));
    // Without the inspector nothing says the leftmost strip is the selected track's: the track
    // list must say so.
    const QString name = stripName(chosen->strip);
    const auto tracks = trackList_.tracksWindow();
    const QList<TrackHeader> headers = tracks ? trackList_.trackHeaders(*tracks) : QList<TrackHeader>();
    const auto selected =
        std::find_if(headers.begin(), headers.end(), [](const TrackHeader& header) { return header.selected; });
    // No selected track, or a selected track with another name, refuses the strip rather than risk
    // acting on the wrong track.
    if (selected != headers.end() && sameTrackName(name, selected->name))
        return {chosen->strip, {}};
    const QString track = selected != headers.end()
                              ? QStringLiteral("la piste sélectionnée, ") + quotedName(selected->name)
                              : QStringLiteral("aucune piste sélectionnée dans la liste des pistes");
    return {std::nullopt, QStringLiteral("inspecteur non reconnu : la tranche la plus à gauche, %1, n'est pas "
                                         "forcément la bonne (%2)")
                              .arg(quotedName(name), track)};
}

StripLocation StripFinder::locateSelectedStrip(const AXNode& window, const QRectF& frame) {
    const bool projectWindow = isMainWindowTitle(window.title());
    const QString mixer = projectWindow ? QStringLiteral("le Mixer intégré") : QStringLiteral("le Mixer");
    const auto area = mixerArea(window);
    // Without a Mixer the inspector alone decides. A reason it gives is passed on as it stands,
    // and the general message serves when it found no strip at all.
    if (!area) {
        StripLocation reading = inspectorReading(window, frame);
        if (reading.strip)
            return {reading.strip, QStringLiteral("tranche gauche de l'inspecteur (piste sélectionnée ; Mixer fermé)")};
        if (!reading.where.isEmpty())
            return reading;
        return {std::nullopt, projectWindow
                                  ? QStringLiteral("ni Mixer ouvert ni tranche dans l'inspecteur (affichez "
                                                   "l'inspecteur avec la touche I ou le Mixer avec la touche X)")
                                  : QStringLiteral("aucun Mixer ni inspecteur dans cette fenêtre")};
    }
    const QList<AXNode> selected = selectedChildren(*area);
    if (selected.size() == 1) {
        QString where = QStringLiteral("tranche sélectionnée dans ") + mixer;
        if (projectWindow) {
            // Read only to word the message: the Mixer's selection is returned whether or not the
            // inspector shows the same track.
            if (const auto inspector = inspectorReading(window, frame).strip) {
                const QString inspectorName = stripName(*inspector);
                where += sameTrackName(stripName(selected.first()), inspectorName)
                             ? QStringLiteral(" (même piste que l'inspecteur)")
                             : QStringLiteral(" (prioritaire sur l'inspecteur, qui montre %1)")
                                   .arg(quotedName(inspectorName));
            }
        }
        return {selected.first(), where};
    }
    // Several selected strips are an error that names them; there is no fallback on the inspector
    // here, as the choice would be a guess.
    if (selected.size() > 1) {
        QStringList names;
        for (const AXNode& strip : selected)
            names << quotedName(stripName(strip));
        return {std::nullopt, Plural::counted(selected.size(), QStringLiteral("tranche")) +
                                  QStringLiteral(" sélectionnées dans %1 (%2) : sélectionnez-en une seule")
                                      .arg(mixer, names.join(QStringLiteral(", ")))};
    }
    // Only the project window falls back on its inspector; a separate Mixer window with nothing
    // selected goes straight to the failure below.
    if (projectWindow) {
        const StripLocation reading = inspectorReading(window, frame);
        if (reading.strip)
            return {
                reading.strip,
                QStringLiteral("aucune tranche sélectionnée dans le Mixer intégré (piste masquée par ses filtres ?) : "
                               "tranche gauche de l'inspecteur, piste %1")
                    .arg(quotedName(stripName(*reading.strip)))};
        if (!reading.where.isEmpty())
            return {std::nullopt,
                    QStringLiteral("aucune tranche sélectionnée dans le Mixer intégré ; ") + reading.where};
    }
    return {std::nullopt, QStringLiteral("aucune tranche n'est sélectionnée dans ") + mixer};
}

// Seven attempts with 100 ms between them sleep 600 ms at most, plus the time of the walks. The
// calling thread is blocked meanwhile.
StripLocation StripFinder::awaitSelectedStrip(const AXNode& window, const QRectF& frame) {
    StripLocation location;
    for (int attempt = 1; attempt <= selectedStripAttempts; ++attempt) {
        if (attempt > 1)
            context_.clock.sleep(100ms);
        location = locateSelectedStrip(window, frame);
        // A strip without slots counts as not ready yet. After the last attempt it is returned all
        // the same, so callers must still handle a strip with no slots.
        if (location.strip && !slotsOf_(*location.strip, std::nullopt).isEmpty())
            break;
    }
    return location;
}

StripLocation StripFinder::selectedStrip(const AXNode& window, const QRectF& frame) {
    const StripLocation location = awaitSelectedStrip(window, frame);
    QString name = QStringLiteral("aucune");
    if (location.strip) {
        name = stripName(*location.strip);
        if (name.isEmpty())
            name = QStringLiteral("?");
    }
    const QString line = QStringLiteral("Tranche « %1 » : %2.").arg(name, location.where);
    // Compared with the previous line only: choices A, A, B, A log three lines.
    if (line != lastChoice_)
        context_.log(LogLevel::info, line);
    lastChoice_ = line;
    return location;
}

} // namespace orvane::logic
