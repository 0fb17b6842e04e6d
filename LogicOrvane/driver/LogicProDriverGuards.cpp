// Mouse clicks on Logic's slots that first make sure of where they land, the plug-in window of a
// slot, and the automatic reselection of a track Logic let go of just after it was created.

#include "LogicOrvane/driver/Controls.h"
#include "LogicOrvane/driver/ElementText.h"
#include "LogicOrvane/driver/InsertionError.h"
#include "LogicOrvane/driver/LogicNames.h"
#include "LogicOrvane/driver/LogicProDriver.h"
#include "LogicOrvane/driver/StripSlots.h"
#include "LogicOrvane/driver/Windows.h"

#include <algorithm>
#include <chrono>

namespace orvane::logic {

namespace {

using namespace std::chrono_literals;

// A click may land this far outside the area it is meant for.
constexpr double clickMargin = 2;
// The hover click aims this far left of the slot's right edge, on its menu arrow.
constexpr double rightEdgeInset = 7;
// Time left between moving the pointer and clicking, so that Logic can show what appears under the
// mouse.
constexpr auto hoverPause = 200ms;
// How long both "keep selected" methods wait for the inspector to settle on one track name.
constexpr auto stableNameTimeout = 1200ms;
// Half a second for the press to be answered; see how openPluginWindow() treats CannotComplete.
constexpr float openButtonTimeout = 0.5f;

// A frame without width or height is refused like a missing one: it gives no place to click.
bool readable(const std::optional<QRectF>& frame) {
    return frame && frame->width() > 0 && frame->height() > 0;
}

QRectF grown(const QRectF& frame) {
    return frame.adjusted(-clickMargin, -clickMargin, clickMargin, clickMargin);
}

// A strip shows its track's name in AXDescription. A missing strip and a strip without a name both
// give no value, which denotes() takes as a mismatch.
std::optional<QString> nameOf(const std::optional<AXNode>& strip) {
    return strip ? strip->stringAttribute(QStringLiteral("AXDescription")) : std::nullopt;
}

bool denotes(const std::optional<QString>& name, const QString& track) {
    return name && sameTrackName(*name, track);
}

// Cuts the decimals off, 12.9 giving 12; used for the journal, not for the click.
QString integer(double value) {
    return QString::number(static_cast<qint64>(value));
}

} // namespace

// Reads the slot's frame again, checks that it lies where a click is allowed, and returns the
// point. It throws when in doubt, so a caller posts no mouse event. With a test track, the slot
// must lie in that track's strip; otherwise its centre must be visible.
QPointF LogicProDriver::guardedClickPoint(const Slot& slot, bool nearRightEdge) {
    const std::optional<QRectF> frame = slot.node.frame();
    if (!readable(frame)) {
        log(LogLevel::warning, QStringLiteral("Clic souris annulé : cadre du slot illisible (tranche redessinée ?)."));
        throw InsertionError(InsertionError::Case::menuDidNotOpen);
    }
    if (const std::optional<QString> test = testTrack()) {
        const std::optional<AXNode> window = projectWindow(app);
        const std::optional<QRectF> windowFrame = window ? window->frame() : std::nullopt;
        if (!windowFrame)
            throw InsertionError(InsertionError::Case::noMainWindow);
        const std::optional<AXNode> strip = strips_.selectedStrip(*window, *windowFrame).strip;
        // Throws for a missing strip as well as a foreign one, which is what makes the
        // strip->frame() below valid.
        requireTestTrackStrip(strip);
        const std::optional<QRectF> stripFrame = strip->frame();
        // The whole slot must fit in the strip, give or take the margin, since the layout may have
        // moved since the slot was read.
        if (!stripFrame || !grown(*stripFrame).contains(*frame)) {
            log(LogLevel::error,
                QStringLiteral("Clic souris annulé : le slot visé n'est plus dans la tranche de la piste de test."));
            throw InsertionError::captureTrackNotSelected(*test);
        }
    } else {
        // Without a window whose frame can be read, nothing says the click would land on this
        // track's strip: it is refused rather than sent blind.
        const std::optional<AXNode> window =
            windows_.insertionWindow() ? windows_.insertionWindow() : projectWindow(app);
        const std::optional<QRectF> windowFrame = window ? window->frame() : std::nullopt;
        if (!readable(windowFrame)) {
            log(LogLevel::warning, QStringLiteral("Clic souris annulé : partie visible de la fenêtre illisible."));
            throw InsertionError(InsertionError::Case::menuDidNotOpen);
        }
        // Starts from the window and is cut down to the Mixer when that is found and readable, as
        // a strip can be scrolled out of the Mixer while its frame still reads normally.
        QRectF visible = *windowFrame;
        if (const std::optional<AXNode> mixer = strips_.mixerArea(*window)) {
            if (const std::optional<QRectF> mixerFrame = mixer->frame())
                visible = visible.intersected(*mixerFrame);
        }
        // The slot's centre is enough here, so a slot partly scrolled away can still be clicked.
        if (!grown(visible).contains(frame->center())) {
            log(LogLevel::warning,
                QStringLiteral("Clic souris annulé : le slot est hors de la partie visible de « %1 » (faites défiler "
                               "le Mixer jusqu'à la tranche).")
                    .arg(window->title().value_or(QStringLiteral("?"))));
            throw InsertionError(InsertionError::Case::menuDidNotOpen);
        }
    }
    // A moved slot is not an error once the checks above have passed; the journal gets both
    // positions, and the click uses the new one.
    if (*frame != slot.frame)
        log(LogLevel::info, QStringLiteral("Cadre du slot relu avant le clic : (%1,%2 %3×%4), lu au début : (%5,%6).")
                                .arg(integer(frame->x()), integer(frame->y()), integer(frame->width()),
                                     integer(frame->height()), integer(slot.frame.x()), integer(slot.frame.y())));
    // For a slot whose right edge is at 300, the hover click goes to x = 293 at mid-height.
    return nearRightEdge ? QPointF(frame->right() - rightEdgeInset, frame->center().y()) : frame->center();
}

void LogicProDriver::guardedClick(const Slot& slot) {
    postMouseClick(guardedClickPoint(slot, false));
}

// The point is checked before the first mouse event and used for both, so the pointer hovers
// exactly where it then clicks.
void LogicProDriver::guardedHoverClick(const Slot& slot) {
    const QPointF point = guardedClickPoint(slot, true);
    services_.input.postMouse(platform::InputReceiver::Mouse::Moved, point);
    services_.clock.sleep(hoverPause);
    postMouseClick(point);
}

// Closes the menu before throwing; otherwise it would stay open over Logic and catch the next keys
// or clicks.
void LogicProDriver::checkMenuOnAnnouncedStrip(const QString& found) {
    if (const auto refusal = announcedStripRefusal(found)) {
        sendEscape();
        throw *refusal;
    }
}

// Checks, with a menu already open, that the strip is still the expected one. No value means go
// on, also when there is neither a test track nor an announced name to compare with. It returns
// the error instead of throwing it, so that checkMenuOnAnnouncedStrip() can close the menu first.
std::optional<InsertionError> LogicProDriver::announcedStripRefusal(const QString& found) {
    const std::optional<QString> test = testTrack();
    const std::optional<QString> announced = insertionUnderWay_.announcedName();
    if (!test && !announced)
        return std::nullopt;
    // The announced strip still showing its track is enough: the inspector's strip is drawn anew
    // for another track, and a Mixer strip's slot belongs to its own track.
    if (!test && denotes(nameOf(insertionUnderWay_.announcedStrip()), *announced))
        return std::nullopt;
    // A capture is checked in the project window; otherwise the window the insertion is working in
    // comes first, if there is one.
    const std::optional<AXNode> window =
        test || !windows_.insertionWindow() ? projectWindow(app) : windows_.insertionWindow();
    const std::optional<QRectF> windowFrame = window ? window->frame() : std::nullopt;
    if (!windowFrame)
        return InsertionError(InsertionError::Case::noMainWindow);
    const std::optional<AXNode> strip = strips_.selectedStrip(*window, *windowFrame).strip;
    if (test) {
        // The guard's exception is turned into a return value here, after a line saying at which
        // step, given by the text found, the strip was seen to have changed.
        try {
            requireTestTrackStrip(strip);
        } catch (const InsertionError& error) {
            log(LogLevel::error, QStringLiteral("%1, mais la tranche de l'inspecteur n'est plus la piste de test : "
                                                "menu fermé (Échap), rien n'est inséré.")
                                     .arg(found));
            return error;
        }
        return std::nullopt;
    }
    // The announced name is certainly set from here on: with no test track, a missing one has
    // already returned above.
    const std::optional<QString> shown = nameOf(strip);
    if (denotes(shown, *announced))
        return std::nullopt;
    const QString instead = shown && !shown->isEmpty() ? *shown : QStringLiteral("aucune tranche");
    log(LogLevel::error, QStringLiteral("%1, mais la tranche de l'inspecteur n'est plus « %2 » (« %3 » à la place) : "
                                        "menu fermé (Échap), rien n'est inséré.")
                             .arg(found, *announced, instead));
    return InsertionError::noStripSelected(
        QStringLiteral("la piste sélectionnée a changé pendant l'insertion (« %1 » au lieu de « %2 ») : rien n'a été "
                       "inséré")
            .arg(instead, *announced));
}

// Chooses the slot for the kind, finds its open button and presses it, with a checked mouse click
// as fallback. True means that the press or click was sent, not that a window was seen; failures
// to find a strip, slot or button give false rather than an exception.
bool LogicProDriver::openPluginWindow(InsertionSlot kind, bool replaceFirstEffect) {
    // Brings Logic to the front first, as the fallback is a real mouse click, which lands on
    // whatever lies on top.
    app.setAttribute(QStringLiteral("AXFrontmost"), platform::ax::Value::boolean(true));
    const std::optional<AXNode> window = projectWindow(app);
    const std::optional<QRectF> windowFrame = window ? window->frame() : std::nullopt;
    if (!windowFrame)
        return false;
    const std::optional<AXNode> strip = strips_.selectedStrip(*window, *windowFrame).strip;
    if (!strip)
        return false;
    const QList<StripSlot> slotList = stripSlots(*strip);
    std::optional<AXNode> slotNode;
    QString label;
    try {
        switch (kind) {
        case InsertionSlot::instrument:
            // A Drum Machine Designer is known by its name, so it is taken before the general
            // choice of the instrument slot.
            if (const std::optional<StripSlot> designer = drumMachineDesignerSlot(slotList)) {
                slotNode = designer->node;
                label = designer->label;
            } else {
                const Slot chosen = chooseSlot(*strip, InsertionSlot::instrument, false, false);
                slotNode = chosen.node;
                label = chosen.label;
            }
            break;
        case InsertionSlot::midiFX: {
            const std::optional<QList<StripSlot>> loaded = loadedMIDIEffectSlots(slotList);
            // No reference slot and nothing loaded both end here, which also makes last() below
            // valid. The last slot is the loaded one closest above the empty slots.
            if (!loaded || loaded->isEmpty())
                return false;
            slotNode = loaded->last().node;
            label = loaded->last().label;
            logSlotActions(*slotNode, label.isEmpty() ? QStringLiteral("?") : label);
            break;
        }
        case InsertionSlot::audioFX: {
            const Slot chosen = chooseSlot(*strip, InsertionSlot::audioFX, false, replaceFirstEffect);
            slotNode = chosen.node;
            label = chosen.label;
            break;
        }
        }
    } catch (const InsertionError&) {
        return false;
    }
    if (label.isEmpty())
        return false;

    const QList<ElementWithSnapshot> children = childrenWithSnapshots(*slotNode);
    const std::optional<SlotControls> controls = slotControls(children);
    // Both tests are needed: slotControls() may recognise a slot by its list button and bypass
    // switch without finding an open button.
    if (!controls || !controls->openButton) {
        QStringList seen;
        // Lists the children actually seen, so the report shows which words Logic used in place of
        // the expected ones.
        for (const auto& [child, snapshot] : children)
            seen << snapshot.role.value_or(QStringLiteral("?")) + QStringLiteral(" « ") +
                        snapshot.description.value_or(QString()) + QStringLiteral(" »");
        labels_.reportLabelNotFound(QStringLiteral("bouton « open » du slot « %1 »").arg(label), seen);
        return false;
    }
    const AXNode& button = *controls->openButton;
    button.setMessagingTimeout(openButtonTimeout);
    const platform::ax::Error pressed = button.perform(QStringLiteral("AXPress"));
    // CannotComplete can simply mean that Logic was too busy opening the window to answer within
    // the short timeout. It counts as pressed, since a click on top of it could act on the button
    // a second time.
    if (pressed == platform::ax::Error::Success || pressed == platform::ax::Error::CannotComplete) {
        log(LogLevel::info, QStringLiteral("Ouverture de la fenêtre de « %1 » (bouton « open » du slot).").arg(label));
        return true;
    }
    const std::optional<QRectF> buttonFrame = button.frame();
    if (!readable(buttonFrame))
        return false;
    // The fallback click passes the checks of any click on a slot, on the button's own frame.
    QPointF point;
    // A click refused by the guard becomes false, like the other failures of this method.
    try {
        point = guardedClickPoint(Slot{button, std::nullopt, *buttonFrame, {}, label, {}, std::nullopt}, false);
    } catch (const InsertionError&) {
        return false;
    }
    log(LogLevel::info, QStringLiteral("AXPress refusé (%1) : clic au centre du bouton « open » de « %2 ».")
                            .arg(platform::ax::code(pressed))
                            .arg(label));
    postMouseClick(point);
    return true;
}

// Allows a reselection when two things hold: the inspector shows the track selected at the start,
// so Logic went back by itself, and the wanted track can be told apart without doubt. Any other
// track may be the user's own choice and is left alone; the journal says which condition failed.
bool LogicProDriver::mayReselectAutomatically(const QString& inspectorName, const QString& wanted, const QString& what,
                                              const TrackLayout& layout, const AXNode& window) {
    const QList<TrackHeader> headers = trackList_.trackHeaders(window);
    const auto selected =
        std::find_if(headers.begin(), headers.end(), [](const TrackHeader& header) { return header.selected; });
    // Positions stored in the layout mean something only while the number of headers is the same;
    // a track added or removed could shift them.
    const bool countUnchanged = headers.size() == layout.headerCount;
    bool showsStart = sameTrackName(inspectorName, layout.original);
    // When the name does not match, the position may: with originalIndex 2 and the third header
    // selected, the start track is recognised, provided the header count has not changed.
    if (!showsStart && selected != headers.end())
        showsStart = layout.originalIndex && *layout.originalIndex == selected - headers.begin() && countUnchanged;
    const auto namedWanted = [&](const TrackHeader& header) { return sameTrackName(header.name, wanted); };
    // The order matters: the bounds of testIndex are checked before it is used as an index. The
    // header there must bear the wanted name and be the only one to do so, because a name shared
    // by two tracks could lead to the wrong one.
    const bool identifiable = countUnchanged && layout.testIndex >= 0 && layout.testIndex < headers.size() &&
                              namedWanted(headers[layout.testIndex]) &&
                              std::count_if(headers.begin(), headers.end(), namedWanted) == 1;
    if (showsStart && identifiable)
        return true;
    // If both conditions fail, this one is reported, as it comes first.
    if (!showsStart) {
        const QString position =
            layout.originalIndex ? QStringLiteral(" (position %1)").arg(*layout.originalIndex + 1) : QString();
        log(LogLevel::info, QStringLiteral("Pas de resélection automatique : l'inspecteur montre « %1 » (sélection : "
                                           "%2), pas la piste de départ « %3 »%4.")
                                .arg(inspectorName, selectedHeadersText(headers), layout.original, position));
        return false;
    }
    log(LogLevel::info, QStringLiteral("Pas de resélection automatique : la %1 « %2 » n'est pas identifiable avec "
                                       "certitude (en-têtes : %3, %4 attendus ; position %5 attendue).")
                            .arg(what, wanted)
                            .arg(headers.size())
                            .arg(layout.headerCount)
                            .arg(layout.testIndex + 1));
    return false;
}

// Returns a strip of the test track, or throws through requireTestTrackStrip(). In between it lets
// the inspector settle and, if Logic fell back to the start track, selects the test track again.
std::optional<AXNode> LogicProDriver::keepTestTrackSelected(const std::optional<AXNode>& strip, const AXNode& window,
                                                            const QRectF& frame) {
    const std::optional<QString> test = testTrack();
    const std::optional<TrackLayout> layout = test ? services_.captureGuard->layout() : std::nullopt;
    // Three cases need no reselection and go straight to the guard: no test track, which it
    // refuses; no known layout, where it judges the strip as it is; and a strip already showing
    // the right name.
    if (!test || !layout || denotes(nameOf(strip), *test)) {
        requireTestTrackStrip(strip);
        return strip;
    }
    // A strip read while Logic redraws can show a passing name, so a steady one is awaited before
    // anything is decided.
    const std::optional<QString> shown = selection_.stableStripName(window, frame, stableNameTimeout);
    if (!shown) {
        // Given no strip, the guard has no way to accept, so this call throws.
        requireTestTrackStrip(std::nullopt);
        return std::nullopt;
    }
    // The first strip was merely read too early. The node is fetched again, as the old one may
    // belong to the former drawing.
    if (sameTrackName(*shown, *test))
        return strips_.selectedStrip(window, frame).strip;
    // The strip handed on is always the one the guard has just approved, never one read earlier.
    const auto guardedSelection = [&] {
        // Reads the selection and checks that same node, leaving no second reading between the
        // approval and the return.
        const std::optional<AXNode> selection = strips_.selectedStrip(window, frame).strip;
        requireTestTrackStrip(selection);
        return selection;
    };
    // Without a reselection the guard still has the last word: it throws if the strip is foreign
    // and accepts it if Logic has come back meanwhile.
    if (!mayReselectAutomatically(*shown, *test, QStringLiteral("piste de test"), *layout, window))
        return guardedSelection();
    // The attempt is taken from the capture's allowance before it is made, so a failed one counts
    // too. This keeps the driver from fighting Logic endlessly over the selection.
    const std::optional<int> reselection = services_.captureGuard->takeReselection();
    if (!reselection) {
        log(LogLevel::warning, QStringLiteral("Logic est revenu sur la piste de départ « %1 », mais les 2 "
                                              "resélections automatiques de cette capture sont épuisées.")
                                   .arg(*shown));
        return guardedSelection();
    }
    log(LogLevel::warning, QStringLiteral("Logic est revenu tout seul sur la piste de départ « %1 » : resélection de "
                                          "la piste de test « %2 » (%3/2)…")
                               .arg(*shown, *test)
                               .arg(*reselection));
    if (selection_.selectTrackAndHold(*test, window, frame)) {
        const std::optional<AXNode> selection = guardedSelection();
        log(LogLevel::success,
            QStringLiteral("Piste de test « %1 » resélectionnée et stable (%2/2).").arg(*test).arg(*reselection));
        return selection;
    }
    log(LogLevel::warning, QStringLiteral("Piste de test « %1 » non resélectionnée, ou sélection instable (%2/2).")
                               .arg(*test)
                               .arg(*reselection));
    // Even after a failed hold the strip is read once more: it is accepted if it shows the test
    // track now, else the guard throws.
    return guardedSelection();
}

// Same course as keepTestTrackSelected(), for a track just created outside a capture's guard. The
// track's name is compared directly, failures are thrown as instrumentTrackRequired, and the
// attempts come from newTrackReselections_. The track itself is not removed on failure.
std::optional<AXNode> LogicProDriver::keepNewTrackSelected(const std::optional<AXNode>& strip,
                                                           const NewTrackTarget& target, const AXNode& window,
                                                           const QRectF& frame) {
    const QString& wanted = target.name;
    // The usual case returns the strip received, without waiting or reading Logic's windows again.
    if (denotes(nameOf(strip), wanted))
        return strip;
    const std::optional<QString> shown = selection_.stableStripName(window, frame, stableNameTimeout);
    if (denotes(shown, wanted))
        return strips_.selectedStrip(window, frame).strip;
    // Built once for the three throws below, with the name seen before any reselection.
    const QString failure = QStringLiteral("La nouvelle piste « %1 » n'est plus la piste sélectionnée (« %2 » à la "
                                           "place) : rien n'a été inséré. Elle reste dans le projet.")
                                .arg(wanted, shown.value_or(QStringLiteral("aucune tranche")));
    // A steady name is required: without one, nothing shows that Logic went back to the start
    // track, and the method ends in the last throw.
    if (shown && mayReselectAutomatically(*shown, wanted, QStringLiteral("nouvelle piste"), target.layout, window)) {
        const std::optional<int> taken = newTrackReselections_.take();
        // The allowance is used up. Insertion stops here, because the strip shown belongs to
        // another track.
        if (!taken) {
            log(LogLevel::warning,
                QStringLiteral("Logic est revenu sur « %1 », mais les 2 resélections automatiques sont épuisées.")
                    .arg(*shown));
            throw InsertionError::instrumentTrackRequired(failure);
        }
        const int reselection = *taken;
        log(LogLevel::warning, QStringLiteral("Logic est revenu tout seul sur la piste de départ « %1 » : resélection "
                                              "de la nouvelle piste « %2 » (%3/2)…")
                                   .arg(*shown, wanted)
                                   .arg(reselection));
        if (selection_.selectTrackAndHold(wanted, window, frame)) {
            log(LogLevel::success,
                QStringLiteral("Nouvelle piste « %1 » resélectionnée et stable (%2/2).").arg(wanted).arg(reselection));
            // Read after the reselection, since the strip received at the start showed another
            // track.
            return strips_.selectedStrip(window, frame).strip;
        }
        log(LogLevel::error,
            QStringLiteral("Nouvelle piste « %1 » non resélectionnée (ou sélection instable).").arg(wanted));
        throw InsertionError::instrumentTrackRequired(failure);
    }
    // Reached when no steady name was found or when mayReselectAutomatically() refused; in the
    // second case it has already logged its reason.
    log(LogLevel::error, QStringLiteral("Tranche de l'inspecteur « %1 » au lieu de la nouvelle piste « %2 ».")
                             .arg(shown.value_or(QStringLiteral("introuvable")), wanted));
    throw InsertionError::instrumentTrackRequired(failure);
}

// The guard of a capture: it returns normally in one case, a strip whose description names the
// test track. A missing test track, a missing strip, an unreadable name and a foreign name all
// throw, so callers may use the strip afterwards without testing it.
void LogicProDriver::requireTestTrackStrip(const std::optional<AXNode>& strip) {
    const auto test = testTrack();
    if (!test) {
        log(LogLevel::error, QStringLiteral("Capture sans piste de test : insertion refusée."));
        throw InsertionError::captureTrackNotSelected(QStringLiteral("?"));
    }
    const auto description = strip ? strip->stringAttribute(QStringLiteral("AXDescription")) : std::nullopt;
    if (description) {
        if (sameTrackName(*description, *test))
            return;
        // Only a name that was really read is noted as foreign; a strip that could not be read
        // says nothing about which track is selected.
        services_.captureGuard->noteForeign(*description);
    }
    log(LogLevel::error, QStringLiteral("Tranche de l'inspecteur « %1 » au lieu de la piste de test « %2 ».")
                             .arg(description.value_or(QStringLiteral("introuvable")), *test));
    throw InsertionError::captureTrackNotSelected(*test);
}

} // namespace orvane::logic
