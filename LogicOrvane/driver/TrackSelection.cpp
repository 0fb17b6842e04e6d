// Making a given track Logic's selected track with the Up and Down arrow keys, and the header
// reads around it. Arrows act wherever Logic's keyboard focus is and can move regions or notes,
// so each one is guarded: the Browser closed, the focus on the Tracks area, the regions' layout
// unchanged after it, and a bounded count. The inspector's strip has the last word.

#include "LogicOrvane/driver/TrackSelection.h"

#include "LogicOrvane/driver/ElementText.h"
#include "LogicOrvane/driver/LogicNames.h"
#include "OrvaneCore/model/Plural.h"
#include "platform/MacKeyCodes.h"

#include <array>
#include <charconv>
#include <chrono>
#include <cmath>
#include <deque>
#include <utility>

namespace orvane::logic {

namespace {

using namespace std::chrono_literals;
using Clock = platform::Clock;

// One signature reading examines at most 10000 elements of the window and 2000 in each lane, and
// covers only what it reached by then.
constexpr int signatureWalkLimit = 10000;
constexpr int signatureWalkDepth = 24;
constexpr int laneWalkLimit = 2000;
constexpr int laneWalkDepth = 2;
constexpr qsizetype extraArrows = 4;

std::optional<qsizetype> firstSelected(const QList<TrackHeader>& headers) {
    for (qsizetype index = 0; index < headers.size(); ++index) {
        if (headers[index].selected)
            return index;
    }
    return std::nullopt;
}

QList<qsizetype> matchingHeaders(const QList<TrackHeader>& headers, const QString& name) {
    QList<qsizetype> indices;
    for (qsizetype index = 0; index < headers.size(); ++index) {
        if (sameTrackName(headers[index].name, name))
            indices << index;
    }
    return indices;
}

std::optional<QString> nameOf(const StripLocation& location) {
    if (!location.strip)
        return std::nullopt;
    return location.strip->stringAttribute(QStringLiteral("AXDescription"));
}

// A strip name that could not be read matches nothing, so a failed reading does not pass for the
// wanted track.
bool names(const std::optional<QString>& stripName, const QString& name) {
    return stripName && sameTrackName(*stripName, name);
}

// A number truncated toward zero, without a temporary text: the signature writes 40,000 of them.
void appendInteger(QString& line, qreal value) {
    // A qint64 takes at most 20 characters with its sign, so the conversion always fits and its
    // error code needs no test.
    std::array<char, 24> digits;
    const auto written = std::to_chars(digits.data(), digits.data() + digits.size(), qint64(std::trunc(value)));
    line.append(QLatin1StringView(digits.data(), written.ptr - digits.data()));
}

// One line per framed element of the lane's subtree, down to depth 3.
void addLaneLines(const AXNode::Snapshot& lane, QStringList& lines) {
    // Both are dereferenced unchecked: the caller passes only a lane that has a description and a
    // frame.
    const QString& description = *lane.description;
    const QRectF& laneFrame = *lane.frame;
    std::deque<std::pair<AXNode, int>> queue;
    for (const AXNode& child : lane.children)
        queue.emplace_back(child, 1);
    for (int examined = 0; examined < laneWalkLimit && !queue.empty(); ++examined) {
        const auto [element, depth] = std::move(queue.front());
        queue.pop_front();
        const AXNode::Snapshot snapshot = element.snapshot();
        if (const auto& frame = snapshot.frame) {
            const QString role = snapshot.role.value_or(QString());
            const QString name = snapshot.description.value_or(QString());
            QString line;
            line.reserve(description.size() + role.size() + name.size() + 48);
            // The lane's description leads the line, so an element moved to another lane at the
            // same offset still changes the signature.
            line.append(description).append(u'|').append(role).append(u'|').append(name).append(u'|');
            // Positions are taken from the lane's corner, so scrolling that shifts lane and region
            // together changes nothing: a region at 340 in a lane at 100 is written 240, and still
            // 240 when both have moved by 50.
            appendInteger(line, frame->left() - laneFrame.left());
            line.append(u',');
            appendInteger(line, frame->top() - laneFrame.top());
            line.append(u' ');
            appendInteger(line, frame->width());
            line.append(u'×');
            appendInteger(line, frame->height());
            lines << std::move(line);
        }
        if (depth <= laneWalkDepth) {
            for (const AXNode& child : snapshot.children)
                queue.emplace_back(child, depth + 1);
        }
    }
}

} // namespace

TrackSelection::TrackSelection(const LogicContext& context, platform::InputSynth& input, qint32 pid,
                               TrackList& trackList, StripFinder& strips, LogicBrowser& browser, Commands commands)
    : context_(context), input_(input), pid_(pid), trackList_(trackList), strips_(strips), browser_(browser),
      commands_(std::move(commands)) {}

// None when no header bears the name, and also when several do, as the position would then be
// ambiguous. The name returned is the header's own spelling.
std::optional<HeaderPosition> TrackSelection::uniqueHeader(const AXNode& window, const QString& name) {
    const QList<TrackHeader> headers = trackList_.trackHeaders(window);
    const QList<qsizetype> matching = matchingHeaders(headers, name);
    if (matching.size() != 1)
        return std::nullopt;
    return HeaderPosition{headers[matching.first()].name, matching.first()};
}

// Two equal readings in a row, 500 ms apart, settle the position: readings of 4, 5, 5 give 5 after
// about a second. If the header disappears or its name becomes ambiguous, the last good reading is
// returned at once. The fallback index serves only when the very first reading fails.
HeaderPosition TrackSelection::settledHeaderPosition(const QString& name, qsizetype fallbackIndex,
                                                     const AXNode& window) {
    auto previous = uniqueHeader(window, name);
    if (!previous)
        return {name, fallbackIndex};
    const Clock::TimePoint deadline = context_.clock.now() + 3s;
    while (context_.clock.now() < deadline) {
        context_.clock.sleep(500ms);
        const auto reading = uniqueHeader(window, name);
        if (!reading || reading == previous)
            return *previous;
        previous = reading;
    }
    return *previous;
}

// Polls until two readings in a row, 150 ms apart, give the same name; two readings without a name
// do not count as agreement. Past the deadline the latest reading is returned unconfirmed,
// possibly none. The timeout does not bound the whole call, since each selectedStrip can itself
// wait for its readings.
std::optional<QString> TrackSelection::stableStripName(const AXNode& window, const QRectF& frame,
                                                       Clock::Duration timeout) {
    std::optional<QString> previous = nameOf(strips_.selectedStrip(window, frame));
    const Clock::TimePoint deadline = context_.clock.now() + timeout;
    if (context_.clock.now() >= deadline)
        return previous;
    for (;;) {
        context_.clock.sleep(150ms);
        const std::optional<QString> reading = nameOf(strips_.selectedStrip(window, frame));
        if (reading && previous && *reading == *previous)
            return reading;
        if (context_.clock.now() > deadline)
            return reading;
        previous = reading;
    }
}

// Lists where the elements inside the track lanes lie, to compare before and after an arrow. A
// lane is a layout area whose description equals that of one of the given headers, so other layout
// areas add no lines.
QStringList TrackSelection::regionLayoutSignature(const AXNode& window, const QList<TrackHeader>& headers) {
    QSet<QString> descriptions;
    for (const TrackHeader& header : headers) {
        if (!header.axDescription.isEmpty())
            descriptions.insert(header.axDescription);
    }
    QStringList lines;
    std::deque<std::pair<AXNode, int>> queue{{window, 0}};
    for (int examined = 0; examined < signatureWalkLimit && !queue.empty(); ++examined) {
        const auto [element, depth] = std::move(queue.front());
        queue.pop_front();
        const AXNode::Snapshot snapshot = element.snapshot();
        if (browser_.skipsPanel(snapshot, depth))
            continue;
        if (snapshot.role == QLatin1String("AXLayoutArea") && snapshot.frame && snapshot.description &&
            descriptions.contains(*snapshot.description)) {
            addLaneLines(snapshot, lines);
            continue;
        }
        if (depth <= signatureWalkDepth) {
            for (const AXNode& child : snapshot.children)
                queue.emplace_back(child, depth + 1);
        }
    }
    // Sorted so that two readings compare equal whatever order the elements were met in.
    lines.sort();
    return lines;
}

// Steps the selection one arrow at a time, rereading the headers before each step and checking
// afterwards that the selection moved and the regions did not. A failed check ends the attempt
// with a journal line and false, and undoes nothing. True comes only from the inspector's strip
// bearing the name, either at once, before any arrow, or after the last one.
bool TrackSelection::selectTrack(const QString& name, const AXNode& window, const QRectF& frame) {
    if (names(nameOf(strips_.selectedStrip(window, frame)), name))
        return true;
    if (commands_.browserPanelState() != BrowserPanelState::closed) {
        context_.log(LogLevel::warning,
                     QStringLiteral("Sélection de la piste « ") + name +
                         QStringLiteral(" » non faite : Browser de Logic ouvert (ou état inconnu)."));
        return false;
    }
    // Logic and the window are brought forward before the headers and the baseline are read, so
    // that a display change this causes has 200 ms to come before the reference reading.
    context_.app.setAttribute(QStringLiteral("AXFrontmost"), platform::ax::Value::boolean(true));
    window.perform(QStringLiteral("AXRaise"));
    window.setAttribute(QStringLiteral("AXMain"), platform::ax::Value::boolean(true));
    context_.clock.sleep(200ms);

    const QList<TrackHeader> start = trackList_.trackHeaders(window);
    // Every later signature is compared with this one, not with the one before it.
    const QStringList baseline = regionLayoutSignature(window, start);
    // Crossing 12 tracks from end to end takes 11 arrows; the limit there is 16. Reaching it ends
    // the loop without a message and leaves the verdict to the inspector check below.
    const qsizetype arrowLimit = start.size() + extraArrows;
    qsizetype sent = 0;
    const auto arrows = [&sent] { return Plural::counted(sent, QStringLiteral("flèche")); };
    while (sent < arrowLimit) {
        QList<TrackHeader> headers = trackList_.trackHeaders(window);
        std::optional<qsizetype> selected = firstSelected(headers);
        // A reading without a selection may be passing, so it gets up to a second before it counts
        // as a failure.
        if (!selected) {
            const Clock::TimePoint deadline = context_.clock.now() + 1s;
            while (!selected && context_.clock.now() < deadline) {
                context_.clock.sleep(150ms);
                headers = trackList_.trackHeaders(window);
                selected = firstSelected(headers);
            }
        }
        // Looked up in the same reading as the selected index: both are positions in that list,
        // and rows may have moved since the last arrow.
        const QList<qsizetype> targets = matchingHeaders(headers, name);
        if (targets.size() != 1) {
            context_.log(LogLevel::warning,
                         QStringLiteral("Piste « ") + name + QStringLiteral(" » : ") +
                             (targets.isEmpty() ? QStringLiteral("en-tête introuvable")
                                                : QStringLiteral("nom porté par %1 pistes").arg(targets.size())) +
                             QStringLiteral(", sélection non faite."));
            return false;
        }
        const qsizetype target = targets.first();
        if (!selected) {
            context_.log(LogLevel::warning, QStringLiteral("Sélection de la piste « ") + name +
                                                QStringLiteral(" » : aucune piste sélectionnée parmi les en-têtes "
                                                               "(sous-piste repliée ?) : aucune flèche envoyée."));
            return false;
        }
        const qsizetype from = *selected;
        if (from == target)
            break;
        // Checked before every arrow, since the focus can move between two of them.
        if (const auto problem = commands_.ensureTracksFocus(window)) {
            context_.log(LogLevel::error,
                         QStringLiteral("Sélection de la piste « ") + name + QStringLiteral(" » arrêtée : ") +
                             *problem +
                             QStringLiteral(". Aucune flèche envoyée (elles pourraient modifier des notes "
                                            "dans un éditeur)."));
            return false;
        }
        const QString before = selectedHeadersText(headers);
        const bool down = from < target;
        const quint16 key = down ? platform::MacKeyCodes::downArrow : platform::MacKeyCodes::upArrow;
        const QString arrow = down ? QStringLiteral("↓") : QStringLiteral("↑");
        input_.postKey(pid_, key, 0, true);
        input_.postKey(pid_, key, 0, false);
        ++sent;

        bool changed = false;
        std::optional<qsizetype> previousPoll;
        const Clock::TimePoint deadline = context_.clock.now() + 1s;
        for (;;) {
            context_.clock.sleep(120ms);
            headers = trackList_.trackHeaders(window);
            const std::optional<qsizetype> now = firstSelected(headers);
            // A new position must show in two polls running: starting from 3, polls of 3, 4, 4
            // succeed at the third, at least 360 ms after the arrow. Landing on a row other than
            // the neighbour is accepted too, as the next pass starts from wherever the selection
            // is.
            if (now && *now != from && previousPoll == now) {
                changed = true;
                break;
            }
            previousPoll = now;
            if (context_.clock.now() > deadline)
                break;
        }
        context_.log(LogLevel::info, QStringLiteral("Flèche ") + arrow + QStringLiteral(" n°") + QString::number(sent) +
                                         QStringLiteral(" vers « ") + name + QStringLiteral(" » (position ") +
                                         QString::number(target + 1) + QStringLiteral(") : avant ") + before +
                                         QStringLiteral(" ; après ") + selectedHeadersText(headers) +
                                         QStringLiteral("."));
        // Tested before the selection result, so that a moved region is reported even when the
        // selected track did not change.
        if (regionLayoutSignature(window, headers) != baseline) {
            context_.log(LogLevel::error,
                         QStringLiteral("Sélection de la piste « ") + name +
                             QStringLiteral(" » arrêtée : la position des régions a changé après la flèche ") + arrow +
                             QStringLiteral(". Vérifiez vos régions dans Logic (Édition › Annuler si l'une a "
                                            "été déplacée)."));
            return false;
        }
        if (!changed) {
            context_.log(LogLevel::warning,
                         QStringLiteral("Sélection de la piste « ") + name + QStringLiteral(" » : la flèche ") + arrow +
                             QStringLiteral(" n'a pas changé la piste sélectionnée (raccourci modifié, ou "
                                            "Logic pas au premier plan ?)."));
            return false;
        }
    }

    // The header list reaching the target is not enough: the inspector's strip gets about 1.5
    // seconds to follow. The time is tested after a reading and a pause, so at least one reading
    // is made.
    const Clock::TimePoint deadline = context_.clock.now() + 1500ms;
    for (;;) {
        if (names(nameOf(strips_.selectedStrip(window, frame)), name)) {
            context_.log(LogLevel::info, QStringLiteral("Piste « ") + name + QStringLiteral(" » sélectionnée (") +
                                             arrows() + QStringLiteral(")."));
            return true;
        }
        context_.clock.sleep(200ms);
        if (context_.clock.now() > deadline) {
            context_.log(LogLevel::warning, QStringLiteral("Sélection de la piste « ") + name +
                                                QStringLiteral(" » non confirmée par l'inspecteur (") + arrows() +
                                                QStringLiteral(")."));
            return false;
        }
    }
}

// After selecting, watches the strip for half a second in case the selection does not last.
bool TrackSelection::selectTrackAndHold(const QString& name, const AXNode& window, const QRectF& frame) {
    if (!selectTrack(name, window, frame))
        return false;
    const Clock::TimePoint deadline = context_.clock.now() + 500ms;
    do {
        context_.clock.sleep(125ms);
        // Here continue goes to the deadline test, so a matching reading just leads to the next
        // one. A mismatch gets about 1200 ms to settle and fails only if the name then read is
        // still another one or none.
        if (names(nameOf(strips_.selectedStrip(window, frame)), name))
            continue;
        if (!names(stableStripName(window, frame, 1200ms), name))
            return false;
    } while (context_.clock.now() < deadline);
    return true;
}

} // namespace orvane::logic
