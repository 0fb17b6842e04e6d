#pragma once
// The two failures of Logic's window finder, with the French sentence the journal and the results
// list show. Thrown by LogicWindowFinder's photograph.

#include <QByteArray>
#include <QString>
#include <exception>

namespace orvane::logic {

class LogicCaptureError : public std::exception {
public:
    enum class Case {
        logicWindowNotCapturable, // summary (of the window)
        noLogicPluginWindow,
    };

    static LogicCaptureError logicWindowNotCapturable(const QString& summary);
    static LogicCaptureError noLogicPluginWindow();

    Case kind() const { return kind_; }
    const QString& summary() const { return summary_; }
    QString description() const;
    const char* what() const noexcept override { return what_.constData(); }

    bool operator==(const LogicCaptureError& other) const { return kind_ == other.kind_ && summary_ == other.summary_; }

private:
    LogicCaptureError(Case kind, QString summary);

    Case kind_;
    QString summary_;
    QByteArray what_;
};

} // namespace orvane::logic
