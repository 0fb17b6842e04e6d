// Track Stacks met by the strip clean-up. A Drum Machine Designer cannot be emptied from its
// slot: with the user's agreement the collapsed stack is replaced by a new empty track, created
// below it, before the stack is reselected and deleted. Every step Logic may refuse or question is
// checked on the track headers before the next; Logic's own dialogs are waited for and never
// answered, and when the user cancels the deletion there, the new track goes if it is still empty.

#include "LogicOrvane/driver/StackReplacement.h"

#include "LogicOrvane/driver/ElementText.h"
#include "LogicOrvane/driver/LogicNames.h"
#include "LogicOrvane/driver/StackReplacementCancelled.h"
#include "LogicOrvane/driver/StripSlots.h"
#include "LogicOrvane/driver/TrackCreationFailure.h"
#include "LogicOrvane/driver/TrackHeader.h"
#include "LogicOrvane/driver/Windows.h"
#include "OrvaneCore/model/Plural.h"

#include <algorithm>
#include <chrono>
#include <deque>
#include <utility>

namespace orvane::logic {

namespace {

using namespace std::chrono_literals;
using Clock = platform::Clock;

// Bounds the elements that one regionCount examines; reaching it gives none instead of a partial
// count.
constexpr int regionWalkLimit = 10000;
constexpr int regionWalkDepth = 25;
constexpr auto stripTitleWait = 1200ms;
constexpr auto pollInterval = 300ms;
constexpr auto deletionWait = 3s;
// Replaces deletionWait once a dialog shows, because the user then needs time to read and answer
// it.
constexpr auto dialogWait = 120s;

// A name that could not be read matches nothing, so a failed reading stops a step instead of
// letting it pass.
bool matches(const std::optional<QString>& name, const QString& wanted) {
    return name && sameTrackName(*name, wanted);
}

qsizetype selectedCount(const QList<TrackHeader>& headers) {
    return std::count_if(headers.cbegin(), headers.cend(), [](const TrackHeader& header) { return header.selected; });
}

// The index comes from an earlier reading of the headers, so its range is checked against the
// present list before it is used.
bool isStackAt(const QList<TrackHeader>& headers, qsizetype index, const QString& name) {
    return index >= 0 && index < headers.size() && headers[index].isStack && sameTrackName(headers[index].name, name);
}

// Ignores the position, unlike isStackAt: while a deletion is awaited, what counts is whether a
// stack of that name is still listed anywhere.
bool stackShown(const QList<TrackHeader>& headers, const QString& name) {
    return std::any_of(headers.cbegin(), headers.cend(),
                       [&](const TrackHeader& header) { return header.isStack && sameTrackName(header.name, name); });
}

// The ending agrees with the count as in French, where the plural starts at 2: "chargé" for 1,
// "chargés" for 2.
QString loadedText(qsizetype count) {
    return Plural::counted(count, QStringLiteral("effet audio"), QStringLiteral("effets audio")) +
           (count < 2 ? QStringLiteral(" encore chargé") : QStringLiteral(" encore chargés"));
}

} // namespace

StackReplacement::StackReplacement(const LogicContext& context, LogicBrowser& browser, TrackList& trackList,
                                   StripFinder& strips, TrackSelection& selection, ProjectWindows& windows,
                                   Commands commands)
    : context_(context), browser_(browser), trackList_(trackList), strips_(strips), selection_(selection),
      windows_(windows), commands_(std::move(commands)) {}

// Gives a stack when the strip and the headers agree: exactly one header selected, that header a
// stack, and the strip's description bearing its name. A doubt gives none, so that the clean-up
// does not take another track for the stack.
std::optional<SelectedStack> StackReplacement::selectedStack(const AXNode& strip, const AXNode& window) {
    const QList<StripSlot> slotList = commands_.stripSlots(strip);
    // An empty MIDI FX slot belongs to a software-instrument track.
    if (std::any_of(slotList.cbegin(), slotList.cend(),
                    [](const StripSlot& slot) { return slot.emptyKind == InsertionSlot::midiFX; }))
        return std::nullopt;
    const QList<TrackHeader> headers = trackList_.trackHeaders(window);
    // With no header selected, or several, the strip cannot be tied to one header.
    if (selectedCount(headers) != 1)
        return std::nullopt;
    const auto selected =
        std::find_if(headers.cbegin(), headers.cend(), [](const TrackHeader& h) { return h.selected; });
    const qsizetype index = selected - headers.cbegin();
    const TrackHeader& header = *selected;
    if (!header.isStack || !matches(strip.stringAttribute(QStringLiteral("AXDescription")), header.name))
        return std::nullopt;
    SelectedStack stack{header.name, std::nullopt, index, headers.size(), header, std::nullopt, std::nullopt};
    // Logic numbers the hidden sub-tracks too.
    if (!header.stackExpanded && index + 1 < headers.size()) {
        // The gap between two visible numbers is the hidden sub-tracks: a stack numbered 3
        // followed by a track numbered 8 hides 8 - 3 - 1 = 4. The last visible header has no next
        // one, so the count stays unknown there; replaceStackWithNewTrack may complete it.
        const auto first = header.number();
        const auto next = headers[index + 1].number();
        if (first && next && *first < *next)
            stack.subtracks = *next - *first - 1;
    }
    if (const auto designer = drumMachineDesignerSlot(slotList))
        stack.dmdName = designer->pluginName;
    stack.regions = regionCount(header, window);
    return stack;
}

// Searches the window breadth first for the track's lane, the layout area whose description equals
// the header's, and counts the layout items directly in it. Callers must tell none from 0: none
// means that the count is unknown and must not be read as an empty track.
std::optional<qint64> StackReplacement::regionCount(const TrackHeader& header, const AXNode& window) {
    // An empty description would match the first layout area without one, so there is nothing to
    // search for.
    if (header.axDescription.isEmpty())
        return std::nullopt;
    std::deque<std::pair<AXNode, int>> queue{{window, 0}};
    for (int examined = 0; !queue.empty(); ++examined) {
        // A walk stopped short has not seen the lane: its regions are not counted, not zero.
        if (examined == regionWalkLimit)
            return std::nullopt;
        // The pair is taken out of the queue before pop_front destroys its place there.
        const auto [element, depth] = std::move(queue.front());
        queue.pop_front();
        const AXNode::Snapshot snapshot = element.snapshot();
        // The children of a skipped panel are not queued, so its whole subtree stays out of the
        // walk and of the limit.
        if (browser_.skipsPanel(snapshot, depth))
            continue;
        if (snapshot.role == QLatin1String("AXLayoutArea") && snapshot.description == header.axDescription)
            return std::count_if(snapshot.children.cbegin(), snapshot.children.cend(),
                                 [](const AXNode& child) { return child.role() == QLatin1String("AXLayoutItem"); });
        // Elements at depth 25 are still examined, but their children are not queued.
        if (depth < regionWalkDepth) {
            for (const AXNode& child : snapshot.children)
                queue.emplace_back(child, depth + 1);
        }
    }
    return 0;
}

// Works through the reasons to keep the stack in turn: no Drum Machine Designer, effects still
// loaded, stack expanded, user declining. These exits come before this method closes a window or
// asks for a track. The first three return a phrase for the report; the refusal throws
// StackReplacementCancelled, and failures after it throw stackNotReplaced.
QString StackReplacement::clearStack(const SelectedStack& stack, const AXNode& window, const QRectF& frame) {
    const QString& name = stack.name;
    if (!stack.dmdName) {
        context_.log(LogLevel::info,
                     QStringLiteral("Pile de pistes « %1 » : pas de slot Instrument, rien à retirer.").arg(name));
        return QStringLiteral("pile de pistes « %1 » : pas d'instrument à retirer").arg(name);
    }
    const QString& dmd = *stack.dmdName;
    const StripLocation location = strips_.selectedStrip(window, frame);
    if (location.strip) {
        // Deleting the stack would take the effects of its main strip along, so a single loaded
        // one is enough to keep it.
        const auto effects = audioEffectSlots(commands_.stripSlots(*location.strip));
        if (const qsizetype loaded = effects ? occupiedSlots(*effects).size() : 0; loaded > 0) {
            context_.log(LogLevel::info,
                         QStringLiteral("Pile %1 « %2 » : %3, pile conservée.").arg(dmd, name, loadedText(loaded)));
            return QStringLiteral("pile %1 « %2 » conservée : %3 (« Tout vider » les retire, puis propose de "
                                  "remplacer la pile)")
                .arg(dmd, name, loadedText(loaded));
        }
    }
    // The later checks rely on the collapsed state too: creating one track and deleting one
    // collapsed stack brings the visible count back to headerCount, which would not hold with the
    // sub-tracks showing.
    if (stack.header.stackExpanded) {
        context_.log(LogLevel::info,
                     QStringLiteral("Pile %1 « %2 » dépliée : remplacement non proposé (la nouvelle piste "
                                    "pourrait être créée parmi les sous-pistes).")
                         .arg(dmd, name));
        return QStringLiteral("pile %1 « %2 » conservée : repliez-la (triangle à gauche de son nom) puis "
                              "recommencez pour la remplacer par une piste vide")
            .arg(dmd, name);
    }
    context_.log(LogLevel::info,
                 QStringLiteral("Pile %1 « %2 » : il ne reste que %1, qui ne se retire pas seul. Proposition "
                                "de remplacer la pile par une nouvelle piste d'instrument logiciel…")
                     .arg(dmd, name));
    if (!commands_.confirmStackReplacement(name, dmd, stack.subtracks, stack.regions)) {
        context_.log(LogLevel::info,
                     QStringLiteral("Remplacement refusé : pile « %1 » conservée, rien n'a été modifié.").arg(name));
        // Thrown without a note, since no new track exists yet; a cancellation after the creation
        // carries the result of removing that track.
        throw StackReplacementCancelled();
    }
    context_.app.setAttribute(QStringLiteral("AXFrontmost"), platform::ax::Value::boolean(true));
    // Must come before the deletion: isConfirmationShowing takes a window with the AXDialog
    // subrole for a question of Logic's, and the plug-in windows closed here have that subrole.
    if (const int closed = closeStackPluginWindows(name); closed > 0)
        context_.log(LogLevel::info, QStringLiteral("Fenêtre %1 fermée (%2).").arg(dmd).arg(closed));
    const BrowserClosing browser = windows_.closeBrowserWhileWorking(QStringLiteral("remplacer la pile"));
    // Stops while the project is still unchanged: no track has been created yet.
    if (browser == BrowserClosing::failed)
        throw InsertionError::stackNotReplaced(
            QStringLiteral("Fermez le Browser de Logic (touche B) puis recommencez. La pile « %1 » n'a pas été "
                           "modifiée, aucune piste n'a été créée.")
                .arg(name));
    // The user's answer and the closing of windows may have taken a while, so the focus and the
    // selection are checked again against what selectedStack recorded. The lambda lets the work
    // run with or without a Browser to reopen.
    const auto replace = [&] {
        if (const auto problem = commands_.ensureTracksFocus(window))
            throw InsertionError::stackNotReplaced(
                QStringLiteral("La pile « %1 » ne pourra pas être resélectionnée sans risque (%2) : rien n'a été "
                               "créé ni supprimé. Cliquez sur un nom de piste dans Logic puis recommencez.")
                    .arg(name, *problem));
        const QList<TrackHeader> headers = trackList_.trackHeaders(window);
        // The order matters: the index is checked before it is used on the headers, and the
        // strip's name, which may take up to stripTitleWait, is read last, once the headers agree.
        if (headers.size() != stack.headerCount || stack.index >= headers.size() || !headers[stack.index].selected ||
            !sameTrackName(headers[stack.index].name, name) ||
            !matches(selection_.stableStripName(window, frame, stripTitleWait), name))
            throw InsertionError::stackNotReplaced(
                QStringLiteral("La sélection a changé dans Logic (sélection : %1) : rien n'a été créé ni supprimé.")
                    .arg(selectedHeadersText(headers)));
        return replaceStackWithNewTrack(stack, dmd, window, frame);
    };
    // The Browser was not open before, so it must not be opened afterwards.
    if (browser != BrowserClosing::closed)
        return replace();
    // The Browser was closed above, so it is reopened on both ways out, after a success and after
    // an exception. The exception goes on unchanged, so the caller still tells a cancellation from
    // a failure.
    try {
        const QString phrase = replace();
        commands_.setBrowserOpen(true);
        return phrase;
    } catch (...) {
        commands_.setBrowserOpen(true);
        throw;
    }
}

// Presses the close button of the dialogs that pass the tests for the stack's plug-in window: a
// fitting title, no default or cancel button, and a scroll area among the children. The result
// counts the buttons pressed; it does not prove that the windows have gone.
int StackReplacement::closeStackPluginWindows(const QString& name) {
    int closed = 0;
    for (const AXNode& window : elementList(context_.app.attribute(QStringLiteral("AXWindows")))) {
        const AXNode::Snapshot snapshot = window.snapshot();
        if (snapshot.subrole != QLatin1String("AXDialog"))
            continue;
        // A missing or empty title does not rule a window out; a different name does.
        if (snapshot.title && !snapshot.title->isEmpty() && !sameTrackName(*snapshot.title, name))
            continue;
        // A window with a default or cancel button is a question of Logic's, left to the user.
        const auto hasButton = [&](const char* attribute) {
            // The attribute may come back without an element in it, which counts as no button.
            const auto value = window.attribute(QLatin1String(attribute));
            return value && value->asElement();
        };
        if (hasButton("AXDefaultButton") || hasButton("AXCancelButton"))
            continue;
        if (std::none_of(snapshot.children.cbegin(), snapshot.children.cend(),
                         [](const AXNode& child) { return child.role() == QLatin1String("AXScrollArea"); }))
            continue;
        const auto close = window.attribute(QStringLiteral("AXCloseButton"));
        if (const auto button = close ? close->asElement() : std::nullopt) {
            AXNode(*button).perform(QStringLiteral("AXPress"));
            ++closed;
        }
    }
    // Leaves Logic time to close the windows before its interface is read again.
    if (closed > 0)
        context_.clock.sleep(300ms);
    return closed;
}

// Runs in a fixed order: create the track, prove that the stack is unchanged, reselect it, prove
// that it is the selection, delete it, then check the outcome. Before the deletion, a doubt throws
// and leaves both tracks in the project. After it, doubts are collected as notes, since the stack
// is already gone and throwing would report it as kept.
QString StackReplacement::replaceStackWithNewTrack(const SelectedStack& stack, const QString& dmdName,
                                                   const AXNode& window, const QRectF& frame) {
    const QString& name = stack.name;
    CaptureTracks created;
    try {
        created = commands_.createTrack();
    } catch (const TrackCreationFailure& failure) {
        // In this case the track does exist and text() is its name; for the other kinds text() is
        // used as the reason why none was created.
        if (failure.kind() == TrackCreationFailure::Case::notSelected)
            throw InsertionError::stackNotReplaced(
                QStringLiteral("La nouvelle piste « %1 » a été créée mais n'est pas restée sélectionnée : la pile "
                               "« %2 » n'a pas été supprimée. Les deux pistes sont dans le projet.")
                    .arg(failure.text(), name));
        throw InsertionError::stackNotReplaced(
            QStringLiteral("Nouvelle piste non créée : %1. La pile « %2 » n'a pas été modifiée.")
                .arg(failure.text(), name));
    }
    const QString& newTrack = created.test;
    const qsizetype newIndex = created.index;
    // The stack is still there beside the new track: 12 visible headers before make 13 now.
    const qsizetype expected = stack.headerCount + 1;
    const auto notDeleted = [&](const QString& reason) { return stackNotDeletedError(name, reason, newTrack); };

    QList<TrackHeader> headers = trackList_.trackHeaders(window);
    if (headers.size() != expected)
        throw notDeleted(QStringLiteral("%1 pistes visibles au lieu de %2").arg(headers.size()).arg(expected));
    // The name must be borne by one header alone, because the reselection below is given the name
    // and not the position.
    if (!isStackAt(headers, stack.index, name) || headersNamed(headers, name) != 1)
        throw notDeleted(
            QStringLiteral("la pile n'est plus identifiable avec certitude en position %1").arg(stack.index + 1));
    // A track inserted above would have shifted the stack, and stack.index, used up to the end of
    // this method, would no longer point at it.
    if (newIndex <= stack.index)
        throw notDeleted(
            QStringLiteral("la nouvelle piste n'est pas apparue sous la pile (position %1)").arg(newIndex + 1));
    std::optional<qint64> subtracks = stack.subtracks;
    // When the stack was the last visible header, no next number was there to count its
    // sub-tracks. The new track right below it now gives one: a stack numbered 5 and a new track
    // numbered 12 mean 12 - 5 - 1 = 6. The header count checked above keeps newIndex in range.
    if (!subtracks && newIndex == stack.index + 1 && !stack.header.stackExpanded) {
        const auto first = stack.header.number();
        const auto next = headers[newIndex].number();
        if (first && next && *first < *next)
            subtracks = *next - *first - 1;
    }

    if (!selection_.selectTrackAndHold(name, window, frame))
        throw notDeleted(QStringLiteral("elle n'a pas pu être resélectionnée"));
    // Read afresh, because the deletion acts on whatever Logic has selected: the count, the single
    // selection, the position and the name in the inspector must agree on the stack.
    headers = trackList_.trackHeaders(window);
    const bool stackSelected = headers.size() == expected && selectedCount(headers) == 1 &&
                               stack.index < headers.size() && headers[stack.index].selected &&
                               isStackAt(headers, stack.index, name) &&
                               matches(selection_.stableStripName(window, frame, stripTitleWait), name);
    // An empty location stands for a failed check, so that a wrong selection and a missing strip
    // end in the same error.
    const StripLocation location = stackSelected ? strips_.selectedStrip(window, frame) : StripLocation{};
    // The last proof before the deletion: the strip must still hold a Drum Machine Designer, which
    // a plain track of the same name would not.
    if (!location.strip || !drumMachineDesignerSlot(commands_.stripSlots(*location.strip)))
        throw notDeleted(QStringLiteral("la piste sélectionnée n'est pas certainement la pile (sélection : %1)")
                             .arg(selectedHeadersText(headers)));
    context_.log(LogLevel::info, QStringLiteral("Pile « %1 » resélectionnée (position %2, %3 pistes) : suppression…")
                                     .arg(name)
                                     .arg(stack.index + 1)
                                     .arg(headers.size()));
    if (const auto failed = commands_.pressTrackMenuItem(LogicLabel::deleteTrack))
        throw notDeleted(*failed);

    // Starts at 3 s and is moved once, to 120 s from the moment a dialog is first seen.
    Clock::TimePoint deadline = context_.clock.now() + deletionWait;
    bool warned = false;
    bool dialogBefore = false;
    // Ends in one of three ways: the stack is no longer listed, a dialog closed and the stack is
    // still there, or the deadline passed. The headers are read first in each round, so a finished
    // deletion wins over a dialog or a deadline.
    while (true) {
        context_.clock.sleep(pollInterval);
        headers = trackList_.trackHeaders(window);
        if (!stackShown(headers, name))
            break;
        const bool dialog = isConfirmationShowing();
        if (dialog && !warned) {
            warned = true;
            context_.log(LogLevel::warning,
                         QStringLiteral("Logic demande une confirmation : répondez dans Logic (l'app ne "
                                        "clique jamais à votre place)."));
            deadline = context_.clock.now() + dialogWait;
        } else if (!dialog && dialogBefore) {
            // The user answered Logic's dialog: the stack is gone, or it was cancelled.
            context_.clock.sleep(600ms);
            // Logic may still be updating its headers just after the dialog closes: this second
            // reading keeps a confirmed deletion from being taken for a cancelled one.
            if (!stackShown(trackList_.trackHeaders(window), name))
                break;
            context_.log(
                LogLevel::info,
                QStringLiteral("Suppression de la pile « %1 » annulée dans la boîte de Logic : pile conservée.")
                    .arg(name));
            // The exception carries the note about the new track, none when that track could be
            // removed.
            throw StackReplacementCancelled(removeNewEmptyTrack(newTrack, newIndex, stack, window, frame));
        }
        // Kept for the next round, which recognises an answer by a dialog that was showing and no
        // longer is.
        dialogBefore = dialog;
        if (context_.clock.now() >= deadline)
            throw notDeleted(QStringLiteral("Logic n'a pas supprimé la pile (vérifiez dans Logic)"));
    }

    // From here on the stack counts as deleted: what does not fit goes into notes.
    context_.clock.sleep(400ms);
    headers = trackList_.trackHeaders(window);
    QStringList notes;
    // One track added and one collapsed stack removed cancel out: 12 headers, then 13, then 12
    // again.
    if (!stack.header.stackExpanded && headers.size() != stack.headerCount)
        notes << QStringLiteral("%1 pistes visibles au lieu de %2").arg(headers.size()).arg(stack.headerCount);
    const std::optional<qsizetype> place = firstHeaderNamed(headers, newTrack);
    if (!place) {
        notes << QStringLiteral("nouvelle piste en position introuvable au lieu de %1").arg(stack.index + 1);
    } else {
        // The track below moves up into the stack's place: with the stack in position 4 and the
        // new track in position 5, the new track must now be in position 4.
        if (*place != stack.index)
            notes << QStringLiteral("nouvelle piste en position %1 au lieu de %2").arg(*place + 1).arg(stack.index + 1);
        // If the hidden sub-tracks went too, the new track takes over the stack's number: after a
        // stack numbered 5 with six sub-tracks, it goes from 12 to 5. A different number suggests
        // that some remained.
        const auto stackNumber = stack.header.number();
        const auto newNumber = headers[*place].number();
        if (stackNumber && newNumber && *stackNumber != *newNumber)
            notes << QStringLiteral("numéro de la nouvelle piste %1 au lieu de %2 (sous-pistes restées ?)")
                         .arg(*newNumber)
                         .arg(*stackNumber);
    }
    // Logic may select another track after the deletion. The new one is then selected once more,
    // provided that its header was found; failing that, the user is told.
    if (!matches(selection_.stableStripName(window, frame, stripTitleWait), newTrack)) {
        if (place && selection_.selectTrackAndHold(newTrack, window, frame))
            context_.log(
                LogLevel::info,
                QStringLiteral("Nouvelle piste « %1 » resélectionnée après la suppression de la pile.").arg(newTrack));
        else
            notes << QStringLiteral("la nouvelle piste n'est pas sélectionnée");
    }
    // The same doubts go to the journal and into the returned phrase, so the report does not
    // announce a plain success.
    const QString doubts = notes.join(QStringLiteral(" ; "));
    if (!notes.isEmpty())
        context_.log(LogLevel::warning,
                     QStringLiteral("Pile « %1 » supprimée, mais à vérifier : %2.").arg(name, doubts));
    else
        context_.log(
            LogLevel::success,
            QStringLiteral("Pile « %1 » supprimée%2 et remplacée par « %3 », sélectionnée. Édition › Annuler (⌘Z) "
                           "dans Logic pour revenir en arrière.")
                .arg(name,
                     subtracks ? QStringLiteral(" (%1)").arg(Plural::counted(*subtracks, QStringLiteral("sous-piste")))
                               : QString(),
                     newTrack));
    return QStringLiteral("pile %1 « %2 » remplacée par la nouvelle piste « %3 »").arg(dmdName, name, newTrack) +
           (notes.isEmpty() ? QString() : QStringLiteral(" (à vérifier : %1)").arg(doubts));
}

// Writes the journal line and builds the error, but leaves the throwing to the caller. The message
// names the new track because it is still in the project at this point.
InsertionError StackReplacement::stackNotDeletedError(const QString& stackName, const QString& reason,
                                                      const QString& newTrack) {
    context_.log(LogLevel::error, QStringLiteral("Pile « %1 » non supprimée : %2.").arg(stackName, reason));
    return InsertionError::stackNotReplaced(
        QStringLiteral("La pile « %1 » n'a pas été supprimée (%2). La nouvelle piste « %3 » reste dans le projet ; "
                       "supprimez la pile à la main si vous le souhaitez.")
            .arg(stackName, reason, newTrack));
}

// Goes by the kind of window alone: a dialog or a sheet of Logic's counts whatever it says, so the
// callers can warn and wait but cannot tell what is being asked.
bool StackReplacement::isConfirmationShowing() {
    for (const AXNode& window : elementList(context_.app.attribute(QStringLiteral("AXWindows")))) {
        const AXNode::Snapshot snapshot = window.snapshot();
        if (snapshot.subrole == QLatin1String("AXDialog") || snapshot.subrole == QLatin1String("AXSystemDialog"))
            return true;
        if (std::any_of(snapshot.children.cbegin(), snapshot.children.cend(),
                        [](const AXNode& child) { return child.role() == QLatin1String("AXSheet"); }))
            return true;
    }
    return false;
}

// Undoes the creation after the user cancelled the deletion of the stack. Gives none once the new
// track is gone, otherwise the sentence that tells the user it remains. The delete command acts on
// the selection, so the track is checked before it is selected, after, and once more following a
// pause.
std::optional<QString> StackReplacement::removeNewEmptyTrack(const QString& newTrack, qsizetype newIndex,
                                                             const SelectedStack& stack, const AXNode& window,
                                                             const QRectF& frame) {
    context_.log(LogLevel::info,
                 QStringLiteral("Retrait de la nouvelle piste vide « %1 » créée par l'app…").arg(newTrack));
    context_.clock.sleep(400ms);
    // False leaves out the selection and strip checks, which cannot be expected to hold before the
    // track is selected.
    if (const auto problem = newTrackRemovalProblem(false, stack, newTrack, newIndex, window, frame))
        return newTrackLeftNote(*problem, newTrack);
    if (!selection_.selectTrackAndHold(newTrack, window, frame))
        return newTrackLeftNote(QStringLiteral("elle n'a pas pu être sélectionnée"), newTrack);
    if (const auto problem = newTrackRemovalProblem(true, stack, newTrack, newIndex, window, frame))
        return newTrackLeftNote(*problem, newTrack);
    context_.clock.sleep(500ms);
    // The same checks half a second later: a selection or strip that was still changing during the
    // first reading shows up here, before anything is deleted.
    if (const auto problem = newTrackRemovalProblem(true, stack, newTrack, newIndex, window, frame))
        return newTrackLeftNote(QStringLiteral("seconde lecture : ") + *problem, newTrack);
    if (const auto failed = commands_.pressTrackMenuItem(LogicLabel::deleteTrack))
        return newTrackLeftNote(*failed, newTrack);

    Clock::TimePoint deadline = context_.clock.now() + deletionWait;
    bool warned = false;
    while (true) {
        context_.clock.sleep(pollInterval);
        const QList<TrackHeader> headers = trackList_.trackHeaders(window);
        if (headers.isEmpty() || (headers.size() == stack.headerCount && headersNamed(headers, newTrack) == 0))
            break;
        // The closing of the dialog is not followed here as it is for the stack: if the user
        // cancels, the loop runs on to the deadline and the note says that the deletion was not
        // confirmed.
        if (!warned && isConfirmationShowing()) {
            warned = true;
            context_.log(LogLevel::warning,
                         QStringLiteral("Logic demande une confirmation pour « %1 » : répondez dans Logic "
                                        "(l'app ne clique jamais à votre place).")
                             .arg(newTrack));
            deadline = context_.clock.now() + dialogWait;
        }
        if (context_.clock.now() >= deadline)
            return newTrackLeftNote(QStringLiteral("suppression non confirmée, vérifiez dans Logic"), newTrack);
    }
    context_.log(
        LogLevel::success,
        QStringLiteral("Nouvelle piste « %1 » supprimée : le projet est revenu à son état d'avant.").arg(newTrack));
    context_.clock.sleep(300ms);
    // Logic may have gone back to the stack by itself. Otherwise it is reselected, and a failure
    // is just logged: the new track is gone, so the result stays none.
    if (matches(selection_.stableStripName(window, frame, stripTitleWait), stack.name))
        return std::nullopt;
    if (selection_.selectTrackAndHold(stack.name, window, frame))
        context_.log(LogLevel::info, QStringLiteral("Pile « %1 » resélectionnée.").arg(stack.name));
    else
        context_.log(LogLevel::warning,
                     QStringLiteral("La pile « %1 » n'a pas pu être resélectionnée (sélection : %2).")
                         .arg(stack.name, selectedHeadersText(trackList_.trackHeaders(window))));
    return std::nullopt;
}

// Gives the first reason not to delete the new track, none when the checks find no objection. What
// cannot be read or counted is a reason too, because a wrong deletion would cost the user's work.
std::optional<QString> StackReplacement::newTrackRemovalProblem(bool selected, const SelectedStack& stack,
                                                                const QString& newTrack, qsizetype newIndex,
                                                                const AXNode& window, const QRectF& frame) {
    const QList<TrackHeader> headers = trackList_.trackHeaders(window);
    // The stack was kept and the new track is still there, hence one header more than at the
    // start.
    const qsizetype expected = stack.headerCount + 1;
    if (headers.size() != expected)
        return Plural::counted(headers.size(), QStringLiteral("piste visible"), QStringLiteral("pistes visibles")) +
               QStringLiteral(" au lieu de %1").arg(expected);
    if (!isStackAt(headers, stack.index, stack.name))
        return QStringLiteral("la pile n'est plus en position %1").arg(stack.index + 1);
    // The track is selected by name, so a second track of that name could be deleted in its place.
    const qsizetype named = headersNamed(headers, newTrack);
    if (named == 0)
        return QStringLiteral("en-tête introuvable");
    if (named > 1)
        return QStringLiteral("nom porté par %1 pistes").arg(named);
    // Exactly one header bears the name at this point, so there is a position to read.
    const qsizetype place = *firstHeaderNamed(headers, newTrack);
    if (place != newIndex)
        return QStringLiteral("position %1 au lieu de %2").arg(place + 1).arg(newIndex + 1);
    // Regions that could not be counted may be there: the track is not taken for empty.
    const auto regions = regionCount(headers[place], window);
    if (!regions)
        return QStringLiteral("régions non comptées");
    if (*regions > 0)
        return QStringLiteral("elle contient ") + Plural::counted(*regions, QStringLiteral("région"));
    // The checks below read the inspector, which shows the selected track: before the selection
    // they would judge another track's strip.
    if (!selected)
        return std::nullopt;
    if (selectedCount(headers) != 1 || !headers[place].selected)
        return QStringLiteral("sélection incertaine (%1)").arg(selectedHeadersText(headers));
    // The strip is looked up once the inspector's name has settled on the new track; the strip
    // found is then compared by its own description as well.
    const StripLocation location = matches(selection_.stableStripName(window, frame, stripTitleWait), newTrack)
                                       ? strips_.selectedStrip(window, frame)
                                       : StripLocation{};
    if (!location.strip || !matches(location.strip->stringAttribute(QStringLiteral("AXDescription")), newTrack))
        return QStringLiteral("l'inspecteur ne la montre pas avec certitude");
    const AXNode& strip = *location.strip;
    // A strip that is not an instrument's, or whose slot lookup throws an InsertionError, counts
    // as not empty, so a doubt keeps the track.
    const bool emptyInstrument = [&] {
        if (!commands_.isInstrumentStrip(strip))
            return false;
        try {
            return commands_.instrumentSlot(strip).content.isEmpty();
        } catch (const InsertionError&) {
            return false;
        }
    }();
    if (!emptyInstrument)
        return QStringLiteral("son slot Instrument n'est pas vide");
    // An empty instrument slot is not enough: effects loaded on the strip also keep the track.
    const auto effects = audioEffectSlots(commands_.stripSlots(strip));
    if (const qsizetype loaded = effects ? occupiedSlots(*effects).size() : 0; loaded > 0)
        return QStringLiteral("elle contient ") +
               Plural::counted(loaded, QStringLiteral("effet audio"), QStringLiteral("effets audio"));
    return std::nullopt;
}

// Logs the reason and gives the sentence for the user, which removeNewEmptyTrack returns as its
// result.
QString StackReplacement::newTrackLeftNote(const QString& reason, const QString& newTrack) {
    context_.log(LogLevel::warning,
                 QStringLiteral("Nouvelle piste « %1 » laissée dans le projet : %2.").arg(newTrack, reason));
    return QStringLiteral("La nouvelle piste « %1 » est restée dans le projet (%2) : supprimez-la à la main si vous "
                          "le souhaitez (Piste › Supprimer la piste).")
        .arg(newTrack, reason);
}

} // namespace orvane::logic
