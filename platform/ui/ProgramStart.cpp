/*
 * Reads the command line and probes for a display before a GUI application object exists. answer()
 * parses with parser_; if nothing was asked or refused, missingDisplay() walks the platforms from
 * platformsTried(), and no message from it means the program goes on. Otherwise a temporary
 * QCoreApplication carries the French translations and a second parser supplies the words to
 * print. isSet() and value() read parser_, so they depend on answer() having run.
 */
#include "platform/ui/ProgramStart.h"

#include "platform/MainBundle.h"
#include "platform/ui/QtTranslations.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <xcb/xcb.h>

#include <cstdio>

namespace orvane::platform {

namespace {

const QString helpOption = QStringLiteral("help");
const QString versionOption = QStringLiteral("version");

// The options the application object takes out of the command line for itself.
QList<QCommandLineOption> qtOptions() {
    // Listed so that the parser accepts Qt's own options instead of refusing them as unknown. The
    // first group takes a value, the second stands alone, and all are kept out of the help.
    QList<QCommandLineOption> options;
    for (const char* name :
         {"platform", "platformpluginpath", "platformtheme", "plugin", "qmljsdebugger", "qwindowgeometry",
          "qwindowicon", "qwindowtitle", "session", "display", "geometry", "style", "stylesheet"})
        options.append(QCommandLineOption(QString::fromLatin1(name), QString(), QStringLiteral("value")));
    for (const char* name : {"reverse", "widgetcount"})
        options.append(QCommandLineOption(QString::fromLatin1(name)));
    for (QCommandLineOption& option : options)
        option.setFlags(QCommandLineOption::HiddenFromHelp);
    return options;
}

// The platforms Qt tries, in its order: -platform, else QT_QPA_PLATFORM, else by the session.
QStringList platformsTried(const QCommandLineParser& parser) {
    QString names = parser.isSet(QStringLiteral("platform")) ? parser.value(QStringLiteral("platform"))
                                                             : qEnvironmentVariable("QT_QPA_PLATFORM");
    if (names.isEmpty()) {
        const QString desktops =
            (qEnvironmentVariable("XDG_CURRENT_DESKTOP") + qEnvironmentVariable("XDG_SESSION_DESKTOP")).toLower();
        // A GNOME desktop gets xcb even in a Wayland session; other Wayland sessions try wayland
        // first, then xcb.
        const bool wayland =
            qEnvironmentVariable("XDG_SESSION_TYPE") == QLatin1String("wayland") && !desktops.contains("gnome");
        names = wayland ? QStringLiteral("wayland;xcb") : QStringLiteral("xcb");
    }
    // Parameters after a colon are dropped: "wayland:a;xcb" becomes wayland and xcb.
    QStringList platforms;
    for (const QString& entry : names.split(u';', Qt::SkipEmptyParts))
        platforms << entry.section(u':', 0, 0).trimmed();
    return platforms;
}

// What was tried in vain ("DISPLAY « :5 » injoignable"); none when a display answers or Qt
// tries a platform that needs none (offscreen…), which is then Qt's own affair.
std::optional<QString> missingDisplay(const QCommandLineParser& parser) {
    // One reachable display ends the search; a message is returned when each platform tried has
    // failed. For xcb the test is a real connection, for Wayland just the existence of the socket.
    QStringList tried;
    for (const QString& platform : platformsTried(parser)) {
        if (platform == QLatin1String("xcb")) {
            const QString display = parser.isSet(QStringLiteral("display")) ? parser.value(QStringLiteral("display"))
                                                                            : qEnvironmentVariable("DISPLAY");
            if (display.isEmpty()) {
                tried << QStringLiteral("DISPLAY non défini");
                continue;
            }
            // xcb_connect() returns a connection object even on failure, so the error state is
            // what tells, and the object is released in both cases.
            xcb_connection_t* connection = xcb_connect(display.toLocal8Bit().constData(), nullptr);
            const bool reached = !xcb_connection_has_error(connection);
            xcb_disconnect(connection);
            if (reached)
                return std::nullopt;
            tried << QStringLiteral("DISPLAY « %1 » injoignable").arg(display);
        } else if (platform.startsWith(QLatin1String("wayland"))) {
            const QString socket = qEnvironmentVariable("WAYLAND_DISPLAY", QStringLiteral("wayland-0"));
            // filePath() leaves an absolute name as it is, so WAYLAND_DISPLAY may hold a full
            // path.
            if (QFileInfo::exists(QDir(qEnvironmentVariable("XDG_RUNTIME_DIR")).filePath(socket)))
                return std::nullopt;
            tried << QStringLiteral("Wayland « %1 » injoignable").arg(socket);
        } else {
            return std::nullopt;
        }
    }
    return tried.join(QStringLiteral(", "));
}

void write(std::FILE* stream, const QString& text) {
    std::fputs(text.toLocal8Bit().constData(), stream);
}

} // namespace

ProgramStart::ProgramStart(Program program) : program_(std::move(program)) {}

void ProgramStart::configure(QCommandLineParser& parser) const {
    // Reads -platform as one long option, as Qt does, rather than as the separate letters p, l, a
    // and so on.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(program_.description);
    parser.addOption(QCommandLineOption({QStringLiteral("h"), helpOption}, QStringLiteral("Affiche cette aide.")));
    parser.addOption(QCommandLineOption({QStringLiteral("v"), versionOption}, QStringLiteral("Affiche la version.")));
    parser.addOptions(program_.options);
    parser.addOptions(qtOptions());
}

QString ProgramStart::versionLine() const {
    // The link names the running executable itself, whatever argv[0] says.
    const Bundle bundle = MainBundle::forExecutable(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).bundle;
    const QString version = bundle.string(QStringLiteral("CFBundleShortVersionString")).value_or(QStringLiteral("?"));
    // Without a build number the version stands in for it and the parentheses go: version 1.2 with
    // build 34 prints "1.2 (34)" after the name, version 1.2 alone prints "1.2".
    const QString build = bundle.string(QStringLiteral("CFBundleVersion")).value_or(version);
    return build == version ? QStringLiteral("%1 %2\n").arg(program_.name, version)
                            : QStringLiteral("%1 %2 (%3)\n").arg(program_.name, version, build);
}

std::optional<int> ProgramStart::answer(int argc, char** argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    configure(parser_);
    // parse() reports an error and returns, where process() would end the program by itself. A
    // program that reads its own arguments is not refused here.
    const bool refused = !parser_.parse(arguments) && !program_.readsOwnArguments;
    const bool asked = parser_.isSet(helpOption) || parser_.isSet(versionOption);
    std::optional<QString> missing;
    if (!asked && !refused) {
        const bool noneNamed = qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") &&
                               qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
        // The variable has to be set before the application object is created, since Qt picks its
        // platform at that point. If one of the three variables is set, the display is checked
        // instead.
        if (program_.offscreenWithoutDisplay && noneNamed)
            qputenv("QT_QPA_PLATFORM", "offscreen");
        else
            missing = missingDisplay(parser_);
        if (!missing) {
            // A static setter, usable before the application object exists.
            if (!program_.desktopFileName.isEmpty())
                QGuiApplication::setDesktopFileName(program_.desktopFileName);
            return std::nullopt;
        }
    }

    // Qt's words in the answer (the usage, its errors) are French once its translations are
    // installed, which takes an application object; this one needs no display.
    int count = argc;
    // The application keeps a reference to its count and may lower it as it takes out options, so
    // it gets a copy.
    QCoreApplication application(count, argv);
    QtTranslations::install(application);
    // A new parser is needed because parser_ already holds these options and would refuse the same
    // names a second time.
    QCommandLineParser french;
    configure(french);
    french.parse(arguments);
    // Help goes before version, and both before a refusal: --help beside an unknown option prints
    // the help and returns 0.
    if (french.isSet(helpOption)) {
        write(stdout, french.helpText());
        return 0;
    }
    if (french.isSet(versionOption)) {
        write(stdout, versionLine());
        return 0;
    }
    if (refused) {
        // value(0) gives an empty string when there are no arguments at all, where at(0) would be
        // out of range.
        write(stderr, QStringLiteral("%1 : %2\nEssayez « %3 --help ».\n")
                          .arg(program_.name, french.errorText(), QFileInfo(arguments.value(0)).fileName()));
        return usageStatus;
    }
    // The message is present here: with nothing asked and nothing refused, the case without one
    // has returned above.
    write(stderr, QStringLiteral("%1 : aucun affichage graphique (%2) ; lancez-le depuis une session de bureau.\n")
                      .arg(program_.name, *missing));
    return noDisplayStatus;
}

} // namespace orvane::platform
