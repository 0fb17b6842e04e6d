/*
 * Matches elements of Logic's accessibility tree by role, words and geometry, and answers with the
 * matching node, often paired with the snapshot that proved it. Elements are read into snapshots
 * first and the recognisers then work on those copies, so one decision does not mix two readings
 * of the same element. Words are compared through LogicLabel and alphanumericKey; where they
 * settle nothing, order and frames do. No state is kept between calls, and a failed test ends in
 * an empty result rather than an error.
 */
#include "LogicOrvane/driver/Controls.h"

#include "LogicOrvane/driver/ElementText.h"
#include "LogicOrvane/driver/LogicLabel.h"
#include "LogicOrvane/driver/Windows.h"
#include "OrvaneCore/model/TextNormalization.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace orvane::logic {

namespace {

const QString libraryButtonIdentifier = QStringLiteral("controlBar/libraryButton");

// The whole key must equal one of the label's match keys, a stricter test than isPrefix or
// isContained. A missing text, or one whose key is empty, does not match.
bool keyIsLabel(const std::optional<QString>& text, LogicLabel label) {
    const QString key = alphanumericKey(text.value_or(QString()));
    return !key.isEmpty() && label.matchKeys().contains(key);
}

bool hasRole(const AXNode::Snapshot& snapshot, const char* role) {
    return snapshot.role == QLatin1String(role);
}

bool isControlRole(const AXNode::Snapshot& snapshot) {
    return hasRole(snapshot, "AXButton") || hasRole(snapshot, "AXCheckBox") || hasRole(snapshot, "AXPopUpButton") ||
           hasRole(snapshot, "AXMenuButton");
}

// Absent texts are skipped and the rest joined by a space: no help, the description "Format" and
// the title "Stéréo" give "Format Stéréo". Pointers are taken because an initializer list would
// copy the optionals.
QString joinedPresent(std::initializer_list<const std::optional<QString>*> texts) {
    QStringList present;
    for (const auto* text : texts) {
        if (*text)
            present << **text;
    }
    return present.join(QLatin1Char(' '));
}

// The help text decides first. The description is the fallback, and there a key containing
// "monitor" is refused, since an input-monitoring control can also begin with the word for input.
bool isInputSlot(const AXNode::Snapshot& snapshot) {
    if (LogicLabel(LogicLabel::inputSlotHelp).isPrefix(snapshot.help))
        return true;
    const QString description = alphanumericKey(snapshot.description.value_or(QString()));
    return LogicLabel(LogicLabel::input).isPrefix(snapshot.description) &&
           !description.contains(QLatin1String("monitor"));
}

} // namespace

// Keeps the order of the elements; the recognisers depend on it when they take the first or the
// last match.
QList<ElementWithSnapshot> withSnapshots(const QList<AXNode>& elements) {
    QList<ElementWithSnapshot> read;
    read.reserve(elements.size());
    for (const AXNode& element : elements)
        read.append({element, element.snapshot()});
    return read;
}

QList<ElementWithSnapshot> childrenWithSnapshots(const AXNode& element) {
    return withSnapshots(element.children());
}

// An identifier match returns at once, while a match by name is only remembered until the whole
// window has been searched.
std::optional<ElementWithSnapshot> libraryButton(const AXNode& window) {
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
                // Not const, so that it can be moved into the result without copying its texts and
                // children.
                AXNode::Snapshot itemSnapshot = item.snapshot();
                if (itemSnapshot.identifier == libraryButtonIdentifier)
                    return ElementWithSnapshot{item, std::move(itemSnapshot)};
                // Only the first such check box is kept, and the scan goes on, because a later
                // toolbar or group may still hold the button with the identifier.
                if (!candidate && hasRole(itemSnapshot, "AXCheckBox") &&
                    keyIsLabel(firstText(itemSnapshot.title, itemSnapshot.description), LogicLabel::browser))
                    candidate = ElementWithSnapshot{item, std::move(itemSnapshot)};
            }
        }
    }
    return candidate;
}

