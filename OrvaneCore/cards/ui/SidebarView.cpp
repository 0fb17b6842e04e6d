/*
 * Builds a scrolling column of filter rows and keeps it in step with a SidebarModel. The
 * constructor lays out fixed rows and titled sections, then fills them through refresh(); later
 * model changes pass through a TurnCoalescer to that same function. Each list section pairs a
 * layout, which holds the order, with a hash from key to widget, and arrange() updates both
 * together. Clicks, menus and drops go back to the model through lambdas, so the view keeps no
 * filter state except the text typed in the manufacturer field.
 */
#include "OrvaneCore/cards/ui/SidebarView.h"

#include "OrvaneCore/cards/SystemColors.h"
#include "OrvaneCore/cards/TextStyle.h"
#include "OrvaneCore/cards/ui/FilterRowView.h"
#include "OrvaneCore/cards/ui/GroupTreeRow.h"
#include "OrvaneCore/cards/ui/SourceSwitchRow.h"
#include "OrvaneCore/looks/Palette.h"
#include "platform/ui/SymbolIcons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace orvane {

namespace {

constexpr int sectionMargin = 12;

// The zero margins replace the style's defaults, so nested stacks add no indentation of their own;
// a caller that wants a margin sets it afterwards.
QVBoxLayout* stack(QWidget* owner, int spacing) {
    auto* layout = new QVBoxLayout(owner);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return layout;
}

// Puts `keys`' widgets into `layout` in that order, making the missing ones and deleting the
// ones no longer listed; a widget kept keeps its state (hover, animation).
template <typename Key, typename Widget>
void arrange(QVBoxLayout& layout, QHash<Key, Widget*>& widgets, const QList<Key>& keys,
             const std::function<Widget*()>& make) {
    // Keys must be distinct: take() empties the entry, so what remains in `widgets` after the loop
    // is exactly the set of rows no longer listed.
    QHash<Key, Widget*> kept;
    for (const Key& key : keys) {
        Widget* widget = widgets.take(key);
        kept.insert(key, widget ? widget : make());
    }
    // Deleting a widget also takes it out of its layout, so the positions compared below count
    // surviving rows only.
    for (Widget* gone : std::as_const(widgets))
        delete gone;
    widgets = kept;
    // After each pass, positions 0 to `index` hold the first keys in order. With A, B, C shown and
    // keys C, A, B is deleted, C moves from 1 to 0, and A, now at 1, is left alone. A new widget
    // has index -1, so it is inserted here, which also gives it its parent.
    for (int index = 0; index < keys.size(); ++index) {
        Widget* widget = widgets.value(keys[index]);
        if (layout.indexOf(widget) != index) {
            layout.removeWidget(widget);
            layout.insertWidget(index, widget);
        }
    }
}

// The rows' widgets in layout order.
template <typename Widget> QList<Widget*> inOrder(QVBoxLayout& layout) {
    // Read from the layout because the hashes have no order; an item without a widget of the
    // requested type is skipped.
    QList<Widget*> list;
    for (int index = 0; index < layout.count(); ++index) {
        if (auto* widget = qobject_cast<Widget*>(layout.itemAt(index)->widget()))
            list.append(widget);
    }
    return list;
}

} // namespace

