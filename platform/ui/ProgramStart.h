#pragma once
// What each program's main() does with its command line before it makes its application object,
// which needs a display: it answers --help and --version, refuses an option it does not know, and
// says in one line that there is no display instead of Qt's abort. Qt's own options (-platform,
// -display, -style…) are taken as the application object takes them.
//
//     ProgramStart start({.name = "OrvaneHub", .description = "…", .options = {{"login-item", "…"}}});
//     if (const std::optional<int> status = start.answer(argc, argv))
//         return *status;

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QList>
#include <QString>
#include <optional>

namespace orvane::platform {

class ProgramStart {
public:
    struct Program {
        QString name;        // how its messages begin: "LogicOrvane"
        QString description; // the line under the usage in its help, in French
        // Its own options, besides --help, --version and Qt's.
        QList<QCommandLineOption> options = {};
        // Its own parser reads its other arguments and refuses those it does not know.
        bool readsOwnArguments = false;
        // Named no display at all, it draws offscreen (QT_QPA_PLATFORM is set so for the simulated
        // DAWs, which serve their trees all the same); only a display named in vain is missing.
        bool offscreenWithoutDisplay = false;
        // The base name of its desktop entry ("org.orvane.LogicOrvane"), told to Qt as it goes on.
        QString desktopFileName = {};
    };

    static constexpr int usageStatus = 2;
    static constexpr int noDisplayStatus = 1;

    explicit ProgramStart(Program program);

    // None: the program goes on. Otherwise the status it ends with, once the answer is written:
    // the help or the version on stdout (0), an unknown option (usageStatus) or the missing
    // display (noDisplayStatus) on stderr.
    std::optional<int> answer(int argc, char** argv);

    // After answer(): one of the program's own options, as last given.
    bool isSet(const QString& option) const { return parser_.isSet(option); }
    QString value(const QString& option) const { return parser_.value(option); }

private:
    void configure(QCommandLineParser& parser) const;
    QString versionLine() const;

    Program program_;
    QCommandLineParser parser_;
};

} // namespace orvane::platform
