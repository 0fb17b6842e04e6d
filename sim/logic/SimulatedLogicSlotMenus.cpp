// The simulated Logic's slot menus: the menu of a channel strip's slot as accessibility elements,
// its submenus filled when pressed (or at once), and the leaves pressed.

#include "platform/ax/Application.h"
#include "platform/ax/Node.h"
#include "sim/logic/SimulatedLogic.h"

namespace orvane::sim::logic {

namespace {

using platform::ax::Node;
using platform::ax::Value;

constexpr double slotMenuWidth = 260;
constexpr double slotItemHeight = 22;
const QString rootHandle = QStringLiteral("slotMenu");

QRectF menuFrame(QPointF topLeft, size_t count) {
    return QRectF(topLeft, QSizeF(slotMenuWidth, 8 + slotItemHeight * double(count)));
}

} // namespace

void SimulatedLogic::setAudioUnits(std::vector<platform::ComponentRegistry::Component> components) {
    std::lock_guard lock(mutex_);
    audioUnits_ = std::move(components);
}

void SimulatedLogic::setSlotSubmenus(bool loaded, Duration delay) {
    std::lock_guard lock(mutex_);
    slotSubmenusLoaded_ = loaded;
    slotSubmenuDelay_ = delay;
}

bool SimulatedLogic::openSlotMenu(const QString& slot) {
    std::lock_guard lock(mutex_);
    if (!slot.startsWith(QLatin1String("inspector/strip/")) || !nodes_.contains(slot))
        return false;
    openSlotMenuLocked(slot);
    return true;
}

QStringList SimulatedLogic::slotMenuPicks() const {
    std::lock_guard lock(mutex_);
    return slotMenuPicks_;
}

void SimulatedLogic::openSlotMenuAfterDelay(const QString& slot) {
    after(menuDelay_, [this, slot] {
        if (nodes_.contains(slot))
            openSlotMenuLocked(slot);
    });
}

void SimulatedLogic::openSlotMenuLocked(const QString& slot) {
    if (nodes_.contains(QStringLiteral("dialog")))
        return;
    closeSlotMenu();
    slotMenu_ = stripSlotMenu(slot);
    const QRectF slotFrame = frameOf(slot).value_or(QRectF(project_.mainWindow.center(), QSizeF(100, 20)));
    const QRectF frame = menuFrame(slotFrame.topRight(), slotMenu_.size());
    const NodePtr menu = make(rootHandle, QStringLiteral("AXMenu"), frame);
    addSlotMenuItems(rootHandle, menu, slotMenu_, {}, frame);
    application_->root()->addChild(menu);
    slotMenuSlot_ = slot;
    record(QStringLiteral("slot menu open %1").arg(slot));
    applyFaults();
}

void SimulatedLogic::addSlotMenuItems(const QString& owner, const NodePtr& menu,
                                      const std::vector<LogicSlotMenu::Entry>& entries, const QStringList& path,
                                      QRectF frame) {
    double y = frame.top() + 4;
    for (size_t index = 0; index < entries.size(); ++index) {
        const LogicSlotMenu::Entry& entry = entries[index];
        const QString handle = owner + u'/' + QString::number(index);
        const QRectF itemFrame(frame.left(), y, frame.width(), slotItemHeight);
        y += slotItemHeight;
        const NodePtr item = make(handle, QStringLiteral("AXMenuItem"), itemFrame);
        item->set(QStringLiteral("AXTitle"), entry.title).set(QStringLiteral("AXEnabled"), Value::boolean(true));
        const QStringList itemPath = path + QStringList{entry.title};
        slotMenuItems_.insert(handle, {&entry, itemPath, itemFrame});
        addAction(handle, QStringLiteral("AXPress"), [this, handle] { pressSlotMenuItem(handle); });
        if (entry.opens) {
            const QRectF submenuFrame =
                menuFrame(QPointF(itemFrame.right(), itemFrame.top() - 4), entry.submenu.size());
            const NodePtr submenu = make(handle + QStringLiteral("/menu"), QStringLiteral("AXMenu"), submenuFrame);
            item->addChild(submenu);
            if (slotSubmenusLoaded_)
                addSlotMenuItems(handle, submenu, entry.submenu, itemPath, submenuFrame);
        }
        menu->addChild(item);
    }
}

void SimulatedLogic::fillSlotSubmenu(const QString& item) {
    const auto found = slotMenuItems_.constFind(item);
    const NodePtr submenu = nodes_.value(item + QStringLiteral("/menu"));
    if (found == slotMenuItems_.cend() || !submenu || !submenu->children().empty())
        return;
    const SlotMenuItem opened = *found;
    const QRectF frame = menuFrame(QPointF(opened.frame.right(), opened.frame.top() - 4), opened.entry->submenu.size());
    addSlotMenuItems(item, submenu, opened.entry->submenu, opened.path, frame);
    record(QStringLiteral("slot submenu open %1").arg(opened.path.join(QStringLiteral(" › "))));
    applyFaults();
}

void SimulatedLogic::pressSlotMenuItem(const QString& item) {
    const SlotMenuItem pressed = slotMenuItems_.value(item);
    if (!pressed.entry)
        return;
    const NodePtr submenu = nodes_.value(item + QStringLiteral("/menu"));
    if (submenu)
        slotMenuShown_ = item;
    if (submenu && submenu->children().empty() && !pressed.entry->submenu.empty()) {
        // The menu may have been closed, or another opened, by the time it is due.
        const QString slot = slotMenuSlot_;
        after(slotSubmenuDelay_, [this, item, slot] {
            if (slotMenuSlot_ == slot)
                fillSlotSubmenu(item);
        });
        return;
    }
    if (pressed.entry->opens && !pressed.entry->variants)
        return;
    const QString slot = slotMenuSlot_;
    const QString plugin = pressed.entry->plugin;
    const QString pick = slot + u' ' + pressed.path.join(QStringLiteral(" › "));
    slotMenuPicks_.append(pick);
    record(QStringLiteral("slot menu pick %1").arg(pick));
    closeSlotMenu();
    if (!plugin.isEmpty())
        loadSlotMenuPick(slot, plugin);
}

void SimulatedLogic::loadSlotMenuPick(const QString& slot, const QString& plugin) {
    QString inspectorSlot = slot;
    if (!slot.startsWith(QLatin1String("inspector/strip/"))) {
        // A Mixer strip's slot, "…/strip/<track>/<place>": its track becomes selected, as a click on
        // its strip does, and the inspector's strip shows it.
        const QStringList parts = slot.split(u'/');
        const qsizetype strip = parts.indexOf(QStringLiteral("strip"));
        if (strip < 0 || strip + 2 >= parts.size())
            return;
        select(parts[strip + 1].toInt());
        inspectorSlot = QStringLiteral("inspector/strip/") + parts.mid(strip + 2).join(u'/');
    }
    insertPlugin(inspectorSlot, plugin);
}

void SimulatedLogic::closeSlotMenu() {
    const NodePtr menu = nodes_.take(rootHandle);
    if (!menu)
        return;
    menu->removeFromParent();
    for (auto named = nodes_.begin(); named != nodes_.end();)
        named = named.key().startsWith(QLatin1String("slotMenu/")) ? nodes_.erase(named) : std::next(named);
    slotMenuItems_.clear();
    slotMenu_.clear();
    slotMenuShown_.clear();
    record(QStringLiteral("slot menu close %1").arg(std::exchange(slotMenuSlot_, QString())));
}

void SimulatedLogic::appendSlotMenus(LogicScene& scene) const {
    const NodePtr root = nodes_.value(rootHandle);
    if (!root)
        return;
    QStringList owners{rootHandle};
    const QStringList steps = slotMenuShown_.split(u'/', Qt::SkipEmptyParts);
    for (qsizetype last = 2; last <= steps.size(); ++last)
        owners << QStringList(steps.mid(0, last)).join(u'/');
    for (const QString& owner : std::as_const(owners)) {
        const NodePtr menu = owner == rootHandle ? root : nodes_.value(owner + QStringLiteral("/menu"));
        if (!menu || menu->children().empty())
            continue;
        LogicScene::Menu drawn{
            frameOf(owner == rootHandle ? owner : owner + QStringLiteral("/menu")).value_or(QRectF()), {}};
        for (qsizetype index = 0;; ++index) {
            const QString handle = owner + u'/' + QString::number(index);
            const auto item = slotMenuItems_.constFind(handle);
            if (item == slotMenuItems_.cend())
                break;
            if (hidden_.contains(handle))
                continue;
            drawn.items.append({item->frame, item->path.last(), {}, true, item->entry->opens, owners.contains(handle)});
        }
        scene.menus.append(drawn);
    }
}

} // namespace orvane::sim::logic
