// How the driver recognises Logic's controls in the main window: the Library button, a slot's
// controls, a strip's sections and input format, the track list's rows, and the lines that
// describe elements in the journal. Stable identifiers first, then Logic's words, then the layout.

#include "LogicOrvane/driver/LogicProDriver.h"
#include "OrvaneCore/model/Plural.h"
#include "OrvaneCore/model/TextNormalization.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace orvane::logic {

namespace {

// Compared for exact equality, and libraryButton() lets it win over any wording, since an
// identifier does not change with the language Logic is shown in.
const QString libraryButtonIdentifier = QStringLiteral("controlBar/libraryButton");

// The first of two texts that is present and not empty, else the empty text.
QString firstText(const std::optional<QString>& first, const std::optional<QString>& second) {
    if (first && !first->isEmpty())
        return *first;
    // An absent second text also becomes the empty text, so callers see no difference between
    // missing and empty.
    return second.value_or(QString());
}

// Compares the whole normalised text with the label's keys, not a part of it. An empty key is
// refused first, so a control without any text can never pass for a known one.
bool keyIsLabel(const std::optional<QString>& text, LogicLabel label) {
    const QString key = alphanumericKey(text.value_or(QString()));
    return !key.isEmpty() && label.matchKeys().contains(key);
}

// The role is optional; a snapshot without one compares unequal to any role given here.
bool hasRole(const AXNode::Snapshot& snapshot, const char* role) {
    return snapshot.role == QLatin1String(role);
}

// Role « description », the line every element description is made of.
QString elementLine(const AXNode::Snapshot& snapshot) {
    // The line is produced even for a bare element: a missing role shows as "?", and missing texts
    // leave the quotes empty.
    return snapshot.role.value_or(QStringLiteral("?")) + QStringLiteral(" « ") +
           firstText(snapshot.description, snapshot.title) + QStringLiteral(" »");
}

// A slot whose emptyKind is unset matches no kind at all.
bool isEmptyKind(const StripSlot& slot, InsertionSlot kind) {
    return slot.emptyKind && *slot.emptyKind == kind;
}

// The last empty MIDI FX slot, scanning from the bottom.
const StripSlot* lastEmptyMIDIEffectSlot(const QList<StripSlot>& slotList) {
    // "Last" means lowest only because the list is expected from top to bottom. The pointer
    // returned leads into the caller's list, which must outlive it and stay unmodified.
    for (auto slot = slotList.crbegin(); slot != slotList.crend(); ++slot) {
        if (isEmptyKind(*slot, InsertionSlot::midiFX))
            return &*slot;
    }
    return nullptr;
}

// Shared by both searches of inputFormatControl(), by words and by position, so that a plain text
// or an image is not taken for the control.
bool isControlRole(const AXNode::Snapshot& snapshot) {
    return hasRole(snapshot, "AXButton") || hasRole(snapshot, "AXCheckBox") || hasRole(snapshot, "AXPopUpButton") ||
           hasRole(snapshot, "AXMenuButton");
}

// Puts several texts of one element into a single one, so that a label can be sought in all of
// them at once. Absent texts are skipped; if all are absent the result is empty.
QString joinedPresent(std::initializer_list<const std::optional<QString>*> texts) {
    QStringList present;
    for (const auto* text : texts) {
        // This tests the optional, not the pointer, so the pointers passed in must not be null.
        if (*text)
            present << **text;
    }
    return present.join(QLatin1Char(' '));
}

// The help text decides first. Failing that, the description must begin with the input label
// without its key containing "monitor", which keeps out a control described as input monitoring.
bool isInputSlot(const AXNode::Snapshot& snapshot) {
    if (LogicLabel(LogicLabel::inputSlotHelp).isPrefix(snapshot.help))
        return true;
    const QString description = alphanumericKey(snapshot.description.value_or(QString()));
    return LogicLabel(LogicLabel::input).isPrefix(snapshot.description) &&
           !description.contains(QLatin1String("monitor"));
}

} // namespace

// Pairs each element with one reading of its attributes, so later tests on it agree with each
// other and need no further calls to Logic. The order is kept; slotControls() relies on it when it
// takes the first or last button.
QList<ElementWithSnapshot> LogicProDriver::withSnapshots(const QList<AXNode>& elements) {
    QList<ElementWithSnapshot> read;
    read.reserve(elements.size());
    for (const AXNode& element : elements)
        read.append({element, element.snapshot()});
    return read;
}

