// Inserting a plug-in through its slot's menu: the ordinary menu, and for Logic's own plug-ins the
// legacy menu that Logic shows through a custom action of the slot. The plug-ins found only there
// are remembered across launches, so that their next insertion opens that menu first.

#include "LogicOrvane/driver/InsertionError.h"
#include "LogicOrvane/driver/LogicProDriver.h"
#include "LogicOrvane/driver/MenuItems.h"
#include "OrvaneCore/model/TextNormalization.h"

#include <chrono>

namespace orvane::logic {

namespace {

using namespace std::chrono_literals;

// Lets Logic settle between two menus.
constexpr auto menuSettle = 250ms;

// This is the one failure that justifies trying the other menu; other errors, such as a refused
// press, are passed on to the caller.
bool isMissingItem(const InsertionError& error) {
    return error.kind() == InsertionError::Case::menuItemNotFound;
}

} // namespace

// Tells apart three results that insertThroughSlotMenu treats differently: the plug-in was
// inserted, the menu opened without holding it, or the menu could not be opened. Errors other than
// a missing item are thrown on.
LogicProDriver::LegacyMenuOutcome LogicProDriver::tryLegacyMenu(const Slot& slot, InsertionSlot targetSlot,
                                                                const InsertionRequest& request) {
    const auto menu = openLegacyMenu(slot);
    if (!menu)
        return LegacyMenuOutcome::legacyMenuUnavailable;
    if (request.isNative) {
        // This pass serves the journal alone: a menu without a Legacy submenu is reported with its
        // titles, and the search goes on all the same.
        QStringList titles;
        bool hasLegacySubmenu = false;
        for (const AXNode& item : menuItems(*menu)) {
            const QString title = item.title().value_or(QString());
            titles << title;
            hasLegacySubmenu = hasLegacySubmenu || isLegacyTitleKey(alphanumericKey(title));
        }
        if (!hasLegacySubmenu)
            labels_.reportLabelNotFound(QStringLiteral("Legacy (sous-menu du menu legacy)"), titles);
    }
    try {
        chooseInOpenMenu(*menu, targetSlot, request);
    } catch (const InsertionError& error) {
        // chooseInOpenMenu has already sent Escape by the time its error arrives here, so the
        // ordinary menu can be tried next.
        if (isMissingItem(error))
            return LegacyMenuOutcome::notInLegacyMenu;
        throw;
    }
    return LegacyMenuOutcome::inserted;
}

// Tries at most two menus. A remembered native plug-in starts with the legacy menu and falls back
// to the ordinary one; other plug-ins start with the ordinary menu, and the native ones among them
// go on to the legacy menu if they are missing there.
void LogicProDriver::insertThroughSlotMenu(const Slot& slot, InsertionSlot targetSlot,
                                           const InsertionRequest& request) {
    const QString& name = request.pluginName;
    bool legacyTried = false;
    bool absentFromLegacy = false;
    if (request.isNative && remembered_.isLegacyMenu(request.componentKey)) {
        log(LogLevel::info,
            QStringLiteral("« %1 » mémorisé dans le menu legacy : ouverture directe de ce menu.").arg(name));
        const LegacyMenuOutcome outcome = tryLegacyMenu(slot, targetSlot, request);
        if (outcome == LegacyMenuOutcome::inserted)
            return;
        log(LogLevel::warning, QStringLiteral("« %1 » absent du menu legacy : essai dans le menu normal.").arg(name));
        services_.clock.sleep(menuSettle);
        // Set even when the legacy menu did not open, so that it is not tried a second time below.
        legacyTried = true;
        absentFromLegacy = outcome == LegacyMenuOutcome::notInLegacyMenu;
    }

    std::optional<InsertionError> missing;
    try {
        const AXNode menu = openSlotMenu(slot);
        log(LogLevel::info, QStringLiteral("Menu des plugins ouvert."));
        chooseInOpenMenu(menu, targetSlot, request);
    } catch (const InsertionError& error) {
        if (!isMissingItem(error))
            throw;
        missing = error;
    }
    if (!missing) {
        // The plug-in was found in the ordinary menu after the legacy one failed, so the memory no
        // longer holds and would cost a useless attempt at each insertion.
        if (legacyTried)
            remembered_.forgetLegacyMenu(request.componentKey);
        return;
    }
    // Both menus were opened and searched, which allows the firmer error; a legacy menu that did
    // not open proves nothing and leads to the next test.
    if (absentFromLegacy)
        throw InsertionError::notInLogicMenus(name);
    // The legacy menu concerns Logic's own plug-ins, so another maker's plug-in ends here with the
    // ordinary menu's error.
    if (!request.isNative || legacyTried)
        throw *missing;

    log(LogLevel::info,
        QStringLiteral("« %1 » absent du menu normal : réouverture du menu avec les plugins legacy…").arg(name));
    services_.clock.sleep(menuSettle);
    // The reference stays valid because missing lives until the end of the method.
    const QString& path = missing->details().text;
    switch (tryLegacyMenu(slot, targetSlot, request)) {
    case LegacyMenuOutcome::inserted:
        // Remembered after the insertion went through, so a failed attempt leaves no trace for the
        // next launch.
        remembered_.rememberLegacyMenu(request.componentKey);
        log(LogLevel::info,
            QStringLiteral("« %1 » trouvé dans le menu legacy : mémorisé pour les prochaines insertions.").arg(name));
        return;
    case LegacyMenuOutcome::notInLegacyMenu:
        log(LogLevel::warning, QStringLiteral("« %1 » absent aussi du menu legacy (%2).").arg(name, path));
        throw InsertionError::notInLogicMenus(name);
    case LegacyMenuOutcome::legacyMenuUnavailable:
        break;
    }
    // The legacy menu could not be searched, so the error keeps the path and the titles of the
    // ordinary menu and says what was unavailable.
    throw InsertionError::menuItemNotFound(path + QStringLiteral(" (menu legacy indisponible)"),
                                           missing->details().available);
}

} // namespace orvane::logic
