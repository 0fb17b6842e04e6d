#pragma once
// What the insertion centre is doing, or the outcome of its last operation
// (`InsertionCenter::Status`). Running is the only guard between insertions, chains and
// clean-ups; the status bar and the menu-bar extra show it.

#include <QString>

namespace orvane {

class InsertionStatus {
public:
    enum class Kind { running, success, failure, idle };

    // Idle.
    InsertionStatus() = default;

    static InsertionStatus running(const QString& text) { return {Kind::running, text}; }
    static InsertionStatus success(const QString& text) { return {Kind::success, text}; }
    static InsertionStatus failure(const QString& text) { return {Kind::failure, text}; }
    static InsertionStatus idle() { return {}; }

    Kind kind() const { return kind_; }
    // What is under way, the outcome message or the error message; empty when idle.
    const QString& text() const { return text_; }
    bool isRunning() const { return kind_ == Kind::running; }

    bool operator==(const InsertionStatus&) const = default;

private:
    InsertionStatus(Kind kind, const QString& text) : kind_(kind), text_(text) {}

    Kind kind_ = Kind::idle;
    QString text_;
};

} // namespace orvane