QList<ElementWithSnapshot> LogicProDriver::childrenWithSnapshots(const AXNode& element) {
    return withSnapshots(element.children());
}

// Looks for the identifier among the items of the window's toolbars and their direct children, and
// among the direct children of its groups. A check box worded as the browser is merely remembered
// on the way and returned if the whole walk finds no identifier.
std::optional<ElementWithSnapshot> LogicProDriver::libraryButton(const AXNode& window) {
    std::optional<ElementWithSnapshot> candidate;
    for (const AXNode& child : window.children()) {
        const AXNode::Snapshot snapshot = child.snapshot();
        if (hasRole(snapshot, "AXToolbar")) {
            for (const ElementWithSnapshot& item : withSnapshots(snapshot.children)) {
                if (item.second.identifier == libraryButtonIdentifier)
                    return item;
                for (const ElementWithSnapshot& inner : withSnapshots(item.second.children)) {
                    if (inner.second.identifier == libraryButtonIdentifier)
                        return inner;
                }
            }
        } else if (hasRole(snapshot, "AXGroup")) {
            for (const AXNode& item : snapshot.children) {
                // Not const, because it is moved into the result by one of the two branches below.
                AXNode::Snapshot itemSnapshot = item.snapshot();
                if (itemSnapshot.identifier == libraryButtonIdentifier)
                    return ElementWithSnapshot{item, std::move(itemSnapshot)};
                // The first check box with the right words is kept, and the walk goes on: a later
                // child may still carry the identifier, which is the stronger proof.
                if (!candidate && hasRole(itemSnapshot, "AXCheckBox") &&
                    keyIsLabel(firstText(itemSnapshot.title, itemSnapshot.description), LogicLabel::browser))
                    candidate = ElementWithSnapshot{item, std::move(itemSnapshot)};
            }
        }
    }
    return candidate;
}

// Tells a slot's buttons apart, first by their descriptions, then by their number, actions and
// order. No value means that the children do not look like the controls of a loaded slot. The
// pointers used inside lead into the children passed in; the result holds copies of the nodes.
std::optional<SlotControls> LogicProDriver::slotControls(const QList<ElementWithSnapshot>& children) {
    QList<const ElementWithSnapshot*> buttons, switches;
    for (const ElementWithSnapshot& child : children) {
        if (hasRole(child.second, "AXButton"))
            buttons << &child;
        else if (hasRole(child.second, "AXCheckBox"))
            switches << &child;
    }
    // Returns the first control in child order whose description matches the label, or null, which
    // the steps below use as "not known by words".
    const auto byWords = [](const QList<const ElementWithSnapshot*>& controls,
                            LogicLabel label) -> const ElementWithSnapshot* {
        for (const ElementWithSnapshot* control : controls) {
            if (keyIsLabel(control->second.description, label))
                return control;
        }
        return nullptr;
    };
    const ElementWithSnapshot* list = byWords(buttons, LogicLabel::list);
    const ElementWithSnapshot* open = byWords(buttons, LogicLabel::open);
    const ElementWithSnapshot* bypass = byWords(switches, LogicLabel::bypass);
    // The list button alone is not enough: a second control known by its words must confirm it.
    if (list && (open || bypass)) {
        // The value true marks controls recognised by words; the fallback below gives false and
        // adds the descriptions it saw. The open button stays unset when the bypass switch was the
        // confirmation, so callers must test it.
        SlotControls controls{list->first, std::nullopt, true, {}, {}, {}};
        if (open)
            controls.openButton = open->first;
        return controls;
    }
    // The fallback needs at least one check box and two buttons. This also guarantees that
    // buttons.last() and switches.first() below never read an empty list.
    if (switches.isEmpty() || buttons.size() < 2)
        return std::nullopt;

    // A button already known by its words is kept. Otherwise the first button offering an action
    // whose name does not begin with "AX", one beyond the standard accessibility actions, is taken
    // for the arrow. Actions are asked of Logic button by button, and no more once one is found.
    const ElementWithSnapshot* arrow = list;
    for (qsizetype i = 0; !arrow && i < buttons.size(); ++i) {
        const QStringList actions = buttons[i]->first.actionNames();
        if (std::any_of(actions.begin(), actions.end(),
                        [](const QString& action) { return !action.startsWith(QLatin1String("AX")); }))
            arrow = buttons[i];
    }
    // With no words and no special action, order decides: for two plain buttons A and B, B becomes
    // the arrow and the loop below gives A as the plug-in button.
    if (!arrow)
        arrow = buttons.last();
    const ElementWithSnapshot* plugin = open;
    for (qsizetype i = 0; !plugin && i < buttons.size(); ++i) {
        // Compared by node, so that the arrow is not also handed out as the button that opens the
        // plug-in.
        if (buttons[i]->first != arrow->first)
            plugin = buttons[i];
    }
    SlotControls controls{arrow->first, std::nullopt,
                          false,        arrow->second.description,
                          std::nullopt, switches.first()->second.description};
    if (plugin) {
        controls.openButton = plugin->first;
        controls.openText = plugin->second.description;
    }
    return controls;
}

