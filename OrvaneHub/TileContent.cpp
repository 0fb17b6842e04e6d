/*
 * Prepares what a member's tile shows and the items of its own menu, from one scanned status and
 * the model's settings. make fills in texts and flags without changing the model, while menu
 * returns items whose closures launch the member, change its preferred DAW copy or reveal a copy
 * through the function supplied. Both ask the model's dawCopy for the DAW copy, so tile, menu and
 * launch follow the same order of choice.
 */
#include "OrvaneHub/TileContent.h"

#include "family/French.h"

#include <algorithm>

namespace orvane::hub {

using family::AppCopy;
using family::CompanionState;
using platform::MenuItem;

TileContent TileContent::make(const family::MemberStatus& status, const HubModel& model) {
    const family::FamilyMember& member = status.member;
    TileContent tile;
    tile.dawCopy = model.dawCopy(status);
    tile.dawName = member.dawName;
    tile.launching = model.launching().contains(member.id);
    if (tile.dawCopy) {
        tile.subtitle = tile.dawCopy->shortLabel();
        // The count appears only when there is a choice: three copies add " · 3 copies", a single
        // one adds nothing.
        if (status.dawCopies.size() >= 2)
            tile.subtitle += QStringLiteral(" · %1 copies").arg(status.dawCopies.size());
    }
    tile.dawOpen = status.isDAWRunning();
    tile.dawLine = member.dawName + (tile.dawOpen ? QStringLiteral(" ouvert") : QStringLiteral(" fermé"));
    tile.appOpen = status.isAppRunning();

    const CompanionState state = status.companionState();
    switch (state.kind) {
    case CompanionState::Kind::ready: {
        tile.appBlock = AppBlock::ready;
        // Set only in the ready case, so it stays empty whenever the app has no launchable copy;
        // front() relies on ready carrying at least one.
        tile.readyAppCopy = state.copies.front();
        tile.appLine = tile.readyAppCopy->shortLabel() + QStringLiteral(" · ") +
                       (tile.appOpen ? QStringLiteral("ouverte") : QStringLiteral("fermée"));
        // A capture is shown only in the ready block; the other two states use the warning texts
        // instead.
        const auto capture = model.captures().constFind(member.id);
        if (capture != model.captures().cend()) {
            tile.captureLabel = QStringLiteral("Capture en cours") +
                                (capture->label ? QStringLiteral(" (%1)").arg(*capture->label) : QString());
            tile.captureHelp = QStringLiteral("Le Hub ne fermera pas %1 pendant la capture.").arg(member.appName);
        }
        break;
    }
    case CompanionState::Kind::elsewhere: {
        tile.appBlock = AppBlock::elsewhere;
        tile.warningTitle = QStringLiteral("Installez %1 dans Applications").arg(member.appName);
        // Same treatment as in HubModel::explanation: each location once, sorted, so the text does
        // not depend on the scan order.
        QStringList labels;
        for (const AppCopy& copy : state.copies) {
            if (!labels.contains(copy.location.label()))
                labels.append(copy.location.label());
        }
        std::sort(labels.begin(), labels.end());
        tile.warningDetail = QStringLiteral("copie trouvée : ") + labels.join(QStringLiteral(", "));
        break;
    }
    case CompanionState::Kind::missing:
        tile.appBlock = AppBlock::missing;
        tile.warningTitle = member.appName + QStringLiteral(" non installée");
        break;
    }

    // The explanation replaces the help only if a click could not bring the app up. An app already
    // running without a ready copy keeps the normal text: "Ouvre D, puis A." with the option on
    // and the DAW closed, otherwise "Ouvre A."
    if (state.kind != CompanionState::Kind::ready && !tile.appOpen)
        tile.help = model.explanation(status);
    else
        tile.help = QStringLiteral("Ouvre ") +
                    (model.openDAWOnClick() && !tile.dawOpen ? member.dawName + QStringLiteral(", puis ") : QString()) +
                    member.appName + u'.';
    return tile;
}

// Builds the menu for one member. The closures keep their own copies of the member and of the app
// copies, but refer to the model, which must outlive the items.
QList<MenuItem> TileContent::menu(const family::MemberStatus& status, HubModel& model,
                                  const std::function<void(const QString&)>& reveal) {
    const family::FamilyMember member = status.member;
    const auto preferred = model.preferredDAWCopyPath(member);
    QList<MenuItem> copies;
    // Names the first copy found, the one dawCopy falls back on when no copy is running and none
    // is preferred.
    const QString automatic =
        status.dawCopies.empty() ? QStringLiteral("aucune") : status.dawCopies.front().shortLabel();
    // Ticked when no preference is stored. Choosing it clears the preference; when it is already
    // ticked the click changes nothing.
    copies.append(
        MenuItem::toggle(QStringLiteral("Automatique (%1)").arg(automatic), !preferred, [&model, member, preferred] {
            if (preferred)
                model.setPreferredDAWCopy(std::nullopt, member);
        }));
    for (const AppCopy& copy : status.dawCopies) {
        const QString path = copy.url.toLocalFile(); // standardized when the copy was made
        QStringList parts{copy.shortLabel()};
        // The identifier is added only for a DAW known under two or more, where it helps tell
        // copies apart.
        if (member.dawBundleIdentifiers.size() >= 2)
            parts.append(copy.bundleIdentifier);
        parts.append(path);
        // Works as a plain string comparison because setPreferredDAWCopy stores the standardized
        // path too.
        const bool ticked = preferred && *preferred == path;
        copies.append(MenuItem::toggle(parts.join(QStringLiteral(" — ")), ticked, [&model, member, copy, ticked] {
            if (!ticked)
                model.setPreferredDAWCopy(copy, member);
        }));
    }
    QList<MenuItem> items{
        MenuItem::section(QStringLiteral("Copie %1 à utiliser").arg(family::French::de(member.dawName)), copies)};
    // Shown separately because a running copy takes precedence over the ticked one for as long as
    // it is open.
    if (const auto running = status.runningDAWCopy())
        items.append(MenuItem::text(QStringLiteral("Copie ouverte : ") + running->shortLabel()));
    items.append(MenuItem::separator());
    items.append(MenuItem::button(QStringLiteral("Ouvrir %1 et %2").arg(member.dawName, member.appName),
                                  [&model, member] { model.launch(member, LaunchMode::both); }));
    items.append(MenuItem::button(QStringLiteral("Ouvrir seulement ") + member.dawName,
                                  [&model, member] { model.launch(member, LaunchMode::dawOnly); }));
    MenuItem appOnly = MenuItem::button(QStringLiteral("Ouvrir seulement ") + member.appName,
                                        [&model, member] { model.launch(member, LaunchMode::appOnly); });
    // Mirrors launchAppPart, which can bring a running app forward or open a ready copy, and
    // otherwise only posts a warning.
    appOnly.enabled = status.companionState().kind == CompanionState::Kind::ready || status.isAppRunning();
    items.append(appOnly);
    items.append(MenuItem::separator());
    // Resolved when the menu is built, so Finder shows the copy chosen from this same status.
    const auto dawCopy = model.dawCopy(status);
    MenuItem showDAW =
        MenuItem::button(QStringLiteral("Afficher %1 dans le Finder").arg(member.dawName), [reveal, dawCopy] {
            if (dawCopy)
                reveal(dawCopy->url.toLocalFile());
        });
    showDAW.enabled = dawCopy.has_value();
    items.append(showDAW);
    // Takes the first app copy found whatever the companion state, so a copy outside Applications
    // can be shown in Finder even though it would not be launched.
    const std::optional<AppCopy> appCopy =
        status.appCopies.empty() ? std::nullopt : std::optional<AppCopy>(status.appCopies.front());
    MenuItem showApp =
        MenuItem::button(QStringLiteral("Afficher %1 dans le Finder").arg(member.appName), [reveal, appCopy] {
            if (appCopy)
                reveal(appCopy->url.toLocalFile());
        });
    showApp.enabled = appCopy.has_value();
    items.append(showApp);
    return items;
}

} // namespace orvane::hub