std::optional<SlotControls> slotControls(const QList<ElementWithSnapshot>& children) {
    // These pointers refer into `children` and are used only during this call; the result takes
    // copies of the nodes.
    QList<const ElementWithSnapshot*> buttons, switches;
    for (const ElementWithSnapshot& child : children) {
        if (hasRole(child.second, "AXButton"))
            buttons << &child;
        else if (hasRole(child.second, "AXCheckBox"))
            switches << &child;
    }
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
    // Words are enough when the list button comes with either the open button or the bypass
    // switch. With list and bypass alone, openButton stays empty, so a caller must test it before
    // pressing.
    if (list && (open || bypass)) {
        SlotControls controls{list->first, std::nullopt, true, {}, {}, {}};
        if (open)
            controls.openButton = open->first;
        return controls;
    }
    // The layout route needs a switch and at least two buttons, one for the arrow and one for the
    // plug-in; with fewer, the children are not taken for a loaded slot.
    if (switches.isEmpty() || buttons.size() < 2)
        return std::nullopt;

    // A list button known by its words stays the arrow even though neither open nor bypass was
    // recognised. Otherwise the first button with a custom action, one whose name lacks the "AX"
    // prefix, is chosen.
    const ElementWithSnapshot* arrow = list;
    for (qsizetype i = 0; !arrow && i < buttons.size(); ++i) {
        const QStringList actions = buttons[i]->first.actionNames();
        if (std::any_of(actions.begin(), actions.end(),
                        [](const QString& action) { return !action.startsWith(QLatin1String("AX")); }))
            arrow = buttons[i];
    }
    // Without words or custom actions the order decides: of three buttons A, B and C, the last
    // one, C, becomes the arrow and A, the first that is not the arrow, becomes the plug-in
    // button.
    if (!arrow)
        arrow = buttons.last();
    const ElementWithSnapshot* plugin = open;
    for (qsizetype i = 0; !plugin && i < buttons.size(); ++i) {
        if (buttons[i]->first != arrow->first)
            plugin = buttons[i];
    }
    // Unlike the route by words, this one hands back the descriptions it found, so the caller can
    // see what the layout guess rested on.
    SlotControls controls{arrow->first, std::nullopt,
                          false,        arrow->second.description,
                          std::nullopt, switches.first()->second.description};
    if (plugin) {
        controls.openButton = plugin->first;
        controls.openText = plugin->second.description;
    }
    return controls;
}

QList<AXNode> selectedChildren(const AXNode& element) {
    return elementList(element.attribute(QStringLiteral("AXSelectedChildren")));
}

bool isTrackHeaderRow(const AXNode& element) {
    const AXNode::Snapshot snapshot = element.snapshot();
    // Role and height come from the snapshot already taken, so elements that cannot be rows are
    // dropped before their children are read one by one. A missing frame fails the test.
    if (!hasRole(snapshot, "AXLayoutItem") || !snapshot.frame || snapshot.frame->height() >= 500)
        return false;
    return trackHeaderCheckbox(withSnapshots(snapshot.children)).has_value();
}

std::optional<TrackHeaderControls> trackHeaderCheckbox(const QList<ElementWithSnapshot>& children) {
    const auto first = [&](const char* role) {
        return std::find_if(children.begin(), children.end(),
                            [role](const ElementWithSnapshot& child) { return hasRole(child.second, role); });
    };
    const auto radioButton = first("AXRadioButton");
    if (radioButton == children.end())
        return std::nullopt;
    // The text field only proves that this is a header and is not returned. Just the first one
    // counts: if its description is empty, a described one further on does not help.
    const auto textField = first("AXTextField");
    if (textField == children.end() || textField->second.description.value_or(QString()).isEmpty())
        return std::nullopt;
    const auto checkBox = first("AXCheckBox");
    if (checkBox == children.end())
        return std::nullopt;
    return TrackHeaderControls{*radioButton, *checkBox};
}