QList<AXNode> LogicProDriver::selectedChildren(const AXNode& element) {
    return elementList(element.attribute(QStringLiteral("AXSelectedChildren")));
}

// Finds a Drum Machine Designer by name among the loaded slots. An empty MIDI FX slot rules it out
// at once: audioEffectSlots() can then work from that slot's position and needs no name.
std::optional<StripSlot> LogicProDriver::drumMachineDesignerSlot(const QList<StripSlot>& slotList) {
    if (lastEmptyMIDIEffectSlot(slotList))
        return std::nullopt;
    // Word orders and spellings accepted, normalised once with the same function as the slot
    // names, so that both sides compare alike.
    static const QStringList names{alphanumericKey(u"Drum Machine Designer"),
                                   alphanumericKey(u"Drummer Machine Designer"),
                                   alphanumericKey(u"Designer drum machine")};
    for (const StripSlot& slot : slotList) {
        const QString key = alphanumericKey(slot.pluginName.value_or(QString()));
        if (key.isEmpty())
            continue;
        for (const QString& name : names) {
            // A prefix is enough, so a name followed by more text, such as a suffix, still
            // matches.
            if (key.startsWith(name))
                return slot;
        }
    }
    return std::nullopt;
}

// Keeps the slots from the first one down to the first large vertical gap, so that slots further
// down the strip are not counted with the group. The list must run from top to bottom; an empty
// list gives an empty run.
QList<StripSlot> LogicProDriver::leadingSlotRun(const QList<StripSlot>& slotList) {
    QList<StripSlot> run;
    for (const StripSlot& slot : slotList) {
        if (!run.isEmpty()) {
            const QRectF& previous = run.last().frame;
            // The limit is half the previous slot's height, but at least 4 points. After a slot
            // from 100 to 120, a slot starting at 130 still belongs (gap 10), while one starting
            // at 131 ends the run.
            if (slot.frame.top() - previous.bottom() > std::max(previous.height() / 2, 4.0))
                break;
        }
        run << slot;
    }
    return run;
}

// With an empty MIDI FX slot as reference, skips down past it and then past the instrument;
// without one, takes all slots but the Designer's. What remains is filtered and cut at the first
// large gap. No value means that no audio effect slot could be told apart.
std::optional<QList<StripSlot>> LogicProDriver::audioEffectSlots(const QList<StripSlot>& slotList) {
    QList<StripSlot> candidates;
    if (const StripSlot* midi = lastEmptyMIDIEffectSlot(slotList)) {
        QList<StripSlot> below;
        for (const StripSlot& slot : slotList) {
            // Frames may overlap by 2 points: with a reference ending at 120, a slot starting at
            // 118 counts as below. The node test keeps the reference itself out whatever its
            // height.
            if (slot.frame.top() >= midi->frame.bottom() - 2 && slot.node != midi->node)
                below << slot;
        }
        if (below.isEmpty())
            return std::nullopt;
        const auto emptyInstrument = std::find_if(below.begin(), below.end(), [](const StripSlot& slot) {
            return isEmptyKind(slot, InsertionSlot::instrument);
        });
        // An empty instrument slot is certain and is preferred. Without one, the first slot under
        // the MIDI effects is taken for the loaded instrument, so it must not be offered as an
        // audio effect.
        const StripSlot anchor = emptyInstrument != below.end() ? *emptyInstrument : below.first();
        for (const StripSlot& slot : below) {
            if (slot.frame.top() >= anchor.frame.bottom() - 2 && slot.node != anchor.node)
                candidates << slot;
        }
    } else {
        // Here no position separates the instrument from the effects, so the Designer is the one
        // instrument that can be left out, by its name.
        const std::optional<StripSlot> designer = drumMachineDesignerSlot(slotList);
        for (const StripSlot& slot : slotList) {
            if (!designer || slot.node != designer->node)
                candidates << slot;
        }
    }
    QList<StripSlot> effects;
    for (const StripSlot& slot : candidates) {
        // Empty MIDI FX and instrument slots drop out here, before the gaps are measured; the
        // space left by a dropped slot therefore counts as a gap in leadingSlotRun().
        if (isEmptyKind(slot, InsertionSlot::audioFX) || slot.pluginName)
            effects << slot;
    }
    QList<StripSlot> run = leadingSlotRun(effects);
    if (run.isEmpty())
        return std::nullopt;
    return run;
}

