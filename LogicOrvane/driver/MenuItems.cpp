/*
 * Finds and presses items in Logic's menus through accessibility, and supplies the menu paths that
 * lead to a utility instrument. Lookups work on item titles and return nothing when no item fits,
 * leaving the fallback to the caller. The presses differ in how they report a failure: as a text,
 * as an accessibility error or as an exception. The two lists of utility paths are built from the
 * same three groups in opposite orders, because the first path that resolves is the one used.
 */
#include "LogicOrvane/driver/MenuItems.h"

#include "LogicOrvane/driver/InsertionError.h"
#include "LogicOrvane/driver/LogicLabel.h"
#include "LogicOrvane/driver/LogicNames.h"
#include "LogicOrvane/driver/LogicPluginTables.h"
#include "OrvaneCore/model/TextNormalization.h"

namespace orvane::logic {

using platform::ax::Error;

namespace {

// Names of the same instrument in several languages; the paths built from them keep this order.
const QStringList& externalInstrumentNames() {
    static const QStringList names{"External Instrument", "Instrument externe", "Externes Instrument",
                                   "Instrumento externo", "Strumento esterno"};
    return names;
}

// [u, "Gain"] for every name u of the Utility category.
QList<QStringList> gainPaths() {
    QList<QStringList> paths;
    for (const QString& utility : LogicPluginTables::categoryNames(QStringLiteral("Utility")))
        paths << QStringList{utility, QStringLiteral("Gain")};
    return paths;
}

// [u, e] for every name u of the Utility category and, within it, every External Instrument name e.
QList<QStringList> externalUnderUtilityPaths() {
    QList<QStringList> paths;
    for (const QString& utility : LogicPluginTables::categoryNames(QStringLiteral("Utility"))) {
        for (const QString& external : externalInstrumentNames())
            paths << QStringList{utility, external};
    }
    return paths;
}

QList<QStringList> topLevelExternalPaths() {
    QList<QStringList> paths;
    for (const QString& external : externalInstrumentNames())
        paths << QStringList{external};
    return paths;
}

} // namespace

// No value means the command was sent; a text is the reason it was not. For a disabled item that
// text is the caller's own, returned without pressing.
std::optional<QString> pressMenuCommand(const AXNode& item, const QString& name, const QString& disabled) {
    if (!item.isEnabled())
        return disabled;
    item.setMessagingTimeout(1.0f);
    const Error error = item.perform(QStringLiteral("AXPress"));
    // CannotComplete counts as sent: an application busy carrying out the command may not answer
    // within the second allowed. Treating it as a failure could make the caller send the command
    // twice.
    if (error == Error::Success || error == Error::CannotComplete)
        return std::nullopt;
    return QStringLiteral("AXPress refusé sur « %1 » (erreur %2)").arg(name).arg(platform::ax::code(error));
}

// Looks at direct children only and opens nothing, so it also serves to tell whether an item has a
// submenu.
std::optional<AXNode> menuChild(const AXNode& element) {
    for (const AXNode& child : element.children()) {
        if (child.role() == QStringLiteral("AXMenu"))
            return child;
    }
    return std::nullopt;
}

QList<AXNode> menuItems(const AXNode& menu) {
    // The list of children is this call's own: the items stay in it.
    QList<AXNode> items = menu.children();
    // Place of the next item to keep. Items move forward over the rejected entries: with item,
    // other, item, the third moves to index 1, kept ends at 2 and the last entry is removed. Their
    // order does not change.
    qsizetype kept = 0;
    for (qsizetype index = 0; index < items.size(); ++index) {
        if (items[index].role() != QStringLiteral("AXMenuItem"))
            continue;
        if (kept != index)
            items[kept] = std::move(items[index]);
        ++kept;
    }
    items.remove(kept, items.size() - kept);
    return items;
}

// Three passes, from strict to loose: equal keys, then one key starting with the other, then an
// item's key containing the wanted one. Each pass covers all the items, so for "Gain" an exact
// "Gain" wins over a "Gain Reduction" listed before it.
std::optional<AXNode> findMenuItem(const QString& name, const QList<AXNode>& items) {
    const QString wanted = alphanumericKey(name);
    // An empty key would match the first titled item in the looser passes.
    if (wanted.isEmpty())
        return std::nullopt;
    QList<std::pair<AXNode, QString>> titled;
    for (const AXNode& item : items) {
        if (const auto title = item.title())
            titled.append({item, alphanumericKey(*title)});
    }
    for (const auto& [item, key] : titled) {
        if (key == wanted)
            return item;
    }
    for (const auto& [item, key] : titled) {
        // The empty test is needed because every text starts with an empty one: an item whose key
        // is empty would match any name.
        if (!key.isEmpty() && (key.startsWith(wanted) || wanted.startsWith(key)))
            return item;
    }
    for (const auto& [item, key] : titled) {
        if (key.contains(wanted))
            return item;
    }
    return std::nullopt;
}

// The short timeout keeps the driver from being held up by a button whose press does not answer
// while its menu is open. The error is returned as it is, so the caller must decide what a timeout
// means.
Error pressWithShortTimeout(const AXNode& listButton) {
    listButton.setMessagingTimeout(0.5f);
    return listButton.perform(QStringLiteral("AXPress"));
}

Error showMenu(const AXNode& slot) {
    return slot.perform(QStringLiteral("AXShowMenu"));
}

Error pressMenuButton(const AXNode& menuButton) {
    return menuButton.perform(QStringLiteral("AXPress"));
}

// Throwing counterpart of pressMenuCommand, without the enabled test. Here too CannotComplete
// passes as sent, so a normal return does not prove that the entry took effect.
void pressMenuEntry(const AXNode& entry) {
    entry.setMessagingTimeout(1.0f);
    const Error code = entry.perform(QStringLiteral("AXPress"));
    if (code != Error::Success && code != Error::CannotComplete)
        throw InsertionError::pressFailed(static_cast<qint32>(code));
}

bool matchesAnyName(const QString& text, const QStringList& names) {
    for (const QString& name : names) {
        if (namesLooselyMatch(text, name))
            return true;
    }
    return false;
}

// The two lists grow together, so the index found among the titles is also the item's. Untitled
// items are left out of both.
std::optional<AXNode> menuItemMatchingName(const QString& name, const QList<AXNode>& items) {
    QList<AXNode> titled;
    QStringList titles;
    for (const AXNode& item : items) {
        if (const auto title = item.title()) {
            titled << item;
            titles << *title;
        }
    }
    if (const auto index = bestNameMatchIndex(name, titles))
        return titled[*index];
    return std::nullopt;
}

// Expects a key already normalised: the search for "legacy" is case-sensitive. It accepts longer
// keys that contain the word, whereas the label's names must match in full.
bool isLegacyTitleKey(const QString& key) {
    return !key.isEmpty() &&
           (LogicLabel(LogicLabel::legacySubmenu).matchKeys().contains(key) || key.contains(QLatin1String("legacy")));
}

// Gain comes first, then External Instrument under Utility, then at the top level. The list is
// built at the first call and shared from then on.
const QList<QStringList>& stereoUtilityPaths() {
    static const QList<QStringList> paths = gainPaths() + externalUnderUtilityPaths() + topLevelExternalPaths();
    return paths;
}

// The same paths with the groups reversed, so that External Instrument is preferred and Gain is
// the last resort.
const QList<QStringList>& monoUtilityPaths() {
    static const QList<QStringList> paths = topLevelExternalPaths() + externalUnderUtilityPaths() + gainPaths();
    return paths;
}

} // namespace orvane::logic
