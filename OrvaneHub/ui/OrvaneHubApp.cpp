/*
 * Starts the program and wires its parts inside one function, whose locals live for as long as the
 * event loop runs. Command-line answers come first, then the QApplication, the single-instance
 * claim, the look and the settings domain, and only then the model, its delegate, the window and
 * the tray. Many lambdas hold these locals by reference, so the order of declaration and the end
 * of the function matter as much as the calls.
 */
#include "OrvaneHub/ui/OrvaneHubApp.h"

#include "OrvaneHub/HubAppDelegate.h"
#include "OrvaneHub/HubModel.h"
#include "OrvaneHub/MenuBarContent.h"
#include "OrvaneHub/ui/TilesWindow.h"
#include "platform/MainBundle.h"
#include "platform/MainQueue.h"
#include "platform/SharedInstance.h"
#include "platform/TerminationSignal.h"
#include "platform/UserDefaults.h"
#include "platform/X11TrayColour.h"
#include "platform/ui/DarkPalette.h"
#include "platform/ui/MenuAdapter.h"
#include "platform/ui/ProgramStart.h"
#include "platform/ui/QtPrompter.h"
#include "platform/ui/QtTranslations.h"
#include "platform/ui/SingleInstanceGuard.h"
#include "platform/ui/SymbolIcons.h"
#include "platform/ui/TrayWatch.h"

#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QSystemTrayIcon>
#include <QTimer>

#include <cstdio>

namespace orvane::hub {

namespace {

const QString bundleIdentifier = QStringLiteral("org.orvane.OrvaneHub");

// In the colour the panel asks for; white, as on a dark menu bar, when it says nothing.
QIcon trayIcon(bool autoMode, std::optional<QColor> panelColour) {
    // The filled symbol stands for the automatic mode and the outlined one for the manual mode, so
    // the tray shows the mode without opening the menu.
    return QIcon(platform::SymbolIcons::pixmap(autoMode ? QStringLiteral("square.grid.2x2.fill")
                                                        : QStringLiteral("square.grid.2x2"),
                                               22, panelColour.value_or(Qt::white), 2));
}

void showAbout() {
    const platform::MainBundle& bundle = platform::MainBundle::shared();
    // A key absent from the bundle shows as "?" so the box still opens.
    const QString version =
        bundle.bundle.string(QStringLiteral("CFBundleShortVersionString")).value_or(QStringLiteral("?"));
    const QString build = bundle.bundle.string(QStringLiteral("CFBundleVersion")).value_or(QStringLiteral("?"));
    QMessageBox about;
    about.setWindowTitle(QStringLiteral("À propos de OrvaneHub"));
    about.setTextFormat(Qt::PlainText);
    about.setText(QStringLiteral("OrvaneHub"));
    about.setInformativeText(
        QStringLiteral("Version %1 (%2)\n\nOuvre l'app Orvane de votre DAW quand il démarre, et la "
                       "referme quand il se ferme, jamais pendant une capture.")
            .arg(version, build));
    about.setIconPixmap(QApplication::windowIcon().pixmap(64, 64));
    about.exec();
}

} // namespace

int OrvaneHubApp::run(int& argc, char** argv) {
    platform::ProgramStart start(
        {.name = QStringLiteral("OrvaneHub"),
         .description =
             QStringLiteral("Ouvre l'app Orvane de votre DAW quand il démarre, et la referme quand il se ferme."),
         .options = {QCommandLineOption(
             QStringLiteral("login-item"),
             QStringLiteral("Démarrage à l'ouverture de session : la fenêtre reste fermée."))},
         .desktopFileName = bundleIdentifier});
    // A status here means the arguments have been dealt with, and the program returns before it
    // makes the QApplication; without one the start goes on.
    if (const std::optional<int> status = start.answer(argc, argv))
        return *status;
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("OrvaneHub"));
    app.setApplicationDisplayName(QStringLiteral("OrvaneHub"));
    app.setOrganizationName(QStringLiteral("Orvane"));
    app.setOrganizationDomain(QStringLiteral("org.orvane"));
    app.setQuitOnLastWindowClosed(HubAppDelegate::shouldTerminateAfterLastWindowClosed);
    platform::TerminationSignal termination;
    QObject::connect(&termination, &platform::TerminationSignal::requested, &app, &QCoreApplication::quit);

    // Claimed before the model, window and tray exist, so a start that is handed over leaves with
    // 0 without building them. A failed claim is not fatal: the program goes on as if it were the
    // first, after a line on stderr.
    platform::SingleInstanceGuard guard(bundleIdentifier);
    switch (guard.claim()) {
    case platform::SingleInstanceGuard::Claim::handedOver:
        return 0;
    case platform::SingleInstanceGuard::Claim::failed:
        std::fprintf(stderr, "OrvaneHub: cannot listen on %s; running without the single-instance guard\n",
                     qPrintable(guard.socketPath()));
        break;
    case platform::SingleInstanceGuard::Claim::first:
        break;
    }
    QObject::connect(&guard, &platform::SingleInstanceGuard::quitRequested, &app, &QCoreApplication::quit);

