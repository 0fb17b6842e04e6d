// The simulated Logic's channel strips: the selected track's in the inspector, drawn anew at each
// change, the integrated Mixer's and a Mixer window's, with their slots (loaded: « bypass »,
// « open » and « list »; empty: a button), the audio strips' input and format buttons, and what a
// click on one of their buttons does.

#include "sim/logic/SimulatedLogic.h"

#include "platform/ax/Node.h"

namespace orvane::sim::logic {

using platform::ax::Error;
using platform::ax::Node;
using platform::ax::Value;
using Text = LogicTexts::Text;
using Kind = LogicProject::Kind;

namespace {

// The distance from one row to the next. Elements are 2 points shorter, which leaves a gap between
// rows.
constexpr double slotHeight = 22;

} // namespace

// Without a value the Mixer's selection follows the selected track, while an empty list means that
// no strip is selected. No rebuild is needed, as the Mixer's getter reads this at each query.
void SimulatedLogic::setMixerSelection(std::optional<QList<int>> numbers) {
    std::lock_guard lock(context_.mutex());
    mixerSelection_ = std::move(numbers);
    context_.touch();
}

// The number stays in the set, so the strip remains hidden through later rebuilds. Only the
// integrated Mixer consults it; buildMixerWindow doesn't.
void SimulatedLogic::hideFromMixer(int number) {
    std::lock_guard lock(context_.mutex());
    mixerHidden_.insert(number);
    buildMixer();
}

void SimulatedLogic::setStripLook(const StripLook& look) {
    std::lock_guard lock(context_.mutex());
    stripLook_ = look;
    buildStrip();
}

// Callers hold the context's mutex. Pass false for withMixer to leave the integrated Mixer's
// elements as they are.
void SimulatedLogic::buildStrip(bool withMixer) {
    // Logic draws the strip anew at each change of selection: a new element every time.
    if (const NodePtr old = tree_.value(QStringLiteral("inspector/strip")))
        old->removeFromParent();
    // Everything below the strip goes too, or a strip with fewer effects would leave the former
    // one's extra slots in the tree. The final slash keeps "inspector/strips", the parent, out of
    // the removal.
    tree_.removeUnder(QStringLiteral("inspector/strip/"));
    tree_.remove(QStringLiteral("inspector/strip"));
    // Done before the track is looked up, so the Mixer is refreshed even when no track is selected
    // and the inspector stays empty.
    if (withMixer)
        buildMixer();
    const LogicProject::Track* track = project_.track(project_.selected);
    if (!track)
        return;
    const QRectF area = project_.mainWindow.adjusted(0, 80, 0, 0);
    const QRectF frame(area.left() + 4, area.top() + 8, 110, area.height() - 16);
    const NodePtr strip = buildStripNode(QStringLiteral("inspector/strip"), *track, frame);
    strip->set(QStringLiteral("AXHelp"), text(Text::leftInspectorStrip));
    tree_.value(QStringLiteral("inspector/strips"))->addChild(strip);
    tree_.applyFaults();
}

// Serves the inspector, the Mixer and a Mixer window alike: only the handle and the frame differ.
// The strip is returned unattached, and the caller adds it to its parent. Slot handles are built
// from the given handle, which lets trackOfSlot find the track again.
std::shared_ptr<Node> SimulatedLogic::buildStripNode(const QString& handle, const LogicProject::Track& track,
                                                     const QRectF& frame) {
    const NodePtr strip = tree_.make(handle, QStringLiteral("AXLayoutItem"), frame);
    strip->set(QStringLiteral("AXDescription"), track.name);
    const QString prefix = handle + u'/';
    double y = frame.top() + 60;
    // Adds one row and moves y down for the next, so the order of the calls is the order on
    // screen: the first slot is 60 below the strip's top, the second 82. An empty plug-in name
    // makes a button, any other a group of three controls.
    const auto slot = [&](const QString& slotHandle, const QString& plugin, Text emptyText) {
        const QRectF slotFrame(frame.left() + 5, y, 100, slotHeight - 2);
        y += slotHeight;
        if (plugin.isEmpty()) {
            const NodePtr button = tree_.make(slotHandle, QStringLiteral("AXButton"), slotFrame);
            const Text help = emptyText == Text::emptyMIDIFXSlot    ? Text::midiFXSlotHelp
                              : emptyText == Text::emptyAudioFXSlot ? Text::audioFXSlotHelp
                                                                    : Text::instrumentSlotHelp;
            // An empty slot's words go in one attribute only, help or description. With
            // unwordedEmptySlots it has neither, and a client has just its role and position to go
            // by.
            if (!stripLook_.unwordedEmptySlots)
                button->set(stripLook_.emptySlotsByHelp ? QStringLiteral("AXHelp") : QStringLiteral("AXDescription"),
                            text(stripLook_.emptySlotsByHelp ? help : emptyText));
            addSlotGestures(slotHandle, false, {});
            return strip->addChild(button);
        }
        const NodePtr group = tree_.make(slotHandle, QStringLiteral("AXGroup"), slotFrame);
        group->set(QStringLiteral("AXDescription"), plugin);
        // The three controls lie side by side and fill the slot's width: 14 + 72 + 14 = 100.
        const struct {
            const char* id;
            const char* role;
            Text text;
            double x;
            double width;
        } parts[] = {{"bypass", "AXCheckBox", Text::bypass, 0, 14},
                     {"open", "AXButton", Text::open, 14, 72},
                     {"list", "AXButton", Text::list, 86, 14}};
        for (const auto& part : parts) {
            const QString partHandle = slotHandle + u'/' + QLatin1String(part.id);
            const NodePtr control =
                tree_.make(partHandle, QString::fromLatin1(part.role),
                           QRectF(slotFrame.left() + part.x, slotFrame.top(), part.width, slotFrame.height()));
            if (!stripLook_.unnamedPluginControls)
                control->set(QStringLiteral("AXDescription"), text(part.text));
            if (part.text == Text::open) {
                if (!stripLook_.unnamedPluginControls)
                    control->set(QStringLiteral("AXTitle"), plugin);
                tree_.addAction(partHandle, QStringLiteral("AXPress"), [this, plugin] { windows_.openPlugin(plugin); });
                // hitStrips tests these handles for a click, and clickStrip finds here the plug-in
                // whose window it opens.
                openButtons_.insert(partHandle, plugin);
            } else if (part.text == Text::list) {
                // This is the accessibility press alone. A mouse click on the same arrow is a
                // separate gesture, listClick, registered by addSlotGestures, and the two can be
                // answered differently.
                if (offersSlotGesture(SlotGesture::listPress, slotHandle))
                    tree_.addAction(partHandle, QStringLiteral("AXPress"), [this, slotHandle, plugin] {
                        answerSlotGesture(SlotGesture::listPress, slotHandle, plugin);
                    });
            } else {
                // The press is offered and succeeds, but changes nothing: no bypass state is kept
                // here.
                tree_.addAction(partHandle, QStringLiteral("AXPress"), [] {});
            }
            // Without words the arrow is told apart by the menu it shows.
            if (part.text == Text::list && stripLook_.unnamedPluginControls)
                tree_.addAction(partHandle, QStringLiteral("Show Menu"), [] {});
            group->addChild(control);
        }
        addSlotGestures(slotHandle, true, plugin);
        return strip->addChild(group);
    };
    const LogicProject::Strip& content = track.strip;
    if (track.kind == Kind::softwareInstrument) {
        // The loop runs one past the last plug-in, where value() gives an empty string, so an
        // empty slot always follows the loaded ones. Two MIDI effects give midiFx/0 and midiFx/1
        // loaded and midiFx/2 empty.
        for (qsizetype index = 0; index <= content.midiFx.size(); ++index)
            slot(prefix + QStringLiteral("midiFx/%1").arg(index), content.midiFx.value(index), Text::emptyMIDIFXSlot);
        slot(prefix + QStringLiteral("instrument"), content.instrument, Text::instrumentSlot);
    } else if (track.kind == Kind::stack) {
        // A stack made by Drum Machine Designer shows it above its effects, without MIDI FX slots.
        if (!content.instrument.isEmpty())
            slot(prefix + QStringLiteral("instrument"), content.instrument, Text::instrumentSlot);
    } else {
        const QRectF inputFrame(frame.left() + 5, y, 80, slotHeight - 2);
        const NodePtr input = tree_.make(prefix + QStringLiteral("input"), QStringLiteral("AXButton"), inputFrame);
        input->set(QStringLiteral("AXDescription"), text(Text::input))
            .set(QStringLiteral("AXHelp"), text(Text::inputSlot));
        strip->addChild(input);
        // To the right of the input button on the same row; y moves on only after both are made.
        const NodePtr format = tree_.make(prefix + QStringLiteral("format"), QStringLiteral("AXButton"),
                                          QRectF(inputFrame.right() + 2, y, 16, slotHeight - 2));
        if (!stripLook_.formatByPositionOnly)
            format->set(QStringLiteral("AXDescription"), text(Text::inputFormat));
        // A track in this set has a format button without a value. The button can still be
        // pressed, and the format still changes.
        if (!unreadableFormats_.contains(track.number))
            format->set(QStringLiteral("AXValue"),
                        content.input == LogicProject::Input::surround
                            ? LogicTexts::menuText(LogicTexts::MenuText::surround, project_.language)
                            : text(content.input == LogicProject::Input::mono ? Text::mono : Text::stereo));
        // Captures the number rather than the track, which is a reference that may no longer be
        // valid when the button is pressed.
        tree_.addAction(prefix + QStringLiteral("format"), QStringLiteral("AXPress"),
                        [this, number = track.number] { switchInputFormat(number); });
        formatButtons_.insert(prefix + QStringLiteral("format"), track.number);
        // Each rebuild makes a new button, so a refusal in force must be applied to it again, once
        // its action exists.
        refuseFormatPress(prefix + QStringLiteral("format"));
        strip->addChild(format);
        y += slotHeight;
    }
    // Every kind of track ends with its audio effects, again with one empty slot after the last.
    for (qsizetype index = 0; index <= content.audioFx.size(); ++index)
        slot(prefix + QStringLiteral("audioFx/%1").arg(index), content.audioFx.value(index), Text::emptyAudioFXSlot);
    return strip;
}

// The old Mixer is removed before the test of mixerShown, so calling this after hiding the Mixer
// is what takes it off the screen.
void SimulatedLogic::buildMixer() {
    if (const NodePtr old = tree_.take(QStringLiteral("mixer")))
        old->removeFromParent();
    tree_.removeUnder(QStringLiteral("mixer/"));
    const NodePtr window = tree_.value(QStringLiteral("window/main"));
    if (!project_.mixerShown || !window)
        return;
    // Below the track list, between the inspector and the Browser's place.
    const QRectF main = project_.mainWindow;
    // Leaves 240 points on the left and 300 on the right, which together make the 540 taken from
    // the width.
    const QRectF frame(main.left() + 240, main.bottom() - 320, main.width() - 540, 320);
    const NodePtr mixer = tree_.make(QStringLiteral("mixer"), QStringLiteral("AXGroup"), frame);
    mixer->set(QStringLiteral("AXDescription"), text(Text::mixer));
    const NodePtr area = tree_.make(QStringLiteral("mixer/strips"), QStringLiteral("AXLayoutArea"), frame);
    // Runs when a client asks, so it takes the lock itself and follows the selection without a
    // rebuild. Selected tracks that have no strip here are left out, and the list can be empty.
    area->setGetter(QStringLiteral("AXSelectedChildren"), [this](const Node&) -> std::optional<Value> {
        std::lock_guard lock(context_.mutex());
        Value::List selected;
        for (int number : mixerSelection_.value_or(QList<int>{project_.selected}))
            if (const NodePtr strip = node(QStringLiteral("mixer/strip/%1").arg(number)))
                selected.push_back(strip->element());
        return Value(std::move(selected));
    });
    // The integrated Mixer's selection can be set by a client; the area made by buildMixerWindow
    // has only the getter.
    area->setSettable(QStringLiteral("AXSelectedChildren"),
                      [this](Node&, const Value& strips) { return selectInMixer(strips); });
    mixer->addChild(area);
    double x = frame.left() + 8;
    for (int number : project_.visibleTracks()) {
        const LogicProject::Track* track = project_.track(number);
        // A stack's main strip shows when Drum Machine Designer made it.
        if (mixerHidden_.contains(number) || (track->kind == Kind::stack && track->strip.instrument.isEmpty()))
            continue;
        area->addChild(buildStripNode(QStringLiteral("mixer/strip/%1").arg(number), *track,
                                      QRectF(x, frame.top() + 8, 110, frame.height() - 16)));
        // A strip's 110 points plus a gap of 6. Tracks skipped above don't reach this line, so
        // they leave no hole.
        x += 116;
    }
    window->addChild(mixer);
}

// The prefix ends in "strip": "window/2/strip" gives the area "window/2/strips" and the strips
// "window/2/strip/5", the form trackOfSlot reads. Unlike the integrated Mixer, it goes through all
// the project's tracks, and its selection ignores mixerSelection_.
void SimulatedLogic::buildMixerWindow(const QString& prefix, const QRectF& frame, const NodePtr& window) {
    const NodePtr area =
        tree_.make(prefix + QStringLiteral("s"), QStringLiteral("AXLayoutArea"), frame.adjusted(0, 28, 0, 0));
    area->setGetter(QStringLiteral("AXSelectedChildren"), [this, prefix](const Node&) -> std::optional<Value> {
        std::lock_guard lock(context_.mutex());
        Value::List selected;
        if (const NodePtr strip = node(prefix + QStringLiteral("/%1").arg(project_.selected)))
            selected.push_back(strip->element());
        return Value(std::move(selected));
    });
    double x = frame.left() + 8;
    for (const LogicProject::Track& track : std::as_const(project_.tracks)) {
        if (track.kind == Kind::stack && track.strip.instrument.isEmpty())
            continue;
        // The strip starts 8 below the area, which itself starts 28 below the window's top, hence
        // 36. Taking 44 from the height leaves 8 at the bottom.
        area->addChild(buildStripNode(prefix + QStringLiteral("/%1").arg(track.number), track,
                                      QRectF(x, frame.top() + 36, 110, frame.height() - 44)));
        x += 116;
    }
    window->addChild(area);
}

// Returns the handle that clickStrip expects, or an empty string when the point is on none of
// these controls. A bypass box is in none of the three maps, so it isn't found through them.
QString SimulatedLogic::hitStrips(QPointF point) const {
    for (auto button = openButtons_.constBegin(); button != openButtons_.constEnd(); ++button)
        if (const auto frame = tree_.frameOf(button.key()); frame && frame->contains(point))
            return button.key();
    for (auto button = formatButtons_.constBegin(); button != formatButtons_.constEnd(); ++button)
        if (const auto frame = tree_.frameOf(button.key()); frame && frame->contains(point))
            return button.key();
    for (auto target = slotClickTargets_.constBegin(); target != slotClickTargets_.constEnd(); ++target)
        if (const auto frame = tree_.frameOf(target.key()); frame && frame->contains(point))
            return target.key();
    return {};
}

// Calls the effects directly instead of performing AXPress, so a press refused by
// setFormatPressRefused doesn't stop a click on the format button. An unknown handle does nothing.
void SimulatedLogic::clickStrip(const QString& button) {
    if (openButtons_.contains(button))
        windows_.openPlugin(openButtons_.value(button));
    else if (formatButtons_.contains(button))
        switchInputFormat(formatButtons_.value(button));
    else if (const auto slot = slotClickTargets_.constFind(button); slot != slotClickTargets_.cend())
        answerSlotGesture(slot->gesture, slot->slot, slot->plugin);
}

void SimulatedLogic::redrawStrip() {
    std::lock_guard lock(context_.mutex());
    buildStrip();
    tracks_.changed();
}

// The input format button.

void SimulatedLogic::setFormatSwitch(const FormatSwitch& behaviour) {
    std::lock_guard lock(context_.mutex());
    faults_.setFormatSwitch(behaviour);
}

void SimulatedLogic::setFormatPressRefused(std::optional<Error> error) {
    std::lock_guard lock(context_.mutex());
    // Read before the new value replaces it: the buttons need allowAction only if a refusal was in
    // force.
    const bool wasRefused = faults_.formatPressRefused().has_value();
    faults_.setFormatPressRefused(error);
    for (auto button = formatButtons_.constBegin(); button != formatButtons_.constEnd(); ++button) {
        // The former refusal is lifted before the new one is applied, so one error can replace
        // another, and an empty value leaves the press allowed.
        if (wasRefused)
            tree_.allowAction(button.key(), QStringLiteral("AXPress"));
        refuseFormatPress(button.key());
    }
}

void SimulatedLogic::refuseFormatPress(const QString& button) {
    if (const auto error = faults_.formatPressRefused())
        tree_.refuseAction(button, QStringLiteral("AXPress"), *error);
}

// Nothing is reported when the switch is ignored: the press succeeds and the format stays.
// Otherwise the change comes after the delay, so a client reading the value straight after its
// press can still see the old one.
void SimulatedLogic::switchInputFormat(int number) {
    if (faults_.formatSwitch().ignored)
        return;
    context_.after(faults_.formatSwitch().delay, [this, number] {
        // Looked up again, as the track may have been deleted during the delay.
        LogicProject::Track* track = tracks_.track(number);
        if (!track)
            return;
        using Input = LogicProject::Input;
        // Mono becomes stereo; both stereo and surround become mono, so surround can't be reached
        // again from this button.
        track->strip.input = track->strip.input == Input::mono ? Input::stereo : Input::mono;
        // Must come before buildStrip, which decides from this set whether the new button gets a
        // value.
        if (faults_.formatSwitch().unreadableAfter)
            unreadableFormats_.insert(number);
        context_.record(
            QStringLiteral("input %1 %2").arg(number).arg(track->strip.input == Input::mono ? "mono" : "stereo"));
        // Replaces the button that was pressed with a new element showing the new format, so a
        // client must find it again rather than keep the old one.
        buildStrip();
        tracks_.changed();
    });
}

} // namespace orvane::sim::logic
