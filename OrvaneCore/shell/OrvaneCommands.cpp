/*
 * Turns callbacks and the edition's name into lists of menu items, each action held as a closure.
 * The static functions need no object; the guide callback and the journal come from the
 * constructor. The export item of the help menu leads back to the object that built it, then to
 * the main queue.
 */
#include "OrvaneCore/shell/OrvaneCommands.h"

#include "OrvaneCore/insertion/InsertionCenter.h"
#include "OrvaneCore/model/Orvane.h"
#include "family/French.h"

namespace orvane {

using platform::MenuItem;

// The emptiness test runs before the move and leaves openGuide_ callable, so helpMenu() needs no
// check: calling an empty std::function throws.
OrvaneCommands::OrvaneCommands(InsertionCenter& journal, platform::MainQueue& queue, OpenGuide openGuide)
    : journal_(journal), queue_(queue),
      openGuide_(openGuide ? std::move(openGuide) : [](HelpDocument guide) { guide.open(); }) {}

QString OrvaneCommands::aboutTitle(const QString& appName) {
    return QString::fromUtf8("À propos ") + French::de(appName);
}

QString OrvaneCommands::helpTitle(const QString& appName) {
    return QStringLiteral("Aide ") + French::de(appName);
}

QList<MenuItem> OrvaneCommands::applicationMenu(std::function<void()> showAbout, std::function<void()> quit,
                                                QList<MenuItem> editionCommands) const {
    const QString name = Orvane::appName();
    QList<MenuItem> items{MenuItem::button(aboutTitle(name), std::move(showAbout)), MenuItem::separator()};
    // Without this test, an edition with no commands would get two separators in a row.
    if (!editionCommands.isEmpty())
        items << editionCommands << MenuItem::separator();
    items << MenuItem::button(QStringLiteral("Quitter ") + name, std::move(quit), {QStringLiteral("Ctrl+Q")});
    return items;
}

QList<MenuItem> OrvaneCommands::fileMenu(std::function<void()> showQuickSearch) {
    return {MenuItem::button(QStringLiteral("Recherche rapide"), std::move(showQuickSearch), {quickSearchShortcut})};
}

QList<MenuItem> OrvaneCommands::helpMenu() const {
    // The guide items hold their own copy of the callback, but the export item captures `this`:
    // the object must outlive the menu.
    const OpenGuide open = openGuide_;
    return {MenuItem::button(helpTitle(Orvane::appName()), [open] { open(HelpDocument::userGuide); },
                             {QStringLiteral("Ctrl+?"), QStringLiteral("F1")}),
            MenuItem::button(QStringLiteral("Guide d'installation"), [open] { open(HelpDocument::installGuide); }),
            MenuItem::separator(),
            MenuItem::button(QString::fromUtf8("Exporter le journal…"), [this] { exportJournal(); })};
}

void OrvaneCommands::exportJournal() const {
    const QString text = journal_.logText();
    const qsizetype count = qsizetype(journal_.entries().size());
    const QString appName = Orvane::appName();
    // The task holds the journal's address, not `this`: the journal must still exist when the
    // queue runs it.
    InsertionCenter* journal = &journal_;
    queue_.post([journal, text, count, appName] { journal->exportJournal(text, count, appName); });
}

} // namespace orvane
