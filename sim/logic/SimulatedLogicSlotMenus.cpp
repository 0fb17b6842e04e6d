// The simulated Logic's slot menus: the menu of a channel strip's slot as accessibility elements,
// its submenus filled when pressed (or at once), and the leaves pressed.

#include "platform/ax/Application.h"
#include "platform/ax/Node.h"
#include "sim/logic/SimulatedLogic.h"

namespace orvane::sim::logic {

namespace {

using platform::ax::Node;
using platform::ax::Value;
using Text = LogicTexts::Text;

// The items' vertical pitch. menuFrame sizes a menu with it and addSlotMenuItems advances by it,
// so both must use the same value or items spill out of their menu.
constexpr double slotMenuWidth = 260;
constexpr double slotItemHeight = 22;
const QString rootHandle = QStringLiteral("slotMenu");

// The 8 extra points are 4 above the first item and 4 below the last: three items give 8 + 3 × 22
// = 74. addSlotMenuItems starts 4 below the top to match.
QRectF menuFrame(QPointF topLeft, size_t count) {
    return QRectF(topLeft, QSizeF(slotMenuWidth, 8 + slotItemHeight * double(count)));
}

} // namespace

void SimulatedLogic::setAudioUnits(std::vector<platform::ComponentRegistry::Component> components) {
    std::lock_guard lock(context_.mutex());
    audioUnits_ = std::move(components);
}

// The flag is read while a menu's items are built, so a menu already open keeps the submenus it
// has. The delay is read at each press of an item whose submenu is still empty.
void SimulatedLogic::setSlotSubmenus(bool loaded, Duration delay) {
    std::lock_guard lock(context_.mutex());
    slotSubmenusLoaded_ = loaded;
    slotSubmenuDelay_ = delay;
}

// Opens the menu at once, without going through a slot gesture or its delay. True means that the
// slot was accepted: while a dialog asks, openSlotMenuLocked leaves the screen as it is and the
// result is still true.
bool SimulatedLogic::openSlotMenu(const QString& slot) {
    std::lock_guard lock(context_.mutex());
    if (!slot.startsWith(QLatin1String("inspector/strip/")) || !tree_.contains(slot))
        return false;
    openSlotMenuLocked(slot);
    return true;
}

QStringList SimulatedLogic::slotMenuPicks() const {
    std::lock_guard lock(context_.mutex());
    return slotMenuPicks_;
}

// The strip is rebuilt because addSlotGestures reads the look when it attaches the legacy menu's
// action to a slot. A menu already open keeps its entries.
void SimulatedLogic::setSlotMenuLook(const LogicSlotMenu::Look& look) {
    std::lock_guard lock(context_.mutex());
    slotMenuLook_ = look;
    buildStrip();
}

// Without a kind, the answer serves the slots of every kind that have no answer of their own;
// slotGestureAnswer makes that choice.
void SimulatedLogic::setSlotGesture(SlotGesture gesture, const GestureAnswer& answer,
                                    std::optional<LogicSlotMenu::Kind> kind) {
    std::lock_guard lock(context_.mutex());
    GestureAnswer& set = slotGestures_[{gesture, kind}];
    // Compares with the former answer, so it must come before the assignment. Only a change to or
    // from absent alters which actions the slots carry, and those are attached when the strip is
    // built. Other changes need no redraw, since answerSlotGesture looks the answer up at each
    // gesture.
    const bool redraw = set.does == GestureAnswer::Does::absent || answer.does == GestureAnswer::Does::absent;
    set = answer;
    if (redraw)
        buildStrip();
}

// Sets how many of the next menus opened on an instrument slot are built with the audio effects'
// entries. openSlotMenuLocked counts down, and at zero the slot shows its own menu again.
void SimulatedLogic::showEffectsMenuOnInstrument(int times) {
    std::lock_guard lock(context_.mutex());
    effectsMenusOnInstrument_ = times;
}

// The slot is looked up again when the delay is over, because a strip rebuilt meanwhile may no
// longer have it; the menu then doesn't open. The slot's handle is captured by value, as the
// caller's string may be gone by then.
void SimulatedLogic::openSlotMenuAfter(Duration delay, const QString& slot, bool legacy) {
    context_.after(delay, [this, slot, legacy] {
        if (tree_.contains(slot))
            openSlotMenuLocked(slot, legacy);
    });
}

// Called for each slot while its strip is built. Which actions exist is fixed here, but what they
// do is decided when they are performed, so answers can change without a new strip.
void SimulatedLogic::addSlotGestures(const QString& slot, bool loaded, const QString& plugin) {
    const auto answer = [this, slot, plugin](SlotGesture gesture) {
        return [this, slot, plugin, gesture] { answerSlotGesture(gesture, slot, plugin); };
    };
    // Only an empty slot, itself a button, gets a press of its own. In a loaded slot, the presses
    // belong to the controls inside its group.
    if (!loaded && offersSlotGesture(SlotGesture::emptyPress, slot))
        tree_.addAction(slot, QStringLiteral("AXPress"), answer(SlotGesture::emptyPress));
    if (const SlotGesture showMenu = loaded ? SlotGesture::loadedShowMenu : SlotGesture::emptyShowMenu;
        offersSlotGesture(showMenu, slot))
        tree_.addAction(slot, QStringLiteral("AXShowMenu"), answer(showMenu));
    if (slotMenuLook_.legacyMenu) {
        // The action's name has three lines, the localized title first, so a client comparing the
        // whole name with the title alone finds no match.
        const QString action = LogicTexts::menuText(LogicTexts::MenuText::legacyMenuAction, project_.language) +
                               QStringLiteral("\nTarget:0x0\nSelector:(null)");
        tree_.addAction(slot, action, [this, slot] { openSlotMenuAfter(menuBar_.delay(), slot, true); });
    }
    // The area that takes a click differs: on a loaded slot only its arrow, on an empty one the
    // whole button. hitStrips compares the point with the frames of these handles.
    if (loaded)
        slotClickTargets_.insert(slot + QStringLiteral("/list"), {SlotGesture::listClick, slot, plugin});
    else
        slotClickTargets_.insert(slot, {SlotGesture::emptyClick, slot, plugin});
}

SimulatedLogic::GestureAnswer SimulatedLogic::slotGestureAnswer(SlotGesture gesture, const QString& slot) const {
    // The answer set for the slot's own kind comes first, then the one set for all kinds. With
    // listClick set to nothing for audio effects and to openMenu without a kind, an effect slot
    // does nothing and an instrument slot opens its menu.
    for (const auto kind : {std::optional(LogicSlotMenu::kindOf(slot)), std::optional<LogicSlotMenu::Kind>()})
        if (const auto found = slotGestures_.find({gesture, kind}); found != slotGestures_.end())
            return found->second;
    return {};
}

bool SimulatedLogic::offersSlotGesture(SlotGesture gesture, const QString& slot) const {
    return slotGestureAnswer(gesture, slot).does != GestureAnswer::Does::absent;
}

void SimulatedLogic::answerSlotGesture(SlotGesture gesture, const QString& slot, const QString& plugin) {
    const GestureAnswer answer = slotGestureAnswer(gesture, slot);
    switch (answer.does) {
    case GestureAnswer::Does::openMenu:
        openSlotMenuAfter(answer.delay.value_or(menuBar_.delay()), slot, false);
        break;
    case GestureAnswer::Does::openPluginWindow: {
        // The slot's own plug-in comes first, then the track's instrument, then its effects in
        // order. An empty slot on a track without an instrument but with one effect therefore
        // opens that effect's window, and a track without plug-ins opens none.
        QStringList candidates{plugin};
        if (const LogicProject::Track* track = project_.track(trackOfSlot(slot)))
            candidates << track->strip.instrument << track->strip.audioFx;
        candidates.removeAll(QString());
        if (!candidates.isEmpty())
            windows_.openPlugin(candidates.first());
        break;
    }
    // Absent can arrive here although no action is offered for it: click targets are registered
    // whatever the answer is.
    case GestureAnswer::Does::nothing:
    case GestureAnswer::Does::absent:
        break;
    }
}

int SimulatedLogic::trackOfSlot(const QString& slot) const {
    // This test must come first: an inspector handle has no track number after "strip", so
    // "inspector/strip/audioFx/0" would otherwise be read as track 0.
    if (slot.startsWith(QLatin1String("inspector/strip/")))
        return project_.selected;
    // "mixer/strip/<track>/…", "window/<n>/strip/<track>/…".
    const QStringList parts = slot.split(u'/');
    // In "window/2/strip/5/audioFx/0", "strip" is part 2 and the track is part 3, giving 5. A
    // handle without "strip", or without a number after it, gives 0.
    const qsizetype strip = parts.indexOf(QStringLiteral("strip"));
    return strip < 0 || strip + 1 >= parts.size() ? 0 : parts[strip + 1].toInt();
}

// The caller must hold the context's mutex. One menu exists at a time, as its root has a fixed
// handle, so the previous one is closed before another is built.
void SimulatedLogic::openSlotMenuLocked(const QString& slot, bool legacy) {
    if (dialogs_.asking())
        return;
    closeSlotMenu();
    // Logic counts a software instrument without an instrument as Mono.
    const LogicProject::Track* track = project_.track(trackOfSlot(slot));
    const bool mono =
        track && (track->strip.input == LogicProject::Input::mono ||
                  (track->kind == LogicProject::Kind::softwareInstrument && track->strip.instrument.isEmpty()));
    const bool surround = track && track->strip.input == LogicProject::Input::surround;
    LogicSlotMenu::Kind kind = LogicSlotMenu::kindOf(slot);
    // Only the entries change: slotMenuSlot_ still names the instrument slot, so a pick from this
    // menu goes to that slot.
    if (kind == LogicSlotMenu::Kind::instrument && effectsMenusOnInstrument_ > 0) {
        --effectsMenusOnInstrument_;
        kind = LogicSlotMenu::Kind::audioEffect;
    }
    slotMenu_ = LogicSlotMenu::build(kind, slotMenuComponents(slot, kind), project_.language, slotMenuLook_,
                                     {legacy, mono, surround});
    // The entries must have their final form before addSlotMenuItems runs, because it keeps
    // pointers into slotMenu_. Adding or moving entries later would leave those pointers dangling.
    shapeNoPluginItem(slotMenu_);
    // The menu's top left corner meets the slot's top right one. A slot without a frame is
    // replaced by a rectangle at the main window's centre.
    const QRectF slotFrame = tree_.frameOf(slot).value_or(QRectF(project_.mainWindow.center(), QSizeF(100, 20)));
    const QRectF frame = menuFrame(slotFrame.topRight(), slotMenu_.size());
    const NodePtr menu = tree_.make(rootHandle, QStringLiteral("AXMenu"), frame);
    addSlotMenuItems(rootHandle, menu, slotMenu_, {}, frame);
    context_.application()->root()->addChild(menu);
    slotMenuSlot_ = slot;
    context_.record(QString::fromLatin1(legacy ? "slot legacy menu open %1" : "slot menu open %1").arg(slot));
    tree_.applyFaults();
}

// An item's handle is its owner's plus its index, and its submenu's element adds "/menu": item
// "slotMenu/2" has the submenu "slotMenu/2/menu", whose first item is "slotMenu/2/0". The "/menu"
// step is left out of item handles, which appendSlotMenus and pressSlotMenuItem rely on.
void SimulatedLogic::addSlotMenuItems(const QString& owner, const NodePtr& menu,
                                      const std::vector<LogicSlotMenu::Entry>& entries, const QStringList& path,
                                      QRectF frame) {
    double y = frame.top() + 4;
    for (size_t index = 0; index < entries.size(); ++index) {
        const LogicSlotMenu::Entry& entry = entries[index];
        const QString handle = owner + u'/' + QString::number(index);
        const QRectF itemFrame(frame.left(), y, frame.width(), slotItemHeight);
        y += slotItemHeight;
        const NodePtr item = tree_.make(handle, QStringLiteral("AXMenuItem"), itemFrame);
        item->set(QStringLiteral("AXTitle"), entry.title)
            .set(QStringLiteral("AXEnabled"), Value::boolean(entry.enabled));
        if (entry.role == LogicSlotMenu::Entry::Role::searchField)
            item->addChild(tree_.make(handle + QStringLiteral("/field"), QStringLiteral("AXSearchField"), itemFrame));
        const QStringList itemPath = path + QStringList{entry.title};
        slotMenuItems_.insert(handle, {&entry, itemPath, itemFrame});
        tree_.addAction(handle, QStringLiteral("AXPress"), [this, handle] { pressSlotMenuItem(handle); });
        if (entry.opens) {
            // Raised by the top padding of 4 so that the submenu's first item is level with its
            // parent: for an item at 126, the submenu starts at 122 and its first item at 126.
            const QRectF submenuFrame =
                menuFrame(QPointF(itemFrame.right(), itemFrame.top() - 4), entry.submenu.size());
            const NodePtr submenu =
                tree_.make(handle + QStringLiteral("/menu"), QStringLiteral("AXMenu"), submenuFrame);
            item->addChild(submenu);
            // Otherwise the submenu stays in the tree without children, which is how
            // pressSlotMenuItem recognizes one still to be filled.
            if (slotSubmenusLoaded_)
                addSlotMenuItems(handle, submenu, entry.submenu, itemPath, submenuFrame);
        }
        menu->addChild(item);
    }
}

void SimulatedLogic::fillSlotSubmenu(const QString& item) {
    const auto found = slotMenuItems_.constFind(item);
    const NodePtr submenu = tree_.value(item + QStringLiteral("/menu"));
    // Two presses before the delay ends schedule two fills; the second finds children and stops,
    // so no item is added twice.
    if (found == slotMenuItems_.cend() || !submenu || !submenu->children().empty())
        return;
    // A copy, because addSlotMenuItems inserts into slotMenuItems_ and can invalidate the
    // iterator.
    const SlotMenuItem opened = *found;
    const QRectF frame = menuFrame(QPointF(opened.frame.right(), opened.frame.top() - 4), opened.entry->submenu.size());
    addSlotMenuItems(item, submenu, opened.entry->submenu, opened.path, frame);
    context_.record(QStringLiteral("slot submenu open %1").arg(opened.path.join(QStringLiteral(" › "))));
    tree_.applyFaults();
}

void SimulatedLogic::pressSlotMenuItem(const QString& item) {
    const SlotMenuItem pressed = slotMenuItems_.value(item);
    if (!pressed.entry || !pressed.entry->enabled)
        return;
    const NodePtr submenu = tree_.value(item + QStringLiteral("/menu"));
    if (submenu)
        slotMenuShown_ = item;
    // The first press on such an item only schedules the filling, even when the item can be picked
    // itself. An entry whose submenu has nothing to show goes on to the tests below.
    if (submenu && submenu->children().empty() && !pressed.entry->submenu.empty()) {
        // The menu may have been closed, or another opened, by the time it is due.
        const QString slot = slotMenuSlot_;
        context_.after(slotSubmenuDelay_, [this, item, slot] {
            if (slotMenuSlot_ == slot)
                fillSlotSubmenu(item);
        });
        return;
    }
    // An item with variants is also a choice in its own right, so once its submenu is filled,
    // pressing it picks its plug-in.
    if ((pressed.entry->opens && !pressed.entry->variants) ||
        pressed.entry->role == LogicSlotMenu::Entry::Role::searchField)
        return;
    if (pressed.entry->role == LogicSlotMenu::Entry::Role::noPlugin) {
        // Copied first, since closeSlotMenu empties slotMenuSlot_.
        const QString slot = slotMenuSlot_;
        closeSlotMenu();
        removeSlotPlugin(slot);
        return;
    }
    const QString slot = slotMenuSlot_;
    // Everything needed from the entry is read before closeSlotMenu, which destroys the entries
    // and leaves pressed.entry dangling.
    const QString plugin = pressed.entry->plugin;
    const QString pick = slot + u' ' + pressed.path.join(QStringLiteral(" › "));
    slotMenuPicks_.append(pick);
    context_.record(QStringLiteral("slot menu pick %1").arg(pick));
    // A software instrument's Mono or Stéréo variant sets its track's format.
    std::optional<LogicProject::Input> format;
    // A title equal to the plug-in's name is the plug-in itself rather than a variant, so it
    // leaves the format unset.
    if (LogicSlotMenu::kindOf(slot) == LogicSlotMenu::Kind::instrument && pressed.entry->title != plugin) {
        if (pressed.entry->title == text(Text::mono))
            format = LogicProject::Input::mono;
        else if (pressed.entry->title == text(Text::stereo))
            format = LogicProject::Input::stereo;
    }
    closeSlotMenu();
    if (!plugin.isEmpty())
        loadSlotMenuPick(slot, plugin, format);
}

void SimulatedLogic::loadSlotMenuPick(const QString& slot, const QString& plugin,
                                      std::optional<LogicProject::Input> format) {
    QString inspectorSlot = slot;
    if (!slot.startsWith(QLatin1String("inspector/strip/"))) {
        // A Mixer strip's slot, "…/strip/<track>/<place>": its track becomes selected, as a click on
        // its strip does, and the inspector's strip shows it.
        const QStringList parts = slot.split(u'/');
        const qsizetype strip = parts.indexOf(QStringLiteral("strip"));
        // A place must follow the track: "mixer/strip/3" has none, and returns before the
        // selection changes.
        if (strip < 0 || strip + 2 >= parts.size())
            return;
        select(trackOfSlot(slot));
        // "mixer/strip/3/audioFx/1" becomes "inspector/strip/audioFx/1". The track is selected
        // first because an inspector handle stands for whichever track is selected.
        inspectorSlot = QStringLiteral("inspector/strip/") + parts.mid(strip + 2).join(u'/');
    }
    loadPlugin(inspectorSlot, plugin, format);
}

// Does nothing, and records nothing, when no menu is open, so callers needn't check. The item map
// is cleared before the entries it points to.
void SimulatedLogic::closeSlotMenu() {
    const NodePtr menu = tree_.take(rootHandle);
    if (!menu)
        return;
    menu->removeFromParent();
    tree_.removeUnder(QStringLiteral("slotMenu/"));
    slotMenuItems_.clear();
    slotMenu_.clear();
    slotMenuShown_.clear();
    context_.record(QStringLiteral("slot menu close %1").arg(std::exchange(slotMenuSlot_, QString())));
}

void SimulatedLogic::appendSlotMenus(LogicScene& scene) const {
    const NodePtr root = tree_.value(rootHandle);
    if (!root)
        return;
    QStringList owners{rootHandle};
    const QStringList steps = slotMenuShown_.split(u'/', Qt::SkipEmptyParts);
    // Lists the open item at each depth: with "slotMenu/2/0" shown, the owners are "slotMenu",
    // "slotMenu/2" and "slotMenu/2/0". One whose submenu is not filled yet is skipped below.
    for (qsizetype last = 2; last <= steps.size(); ++last)
        owners << QStringList(steps.mid(0, last)).join(u'/');
    for (const QString& owner : std::as_const(owners)) {
        const NodePtr menu = owner == rootHandle ? root : tree_.value(owner + QStringLiteral("/menu"));
        if (!menu || menu->children().empty())
            continue;
        LogicScene::Menu drawn{
            tree_.frameOf(owner == rootHandle ? owner : owner + QStringLiteral("/menu")).value_or(QRectF()), {}};
        // Indices have no gaps, so the first missing handle ends the menu. A hidden item is passed
        // over without ending it, and keeps its empty row because the others hold their own
        // frames.
        for (qsizetype index = 0;; ++index) {
            const QString handle = owner + u'/' + QString::number(index);
            const auto item = slotMenuItems_.constFind(handle);
            if (item == slotMenuItems_.cend())
                break;
            if (tree_.isHidden(handle))
                continue;
            drawn.items.append({item->frame,
                                item->path.last(),
                                {},
                                item->entry->enabled,
                                item->entry->opens,
                                owners.contains(handle)});
        }
        scene.menus.append(drawn);
    }
}

} // namespace orvane::sim::logic
