/*
 * Turns the model's current state into the menu's items, each carrying the closure that acts on
 * the model when chosen. Titles, ticks and enabled states are fixed when the list is built, so it
 * must be rebuilt to show a change. The closures hold the model by reference, so it must outlive
 * the items.
 */
#include "OrvaneHub/MenuBarContent.h"

namespace orvane::hub {

using platform::LoginItemStatus;
using platform::MenuItem;

QString MenuBarContent::itemTitle(const family::MemberStatus& status, bool openDAWOnClick) {
    QString title = QStringLiteral("Ouvrir ");
    // The DAW is named only if the click would really open it: with the option on, a closed DAW
    // gives "Ouvrir D et A", a running one "Ouvrir A".
    if (openDAWOnClick && !status.isDAWRunning())
        title += status.member.dawName + QStringLiteral(" et ");
    title += status.member.appName;
    // An app that is running is not called absent, even without a ready copy, since a click can
    // still bring it forward.
    if (status.companionState().kind != family::CompanionState::Kind::ready && !status.isAppRunning())
        title += QStringLiteral(" (app absente)");
    return title;
}

QList<MenuItem> MenuBarContent::items(HubModel& model, const Actions& actions) {
    QList<MenuItem> items{MenuItem::button(QStringLiteral("Ouvrir la fenêtre des DAW"), actions.openTilesWindow,
                                           {QStringLiteral("Ctrl+O")}),
                          MenuItem::separator()};
    const auto installed = model.installedStatuses();
    if (installed.empty())
        items.append(MenuItem::text(QStringLiteral("Aucun DAW de la famille installé")));
    for (const family::MemberStatus& status : installed) {
        // Copied because the closure below is called long after this loop variable has gone.
        const family::FamilyMember member = status.member;
        MenuItem entry = MenuItem::button(itemTitle(status, model.openDAWOnClick()),
                                          [&model, member] { model.launch(member, LaunchMode::click); });
        // Greyed out during a launch, matching launch, which would ignore the request.
        entry.enabled = !model.launching().contains(member.id);
        items.append(entry);
    }
    items.append(MenuItem::separator());
    items.append(MenuItem::toggle(QStringLiteral("Mode automatique"), model.autoMode(),
                                  [&model] { model.setAutoMode(!model.autoMode()); }));
    items.append(MenuItem::toggle(QStringLiteral("Ouvrir aussi le DAW au clic"), model.openDAWOnClick(),
                                  [&model] { model.setOpenDAWOnClick(!model.openDAWOnClick()); }));
    QList<MenuItem> options;
    for (const DAWQuitAction::Value value : DAWQuitAction::allCases) {
        MenuItem option =
            MenuItem::button(DAWQuitAction(value).title(), [&model, value] { model.setDAWQuitAction(value); });
        option.checked = model.dawQuitAction() == value;
        options.append(option);
    }
    items.append(MenuItem::picker(QStringLiteral("Quand un DAW se ferme"), options));
    // An item awaiting approval is already registered, so it shows as on and a click removes it.
    const bool loginOn = model.loginItemStatus() == LoginItemStatus::enabled ||
                         model.loginItemStatus() == LoginItemStatus::requiresApproval;
    // Unlike the toggles above, which read the model at the click, this one reverses the value
    // shown when the menu was built.
    items.append(MenuItem::toggle(QStringLiteral("Ouvrir avec le Mac"), loginOn,
                                  [&model, loginOn] { model.setLoginItem(!loginOn); }));
    items.append(MenuItem::separator());
    items.append(MenuItem::button(QStringLiteral("Actualiser"), [&model] { model.refresh(); }));
    items.append(MenuItem::button(QStringLiteral("Exporter le diagnostic sur le Bureau"),
                                  [&model] { model.exportDiagnostic(); }));
    items.append(MenuItem::separator());
    items.append(MenuItem::button(QStringLiteral("À propos de OrvaneHub"), actions.showAbout));
    items.append(MenuItem::button(QStringLiteral("Quitter OrvaneHub"), actions.quit, {QStringLiteral("Ctrl+Q")}));
    return items;
}

} // namespace orvane::hub