// Two failures are kept apart: no value means there is no empty MIDI FX slot to measure from,
// while an empty list means that there is one with nothing loaded above it.
std::optional<QList<StripSlot>> LogicProDriver::loadedMIDIEffectSlots(const QList<StripSlot>& slotList) {
    const StripSlot* reference = lastEmptyMIDIEffectSlot(slotList);
    if (!reference)
        return std::nullopt;
    QList<StripSlot> loaded;
    for (const StripSlot& slot : slotList) {
        // The same 2-point overlap is allowed upwards: with a reference starting at 200, a loaded
        // slot may end at 202.
        if (slot.pluginName && slot.frame.bottom() <= reference->frame.top() + 2)
            loaded << slot;
    }
    return loaded;
}

// The cheap tests on role and height come first, so the children of a layout item that is too
// tall, or has no frame, are not read.
bool LogicProDriver::isTrackHeaderRow(const AXNode& element) {
    const AXNode::Snapshot snapshot = element.snapshot();
    if (!hasRole(snapshot, "AXLayoutItem") || !snapshot.frame || snapshot.frame->height() >= 500)
        return false;
    return trackHeaderCheckbox(withSnapshots(snapshot.children)).has_value();
}

// A track header needs three things among its direct children: a radio button, a text field and a
// check box. For each role the first child counts, and one missing is enough to refuse.
std::optional<TrackHeaderControls> LogicProDriver::trackHeaderCheckbox(const QList<ElementWithSnapshot>& children) {
    const auto first = [&](const char* role) {
        return std::find_if(children.begin(), children.end(),
                            [role](const ElementWithSnapshot& child) { return hasRole(child.second, role); });
    };
    const auto radioButton = first("AXRadioButton");
    if (radioButton == children.end())
        return std::nullopt;
    const auto textField = first("AXTextField");
    // The first text field must also have a description; a later field is not tried in its place.
    if (textField == children.end() || textField->second.description.value_or(QString()).isEmpty())
        return std::nullopt;
    const auto checkBox = first("AXCheckBox");
    if (checkBox == children.end())
        return std::nullopt;
    return TrackHeaderControls{*radioButton, *checkBox};
}

// The text counts from 1: index 0 among 8 headers gives "position 1 sur 8". The index must be
// valid, and the assertion checks it in debug builds only.
QString LogicProDriver::headerLabel(qsizetype index, const QList<TrackHeader>& headers) {
    Q_ASSERT(index >= 0 && index < headers.size());
    return QStringLiteral("« ") + headers[index].name + QStringLiteral(" » (position ") + QString::number(index + 1) +
           QStringLiteral(" sur ") + QString::number(headers.size()) + QStringLiteral(")");
}

QString LogicProDriver::selectedHeadersText(const QList<TrackHeader>& headers) {
    QStringList selected;
    for (qsizetype i = 0; i < headers.size(); ++i) {
        if (headers[i].selected)
            selected << headerLabel(i, headers);
    }
    // Having no selection is reported with the number of headers, so the journal tells an empty
    // track list from a full one with nothing selected.
    if (selected.isEmpty())
        return QStringLiteral("aucun en-tête sélectionné (") +
               Plural::counted(headers.size(), QStringLiteral("en-tête")) + QStringLiteral(")");
    return selected.join(QStringLiteral(" + "));
}

