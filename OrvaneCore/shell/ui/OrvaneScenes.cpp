/*
 * Registers the edition's four windows as factories and builds each one only when the registry
 * opens it. The library window gets the most work: its collaborators are completed, its menus
 * attached and its text fields filtered for the quick-search key. The coordinator receives the
 * registry's open action, so code that holds the coordinator can open a window by identifier; the
 * destructor takes that action back.
 */
#include "OrvaneCore/shell/ui/OrvaneScenes.h"

#include "OrvaneCore/insertion/InsertionCenter.h"
#include "OrvaneCore/layouts/ui/HiddenItemsView.h"
#include "OrvaneCore/layouts/ui/InsertionLogView.h"
#include "OrvaneCore/library/PluginLibrary.h"
#include "OrvaneCore/model/Orvane.h"
#include "OrvaneCore/shell/AppCoordinator.h"
#include "OrvaneCore/shell/ui/AboutPanel.h"
#include "OrvaneCore/uad/UADAuthorizationModel.h"
#include "OrvaneCore/uad/ui/UADAuthorizationView.h"
#include "platform/ui/MenuAdapter.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMenuBar>

namespace orvane {

OrvaneScenes::OrvaneScenes(AppCoordinator& coordinator, InsertionCenter& journal, std::function<void()> quit,
                           ContentViewWindow::Collaborators library, QObject* parent)
    : QObject(parent), coordinator_(coordinator), journal_(journal), quit_(std::move(quit)),
      libraryWindow_(std::move(library)), commands_(journal) {
    // An InsertionCenter given by the caller wins; otherwise the library window and the log window
    // share this journal.
    if (!libraryWindow_.content.insertions)
        libraryWindow_.content.insertions = &journal_;
    windows_.add({AppCoordinator::libraryWindowID, QStringLiteral("Bibliothèque de plugins"), QSize(1100, 720),
                  [this] { return makeLibraryWindow(); }});
    // The three others open beside the library window, at their own size.
    const QString beside = AppCoordinator::libraryWindowID;
    windows_.add({hiddenItemsWindowID, QString::fromUtf8("Éléments masqués"), QSize(520, 480),
                  [this] { return new HiddenItemsView(coordinator_.library(), coordinator_.library().hiddenItems()); },
                  beside});
    windows_.add({uadAuthorizationsWindowID, QStringLiteral("Plugins UAD autorisés"), QSize(720, 680),
                  [this] {
                      // The window's state lives as long as the window.
                      auto* model = new UADAuthorizationModel(coordinator_.library());
                      auto* view = new UADAuthorizationView(*model);
                      // The view takes a reference, so the model has to exist first and is handed
                      // over afterwards; it is then destroyed with the view when the window
                      // closes.
                      model->setParent(view);
                      return view;
                  },
                  beside});
    windows_.add({logWindowID, QStringLiteral("Journal d'insertion"), QSize(720, 420),
                  [this] { return makeLogWindow(); }, beside});
    coordinator_.setOpenWindowAction(windows_.openWindowAction());
}

OrvaneScenes::~OrvaneScenes() {
    // The coordinator may live on, so it must not keep an action for windows that are about to go.
    coordinator_.setOpenWindowAction({});
    delete about_.data();
}

QWidget* OrvaneScenes::makeLibraryWindow() {
    ContentViewWindow::Collaborators collaborators = libraryWindow_;
    if (!collaborators.content.openWindow)
        collaborators.content.openWindow = windows_.openWindowAction();
    if (!collaborators.content.showQuickSearch)
        collaborators.content.showQuickSearch = [this] { coordinator_.showQuickSearch(); };
    auto* window = new ContentViewWindow(coordinator_.library(), collaborators);
    QMenuBar* bar = window->menuBar();
    // editionCommands_ is read when the callback runs, so commands set after the window was made
    // still appear.
    platform::MenuAdapter::attach(*bar->addMenu(Orvane::appName()), [this] {
        return commands_.applicationMenu([this] { showAboutPanel(); }, quit_,
                                         editionCommands_ ? editionCommands_() : QList<platform::MenuItem>());
    });
    platform::MenuAdapter::attach(
        *bar->addMenu(QStringLiteral("Fichier")),
        [show = collaborators.content.showQuickSearch] { return OrvaneCommands::fileMenu(show); });
    // A text field takes Ctrl+K for itself (delete to the end of the line); the window's quick
    // search comes first.
    for (QLineEdit* field : window->findChildren<QLineEdit*>())
        field->installEventFilter(this);
    platform::MenuAdapter::attach(*bar->addMenu(QStringLiteral("Aide")), [this] { return commands_.helpMenu(); });
    // Read once, here: the fallback has to be set before the library window is opened.
    if (menuBarExtraFallback_)
        menuBarExtraFallback_(*bar);
    return window;
}

bool OrvaneScenes::eventFilter(QObject* watched, QEvent* event) {
    // Qt first offers a shortcut key to the focused widget as a ShortcutOverride, and accepting it
    // would make the key ordinary input. Ignoring the event and returning true keeps the field
    // from seeing it, so the key goes on to the shortcut.
    if (event->type() == QEvent::ShortcutOverride) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (QKeySequence(key->keyCombination()) == QKeySequence(OrvaneCommands::quickSearchShortcut)) {
            event->ignore();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

QWidget* OrvaneScenes::makeLogWindow() {
    return new InsertionLogView(journal_);
}

void OrvaneScenes::showAboutPanel() {
    // Closing deletes the panel and clears the QPointer, so the next call makes a new one.
    if (!about_) {
        about_ = new AboutPanel;
        about_->setAttribute(Qt::WA_DeleteOnClose);
    }
    about_->present();
}

} // namespace orvane