// newGroup_ is created as a child of favorites_, so favorites_ must stay declared before it in the
// class. The other widgets start without a parent and get one when a layout adopts them.
SidebarView::SidebarView(PluginLibrary& library, SidebarModel::Collaborators collaborators, QWidget* parent)
    : QScrollArea(parent), model_(new SidebarModel(library, std::move(collaborators), this)),
      allPlugins_(new FilterRowView), favorites_(new FilterRowView), newGroup_(new QToolButton(favorites_)),
      chains_(new FilterRowView), sources_(nullptr), manufacturerField_(new QLineEdit) {
    setMinimumWidth(minimumColumnWidth);
    setMaximumWidth(maximumColumnWidth);
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QPalette dark = palette();
    dark.setColor(QPalette::Window, Palette::background());
    dark.setColor(QPalette::Base, Palette::background());
    setPalette(dark);
    viewport()->setAutoFillBackground(true);

    // setWidget() below hands this widget, and with it the sections, to the scroll area.
    auto* content = new QWidget;
    auto* sections = new QVBoxLayout(content);
    sections->setContentsMargins(sectionMargin, sectionMargin, sectionMargin, sectionMargin);
    sections->setSpacing(18);

    // The top block.
    auto* top = new QWidget;
    auto* topRows = stack(top, 2);
    topRows->addWidget(allPlugins_);
    topRows->addWidget(favorites_);
    auto* groups = new QWidget;
    groupsLayout_ = stack(groups, 2);
    topRows->addWidget(groups);
    // The box exists for its top margin: with the spacing of 2, the chains row stands 8 pixels
    // below the groups. The margin is set after stack(), which would reset it to zero.
    auto* chainsBox = new QWidget;
    stack(chainsBox, 0)->addWidget(chains_);
    chainsBox->layout()->setContentsMargins(0, 6, 0, 0);
    topRows->addWidget(chainsBox);
    sections->addWidget(top);

    newGroup_->setAutoRaise(true);
    newGroup_->setIcon(QIcon(platform::SymbolIcons::pixmap(QStringLiteral("plus.circle.fill"), 14,
                                                           SystemColors::yellow(), devicePixelRatioF())));
    newGroup_->setToolTip(QString::fromUtf8("Créer un groupe de favoris…"));
    newGroup_->setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; }"));
    newGroup_->hide();
    connect(newGroup_, &QToolButton::clicked, this, [this] { model_->createGroup(); });
    // The button lies over the favourites row outside any layout, so it is placed by hand at each
    // hover change, when the row's current size is known. Its right edge stays 38 pixels from the
    // row's, and it is centred vertically.
    connect(favorites_, &FilterRowView::hoverChanged, this, [this](bool hovering) {
        newGroup_->adjustSize();
        newGroup_->move(favorites_->width() - 38 - newGroup_->width(),
                        (favorites_->height() - newGroup_->height()) / 2);
        newGroup_->setVisible(hovering);
    });
    favorites_->setContextMenu([this] { return model_->favoritesMenu(); });
    favorites_->setDropZone({.entered = [this] { model_->enterDropZone(SidebarModel::favoritesDropZone); },
                             .left = [this] { model_->leaveDropZone(SidebarModel::favoritesDropZone); },
                             .drop = [this](const QStringList& items) { return model_->dropOnFavorites(items); }});
    chains_->setContextMenu([this] { return model_->chainsMenu(); });

    // The box is kept, unlike those of the other sections, because refreshSources() hides it
    // whole, header included.
    sources_ = section(QStringLiteral("Sources"), sourcesLayout_);
    sections->addWidget(sources_);
    sections->addWidget(section(QStringLiteral("Types"), typesLayout_));

    auto* field = new QWidget;
    field->setObjectName(QStringLiteral("manufacturerFilter"));
    field->setAttribute(Qt::WA_StyledBackground);
    // The selector names this one object, so the rounded background does not spread to the icon or
    // the line edit inside it.
    field->setStyleSheet(
        QStringLiteral("#manufacturerFilter { background: %1; border-radius: 7px; }").arg(Palette::surface().name()));
    auto* fieldRow = new QHBoxLayout(field);
    fieldRow->setContentsMargins(8, 6, 8, 6);
    fieldRow->setSpacing(6);
    auto* filterIcon = new QLabel;
    filterIcon->setPixmap(platform::SymbolIcons::pixmap(QStringLiteral("line.3.horizontal.decrease"), 12,
                                                        Palette::secondaryText(), devicePixelRatioF()));
    fieldRow->addWidget(filterIcon);
    manufacturerField_->setPlaceholderText(QStringLiteral("Filtrer les fabricants"));
    manufacturerField_->setFrame(false);
    manufacturerField_->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; }"));
    fieldRow->addWidget(manufacturerField_, 1);
    auto* fieldBox = new QWidget;
    stack(fieldBox, 0)->addWidget(field);
    fieldBox->layout()->setContentsMargins(0, 0, 0, 4);
    // Typing refreshes the manufacturers directly, without waiting for the coalescer and without
    // touching the other sections.
    connect(manufacturerField_, &QLineEdit::textChanged, this, [this] { refreshManufacturers(); });
    sections->addWidget(section(QStringLiteral("Fabricants"), manufacturersLayout_, fieldBox));
    // The stretch takes the spare height when the sections are shorter than the viewport, which
    // keeps them at the top.
    sections->addStretch(1);

    setWidget(content);
    // Must follow setWidget(), which turns this property on; the viewport's own dark background
    // then shows through.
    content->setAutoFillBackground(false);
    refreshes_ = new platform::TurnCoalescer([this] { refresh(); }, this);
    connect(model_, &SidebarModel::changed, refreshes_, &platform::TurnCoalescer::request);
    // The first fill is immediate, so the rows exist as soon as the constructor returns. It needs
    // the layouts that section() and the top block have set by now.
    refresh();
}

QSize SidebarView::sizeHint() const {
    return {idealWidth(), QScrollArea::sizeHint().height()};
}

// Horizontal scrolling is off, so a row wider than the column would be cut. With a widest row of
// 250 and a scroll bar of 16, the width is 250 + 24 + 16 = 290; with no source row the lower bound
// of 260 applies.
int SidebarView::idealWidth() const {
    int widest = 0;
    for (const SourceSwitchRow* row : sourceRows())
        widest = std::max(widest, row->sizeHint().width());
    const int needed = widest + 2 * sectionMargin + verticalScrollBar()->sizeHint().width() + 2 * frameWidth();
    return std::clamp(needed, idealColumnWidth, maximumColumnWidth);
}

