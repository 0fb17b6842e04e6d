#include "OrvaneCore/shell/ui/OrvaneScenes.h"

#include "OrvaneCore/insertion/InsertionCenter.h"
#include "OrvaneCore/layouts/ui/HiddenItemsView.h"
#include "OrvaneCore/layouts/ui/InsertionLogView.h"
#include "OrvaneCore/library/PluginLibrary.h"
#include "OrvaneCore/model/Orvane.h"
#include "OrvaneCore/shell/AppCoordinator.h"
#include "OrvaneCore/shell/ui/AboutPanel.h"
#include "OrvaneCore/shell/ui/LibraryScreen.h"
#include "OrvaneCore/uad/UADAuthorizationModel.h"
#include "OrvaneCore/uad/ui/UADAuthorizationView.h"
#include "platform/ui/MenuAdapter.h"

#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QVBoxLayout>

namespace orvane {

namespace {

// A window whose own content comes later: its title and a line saying so.
QWidget* makePendingWindow(const QString& text) {
    auto* window = new QWidget;
    auto* layout = new QVBoxLayout(window);
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    QPalette secondary = label->palette();
    secondary.setColor(QPalette::WindowText, window->palette().color(QPalette::PlaceholderText));
    label->setPalette(secondary);
    layout->addWidget(label);
    return window;
}

} // namespace

OrvaneScenes::OrvaneScenes(AppCoordinator& coordinator, InsertionCenter& journal, std::function<void()> quit,
                           QObject* parent)
    : QObject(parent), coordinator_(coordinator), journal_(journal), quit_(std::move(quit)), commands_(journal) {
    windows_.add({AppCoordinator::libraryWindowID, QStringLiteral("Bibliothèque de plugins"), QSize(1100, 720),
                  [this] { return makeLibraryWindow(); }});
    windows_.add({hiddenItemsWindowID, QString::fromUtf8("Éléments masqués"), QSize(520, 480), [this] {
                      return new HiddenItemsView(coordinator_.library(), coordinator_.library().hiddenItems());
                  }});
    windows_.add({uadAuthorizationsWindowID, QStringLiteral("Plugins UAD autorisés"), QSize(720, 680), [this] {
                      // The window's state lives as long as the window.
                      auto* model = new UADAuthorizationModel(coordinator_.library());
                      auto* view = new UADAuthorizationView(*model);
                      model->setParent(view);
                      return view;
                  }});
    windows_.add(
        {logWindowID, QStringLiteral("Journal d'insertion"), QSize(720, 420), [this] { return makeLogWindow(); }});
    coordinator_.setOpenWindowAction(windows_.openWindowAction());
}

OrvaneScenes::~OrvaneScenes() {
    coordinator_.setOpenWindowAction({});
    delete about_.data();
}

QWidget* OrvaneScenes::makeLibraryWindow() {
    auto* window = new QMainWindow;
    window->setCentralWidget(new LibraryScreen(coordinator_.library(), journal_,
                                               {.openWindow = [this](const QString& id) { windows_.open(id); }}));
    QMenuBar* bar = window->menuBar();
    platform::MenuAdapter::attach(*bar->addMenu(Orvane::appName()),
                                  [this] { return commands_.applicationMenu([this] { showAboutPanel(); }, quit_); });
    platform::MenuAdapter::attach(*bar->addMenu(QStringLiteral("Aide")), [this] { return commands_.helpMenu(); });
    if (menuBarExtraFallback_)
        menuBarExtraFallback_(*bar);
    return window;
}

QWidget* OrvaneScenes::makeLogWindow() {
    return new InsertionLogView(journal_);
}

void OrvaneScenes::showAboutPanel() {
    if (!about_) {
        about_ = new AboutPanel;
        about_->setAttribute(Qt::WA_DeleteOnClose);
    }
    about_->present();
}

} // namespace orvane
