// Opening a slot's plug-in menu by the gestures Logic answers or its legacy form, finding the
// requested plug-in in it, and pressing the plug-in's channel variant.

#include "LogicOrvane/driver/Controls.h"
#include "LogicOrvane/driver/ElementText.h"
#include "LogicOrvane/driver/InsertionError.h"
#include "LogicOrvane/driver/LogicNames.h"
#include "LogicOrvane/driver/LogicPluginTables.h"
#include "LogicOrvane/driver/LogicProDriver.h"
#include "LogicOrvane/driver/MenuItems.h"
#include "LogicOrvane/driver/Windows.h"
#include "OrvaneCore/model/Plural.h"
#include "OrvaneCore/model/TextNormalization.h"
#include "family/French.h"

#include <chrono>
#include <functional>
#include <utility>

namespace orvane::logic {

namespace {

using namespace std::chrono_literals;
using platform::ax::Error;

// Each gesture gets up to one second to show a menu, looked for every 50 ms; stray windows get 150
// ms to appear before they are listed.
constexpr auto menuWait = 1s;
constexpr auto menuPoll = 50ms;
constexpr auto straySettle = 150ms;

// One way of opening the slot's menu, with the name the journal gives it. openSlotMenu lists them
// and runs them in order until a menu shows.
struct Gesture {
    QString label;
    std::function<void()> action;
};

// Each action name's lines trimmed and joined with " / ", the names with ", ".
QString emptySlotActionsText(const QStringList& actions) {
    QStringList names;
    for (const QString& action : actions) {
        QStringList lines;
        // A custom action's name can hold several lines; all of them are kept here, as they help
        // to tell which gestures an empty slot offers.
        for (const QString& line : action.split(u'\n')) {
            if (const QString trimmed = line.trimmed(); !trimmed.isEmpty())
                lines << trimmed;
        }
        names << lines.join(QStringLiteral(" / "));
    }
    return names.isEmpty() ? QStringLiteral("(aucune)") : names.join(QStringLiteral(", "));
}

// The usable entry whose title key is one of `keys`.
std::optional<AXNode> entryWithKey(const QList<AXNode>& entries, const QStringList& keys) {
    // Whether an entry is enabled is not tested here: chooseVariant filters its entries
    // beforehand, and findPluginItem passes its lists unfiltered.
    for (const AXNode& entry : entries) {
        if (keys.contains(alphanumericKey(entry.title().value_or(QString()))))
            return entry;
    }
    return std::nullopt;
}

// Tests for a part anywhere in the key, where entryWithKey wants the whole key. Empty parts are
// skipped because every string contains the empty string, which would make the test true for any
// key.
bool containsAny(const QString& key, const QStringList& parts) {
    for (const QString& part : parts) {
        if (!part.isEmpty() && key.contains(part))
            return true;
    }
    return false;
}

// Bounds the journalled listings of the root menu, the makers and a maker's plug-ins.
constexpr qsizetype listingLimit = 150;

// The top-level categories of another maker's plug-in, by type, in the order tried.
QList<LogicLabel> categoryLabels(PluginType type) {
    // The first label also names the category in the error when none is found. A generator, for
    // instance, is looked for under auGenerators, then auInstruments, then audioUnits, and the
    // first one present in the menu is used.
    switch (type) {
    case PluginType::instrument:
        return {LogicLabel::auInstruments, LogicLabel::audioUnits};
    case PluginType::musicEffect:
        return {LogicLabel::auMIDIControlledEffects};
    case PluginType::generator:
        return {LogicLabel::auGenerators, LogicLabel::auInstruments, LogicLabel::audioUnits};
    default:
        return {LogicLabel::audioUnits};
    }
}

// Entries that show a menu belongs to the Instrument slot. They are written as normalized keys, in
// lower case and without spaces, since checkNotEffectsMenu looks for them inside such keys. The
// list is built once, on the first call.
const QStringList& instrumentMarkers() {
    static const QStringList markers = [] {
        QStringList made{"alchemy",    "sampler", "quicksampler", "drummachinedesigner", "drumkitdesigner", "sculpture",
                         "retrosynth", "es2",     "studiopiano",  "vintageb3",           "ultrabeat"};
        made << LogicLabel(LogicLabel::synthesizer).matchKeys()
             << LogicLabel(LogicLabel::externalInstrument).matchKeys();
        return made;
    }();
    return markers;
}

// Holds the normalized names that the plug-in tables give for each effect category, so that a menu
// can be recognized by any name listed there. Built once, on the first call.
const QSet<QString>& effectCategoryKeys() {
    static const QSet<QString> keys = [] {
        QSet<QString> made;
        for (const char* category :
             {"EQ", "Dynamics", "Delay", "Reverb", "Distortion", "Modulation", "Filter", "Pitch", "Imaging"}) {
            for (const QString& name : LogicPluginTables::categoryNames(QLatin1String(category)))
                made.insert(alphanumericKey(name));
        }
        return made;
    }();
    return keys;
}

// Untitled items, such as separators, are left out of the listings.
QStringList titlesOf(const QList<AXNode>& items) {
    QStringList titles;
    for (const AXNode& item : items) {
        if (const QString title = item.title().value_or(QString()); !title.isEmpty())
            titles << title;
    }
    return titles;
}

} // namespace

// The menu is looked for before the deadline is tested, so even a zero timeout looks once, and a
// menu that shows during the last sleep is still found.
std::optional<AXNode> LogicProDriver::waitForOpenMenu(platform::Clock::Duration timeout) {
    const auto deadline = services_.clock.now() + timeout;
    while (true) {
        if (auto menu = openMenu())
            return menu;
        if (services_.clock.now() >= deadline)
            return std::nullopt;
        services_.clock.sleep(menuPoll);
    }
}

// Opens the slot's menu by trying gestures in turn and returns the first menu that shows. A filled
// slot and an empty one get different lists, since a plain press or click is tried on an empty
// slot alone. Throws menuDidNotOpen once the list is used up.
AXNode LogicProDriver::openSlotMenu(const Slot& slot) {
    // A menu left open would be taken by waitForOpenMenu for the one the first gesture opened.
    if (openMenu()) {
        log(LogLevel::warning,
            QStringLiteral("Un menu de Logic est encore ouvert : fermeture avant d'ouvrir celui du slot."));
        sendEscape();
    }
    // Calls to the slot give up after half a second, so that a slot which stops answering while
    // its menu is open does not hold up the driver for long.
    slot.node.setMessagingTimeout(0.5f);
    const QStringList actions = slot.node.actionNames();
    const QString showMenuAction = QStringLiteral("AXShowMenu");

    // The actions capture the slot by reference, which is sound because the list is used up before
    // this method returns. The accessibility gestures come first and the mouse gesture last, as it
    // takes over the user's pointer.
    QList<Gesture> gestures;
    if (!slot.content.isEmpty()) {
        logSlotActions(slot.node, slot.content);
        if (slot.menuButton) {
            const AXNode button = *slot.menuButton;
            // The result of the press is not used: whether a menu shows is what decides.
            gestures.append({QStringLiteral("bouton « list » du slot"), [button] { pressWithShortTimeout(button); }});
        }
        if (actions.contains(showMenuAction))
            gestures.append({showMenuAction, [&slot] { showMenu(slot.node); }});
        if (const auto arrow = slotMenuButton(slot)) {
            const QString title = arrow->title().value_or(QString());
            gestures.append(
                {QStringLiteral("bouton menu « %1 »").arg(title.isEmpty() ? QStringLiteral("flèche") : title),
                 [arrow] { pressMenuButton(*arrow); }});
        }
        gestures.append({QStringLiteral("survol + clic sur la flèche"), [this, &slot] { guardedHoverClick(slot); }});
    } else {
        log(LogLevel::info, QStringLiteral("Actions AX du slot : ") + emptySlotActionsText(actions));
        if (actions.contains(QStringLiteral("AXPress")))
            gestures.append({QStringLiteral("AXPress"), [&slot] { slot.node.perform(QStringLiteral("AXPress")); }});
        if (actions.contains(showMenuAction))
            gestures.append({showMenuAction, [&slot] { showMenu(slot.node); }});
        gestures.append({QStringLiteral("clic souris"), [this, &slot] { guardedClick(slot); }});
    }

    for (qsizetype index = 0; index < gestures.size(); ++index) {
        const Gesture& gesture = gestures[index];
        // The windows are listed before each gesture, so that closeStrayWindows can tell those the
        // gesture opened from those the user already had.
        const QList<AXNode> before = elementList(app.attribute(QStringLiteral("AXWindows")));
        gesture.action();
        if (const auto menu = waitForOpenMenu(menuWait)) {
            log(LogLevel::info, QStringLiteral("Menu ouvert via %1.").arg(gesture.label));
            checkMenuOnAnnouncedStrip(QStringLiteral("Menu ouvert via %1").arg(gesture.label));
            return *menu;
        }
        // A gesture that misses the menu may open a window instead; it is closed before the next
        // gesture is tried.
        closeStrayWindows(before);
        // A menu that showed after the wait is taken: the next gesture's own menu would replace it
        // while it is walked.
        if (index + 1 < gestures.size()) {
            if (const auto late = openMenu()) {
                log(LogLevel::info,
                    QStringLiteral("Menu ouvert via %1, plus de 1 s après le geste.").arg(gesture.label));
                checkMenuOnAnnouncedStrip(QStringLiteral("Menu ouvert via %1").arg(gesture.label));
                return *late;
            }
        }
        log(LogLevel::warning, QStringLiteral("%1 n'a pas ouvert de menu.").arg(gesture.label));
    }
    throw InsertionError(InsertionError::Case::menuDidNotOpen);
}

// Runs the slot's custom action for the legacy menu. In a filled slot the menu button is asked
// first, then the slot itself; an empty slot is asked directly. A candidate without such an action
// is skipped, and nothing is returned when no candidate opens a menu.
std::optional<AXNode> LogicProDriver::openLegacyMenu(const Slot& slot) {
    QList<AXNode> candidates;
    if (!slot.content.isEmpty() && slot.menuButton)
        candidates << *slot.menuButton;
    candidates << slot.node;
    bool anyAction = false;
    for (const AXNode& candidate : std::as_const(candidates)) {
        const auto action = legacyMenuActionName(candidate);
        if (!action)
            continue;
        anyAction = true;
        // The whole name, with its further lines, is needed to perform the action; the first line
        // is enough for the journal.
        const QString shown = action->section(u'\n', 0, 0);
        candidate.setMessagingTimeout(0.5f);
        // The error code is kept for the journal and does not end the attempt, since a menu may
        // open although the call reports an error.
        const auto code = candidate.perform(*action);
        if (const auto menu = waitForOpenMenu(menuWait)) {
            log(LogLevel::info, QStringLiteral("Menu legacy ouvert via l'action AX « %1 ».").arg(shown));
            return menu;
        }
        log(LogLevel::warning, QStringLiteral("L'action AX « %1 » n'a pas ouvert de menu (erreur %2).")
                                   .arg(shown)
                                   .arg(static_cast<qint32>(code)));
    }
    // Separates a slot that offers no legacy action from one whose action failed, which the loop
    // has already journalled.
    if (!anyAction)
        log(LogLevel::warning, QStringLiteral("Aucune action AX « menu legacy » sur ce slot."));
    return std::nullopt;
}

// Closes the windows that are not in the list taken before the gesture. The pause comes first
// because a window opened by the gesture may take a moment to appear.
void LogicProDriver::closeStrayWindows(const QList<AXNode>& before) {
    services_.clock.sleep(straySettle);
    for (const AXNode& window : elementList(app.attribute(QStringLiteral("AXWindows")))) {
        if (before.contains(window))
            continue;
        const QString title = window.title().value_or(QString());
        const QString shown = title.isEmpty() ? QStringLiteral("plugin") : title;
        // Closing a question would answer it for the user.
        if (isLogicQuestion(window)) {
            log(LogLevel::info,
                QStringLiteral("Fenêtre « %1 » ouverte pendant le geste : question de Logic laissée ouverte "
                               "(répondez dans Logic).")
                    .arg(shown));
            continue;
        }
        log(LogLevel::info, QStringLiteral("Fenêtre « %1 » ouverte par erreur : fermeture.").arg(shown));
        const auto button = window.attribute(QStringLiteral("AXCloseButton"));
        // A window without a close button stays open.
        if (const auto element = button ? button->asElement() : std::nullopt)
            AXNode(*element).perform(QStringLiteral("AXPress"));
    }
}

// Presses the right channel variant of a plug-in's item and returns the path pressed, such as
// "Name › Stereo", or the name alone when the item itself was pressed. Mono on request is strict
// and throws if it is missing; otherwise the order is Stereo, then Mono, then the first enabled
// entry.
QString LogicProDriver::chooseVariant(const AXNode& item, bool monoRequested) {
    const QString name = item.title().value_or(QString());
    const QString monoPath = name + QStringLiteral(" › Mono");
    std::optional<AXNode> submenu;
    // An item without a child menu is not pressed here, because that press would already insert
    // the plug-in.
    if (menuChild(item))
        submenu = menuSearch_.pressForMenu(item);
    QList<AXNode> entries;
    if (submenu) {
        for (const AXNode& entry : menuItems(*submenu)) {
            // Disabled variants are dropped, so they can neither be chosen nor be listed as
            // proposed.
            if (entry.isEnabled())
                entries << entry;
        }
    }
    // The unfiltered items are counted here: a submenu with none at all is treated like no
    // submenu, and the item itself is pressed. A submenu whose entries are all disabled is dealt
    // with further down.
    if (!submenu || menuItems(*submenu).isEmpty()) {
        if (monoRequested) {
            log(LogLevel::warning,
                QStringLiteral("« %1 » n'a pas de sous-menu Mono / Stéréo : utilitaire Mono non chargé.").arg(name));
            throw InsertionError::menuItemNotFound(monoPath, {});
        }
        pressOnAnnouncedStrip(item, name);
        return name;
    }
    QStringList titles;
    for (const AXNode& entry : std::as_const(entries))
        titles << entry.title().value_or(QString());
    log(LogLevel::info, QStringLiteral("Variantes proposées : ") + titles.join(QStringLiteral(", ")));
    // Each variant is disabled, so the item itself is pressed. With Mono requested the method goes
    // on instead and throws below, since no Mono entry can be found.
    if (entries.isEmpty() && !monoRequested) {
        pressOnAnnouncedStrip(item, name);
        return name;
    }

    const QStringList& stereoKeys = LogicLabel(LogicLabel::stereo).matchKeys();
    const QStringList& monoKeys = LogicLabel(LogicLabel::mono).matchKeys();
    // An exact title wins over a longer one that merely contains the word, wherever the two stand
    // in the menu.
    std::optional<AXNode> stereo = entryWithKey(entries, stereoKeys);
    if (!stereo) {
        for (const AXNode& entry : std::as_const(entries)) {
            const QString key = alphanumericKey(entry.title().value_or(QString()));
            // "Mono → Stéréo" holds both words and is no stereo entry.
            if (containsAny(key, stereoKeys) && !containsAny(key, monoKeys)) {
                stereo = entry;
                break;
            }
        }
    }
    // Mono has no search by part of the title, so an entry that merely contains the word is not
    // mistaken for it.
    const std::optional<AXNode> mono = entryWithKey(entries, monoKeys);

    std::optional<AXNode> chosen;
    QString reason;
    if (monoRequested) {
        if (!mono) {
            log(LogLevel::warning, QStringLiteral("Variante Mono introuvable sous « %1 » (proposées : %2).")
                                       .arg(name, titles.join(QStringLiteral(", "))));
            throw InsertionError::menuItemNotFound(monoPath, titles);
        }
        chosen = mono;
        reason = QStringLiteral("Mono demandé");
    } else if (stereo) {
        chosen = stereo;
        reason = QStringLiteral("Stéréo par défaut");
    } else if (mono) {
        chosen = mono;
        reason = QStringLiteral("pas de Stéréo proposée");
    } else {
        // The list cannot be empty here: an empty one has returned above, or thrown when Mono was
        // requested.
        chosen = entries.first();
        reason = QStringLiteral("seule variante utilisable");
    }
    const QString title = chosen->title().value_or(QString());
    log(LogLevel::info, QStringLiteral("Variante choisie : « %1 » (%2).").arg(title, reason));
    const QString path = name + QStringLiteral(" › ") + title;
    pressOnAnnouncedStrip(*chosen, path);
    return path;
}

// The check on the strip comes right before the press, the step that changes the project, because
// the selection may have moved while the menu was being searched.
void LogicProDriver::pressOnAnnouncedStrip(const AXNode& entry, const QString& path) {
    // The callers close the menu on any failure.
    if (const auto refusal = announcedStripRefusal(QStringLiteral("Élément « %1 » trouvé").arg(path)))
        throw *refusal;
    pressMenuEntry(entry);
}

// Guards against an Instrument slot that was located wrongly. The menu is refused when it shows an
// effect category and no instrument marker; one that shows both, or neither, is accepted. Markers
// match inside a key, so "quicksampler" counts through "sampler", while effect categories must
// match the whole key.
void LogicProDriver::checkNotEffectsMenu(const AXNode& menu) {
    bool instrument = false;
    bool effects = false;
    for (const AXNode& item : menuItems(menu)) {
        const QString key = alphanumericKey(item.title().value_or(QString()));
        // Separators and other untitled items say nothing of the kind of menu.
        if (key.isEmpty())
            continue;
        instrument = instrument || containsAny(key, instrumentMarkers());
        effects = effects || effectCategoryKeys().contains(key);
    }
    if (effects && !instrument) {
        log(LogLevel::error,
            QStringLiteral("Le menu ouvert ressemble à un menu d'effets : le slot repéré n'est pas l'Instrument."));
        throw InsertionError::slotsNotFound(InsertionSlot::instrument);
    }
}

// Finds the plug-in in a menu that is already open and presses its variant. On any failure the
// menu is closed by Escape before the error leaves, so callers may open another menu straight
// away.
void LogicProDriver::chooseInOpenMenu(const AXNode& menu, InsertionSlot targetSlot, const InsertionRequest& request) {
    QString path;
    try {
        if (targetSlot == InsertionSlot::instrument)
            checkNotEffectsMenu(menu);
        // Mono is not requested on this road, so chooseVariant prefers Stereo.
        path = chooseVariant(findPluginItem(menu, request), false);
    } catch (const InsertionError& error) {
        // Items that stop answering because their menu closed (or another replaced it) say
        // nothing of the plug-in.
        const bool closed =
            (isMissingFromMenu(error) || error.kind() == InsertionError::Case::pressFailed) && !menu.role();
        // Sent after the menu's role has been read: Escape closes the menu, which would then look
        // as if it had closed by itself.
        sendEscape();
        if (closed)
            throw menuSearch_.menuClosedDuringSearch(request.pluginName);
        throw;
    } catch (...) {
        // Errors of other types must not leave the menu open either.
        sendEscape();
        throw;
    }
    log(LogLevel::info, QStringLiteral("Élément cliqué : « %1 »").arg(path));
}

// Returns the plug-in's item without pressing it. Another maker's plug-in is looked for by
// category, then maker, then name; if any of these steps fails, the whole menu is searched before
// an error is thrown. The path and the note gathered on the way serve that error.
AXNode LogicProDriver::findPluginItem(const AXNode& menu, const InsertionRequest& request) {
    const QList<AXNode> rootItems = menuItems(menu);
    const QStringList rootTitles = titlesOf(rootItems);
    log(LogLevel::info,
        QStringLiteral("Menu : ") + joinedWithOverflow(rootTitles, QStringLiteral(" · "), listingLimit));
    // Logic's own plug-ins are not filed by maker, so they have a search of their own.
    if (request.isNative)
        return menuSearch_.findNativePluginItem(menu, request, rootTitles);

    const QList<LogicLabel> labels = categoryLabels(request.type);
    std::optional<AXNode> category;
    // The labels are tried in order of preference, so the position of the categories in the menu
    // does not matter.
    for (const LogicLabel label : labels) {
        category = entryWithKey(rootItems, label.matchKeys());
        if (category)
            break;
    }
    if (!category) {
        // No known label matched, so a looser search is made, with a MIDI effect looked for under
        // its own category.
        category = request.type == PluginType::musicEffect ? menuSearch_.auMIDIEffectsItem(rootItems)
                                                           : findMenuItem(QStringLiteral("Audio Units"), rootItems);
    }
    const QString sep = QString::fromUtf8(" › ");
    const QString firstLabel = labels.first().primaryText();
    // Replaced by the category's real title once its submenu opens; until then it holds the
    // expected path.
    QString pathText = firstLabel + sep + request.manufacturer;
    QString note;

    if (category) {
        if (const auto categoryMenu = menuSearch_.pressForMenu(*category)) {
            const QString categoryTitle =
                category->title().value_or(QString()).isEmpty() ? QStringLiteral("Audio Units") : *category->title();
            const QString ofCategory = family::French::de(categoryTitle);
            pathText = categoryTitle + sep + request.manufacturer;
            const QList<AXNode> makers = menuItems(*categoryMenu);
            // The maker's exact key is tried first, so that a neighbour with a similar name is not
            // taken while the right submenu exists.
            std::optional<AXNode> maker = entryWithKey(makers, {alphanumericKey(request.manufacturer)});
            if (!maker) {
                // An approximate match may be another maker's submenu, hence the warning and the
                // note that goes with a later failure.
                maker = findMenuItem(request.manufacturer, makers);
                if (maker) {
                    const QString title = maker->title().value_or(QStringLiteral("?"));
                    log(LogLevel::warning, QStringLiteral("Sous-menu « %1 » absent %2 : recherche dans le sous-menu "
                                                          "voisin « %3 » (correspondance approchée).")
                                               .arg(request.manufacturer, ofCategory, title));
                    note = QStringLiteral("sous-menu « %1 » absent, recherche faite dans le sous-menu voisin « %2 »")
                               .arg(request.manufacturer, title);
                } else {
                    log(LogLevel::warning,
                        QStringLiteral("Sous-menu « %1 » absent %2.").arg(request.manufacturer, ofCategory));
                    note = QStringLiteral("aucun sous-menu « %1 » dans %2").arg(request.manufacturer, categoryTitle);
                }
                // The makers are listed once for each category in this process; a scan of many
                // plug-ins would otherwise repeat the same long list.
                if (services_.oncePerProcess.insert(QStringLiteral("manufacturers|") + alphanumericKey(categoryTitle)))
                    log(LogLevel::info,
                        QStringLiteral("Fabricants %1 (relevé unique pour cette session) : ").arg(ofCategory) +
                            joinedWithOverflow(titlesOf(makers), QStringLiteral(", "), listingLimit));
            }
            if (maker) {
                if (const auto makerMenu = menuSearch_.pressForMenu(*maker)) {
                    const QString makerTitle = maker->title().value_or(QStringLiteral("?"));
                    const QList<AXNode> plugins = menuItems(*makerMenu);
                    // The plug-in's name also goes through findMenuItem rather than a comparison
                    // of exact keys, since Logic's title may differ slightly from the requested
                    // name.
                    if (const auto plugin = findMenuItem(request.pluginName, plugins)) {
                        log(LogLevel::info, QStringLiteral("Chemin : ") + categoryTitle + sep + makerTitle + sep +
                                                plugin->title().value_or(QString()));
                        return *plugin;
                    }
                    // From here on nothing is thrown: the absence is journalled and the search of
                    // the whole menu follows.
                    const QString absent = QStringLiteral("« %1 » absent du sous-menu %2")
                                               .arg(request.pluginName, categoryTitle + sep + makerTitle);
                    if (const CaptureGuard* const guard = captureGuard(request);
                        guard && guard->isSurroundVariant(request.pluginName))
                        log(LogLevel::info,
                            absent +
                                QStringLiteral(" (variante surround : non proposée sur la piste de test stéréo)."));
                    else
                        log(LogLevel::warning, absent + QStringLiteral("."));
                    const QStringList titles = titlesOf(plugins);
                    // The key joins category and maker, so the same maker is listed again under
                    // another category.
                    if (services_.oncePerProcess.insert(QStringLiteral("plugins|") + alphanumericKey(categoryTitle) +
                                                        u'|' + alphanumericKey(makerTitle)))
                        log(LogLevel::info, QStringLiteral("Contenu %1 (relevé unique pour cette session, %2) : ")
                                                    .arg(ofCategory + sep + makerTitle,
                                                         Plural::counted(titles.size(), QStringLiteral("élément"))) +
                                                joinedWithOverflow(titles, QStringLiteral(", "), listingLimit));
                }
            }
        }
    } else {
        // The journal names each label that was tried, such as the three of a generator, next to
        // the titles the menu really shows.
        QStringList labelTexts;
        for (const LogicLabel label : labels)
            labelTexts << label.primaryText();
        labels_.reportLabelNotFound(labelTexts.join(QStringLiteral(" / ")), rootTitles);
        log(LogLevel::warning,
            QStringLiteral("Sous-menu « %1 » introuvable, recherche dans tout le menu…").arg(firstLabel));
    }

    // Reached from each failed step above, whether the category, the maker or the plug-in was
    // missing or a submenu did not open.
    if (const auto found = menuSearch_.searchWholeMenu(menu, request))
        return *found;
    // With a category found, the error can give the path that was searched and the note on the
    // maker, if there is one. Without one, the error below gives the expected path and the root
    // titles instead.
    if (category)
        throw InsertionError::auPluginNotInMenu(request.pluginName, pathText,
                                                note.isEmpty() ? std::nullopt : std::optional<QString>(note));
    throw InsertionError::menuItemNotFound(firstLabel + sep + request.manufacturer + sep + request.pluginName,
                                           rootTitles);
}

} // namespace orvane::logic
