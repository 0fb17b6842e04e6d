#pragma once
// The commands of an edition's main menu, as menu descriptions: the application menu (About,
// Quit), the File menu (the quick search) and the Help menu (the two guides and the journal
// export). The library window's menu
// bar shows them through MenuAdapter.

#include "OrvaneCore/model/HelpDocument.h"
#include "platform/MainQueue.h"
#include "platform/MenuItem.h"

#include <QList>
#include <functional>

namespace orvane {

class InsertionCenter;

class OrvaneCommands {
public:
    using OpenGuide = std::function<void(HelpDocument)>;

    // `openGuide` unset: HelpDocument::open.
    explicit OrvaneCommands(InsertionCenter& journal, platform::MainQueue& queue = platform::MainQueue::shared(),
                            OpenGuide openGuide = {});

    // "À propos de LogicOrvane", "À propos d'AbletonOrvane".
    static QString aboutTitle(const QString& appName);
    // "Aide de LogicOrvane".
    static QString helpTitle(const QString& appName);

    // About, a separator, then Quit on Ctrl+Q.
    // The edition's own commands, when it has any, come after About, in a group of their own.
    QList<platform::MenuItem> applicationMenu(std::function<void()> showAbout, std::function<void()> quit,
                                              QList<platform::MenuItem> editionCommands = {}) const;
    static inline const QString quickSearchShortcut = QStringLiteral("Ctrl+K");

    // "Recherche rapide" on Ctrl+K.
    static QList<platform::MenuItem> fileMenu(std::function<void()> showQuickSearch);
    // The user guide (Ctrl+? and F1), the installation guide, a separator, the journal export.
    QList<platform::MenuItem> helpMenu() const;

    // Takes the journal's text and size now and writes them to the Desktop from the main queue.
    void exportJournal() const;

private:
    InsertionCenter& journal_;
    platform::MainQueue& queue_;
    OpenGuide openGuide_;
};

} // namespace orvane
