/*
 * Puts a question dialog or a pop-up menu into the accessibility tree and takes it out again. The
 * nodes are registered under handles such as "dialog/ok" and "popUp/0", and the presence of
 * "dialog" or "popUp" is itself the record of what is open. Pressing a button leads to answer(),
 * which clears the dialog and then reports the choice through answered_. hitTest() and appendTo()
 * read frames back from the tree, so clicks and drawing follow the same nodes.
 */
#include "sim/logic/LogicDialogs.h"

#include "platform/ax/Application.h"
#include "platform/ax/Node.h"
#include "sim/logic/LogicContext.h"
#include "sim/logic/LogicProject.h"
#include "sim/logic/LogicTree.h"

#include <utility>

namespace orvane::sim::logic {

using platform::ax::Node;
using platform::ax::Value;
using NodePtr = LogicTree::NodePtr;
using Text = LogicTexts::Text;

namespace {

constexpr double menuWidth = 280;
constexpr double itemHeight = 22;

} // namespace

LogicDialogs::LogicDialogs(LogicContext& context, LogicTree& tree, const LogicProject& project,
                           std::function<void(bool)> answered)
    : context_(context), tree_(tree), project_(project), answered_(std::move(answered)) {}

// One question at a time: a second ask() while a dialog is open is ignored, and its message is
// lost. For a main window at (0, 0) of 1000 by 800, the sheet lands at (290, 28) and the free
// dialog at (290, 320), which is centred.
void LogicDialogs::ask(const QString& message, bool sheet) {
    if (tree_.contains(QStringLiteral("dialog")))
        return;
    const QRectF main = project_.mainWindow;
    // A sheet hangs from the top of its window.
    const QRectF frame = sheet ? QRectF(main.center().x() - 210, main.top() + 28, 420, 160)
                               : QRectF(main.center() - QPointF(210, 80), QSizeF(420, 160));
    message_ = message;
    sheet_ = sheet;
    const NodePtr dialog =
        tree_.make(QStringLiteral("dialog"), sheet ? QStringLiteral("AXSheet") : QStringLiteral("AXWindow"), frame);
    if (!sheet)
        dialog->set(QStringLiteral("AXSubrole"), "AXDialog").set(QStringLiteral("AXModal"), Value::boolean(true));
    dialog->set(QStringLiteral("AXTitle"), "");
    dialog->addChild(Node::make(QStringLiteral("AXStaticText")))->set(QStringLiteral("AXValue"), message);
    // Offsets from the dialog's left edge: 100 wide each, the buttons leave 10 between them and 10
    // to the right edge at 420.
    const struct {
        const char* id;
        Text text;
        double x;
    } buttons[] = {{"cancel", Text::cancel, 200}, {"ok", Text::ok, 310}};
    for (const auto& button : buttons) {
        const QString handle = QStringLiteral("dialog/") + QLatin1String(button.id);
        const NodePtr node = tree_.make(handle, QStringLiteral("AXButton"),
                                        QRectF(frame.topLeft() + QPointF(button.x, 120), QSizeF(100, 28)));
        node->set(QStringLiteral("AXTitle"), LogicTexts::text(button.text, project_.language));
        const bool ok = button.text == Text::ok;
        // The lambda holds this, so the object must outlive the actions registered in the tree.
        tree_.addAction(handle, QStringLiteral("AXPress"), [this, ok] { answer(ok); });
        dialog->addChild(node);
        dialog->set(ok ? QStringLiteral("AXDefaultButton") : QStringLiteral("AXCancelButton"), node->element());
    }
    // A sheet belongs under its window; without a main window node it falls back to the
    // application's root, like a free dialog.
    if (const NodePtr window = tree_.value(QStringLiteral("window/main")); sheet && window)
        window->addChild(dialog);
    else
        context_.application()->root()->addChild(dialog);
    context_.record(QStringLiteral("dialog shown"));
    tree_.applyFaults();
}

// Taking the handle out first makes a second answer a no-op, so answered_ runs once per dialog.
void LogicDialogs::answer(bool ok) {
    const NodePtr dialog = tree_.take(QStringLiteral("dialog"));
    if (!dialog)
        return;
    tree_.remove(QStringLiteral("dialog/ok"));
    tree_.remove(QStringLiteral("dialog/cancel"));
    dialog->removeFromParent();
    sheet_ = false;
    context_.record(ok ? QStringLiteral("dialog ok") : QStringLiteral("dialog cancel"));
    // Called last, when asking() is already false, so the callback can ask the next question.
    answered_(ok);
}

bool LogicDialogs::asking() const {
    return tree_.contains(QStringLiteral("dialog"));
}

bool LogicDialogs::asksInSheet() const {
    return sheet_;
}

// No value means no dialog is open and the caller's own hit test applies. Otherwise the result is
// a handle, "blocked" for a point elsewhere in the main window, or an empty string outside it.
std::optional<QString> LogicDialogs::hitTest(QPointF point) const {
    if (!asking())
        return std::nullopt;
    // Buttons are tried before the dialog, whose frame contains them and would otherwise take
    // their clicks.
    for (const char* button : {"dialog/ok", "dialog/cancel"})
        if (const auto frame = tree_.frameOf(QLatin1String(button)); frame && frame->contains(point))
            return QLatin1String(button);
    if (tree_.frameOf(QStringLiteral("dialog")).value_or(QRectF()).contains(point))
        return QStringLiteral("dialog");
    return project_.mainWindow.contains(point) ? QStringLiteral("blocked") : QString();
}

// Any open menu is closed first, since the new items reuse the handles "popUp/0", "popUp/1" and so
// on.
void LogicDialogs::showPopUp(const QStringList& items) {
    closePopUp();
    // The 8 extra points are a margin of 4 above and below: three items give 8 + 66 = 74, with the
    // last one from 48 to 70.
    const QRectF frame(project_.mainWindow.center(), QSizeF(menuWidth, 8 + itemHeight * double(items.size())));
    const NodePtr menu = tree_.make(QStringLiteral("popUp"), QStringLiteral("AXMenu"), frame);
    for (qsizetype index = 0; index < items.size(); ++index) {
        const QString handle = QStringLiteral("popUp/%1").arg(index);
        menu->addChild(
                tree_.make(handle, QStringLiteral("AXMenuItem"),
                           QRectF(frame.left(), frame.top() + 4 + itemHeight * double(index), menuWidth, itemHeight)))
            ->set(QStringLiteral("AXTitle"), items[index])
            .set(QStringLiteral("AXEnabled"), Value::boolean(true));
    }
    context_.application()->root()->addChild(menu);
    context_.record(QStringLiteral("pop-up open"));
}

void LogicDialogs::closePopUp() {
    const NodePtr menu = tree_.take(QStringLiteral("popUp"));
    if (!menu)
        return;
    menu->removeFromParent();
    tree_.removeUnder(QStringLiteral("popUp/"));
    context_.record(QStringLiteral("pop-up close"));
}

bool LogicDialogs::popUpShown() const {
    return tree_.contains(QStringLiteral("popUp"));
}

// Leaves the scene untouched when nothing is asked. Button titles are read from the nodes, so the
// drawing shows what the tree carries, and a missing title becomes an empty string.
void LogicDialogs::appendTo(LogicScene& scene) const {
    if (!asking())
        return;
    const auto frame = [this](const QString& handle) { return tree_.frameOf(handle).value_or(QRectF()); };
    LogicScene::Dialog dialog{frame(QStringLiteral("dialog")), message_, {}};
    for (const char* button : {"dialog/cancel", "dialog/ok"})
        if (const NodePtr node = tree_.value(QLatin1String(button))) {
            const auto title = node->value(QStringLiteral("AXTitle"));
            dialog.buttons.append({frame(QLatin1String(button)),
                                   title && title->asString() ? *title->asString() : QString(),
                                   QLatin1String(button) == QLatin1String("dialog/ok")});
        }
    scene.dialog = dialog;
}

} // namespace orvane::sim::logic
