#pragma once
// What the simulated Logic shows over its windows and asks to be answered: its modal question, as a
// dialog ("dialog", with "dialog/ok" and "dialog/cancel") or as a sheet of the main window, and a
// pop-up menu left open ("popUp", "popUp/<i>"), a child of the application as a context menu is.
// Its callers hold the context's lock.

#include "sim/logic/LogicScene.h"

#include <QPointF>
#include <QStringList>

#include <functional>
#include <optional>

namespace orvane::sim::logic {

class LogicContext;
class LogicProject;
class LogicTree;

class LogicDialogs {
public:
    // `answered` runs once the question is answered, with whether OK answered it.
    LogicDialogs(LogicContext& context, LogicTree& tree, const LogicProject& project,
                 std::function<void(bool ok)> answered);

    // Nothing while a question is shown already.
    void ask(const QString& message, bool sheet);
    void answer(bool ok);
    bool asking() const;
    // The question is a sheet of the main window, no window of its own.
    bool asksInSheet() const;
    // What a point falls on while the question is shown: a button, the dialog, or "blocked" in the
    // main window (the modal dialog takes the click and does nothing with it); none when no
    // question is shown.
    std::optional<QString> hitTest(QPointF point) const;

    void showPopUp(const QStringList& items);
    void closePopUp();
    bool popUpShown() const;

    // The question as drawn.
    void appendTo(LogicScene& scene) const;

    LogicDialogs(const LogicDialogs&) = delete;
    LogicDialogs& operator=(const LogicDialogs&) = delete;

private:
    LogicContext& context_;
    LogicTree& tree_;
    const LogicProject& project_;
    std::function<void(bool)> answered_;
    QString message_;
    bool sheet_ = false;
};

} // namespace orvane::sim::logic
