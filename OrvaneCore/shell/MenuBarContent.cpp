/*
 * Builds the whole menu anew from a State, without touching any live object. items() adds the
 * entries from top to bottom, and the State decides which are present, ticked or greyed. Entries
 * that pass a value to their action get it through with(), which fixes the value when the menu is
 * built; pickers are made by picker(), one button per option. The menu is thus a snapshot and must
 * be rebuilt after a setting changes.
 */
#include "OrvaneCore/shell/MenuBarContent.h"

#include "family/French.h"

namespace orvane {

using platform::MenuItem;

namespace {

// Runs `action` with `value`, when there is an action.
template <typename Argument, typename Value>
std::function<void()> with(const std::function<void(Argument)>& action, Value value) {
    // Both are captured by copy, so the item can run after the Actions are gone. Value is deduced
    // apart from Argument: for openWindow, whose Argument is a const reference, the item still
    // keeps its own QString.
    return [action, value] {
        if (action)
            action(value);
    };
}

// Callers name Enum explicitly, since it can't be deduced from a lambda passed as the label.
template <typename Enum>
MenuItem picker(const QString& title, const QList<Enum>& options, Enum current, const std::function<void(Enum)>& choose,
                const std::function<QString(Enum)>& label) {
    QList<MenuItem> items;
    for (const Enum option : options) {
        MenuItem item = MenuItem::button(label(option), with(choose, option));
        // If `current` is not among the options, no item is ticked.
        item.checked = option == current;
        items.append(item);
    }
    return MenuItem::picker(title, items);
}

} // namespace

QString MenuBarContent::itemTitle(HotKeyTarget target, const State& state) {
    const QString base = target.title();
    // With the quick search on Option+Space and both keys on and free, the quick search gets "  (⌥
    // Espace)" and the wheel "  (⌥⇧ Espace)".
    if (target == state.hotKeyTarget && state.hotKeyAvailable)
        return base + QStringLiteral("  (⌥ Espace)");
    if (target != state.hotKeyTarget && state.secondaryHotKey && state.secondaryHotKeyAvailable)
        return base + QStringLiteral("  (⌥⇧ Espace)");
    return base;
}

QList<MenuItem> MenuBarContent::items(const State& state, const Actions& actions) {
    QList<MenuItem> menu;
    menu << MenuItem::button(itemTitle(HotKeyTarget::quickSearch, state), actions.showQuickSearch)
         << MenuItem::button(itemTitle(HotKeyTarget::wheel, state), actions.showWheel)
         << MenuItem::button(QStringLiteral("Ouvrir la bibliothèque"), actions.showLibrary);
    if (state.captureRunning)
        menu << MenuItem::button(QStringLiteral("Arrêter la capture (%1)").arg(state.captureProgress),
                                 actions.cancelCapture);
    if (!state.hotKeyAvailable)
        menu << MenuItem::text(QStringLiteral("⚠︎ ⌥ Espace est déjà utilisé par une autre app"));
    // The second key can be switched off, so it is reported as taken only while it is on; the
    // first has no switch and is tested alone.
    if (state.secondaryHotKey && !state.secondaryHotKeyAvailable)
        menu << MenuItem::text(QStringLiteral("⚠︎ ⌥⇧ Espace est déjà utilisé par une autre app"));
    menu << MenuItem::separator();

    // A driver that needs no permission gets no line at all; otherwise it is plain text once
    // granted, and a button to the settings until then.
    if (state.requiresAccessibility) {
        if (state.isTrusted)
            menu << MenuItem::text(QStringLiteral("✓ Autorisation %1 accordée").arg(French::quoted(state.settingName)));
        else
            menu << MenuItem::button(
                QStringLiteral("⚠︎ Autoriser… (réglage %1)").arg(French::quoted(state.settingName)),
                actions.openAccessibilitySettings);
    }
    if (state.warningMenuTitle)
        menu << MenuItem::button(*state.warningMenuTitle, actions.showDAWWarning);
    menu << MenuItem::button(QStringLiteral("Éléments masqués…"), with(actions.openWindow, hiddenItemsWindowID))
         << MenuItem::button(QStringLiteral("Afficher le journal d'insertion"), with(actions.openWindow, logWindowID))
         << MenuItem::button(state.diagnosticMenuTitle, actions.exportDiagnostic);
    MenuItem merge = MenuItem::button(state.mergeTitle, actions.mergeVisuals);
    // Greyed rather than removed, so the entry keeps its place and shows mergeTitle while a merge
    // runs.
    merge.enabled = !state.mergeRunning;
    menu << merge << MenuItem::separator();

    // The two switches after the pickers pass the opposite of the State's value, worked out now:
    // with secondaryHotKey false, the item calls setSecondaryHotKey(true) however often it is run,
    // until the menu is rebuilt.
    menu << picker<QuickPanelPosition>(
                QStringLiteral("Position du panneau"), {QuickPanelPosition::cursor, QuickPanelPosition::center},
                state.position, actions.setPosition, [](QuickPanelPosition position) { return position.title(); })
         << picker<HotKeyTarget>(QStringLiteral("⌥ Espace ouvre"), {HotKeyTarget::quickSearch, HotKeyTarget::wheel},
                                 state.hotKeyTarget, actions.setHotKeyTarget,
                                 [](HotKeyTarget target) { return target.title(); })
         << picker<WheelContent>(QStringLiteral("Contenu de la roue"),
                                 {WheelContent::numpad, WheelContent::favorites, WheelContent::chains},
                                 state.wheelContent, actions.setWheelContent,
                                 [](WheelContent content) { return content.title(); })
         << MenuItem::toggle(QStringLiteral("⌥⇧ Espace ouvre l'autre mode"), state.secondaryHotKey,
                             with(actions.setSecondaryHotKey, !state.secondaryHotKey))
         << MenuItem::toggle(QStringLiteral("Roue : relâcher ⌥ pour insérer"), state.releaseOptionToInsert,
                             with(actions.setReleaseOptionToInsert, !state.releaseOptionToInsert));
    menu << state.numpadItems;

    MenuItem rescan = MenuItem::button(state.isScanning ? QStringLiteral("Analyse en cours…")
                                                        : QStringLiteral("Rescanner les plugins"),
                                       actions.rescan);
    // No second scan can be started from the menu while one runs.
    rescan.enabled = !state.isScanning;
    menu << rescan;
    if (state.hasPluginSource) {
        MenuItem refresh = MenuItem::button(state.isRefreshingExternal
                                                ? QStringLiteral("Lecture des plugins dans %1…").arg(state.shortName)
                                                : state.refreshTitle,
                                            actions.refreshExternal);
        // Also greyed during a scan, though its title changes only while the refresh itself runs.
        refresh.enabled = !state.isRefreshingExternal && !state.isScanning;
        // AU is offered first even when the source does not list it, and repeats are dropped: a
        // source giving X, AU, X yields AU, X.
        QList<PluginFormat> formats{PluginFormat::au};
        for (const PluginFormat format : state.sourceFormats) {
            if (format != PluginFormat::au && !formats.contains(format))
                formats.append(format);
        }
        menu << refresh
             << picker<PluginFormat>(QStringLiteral("Format préféré"), formats, state.preferredFormat,
                                     actions.setPreferredFormat, [](PluginFormat format) { return format.label(); })
             << MenuItem::button(QStringLiteral("Exporter le rapport du rapprochement des formats"),
                                 actions.exportFormatReport);
    }
    menu << MenuItem::text(QStringLiteral("%1 plugins").arg(state.pluginCount)) << MenuItem::separator()
         << MenuItem::button(QStringLiteral("Aide…"), actions.openHelp)
         << MenuItem::button(QStringLiteral("À propos %1…").arg(French::de(state.appName)), actions.showAbout)
         << MenuItem::separator() << MenuItem::button(QStringLiteral("Quitter"), actions.quit, {"Ctrl+Q"});
    return menu;
}

} // namespace orvane