// A group often says little by itself, so up to five of its direct children are added. They are
// described by elementLine(), not by this method, which keeps the text to one level.
QString LogicProDriver::describeElement(const AXNode& element) {
    const AXNode::Snapshot snapshot = element.snapshot();
    QString line = elementLine(snapshot);
    if (hasRole(snapshot, "AXGroup") && !snapshot.children.isEmpty()) {
        QStringList children;
        for (const AXNode& child : snapshot.children.mid(0, 5))
            children << elementLine(child.snapshot());
        line += QStringLiteral(" [") + children.join(QStringLiteral(", ")) + QStringLiteral("]");
    }
    return line;
}

QString LogicProDriver::ancestryText(const AXNode& element) {
    QStringList parts;
    std::optional<AXNode> current = element;
    // Goes outwards from the element, which is itself the first of at most three parts. The window
    // ends the climb and is left out, so a window passed in gives an empty text.
    while (current && parts.size() < 3) {
        const AXNode::Snapshot snapshot = current->snapshot();
        if (hasRole(snapshot, "AXWindow"))
            break;
        parts << elementLine(snapshot);
        current = current->parent();
    }
    return parts.join(QStringLiteral(" ← "));
}

QStringList LogicProDriver::childDescriptions(const AXNode& element) {
    QStringList descriptions;
    // The cap bounds the calls to Logic: 40 children, each a group with five described children,
    // already make 240 snapshots.
    for (const AXNode& child : element.children().mid(0, 40))
        descriptions << describeElement(child);
    return descriptions;
}

// Looks for the control by its words, then by its place beside the input slot. No value when
// neither finds one, or when the input slot's frame is unreadable, as nothing can then be
// measured.
std::optional<ElementWithSnapshot> LogicProDriver::inputFormatControl(const AXNode& strip) {
    const QList<ElementWithSnapshot> children = childrenWithSnapshots(strip);
    for (const ElementWithSnapshot& child : children) {
        const AXNode::Snapshot& snapshot = child.second;
        if (isControlRole(snapshot) &&
            LogicLabel(LogicLabel::inputFormat)
                .isContained(joinedPresent({&snapshot.help, &snapshot.description, &snapshot.title})))
            return child;
    }
    const auto anchor = std::find_if(children.begin(), children.end(),
                                     [](const ElementWithSnapshot& child) { return isInputSlot(child.second); });
    if (anchor == children.end() || !anchor->second.frame)
        return std::nullopt;
    const QRectF slot = *anchor->second.frame;
    const ElementWithSnapshot* nearest = nullptr;
    qreal nearestDistance = 0;
    for (const ElementWithSnapshot& child : children) {
        const auto& frame = child.second.frame;
        if (child.first == anchor->first || !isControlRole(child.second) || !frame)
            continue;
        // The control must sit on the slot's row, with centres less than 6 points apart
        // vertically, and be narrower than the slot.
        if (std::abs(frame->center().y() - slot.center().y()) >= 6 || frame->width() >= slot.width())
            continue;
        // The control's side of the slot's centre decides which edges are compared. For a slot
        // from 100 to 160, a control starting at 164 and one ending at 96 both have a gap of 4; a
        // negative gap means overlap.
        const qreal gap =
            frame->left() >= slot.center().x() ? frame->left() - slot.right() : slot.left() - frame->right();
        // An overlap of less than 2 points and a gap of less than 14 are accepted; beyond that the
        // control is not next to the slot.
        if (gap <= -2 || gap >= 14)
            continue;
        const qreal distance = std::abs(frame->center().x() - slot.center().x());
        // On equal distances the earlier child stays.
        if (!nearest || distance < nearestDistance) {
            nearest = &child;
            nearestDistance = distance;
        }
    }
    if (!nearest)
        return std::nullopt;
    return *nearest;
}

// Reads the value before the description and title, as the first text that names a format decides.
// A text without any known word is passed over, not taken as an answer.
InputFormat LogicProDriver::inputFormat(const AXNode::Snapshot& control) {
    for (const auto* text : {&control.value, &control.description, &control.title}) {
        if (alphanumericKey(text->value_or(QString())).isEmpty())
            continue;
        // Stereo is tested first, so a text containing both words counts as stereo.
        if (LogicLabel(LogicLabel::stereo).isContained(*text))
            return InputFormat::stereo;
        if (LogicLabel(LogicLabel::mono).isContained(*text) || LogicLabel(LogicLabel::monoSide).isContained(*text))
            return InputFormat::mono;
    }
    return InputFormat::unknown;
}

} // namespace orvane::logic