// Hands the rows' layout back through `rows`. The header and `beforeRows` stay in the outer layout
// because arrange() counts positions from 0 and expects nothing but rows in its own.
QWidget* SidebarView::section(const QString& title, QVBoxLayout*& rows, QWidget* beforeRows) {
    auto* box = new QWidget;
    auto* layout = stack(box, 2);
    auto* header = new QLabel(title.toUpper());
    header->setTextFormat(Qt::PlainText);
    QFont font = TextStyle(TextStyle::caption).font(QFont::DemiBold);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.8);
    header->setFont(font);
    QPalette secondary = header->palette();
    secondary.setColor(QPalette::WindowText, Palette::secondaryText());
    header->setPalette(secondary);
    header->setContentsMargins(8, 0, 8, 6);
    layout->addWidget(header);
    if (beforeRows)
        layout->addWidget(beforeRows);
    auto* list = new QWidget;
    rows = stack(list, 2);
    layout->addWidget(list);
    return box;
}

void SidebarView::refresh() {
    allPlugins_->setRow(model_->allPluginsRow());
    favorites_->setRow(model_->favoritesRow());
    chains_->setRow(model_->chainsRow());
    refreshGroups();
    refreshSources();
    refreshTypes();
    refreshManufacturers();
}

// Rows are created blank by arrange() and receive their content in the second loop, so new and
// kept rows are updated by the same path. The other list sections work likewise.
void SidebarView::refreshGroups() {
    const QList<SidebarModel::GroupLine> lines = model_->groupLines();
    QList<QUuid> ids;
    for (const SidebarModel::GroupLine& line : lines)
        ids.append(line.group.id);
    arrange<QUuid, GroupTreeRow>(*groupsLayout_, groupRows_, ids, [this] { return new GroupTreeRow(*model_); });
    for (const SidebarModel::GroupLine& line : lines)
        groupRows_.value(line.group.id)->setLine(line);
}

void SidebarView::refreshSources() {
    const QList<SidebarModel::SourceSwitch> switches = model_->sourceSwitches();
    sources_->setVisible(!switches.isEmpty());
    QList<QString> ids;
    for (const SidebarModel::SourceSwitch& source : switches)
        ids.append(source.categoryID);
    arrange<QString, SourceSwitchRow>(*sourcesLayout_, sourceRows_, ids, [this] {
        // The row reports the requested value and leaves its own state alone; it is redrawn when a
        // refresh brings a changed switch.
        return new SourceSwitchRow([this](const QString& id, bool on) { model_->setSource(id, on); });
    });
    for (const SidebarModel::SourceSwitch& source : switches)
        sourceRows_.value(source.categoryID)->setSwitch(source);
}

void SidebarView::refreshTypes() {
    const QList<std::pair<PluginType, FilterRow>> rows = model_->typeRows();
    QList<int> keys;
    // The type is reduced to its integer value to serve as the hash key, and the lookup below must
    // convert it in the same way.
    for (const auto& [type, row] : rows)
        keys.append(int(PluginType::Value(type)));
    arrange<int, FilterRowView>(*typesLayout_, typeRows_, keys, [] { return new FilterRowView; });
    for (const auto& [type, row] : rows) {
        FilterRowView* view = typeRows_.value(int(PluginType::Value(type)));
        view->setRow(row);
        view->setContextMenu([this, type] { return model_->typeMenu(type); });
    }
}

void SidebarView::refreshManufacturers() {
    const QList<PluginLibrary::ManufacturerEntry> entries = model_->filteredManufacturers(manufacturerField_->text());
    QList<QString> names;
    for (const auto& [name, count] : entries)
        names.append(name);
    arrange<QString, FilterRowView>(*manufacturersLayout_, manufacturerRows_, names, [] { return new FilterRowView; });
    for (const PluginLibrary::ManufacturerEntry& entry : entries) {
        FilterRowView* view = manufacturerRows_.value(entry.first);
        view->setRow(model_->manufacturerRow(entry));
        // The name is captured by value because `entries` is gone by the time the menu is opened.
        view->setContextMenu([this, name = entry.first] { return model_->manufacturerMenu(name); });
    }
}

QList<GroupTreeRow*> SidebarView::groupRows() const {
    return inOrder<GroupTreeRow>(*groupsLayout_);
}

QList<SourceSwitchRow*> SidebarView::sourceRows() const {
    return inOrder<SourceSwitchRow>(*sourcesLayout_);
}

QList<FilterRowView*> SidebarView::typeRows() const {
    return inOrder<FilterRowView>(*typesLayout_);
}

QList<FilterRowView*> SidebarView::manufacturerRows() const {
    return inOrder<FilterRowView>(*manufacturersLayout_);
}

} // namespace orvane
