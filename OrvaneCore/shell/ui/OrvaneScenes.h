#pragma once
// The whole interface of an edition: its four windows by identifier ("library" with the main
// menu's application, File and Help commands, "hidden-items", "uad-authorizations", "log") and
// the About panel. Built by the edition's program with the shared coordinator and journal; it
// hands the coordinator the registry's open-window action.

#include "OrvaneCore/shell/OrvaneCommands.h"
#include "OrvaneCore/shell/ui/AboutPanel.h"
#include "OrvaneCore/shell/ui/ContentViewWindow.h"
#include "OrvaneCore/shell/ui/WindowRegistry.h"

#include <QObject>
#include <QPointer>
#include <functional>

namespace orvane {

class AppCoordinator;
class InsertionCenter;

class OrvaneScenes : public QObject {
    Q_OBJECT

public:
    static inline const QString hiddenItemsWindowID = QStringLiteral("hidden-items");
    static inline const QString uadAuthorizationsWindowID = QStringLiteral("uad-authorizations");
    static inline const QString logWindowID = QStringLiteral("log");

    // `quit` is the application menu's Quit; `library` gives the library window what it reaches
    // besides the library (the shared instances by default).
    OrvaneScenes(AppCoordinator& coordinator, InsertionCenter& journal, std::function<void()> quit,
                 ContentViewWindow::Collaborators library = {}, QObject* parent = nullptr);
    ~OrvaneScenes() override;

    WindowRegistry& windows() { return windows_; }
    const OrvaneCommands& commands() const { return commands_; }

    void showAboutPanel();
    // Adds the menu-bar extra's menu to the library window's bar where no tray shows it.
    void setMenuBarExtraFallback(std::function<void(QMenuBar&)> attach) { menuBarExtraFallback_ = std::move(attach); }
    // The edition's own commands of the application menu, built each time it opens.
    void setEditionCommands(std::function<QList<platform::MenuItem>()> build) { editionCommands_ = std::move(build); }
    // The open About panel, else null.
    AboutPanel* aboutPanel() const { return about_.data(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* makeLibraryWindow();
    QWidget* makeLogWindow();

    AppCoordinator& coordinator_;
    InsertionCenter& journal_;
    std::function<void()> quit_;
    ContentViewWindow::Collaborators libraryWindow_;
    OrvaneCommands commands_;
    WindowRegistry windows_;
    QPointer<AboutPanel> about_;
    std::function<void(QMenuBar&)> menuBarExtraFallback_;
    std::function<QList<platform::MenuItem>()> editionCommands_;
};

} // namespace orvane
