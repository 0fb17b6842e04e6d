/*
 * Turns key and mouse events into actions on the simulated Logic and holds its focus and frontmost
 * state. offerMouse finds the element under the point with hitTest and, when press and release
 * fall on the same one, passes it to click. receiveKey records a key and lets handleKey act on it
 * after a delay. Work on tracks, strips and slot menus goes out through reach_. The accessibility
 * getters and setters attached here lock the context themselves; the other methods rely on their
 * caller for that.
 */
#include "sim/logic/LogicInput.h"

#include "platform/MacKeyCodes.h"
#include "platform/ax/Node.h"
#include "sim/logic/LogicContext.h"
#include "sim/logic/LogicDialogs.h"
#include "sim/logic/LogicMenuBar.h"
#include "sim/logic/LogicProject.h"
#include "sim/logic/LogicTree.h"

#include <utility>

namespace orvane::sim::logic {

using platform::MacKeyCodes;
using platform::ax::Error;
using platform::ax::Node;
using platform::ax::Value;

LogicInput::LogicInput(LogicContext& context, const LogicTree& tree, const LogicProject& project, LogicMenuBar& menuBar,
                       LogicDialogs& dialogs, Reach reach)
    : context_(context), tree_(tree), project_(project), menuBar_(menuBar), dialogs_(dialogs),
      reach_(std::move(reach)) {}

void LogicInput::attachTo(const NodePtr& application) {
    application->setGetter(QStringLiteral("AXFocusedUIElement"), [this](const Node&) -> std::optional<Value> {
        std::lock_guard lock(context_.mutex());
        // Worked out at each read: the question comes before an open menu, and that before focus_.
        // Since focus_ itself is untouched, the earlier focus shows again once the question or
        // menu is gone.
        QString handle = focus_;
        if (dialogs_.asking())
            handle = QStringLiteral("dialog/ok");
        else if (menuBar_.anyOpen())
            handle = menuBar_.open().last() + QStringLiteral("/menu");
        // A handle with no shown node gives no value, so a focus left on a removed element reports
        // nothing.
        if (const NodePtr focused = tree_.shown(handle))
            return Value(focused->element());
        return std::nullopt;
    });
    application->setGetter(QStringLiteral("AXFrontmost"), [this](const Node&) -> std::optional<Value> {
        std::lock_guard lock(context_.mutex());
        return Value::boolean(frontmost_);
    });
    application->setSettable(QStringLiteral("AXFrontmost"), [this](Node&, const Value& value) {
        const auto flag = value.asBoolean();
        // A value that is not a boolean is turned down before the lock is taken, with nothing
        // changed or recorded.
        if (!flag)
            return Error::IllegalArgument;
        std::lock_guard lock(context_.mutex());
        frontmost_ = *flag;
        context_.record(QStringLiteral("frontmost %1").arg(*flag ? QStringLiteral("true") : QStringLiteral("false")));
        return Error::Success;
    });
}

void LogicInput::attachPane(const NodePtr& pane) {
    pane->setGetter(QStringLiteral("AXFocused"),
                    [this](const Node&) -> std::optional<Value> {
                        std::lock_guard lock(context_.mutex());
                        return Value::boolean(focus_ == QLatin1String("tracksPane"));
                    })
        .setSettable(QStringLiteral("AXFocused"), [this](Node&, const Value& value) {
            const auto flag = value.asBoolean();
            if (!flag)
                return Error::IllegalArgument;
            std::lock_guard lock(context_.mutex());
            // Refuses taking the focus away as well as giving it.
            if (paneRefusesFocus_) {
                context_.record(QStringLiteral("focus refused"));
                return Error::Failure;
            }
            // Setting false clears the focus only when the pane itself has it; a focus on some
            // other element stays.
            if (*flag)
                focus_ = QStringLiteral("tracksPane");
            else if (focus_ == QLatin1String("tracksPane"))
                focus_.clear();
            context_.record(QStringLiteral("focus %1").arg(focus_));
            return Error::Success;
        });
}

QString LogicInput::focus() const {
    return focus_;
}

void LogicInput::setFocus(const QString& handle) {
    focus_ = handle;
    context_.touch();
}

// A focus inside a track counts only while the tree still has that element, so arrow keys stop
// acting once it is removed.
bool LogicInput::tracksFocused() const {
    return focus_ == QLatin1String("tracksPane") ||
           (focus_.startsWith(QLatin1String("track/")) && tree_.contains(focus_));
}

void LogicInput::setPaneRefusesFocus(bool refuses) {
    paneRefusesFocus_ = refuses;
}

bool LogicInput::frontmost() const {
    return frontmost_;
}

// Returns early when already in front, so the record shows a change only when there is one.
void LogicInput::activate() {
    if (context_.hasQuit() || frontmost_)
        return;
    frontmost_ = true;
    context_.record(QStringLiteral("frontmost true"));
}

void LogicInput::sendToBackground() {
    frontmost_ = false;
    context_.record(QStringLiteral("frontmost false"));
    context_.touch();
}

void LogicInput::setKeyLatency(Duration latency) {
    keyLatency_ = latency;
}

void LogicInput::setArrowEffect(ArrowEffect effect) {
    arrowEffect_ = effect;
}

void LogicInput::setEscapeClosesMenus(bool closes) {
    escapeClosesMenus_ = closes;
}

void LogicInput::handleKey(quint16 keyCode, quint64 flags) {
    // Keeps just these four modifiers. macOS sets further flags on arrow keys, such as the numeric
    // pad's, which would otherwise make the test for no modifiers fail.
    const quint64 modifiers =
        flags & (MacKeyCodes::shift | MacKeyCodes::control | MacKeyCodes::option | MacKeyCodes::command);
    // Each press dismisses one thing at most: the question first, answered as cancelled, then the
    // pop-up, the slot menu, and the last open level of the menu bar. Menus told to ignore Escape
    // do not stop it from answering the question.
    if (keyCode == MacKeyCodes::escape) {
        const bool menuOpen = dialogs_.popUpShown() || reach_.slotMenuOpen() || menuBar_.anyOpen();
        if (dialogs_.asking())
            dialogs_.answer(false);
        else if (menuOpen && !escapeClosesMenus_)
            context_.record(QStringLiteral("escape ignored"));
        else if (dialogs_.popUpShown())
            dialogs_.closePopUp();
        else if (reach_.slotMenuOpen())
            reach_.closeSlotMenu();
        else if (menuBar_.anyOpen())
            menuBar_.close(menuBar_.open().size() - 1);
        return;
    }
    // While a question or a menu of the menu bar is open, keys other than Escape have no effect.
    if (dialogs_.asking() || menuBar_.anyOpen())
        return;
    // The modifiers must be Command alone, so Shift-Command-Z does not undo.
    if (keyCode == MacKeyCodes::z && modifiers == MacKeyCodes::command) {
        reach_.run(QStringLiteral("edit/undo"));
        return;
    }
    if ((keyCode == MacKeyCodes::upArrow || keyCode == MacKeyCodes::downArrow) && modifiers == 0 && tracksFocused()) {
        const int step = keyCode == MacKeyCodes::downArrow ? 1 : -1;
        if (arrowEffect_ == ArrowEffect::none) {
            context_.record(QStringLiteral("arrow ignored"));
            return;
        }
        if (arrowEffect_ == ArrowEffect::moveRegion) {
            reach_.moveRegion(step);
            return;
        }
        // Steps through visible tracks only. With 1, 4 and 5 visible and 4 selected, down selects
        // 5 and up selects 1; past either end nothing happens. A selected track that is not
        // visible gives -1, and either arrow then selects the first visible one.
        const QList<int> visible = project_.visibleTracks();
        const qsizetype at = visible.indexOf(project_.selected);
        const qsizetype next = at < 0 ? 0 : at + step;
        if (next >= 0 && next < visible.size())
            reach_.select(visible[next]);
    }
}

// Press and release are both recorded on arrival, but only the press acts. handleKey looks at
// questions, menus and focus after the delay, so a question that appears meanwhile receives the
// key.
void LogicInput::receiveKey(quint16 keyCode, quint64 flags, bool down) {
    if (context_.hasQuit())
        return;
    context_.record(QStringLiteral("key %1 %2 0x%3").arg(down ? "down" : "up").arg(keyCode).arg(flags, 0, 16));
    if (down)
        context_.after(keyLatency_, [this, keyCode, flags] { handleKey(keyCode, flags); });
}

// Asks from front to back: menus, the question, then the main window's parts. An empty result
// means the point is on nothing of Logic's that takes the mouse.
QString LogicInput::hitTest(QPointF point) const {
    if (const auto onMenus = menuBar_.hitTest(point, frontmost_))
        return *onMenus;
    if (const auto onDialog = dialogs_.hitTest(point))
        return *onDialog;
    // A closed main window takes no clicks.
    if (!project_.mainWindow.contains(point) || tree_.isHidden(QStringLiteral("window/main")))
        return {};
    // The triangle is tested before its header, so a point within both frames toggles the stack
    // instead of selecting the track.
    for (int number : reach_.shownHeaders()) {
        const QString prefix = QStringLiteral("track/%1/").arg(number);
        if (const auto triangle = tree_.frameOf(prefix + QStringLiteral("triangle"));
            triangle && triangle->contains(point))
            return prefix + QStringLiteral("triangle");
        if (const auto header = tree_.frameOf(prefix + QStringLiteral("header")); header && header->contains(point))
            return prefix + QStringLiteral("header");
    }
    if (const auto library = tree_.frameOf(QStringLiteral("controlBar/libraryButton"));
        library && library->contains(point))
        return QStringLiteral("controlBar/libraryButton");
    if (QString button = reach_.hitStrips(point); !button.isEmpty())
        return button;
    // Inside the window but on no known element; the click is still Logic's to take.
    return QStringLiteral("window/main");
}

void LogicInput::click(const QString& target) {
    context_.record(QStringLiteral("click %1").arg(target));
    // An open pop-up or slot menu uses up the click wherever it falls: it closes, and the target
    // is not acted on.
    if (dialogs_.popUpShown()) {
        dialogs_.closePopUp();
        return;
    }
    if (reach_.slotMenuOpen()) {
        reach_.closeSlotMenu();
        return;
    }
    if (target == QLatin1String("outside")) {
        menuBar_.close(0);
    } else if (target.startsWith(QLatin1String("menu/"))) {
        menuBar_.click(target);
    } else if (target == QLatin1String("dialog/ok") || target == QLatin1String("dialog/cancel")) {
        dialogs_.answer(target == QLatin1String("dialog/ok"));
    } else if (target.endsWith(QLatin1String("/triangle"))) {
        // The track's number is the second part of the handle: "track/3/triangle" gives 3.
        reach_.toggleStack(target.section(u'/', 1, 1).toInt());
    } else if (target.endsWith(QLatin1String("/header"))) {
        // Puts the focus on the tracks pane, which is what lets the arrow keys move on from the
        // clicked track.
        focus_ = QStringLiteral("tracksPane");
        reach_.select(target.section(u'/', 1, 1).toInt());
    } else if (target == QLatin1String("controlBar/libraryButton")) {
        reach_.run(QStringLiteral("view/showLibrary"));
    } else {
        // Whatever matched nothing above ends here, "window/main" included, so clickStrip must
        // cope with targets that are no strip's.
        reach_.clickStrip(target);
    }
}

// Returns whether Logic took the event. With `frontmostOnly` an application in the background
// takes none.
bool LogicInput::offerMouse(Mouse kind, QPointF point, bool frontmostOnly) {
    if (kind != Mouse::LeftDown && kind != Mouse::LeftUp && kind != Mouse::Moved)
        return false;
    if (context_.hasQuit() || (frontmostOnly && !frontmost_))
        return false;
    const QString target = hitTest(point);
    if (target.isEmpty())
        return false;
    // Indexed by the kind's numeric value, so the names must follow the enum's order. The check at
    // the top lets only the three named kinds get here.
    static const char* const kinds[] = {"", "leftDown", "leftUp", "moved"};
    context_.record(QStringLiteral("mouse %1 %2,%3").arg(kinds[int(kind)]).arg(point.x()).arg(point.y()));
    if (kind == Mouse::LeftDown) {
        pressedTarget_ = target;
    } else if (kind == Mouse::LeftUp) {
        // A click is a press and a release on the same element.
        if (target == pressedTarget_)
            click(target);
        // Forgotten after each release that lands on Logic, so a second release without a new
        // press cannot click again.
        pressedTarget_.clear();
    }
    return true;
}

} // namespace orvane::sim::logic
