#include "OrvaneHub/ui/OrvaneHubApp.h"

#include "OrvaneHub/HubAppDelegate.h"
#include "OrvaneHub/HubModel.h"
#include "OrvaneHub/MenuBarContent.h"
#include "OrvaneHub/ui/TilesWindow.h"
#include "platform/MainBundle.h"
#include "platform/SharedInstance.h"
#include "platform/TerminationSignal.h"
#include "platform/UserDefaults.h"
#include "platform/ui/DarkPalette.h"
#include "platform/ui/MenuAdapter.h"
#include "platform/ui/ProgramStart.h"
#include "platform/ui/QtPrompter.h"
#include "platform/ui/QtTranslations.h"
#include "platform/ui/SingleInstanceGuard.h"
#include "platform/ui/SymbolIcons.h"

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

QIcon trayIcon(bool autoMode) {
    return QIcon(platform::SymbolIcons::pixmap(
        autoMode ? QStringLiteral("square.grid.2x2.fill") : QStringLiteral("square.grid.2x2"), 22, Qt::white, 2));
}

void showAbout() {
    const platform::MainBundle& bundle = platform::MainBundle::shared();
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
    platform::UserDefaults::setStandardDomain(bundleIdentifier);
    platform::QtPrompter prompter;
    platform::SharedInstance<platform::Prompter>::Scope prompterScope(prompter);

    HubModel& model = HubModel::shared();
    HubAppDelegate delegate(model);
    delegate.applicationWillFinishLaunching(app.arguments());

    QPointer<TilesWindow> window;
    const bool hasTray = QSystemTrayIcon::isSystemTrayAvailable();
    const MenuBarContent::Actions actions{[&window] {
                                              window->show();
                                              window->raise();
                                              window->activateWindow();
                                          },
                                          [] { showAbout(); }, [] { QCoreApplication::quit(); }};
    const auto menu = [&model, &actions] { return MenuBarContent::items(model, actions); };
    window = new TilesWindow(model, hasTray ? std::function<QList<platform::MenuItem>()>() : menu);
    window->setAttribute(Qt::WA_QuitOnClose, false);
    model.setTilesWindowVisibleTest([&window] { return window && window->isVisible(); });

    std::unique_ptr<QSystemTrayIcon> tray;
    QMenu trayMenu;
    if (hasTray) {
        tray = std::make_unique<QSystemTrayIcon>(trayIcon(model.autoMode()));
        tray->setToolTip(QStringLiteral("OrvaneHub"));
        platform::MenuAdapter::attach(trayMenu, menu);
        tray->setContextMenu(&trayMenu);
        QObject::connect(tray.get(), &QSystemTrayIcon::activated,
                         [&trayMenu](QSystemTrayIcon::ActivationReason reason) {
                             if (reason == QSystemTrayIcon::Trigger)
                                 trayMenu.popup(QCursor::pos());
                         });
        QObject::connect(&model, &HubModel::autoModeChanged, tray.get(),
                         [&tray, &model] { tray->setIcon(trayIcon(model.autoMode())); });
        tray->show();
    }
    QObject::connect(&guard, &platform::SingleInstanceGuard::reopenRequested, &app, actions.openTilesWindow);

    if (delegate.applicationDidFinishLaunching())
        actions.openTilesWindow();

    const QString shots = qEnvironmentVariable(shotsVariable);
    if (!shots.isEmpty()) {
        QTimer::singleShot(800, &app, [&window, shots] {
            QDir().mkpath(shots);
            if (window && window->isVisible())
                window->grab().save(QDir(shots).filePath(QStringLiteral("tiles.png")));
            QCoreApplication::quit();
        });
    }
    const int status = app.exec();
    delete window;
    return status;
}

} // namespace orvane::hub