    platform::DarkPalette::install(app);
    platform::QtTranslations::install(app);
    const platform::MainBundle& bundle = platform::MainBundle::shared();
    if (const auto icon = bundle.resourcePath(QStringLiteral("OrvaneHub"), QStringLiteral("png")))
        app.setWindowIcon(QIcon(*icon));
    // The domain and the prompter are both in place before the model is asked for below.
    platform::UserDefaults::setStandardDomain(bundleIdentifier);
    platform::QtPrompter prompter;
    platform::SharedInstance<platform::Prompter>::Scope prompterScope(prompter);

    HubModel& model = HubModel::shared();
    HubAppDelegate delegate(model);
    delegate.applicationWillFinishLaunching(app.arguments());

    QPointer<TilesWindow> window;
    const bool hasTray = QSystemTrayIcon::isSystemTrayAvailable();
    // The window needs the menu, the menu needs these actions, and the actions need the window.
    // Capturing the pointer by reference breaks that circle: it is still null here, so the first
    // action must not run before the window is assigned below.
    const MenuBarContent::Actions actions{[&window] {
                                              window->show();
                                              window->raise();
                                              window->activateWindow();
                                          },
                                          [] { showAbout(); }, [] { QCoreApplication::quit(); }};
    const auto menu = [&model, &actions] { return MenuBarContent::items(model, actions); };
    // An empty function tells the window to make no menu button. Without a tray at the start it
    // gets the same builder that fills the tray's menu.
    window = new TilesWindow(model, hasTray ? std::function<QList<platform::MenuItem>()>() : menu);
    // Takes the window out of Qt's count for quitting on the last closed window, so closing it
    // leaves the program running.
    window->setAttribute(Qt::WA_QuitOnClose, false);
    // The pointer is tested first, so the answer is simply false when there is no window.
    model.setTilesWindowVisibleTest([&window] { return window && window->isVisible(); });

    // The tray may come after the Hub (the panel still starting at a login start): taken when it comes.
    platform::X11TrayColour panel;
    std::unique_ptr<QSystemTrayIcon> tray;
    QMenu trayMenu;
    platform::MenuAdapter::attach(trayMenu, menu);
    // Does nothing until the tray exists. A change of mode or panel colour before that is not
    // lost, because the icon is drawn from the current values as soon as the tray is made.
    const auto drawTrayIcon = [&tray, &model, &panel] {
        if (tray)
            tray->setIcon(trayIcon(model.autoMode(), panel.foreground()));
    };
    platform::TrayWatch trayWatch([] { return QSystemTrayIcon::isSystemTrayAvailable(); },
                                  platform::MainQueue::shared());
    QObject::connect(&trayWatch, &platform::TrayWatch::appeared, &app, [&tray, &trayMenu, &drawTrayIcon] {
        tray = std::make_unique<QSystemTrayIcon>();
        drawTrayIcon();
        tray->setToolTip(QStringLiteral("OrvaneHub"));
        tray->setContextMenu(&trayMenu);
        // The context menu set above answers the context click; this adds the same menu, at the
        // pointer, for a plain click.
        QObject::connect(tray.get(), &QSystemTrayIcon::activated,
                         [&trayMenu](QSystemTrayIcon::ActivationReason reason) {
                             if (reason == QSystemTrayIcon::Trigger)
                                 trayMenu.popup(QCursor::pos());
                         });
        tray->show();
    });
    QObject::connect(&model, &HubModel::autoModeChanged, &app, drawTrayIcon);
    QObject::connect(&panel, &platform::X11TrayColour::changed, &app, drawTrayIcon);
    // Started after its signal is connected, so a tray found at once is not missed.
    trayWatch.start();
    // A later start of the program that reaches this instance brings the window to the front.
    QObject::connect(&guard, &platform::SingleInstanceGuard::reopenRequested, &app, actions.openTilesWindow);

    // The delegate decides whether this start shows the window; otherwise it stays hidden until an
    // action opens it.
    if (delegate.applicationDidFinishLaunching())
        actions.openTilesWindow();

    const QString shots = qEnvironmentVariable(shotsVariable);
    if (!shots.isEmpty()) {
        // The 800 ms leave the event loop time to show and paint the window. If it is not visible
        // by then no picture is written, but the program quits all the same.
        QTimer::singleShot(800, &app, [&window, shots] {
            QDir().mkpath(shots);
            if (window && window->isVisible())
                window->grab().save(QDir(shots).filePath(QStringLiteral("tiles.png")));
            QCoreApplication::quit();
        });
    }
    const int status = app.exec();
    // A QPointer does not own its object and the window has no parent, so it is deleted by hand,
    // while the application, the model reference and the menu's captures are still there.
    delete window;
    return status;
}

} // namespace orvane::hub