std::optional<ElementWithSnapshot> inputFormatControl(const AXNode& strip) {
    const QList<ElementWithSnapshot> children = childrenWithSnapshots(strip);
    for (const ElementWithSnapshot& child : children) {
        const AXNode::Snapshot& snapshot = child.second;
        // Help, description and title are tested as one text, so any of them may carry the label.
        // This pass covers all children before the layout is tried.
        if (isControlRole(snapshot) &&
            LogicLabel(LogicLabel::inputFormat)
                .isContained(joinedPresent({&snapshot.help, &snapshot.description, &snapshot.title})))
            return child;
    }
    // The layout search measures from the first input slot; without that slot or its frame there
    // is nothing to measure from.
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
        // Level means centres less than 6 pt apart vertically. The control must also be narrower
        // than the slot, which rules out other full-width slots.
        if (std::abs(frame->center().y() - slot.center().y()) >= 6 || frame->width() >= slot.width())
            continue;
        // The gap is taken on the side where the control lies. For a slot from x = 100 to 160, a
        // control from 164 to 176 gives 164 - 160 = 4, and one from 84 to 96 gives 100 - 96 = 4;
        // one from 150 to 170 gives -10 and is refused below.
        const qreal gap =
            frame->left() >= slot.center().x() ? frame->left() - slot.right() : slot.left() - frame->right();
        if (gap <= -2 || gap >= 14)
            continue;
        const qreal distance = std::abs(frame->center().x() - slot.center().x());
        // The strict comparison keeps the earlier child when two are equally near.
        if (!nearest || distance < nearestDistance) {
            nearest = &child;
            nearestDistance = distance;
        }
    }
    if (!nearest)
        return std::nullopt;
    return *nearest;
}

// The value is asked before the description and the title. A text that names no format does not
// end the search; the next one is tried, and unknown is the answer only when all three fail.
InputFormat inputFormat(const AXNode::Snapshot& control) {
    for (const auto* text : {&control.value, &control.description, &control.title}) {
        if (alphanumericKey(text->value_or(QString())).isEmpty())
            continue;
        // Stereo is tested before mono, so a text containing both labels counts as stereo.
        if (LogicLabel(LogicLabel::stereo).isContained(*text))
            return InputFormat::stereo;
        if (LogicLabel(LogicLabel::mono).isContained(*text) || LogicLabel(LogicLabel::monoSide).isContained(*text))
            return InputFormat::mono;
    }
    return InputFormat::unknown;
}

std::optional<AXNode> slotMenuButton(const Slot& slot) {
    const QRectF zone = slot.frame.adjusted(-2, -2, 2, 2);
    const QList<AXNode> children = slot.node.children();
    // A separate list grows while `children` is walked; appending to the list being iterated would
    // invalidate the loop's iterators.
    QList<AXNode> candidates = children;
    for (const AXNode& child : children)
        candidates.append(child.children());
    if (const auto parent = slot.node.parent())
        candidates.append(parent->children());
    for (const AXNode& candidate : candidates) {
        const AXNode::Snapshot snapshot = candidate.snapshot();
        // For a slot 100 pt wide, the button must be narrower than 40 pt, have its centre in the
        // right half and lie wholly inside the grown frame. The slot itself turns up among its
        // parent's children, hence the last test.
        if (!snapshot.frame || !zone.contains(*snapshot.frame) ||
            !(snapshot.frame->width() < 0.4 * slot.frame.width()) ||
            !(snapshot.frame->center().x() > slot.frame.center().x()) || candidate == slot.node)
            continue;
        if (snapshot.role == QStringLiteral("AXMenuButton") || snapshot.role == QStringLiteral("AXPopUpButton") ||
            LogicLabel(LogicLabel::menuArrow).isWord(snapshot.summary()))
            return candidate;
    }
    return std::nullopt;
}

std::optional<QString> legacyMenuActionName(const AXNode& element) {
    QStringList custom;
    for (const QString& action : element.actionNames()) {
        if (!action.startsWith(QLatin1String("AX")))
            custom << action;
    }
    const QStringList& keys = LogicLabel(LogicLabel::legacyMenuAction).matchKeys();
    for (const QString& action : custom) {
        // Only the first line of the name is compared, but the full name is returned, because that
        // is what identifies the action to perform.
        const QString key = alphanumericKey(action.section(u'\n', 0, 0));
        if (key.isEmpty())
            continue;
        for (const QString& legacy : keys) {
            if (key.contains(legacy))
                return action;
        }
    }
    // A single custom action is accepted whatever its name. With two or more and no match, the
    // answer is none rather than a guess.
    if (custom.size() == 1)
        return custom.first();
    return std::nullopt;
}

} // namespace orvane::logic
