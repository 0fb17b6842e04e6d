/*
 * Edits one effect chain through the store and redraws itself from the store's signals. A button,
 * a drop or a typed name calls PluginChainStore and changes no widget directly; chainsChanged then
 * runs refresh(), which rereads the chain into content_ and updates the name, icon, insert button,
 * order list and candidates. Library and insertion changes take the same path, while typing in the
 * effect search renews the candidates alone. The order model keeps its own copy of the items, but
 * the candidate model reads the editor's candidates_ directly, so that list and its model must
 * change together. The collaborators are held by reference and must outlive the editor.
 */
#include "OrvaneCore/layouts/ui/ChainEditor.h"
#include "OrvaneCore/cards/PluginTypeColor.h"
#include "OrvaneCore/cards/TextStyle.h"
#include "OrvaneCore/favorites/PluginChainStore.h"
#include "OrvaneCore/insertion/InsertionCenter.h"
#include "OrvaneCore/layouts/ui/ChainEmptyState.h"
#include "OrvaneCore/layouts/ui/ChainIcon.h"
#include "OrvaneCore/layouts/ui/ChainItemRow.h"
#include "OrvaneCore/layouts/ui/NarrowingColumn.h"
#include "OrvaneCore/library/PluginLibrary.h"
#include "OrvaneCore/looks/Palette.h"
#include "OrvaneCore/model/DAWDriver.h"
#include "OrvaneCore/model/Orvane.h"
#include "platform/ui/MenuAdapter.h"
#include "platform/ui/SymbolIcons.h"

#include <QAbstractListModel>
#include <QApplication>
#include <QFontMetricsF>
#include <QFrame>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>

namespace orvane {

namespace {

// An application-specific type: dropMimeData() refuses data without it, so text or files dragged
// in from elsewhere cannot be taken for row numbers.
const QString rowsMimeType = QStringLiteral("application/x-orvane-chain-rows");

// Uses the application's pixel ratio, the highest among the screens, because the widget that will
// show the icon may not be on a screen yet.
QIcon symbolIcon(const QString& symbol, const QColor& color, int side = 14) {
    return QIcon(platform::SymbolIcons::pixmap(symbol, side, color, qApp->devicePixelRatio()));
}

QLabel* heading(const QString& text) {
    auto* label = new QLabel(text);
    QFont font = TextStyle(TextStyle::caption).font(QFont::DemiBold);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.8);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Palette::secondaryText());
    label->setPalette(palette);
    return label;
}

// One point thick. QWIDGETSIZE_MAX in the other direction stands for no limit there, so the line
// stretches with its layout. HexArgb keeps the alpha of the border colour, which the default form
// of name() drops.
QFrame* divider(QFrame::Shape shape) {
    auto* line = new QFrame;
    line->setFrameShape(shape);
    line->setFixedSize(shape == QFrame::VLine ? QSize(1, QWIDGETSIZE_MAX) : QSize(QWIDGETSIZE_MAX, 1));
    line->setStyleSheet(QStringLiteral("background: %1; border: none;").arg(Palette::border().name(QColor::HexArgb)));
    return line;
}

// Writes a colour for a style sheet. The given alpha multiplies the colour's own instead of
// replacing it: a colour at 0.5 with alpha 0.3 is written with 0.15.
QString rgba(const QColor& color, qreal alpha = 1) {
    return QStringLiteral("rgba(%1, %2, %3, %4)")
        .arg(color.red())
        .arg(color.green())
        .arg(color.blue())
        .arg(alpha * color.alphaF(), 0, 'f', 2);
}

// The editor's header: the name and, beside it, the buttons; under it when the row is too narrow for
// both, so that no button is ever cut.
class WrappingHeader : public QWidget {
public:
    // The lead has the stretch and takes spare width; the trail keeps its preferred width at the
    // right, in the row as well as underneath.
    WrappingHeader(QWidget* lead, QWidget* trail) : lead_(lead), trail_(trail) {
        layout_ = new QBoxLayout(QBoxLayout::LeftToRight, this);
        layout_->setContentsMargins(20, 14, 20, 14);
        layout_->setSpacing(12);
        layout_->addWidget(lead, 1);
        layout_->addWidget(trail, 0, Qt::AlignRight);
    }

    // Its width with the buttons under the name.
    QSize minimumSizeHint() const override {
        // Without this override the layout would ask for the width of the full row, the parent
        // would never make the header narrower, and resizeEvent() would have no reason to stack
        // it. The height comes from the layout, so it follows the current direction.
        const QMargins margins = layout_->contentsMargins();
        return {margins.left() + margins.right() + qMax(lead_->minimumSizeHint().width(), trail_->sizeHint().width()),
                QWidget::minimumSizeHint().height()};
    }

protected:
    void resizeEvent(QResizeEvent* event) override {
        const QMargins margins = layout_->contentsMargins();
        // The name may shrink to its minimum before the header wraps, the buttons not below their
        // preferred size. With a lead of 210 and buttons 330 wide, the row needs 20 + 20 + 210 +
        // 12 + 330 = 592 points: at 592 they stand side by side, at 591 they stack, and the
        // minimum width is 40 + 330 = 370.
        const int wide = margins.left() + margins.right() + lead_->minimumSizeHint().width() + layout_->spacing() +
                         trail_->sizeHint().width();
        const auto direction = event->size().width() >= wide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
        if (layout_->direction() != direction)
            layout_->setDirection(direction);
        QWidget::resizeEvent(event);
    }

private:
    QWidget* lead_;
    QWidget* trail_;
    QBoxLayout* layout_ = nullptr;
};

QPushButton* headerButton(const QString& title, const QString& symbol, const QColor& color) {
    auto* button = new QPushButton(symbolIcon(symbol, color), title);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

// Paints an offered effect: its type symbol, name and maker, and the trailing "plus.circle.fill".
class CandidateRowDelegate : public QStyledItemDelegate {
public:
    using PluginAt = std::function<const AudioPlugin*(int row)>;

    // The delegate keeps functions, not values, so each paint asks for the plugin and the tint of
    // that moment and no new delegate is needed when the chain's colour changes.
    CandidateRowDelegate(PluginAt pluginAt, std::function<QColor()> tint, std::function<void(int)> add, QObject* parent)
        : QStyledItemDelegate(parent), pluginAt_(std::move(pluginAt)), tint_(std::move(tint)), add_(std::move(add)) {}

    // The square that takes the click, 6 points from the row's right edge and centred in height.
    // It expects the row already inset by (2, 1, -2, -1); paint(), editorEvent() and helpEvent()
    // all apply the same inset, and changing it in one of them would move the click area away from
    // the drawn symbol.
    static QRectF plusRect(const QRectF& row) { return {row.right() - 6 - 20, row.center().y() - 10, 20, 20}; }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        // Null for a row outside the current candidates; such a row is left blank.
        const AudioPlugin* plugin = pluginAt_(index.row());
        if (!plugin)
            return;
        const QRectF row = QRectF(option.rect).adjusted(2, 1, -2, -1);
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        if (option.state & QStyle::State_MouseOver) {
            painter->setPen(Qt::NoPen);
            painter->setBrush(Palette::surface());
            painter->drawRoundedRect(row, 6, 6);
        }
        const PluginType type = plugin->effectiveType();
        const QPixmap symbol = platform::SymbolIcons::pixmap(type.symbolName(), 14, PluginTypeColor::of(type),
                                                             painter->device()->devicePixelRatioF());
        painter->drawPixmap(QPointF(row.left() + 6 + 1, row.center().y() - 7), symbol);
        // The text starts after the 6-point padding, a 16-point symbol column and an 8-point gap,
        // and ends 8 points before the plus. In a list 276 points wide the row spans 2 to 274, the
        // plus 248 to 268, and the text 32 to 240, so 208 points. The max keeps the width from
        // going negative in a very narrow list.
        const qreal textLeft = row.left() + 6 + 16 + 8;
        const QRectF plus = plusRect(row);
        const qreal textWidth = std::max<qreal>(0, plus.left() - 8 - textLeft);
        const QFont name = QApplication::font();
        const QFont caption = TextStyle(TextStyle::caption).font();
        const QFontMetricsF nameMetrics(name), captionMetrics(caption);
        // Centres the two lines of text as one block in the row.
        const qreal top = row.center().y() - (nameMetrics.height() + captionMetrics.height()) / 2;
        painter->setFont(name);
        painter->setPen(Qt::white);
        painter->drawText(QRectF(textLeft, top, textWidth, nameMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                          nameMetrics.elidedText(plugin->name, Qt::ElideRight, textWidth));
        painter->setFont(caption);
        painter->setPen(Palette::secondaryText());
        painter->drawText(QRectF(textLeft, top + nameMetrics.height(), textWidth, captionMetrics.height()),
                          Qt::AlignLeft | Qt::AlignVCenter,
                          captionMetrics.elidedText(plugin->manufacturer, Qt::ElideRight, textWidth));
        const QPixmap add = platform::SymbolIcons::pixmap(QStringLiteral("plus.circle.fill"), 16, tint_(),
                                                          painter->device()->devicePixelRatioF());
        // The symbol is 16 points in a 20-point square, so a click up to 2 points beside it still
        // counts.
        painter->drawPixmap(QPointF(plus.center().x() - 8, plus.center().y() - 8), add);
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override {
        // Of the 10 points added to the two lines, 2 are the row's inset at top and bottom, which
        // leaves 4 above and below the text.
        const qreal text =
            QFontMetricsF(QApplication::font()).height() + QFontMetricsF(TextStyle(TextStyle::caption).font()).height();
        // As wide as the list, however narrow: the texts are elided.
        return {120, qCeil(text + 10)};
    }

    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override {
        const QRectF row = QRectF(option.rect).adjusted(2, 1, -2, -1);
        // A double click adds the effect from anywhere in the row, a single click only on the
        // plus. Returning true tells the view that the event is used up.
        if (event->type() == QEvent::MouseButtonDblClick) {
            add_(index.row());
            return true;
        }
        if (event->type() == QEvent::MouseButtonRelease &&
            plusRect(row).contains(static_cast<QMouseEvent*>(event)->position())) {
            add_(index.row());
            return true;
        }
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    }

    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override {
        // Only the plus has this tooltip; the rest of the row falls back to the base class.
        if (plusRect(QRectF(option.rect).adjusted(2, 1, -2, -1)).contains(event->pos())) {
            QToolTip::showText(event->globalPos(), ChainEditorContent::addHelp(), view);
            return true;
        }
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    }

private:
    PluginAt pluginAt_;
    std::function<QColor()> tint_;
    std::function<void(int)> add_;
};

} // namespace

// The chain's items; a drag of rows asks the store to move them.
class ChainEditor::OrderModel : public QAbstractListModel {
public:
    explicit OrderModel(ChainEditor& editor) : QAbstractListModel(&editor), editor_(editor) {}

    // Replaces the items and the plugin map within one reset, so the view never sees new items
    // with old plugins. A reset also clears the view's selection.
    void reset(const QList<PluginChain::Item>& items, QHash<QString, AudioPlugin> pluginsByKey) {
        beginResetModel();
        items_ = items;
        pluginsByKey_ = std::move(pluginsByKey);
        endResetModel();
    }

    // Gathers what the row delegate needs: the position, the number of rows, the item and its
    // plugin. An item whose componentKey is not in the map still gives a row, with no plugin; only
    // a row out of range gives nothing.
    std::optional<ChainItemRowContent> content(int row) const {
        if (row < 0 || row >= items_.size())
            return std::nullopt;
        const PluginChain::Item& item = items_[row];
        const auto found = pluginsByKey_.constFind(item.componentKey);
        return ChainItemRowContent{row, int(items_.size()), item,
                                   found == pluginsByKey_.cend() ? std::nullopt : std::optional(*found)};
    }

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(items_.size()); }
    QVariant data(const QModelIndex& index, int role) const override {
        if (role == Qt::DisplayRole)
            if (const std::optional<ChainItemRowContent> row = content(index.row()))
                return row->name();
        return {};
    }
    // Only the invalid index, the space around the rows, accepts drops. The rows themselves do
    // not, so a drag lands between two of them and not on one.
    Qt::ItemFlags flags(const QModelIndex& index) const override {
        if (!index.isValid())
            return Qt::ItemIsDropEnabled;
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
    }
    Qt::DropActions supportedDropActions() const override { return Qt::MoveAction; }
    QStringList mimeTypes() const override { return {rowsMimeType}; }
    // Writes the row numbers as text separated by commas, such as 0,2; dropMimeData() reads the
    // same form back. The caller owns the returned object.
    QMimeData* mimeData(const QModelIndexList& indexes) const override {
        QStringList rows;
        for (const QModelIndex& index : indexes)
            rows << QString::number(index.row());
        auto* data = new QMimeData;
        data->setData(rowsMimeType, rows.join(QLatin1Char(',')).toUtf8());
        return data;
    }
    // Moves through the store on the next turn, so the list is not reset inside its own drop.
    bool dropMimeData(const QMimeData* data, Qt::DropAction, int row, int, const QModelIndex& parent) override {
        if (!data->hasFormat(rowsMimeType))
            return false;
        QSet<int> sources;
        // Parts that are not numbers are skipped, and the set drops duplicates.
        for (const QByteArray& text : data->data(rowsMimeType).split(','))
            if (bool ok = false; text.toInt(&ok), ok)
                sources.insert(text.toInt());
        // Qt gives the row before which to insert, counted with the dragged row still in place: 2
        // for a drop between the second and third rows. Below the last row it gives -1 and no
        // parent, which becomes the end of the list.
        const int destination = row >= 0 ? row : parent.isValid() ? parent.row() : int(items_.size());
        QMetaObject::invokeMethod(
            &editor_,
            [editor = &editor_, sources, destination] {
                editor->c_.store.moveItems(editor->chainID(), sources, destination);
            },
            Qt::QueuedConnection);
        // False even for a drop that is used: the view then does not treat it as a finished move
        // and leaves the dragged rows alone. The list changes only when the store reports the new
        // order.
        return false;
    }

private:
    ChainEditor& editor_;
    QList<PluginChain::Item> items_;
    QHash<QString, AudioPlugin> pluginsByKey_;
};

// Stores no rows of its own and answers from the editor's candidates_, so there is no second copy
// to keep in step.
class ChainEditor::CandidateModel : public QAbstractListModel {
public:
    explicit CandidateModel(ChainEditor& editor) : QAbstractListModel(&editor), editor_(editor) {}

    // To be called straight after candidates_ is replaced, before control returns to the event
    // loop; otherwise the view works with the row count of the old list.
    void changed() {
        beginResetModel();
        endResetModel();
    }
    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : int(editor_.candidates_.size());
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (role == Qt::DisplayRole && index.row() < editor_.candidates_.size())
            return editor_.candidates_[index.row()].name;
        return {};
    }

private:
    ChainEditor& editor_;
};

ChainEditor::ChainEditor(const PluginChain& chain, Collaborators collaborators, QWidget* parent)
    : QWidget(parent), content_(chain), c_(collaborators) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The three make functions create the widgets and models that refresh() uses without a null
    // check, so they run before the signals are connected and before the first refresh().
    layout->addWidget(makeHeader());
    layout->addWidget(divider(QFrame::HLine));
    auto* columns = new QHBoxLayout;
    columns->setSpacing(0);
    // Only this column has a stretch, so it takes the spare width of a wide window.
    columns->addWidget(makeOrderColumn(), 1);
    columns->addWidget(divider(QFrame::VLine));
    columns->addWidget(makeCandidateColumn());
    layout->addLayout(columns, 1);

    connect(&c_.store, &PluginChainStore::chainsChanged, this, &ChainEditor::refresh);
    // The editor reads no search: hidden behind the library, it is not made again at each keystroke.
    connect(&c_.library, &PluginLibrary::changedApartFromSearch, this, &ChainEditor::refresh);
    // The insert button depends on whether an insertion is running, which refresh() asks again
    // each time.
    connect(&c_.insertion, &InsertionCenter::statusChanged, this, &ChainEditor::refresh);
    refresh();
}

ChainEditor::~ChainEditor() = default;

QWidget* ChainEditor::makeHeader() {
    auto* lead = new QWidget;
    auto* row = new QHBoxLayout(lead);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);

    iconButton_ = new QToolButton;
    iconButton_->setToolTip(ChainEditorContent::iconHelp());
    // The button has no action of its own; a press opens the menu at once. The style sheet below
    // removes the menu arrow, which would cover part of the icon.
    iconButton_->setPopupMode(QToolButton::InstantPopup);
    iconButton_->setIconSize(QSize(36, 36));
    iconButton_->setFixedSize(38, 38);
    iconButton_->setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; padding: 0; }"
                                              "QToolButton::menu-indicator { image: none; width: 0; }"));
    auto* menu = new QMenu(iconButton_);
    // The menu gets a function and not a finished list, so its entries can be made from the chain
    // as it then is.
    platform::MenuAdapter::attach(*menu, [this] { return content_.iconMenu(c_.store); });
    iconButton_->setMenu(menu);
    row->addWidget(iconButton_);

    nameField_ = new QLineEdit;
    nameField_->setPlaceholderText(ChainEditorContent::namePlaceholder());
    nameField_->setFont(TextStyle(TextStyle::title2).font(QFont::Bold));
    nameField_->setFrame(false);
    nameField_->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; }"));
    nameField_->setMinimumWidth(160);
    // textEdited is sent for the user's typing only, not for setText(), so the text that refresh()
    // writes into the field does not come back as an edit.
    connect(nameField_, &QLineEdit::textEdited, this,
            [this](const QString& text) { content_.editName(text, c_.store); });
    // Sent on Return and when the field loses focus. The editing must end before refresh(), which
    // leaves the field alone as long as there is a draft.
    connect(nameField_, &QLineEdit::editingFinished, this, [this] {
        content_.endNameEditing();
        refresh();
    });
    row->addWidget(nameField_, 1);

    auto* trail = new QWidget;
    auto* buttons = new QHBoxLayout(trail);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(12);
    duplicateButton_ = headerButton(QStringLiteral("Dupliquer"), QStringLiteral("plus.square.on.square"), Qt::white);
    connect(duplicateButton_, &QPushButton::clicked, this, [this] { c_.store.duplicate(chainID()); });
    buttons->addWidget(duplicateButton_);

    const QColor red = QColor::fromRgbF(1.0f, 0.27f, 0.23f);
    deleteButton_ = headerButton(QStringLiteral("Supprimer"), QStringLiteral("trash"), red);
    deleteButton_->setStyleSheet(QStringLiteral("QPushButton { color: %1; }").arg(red.name()));
    connect(deleteButton_, &QPushButton::clicked, this, [this] { content_.confirmDelete(c_.store, c_.prompter); });
    buttons->addWidget(deleteButton_);

    // The title takes the driver's name here, once; refresh() changes only the button's colours
    // and whether it is enabled.
    insertButton_ = headerButton(ChainEditorContent::insertTitle(Orvane::driver()->shortName()),
                                 QStringLiteral("play.fill"), Qt::white);
    insertButton_->setToolTip(ChainEditorContent::insertHelp());
    connect(insertButton_, &QPushButton::clicked, this, [this] {
        // Looks the chain up in the store at the click, so the stored chain is inserted and not
        // the copy in content_. If the store no longer has it, the click does nothing.
        if (const std::optional<PluginChain> chain = c_.store.chain(chainID()))
            c_.insertion.insertChain(*chain, c_.library);
    });
    buttons->addWidget(insertButton_);
    return new WrappingHeader(lead, trail);
}

QWidget* ChainEditor::makeOrderColumn() {
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 12, 0, 0);
    layout->setSpacing(4);
    QLabel* title = heading(ChainEditorContent::orderHeading());
    title->setContentsMargins(20, 0, 20, 0);
    layout->addWidget(title);

    orderModel_ = new OrderModel(*this);
    orderList_ = new QListView;
    orderList_->setModel(orderModel_);
    orderList_->setItemDelegate(
        new ChainItemRow([this](const QModelIndex& index) { return orderModel_->content(index.row()); },
                         [this](const ChainItemRowContent& row, ChainItemRow::Button button) {
                             // Each change names the item by its id and not by its row, so it
                             // reaches the right item whatever its position in the store.
                             switch (button) {
                             case ChainItemRow::Button::up:
                                 c_.store.moveItem(row.item.id, chainID(), -1);
                                 break;
                             case ChainItemRow::Button::down:
                                 c_.store.moveItem(row.item.id, chainID(), +1);
                                 break;
                             case ChainItemRow::Button::remove:
                                 c_.store.removeItem(row.item.id, chainID());
                                 break;
                             }
                         },
                         orderList_));
    orderList_->setDragDropMode(QAbstractItemView::DragDrop);
    orderList_->setDefaultDropAction(Qt::MoveAction);
    orderList_->setDragEnabled(true);
    orderList_->setAcceptDrops(true);
    orderList_->setDropIndicatorShown(true);
    orderList_->setSelectionMode(QAbstractItemView::SingleSelection);
    orderList_->setMouseTracking(true);
    orderList_->setFrameShape(QFrame::NoFrame);
    orderList_->setStyleSheet(QStringLiteral("QListView { background: transparent; }"));

    // The order of the pages matters: refresh() shows them by number, 0 for the list and 1 for the
    // empty state.
    orderStack_ = new QStackedWidget;
    orderStack_->addWidget(orderList_);
    auto* empty = new ChainEmptyState(QStringLiteral("arrow.right.circle"), ChainEditorContent::emptyTitle(), 380);
    empty->setDescription(ChainEditorContent::emptyDescription());
    orderStack_->addWidget(empty);
    layout->addWidget(orderStack_, 1);
    return column;
}

QWidget* ChainEditor::makeCandidateColumn() {
    // 300 points wide, narrower in a narrow window.
    auto* column = new NarrowingColumn(200, 300);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(8);
    layout->addWidget(heading(ChainEditorContent::candidatesHeading()));

    auto* searchRow = new QFrame;
    searchRow->setObjectName(QStringLiteral("effectSearch"));
    searchRow->setStyleSheet(
        QStringLiteral("#effectSearch { background: %1; border-radius: 7px; }").arg(Palette::surface().name()));
    auto* searchLayout = new QHBoxLayout(searchRow);
    searchLayout->setContentsMargins(8, 6, 8, 6);
    searchLayout->setSpacing(6);
    auto* glass = new QLabel;
    glass->setPixmap(platform::SymbolIcons::pixmap(QStringLiteral("magnifyingglass"), 13, Palette::secondaryText(),
                                                   qApp->devicePixelRatio()));
    searchLayout->addWidget(glass);
    searchField_ = new QLineEdit;
    searchField_->setFrame(false);
    searchField_->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; }"));
    searchField_->setPlaceholderText(ChainEditorContent::searchPlaceholder());
    // textChanged also reports text set by code, so the filter follows the field however it is
    // filled or cleared. Only the candidates are renewed; the order list keeps its selection.
    connect(searchField_, &QLineEdit::textChanged, this, [this](const QString& text) {
        content_.setEffectQuery(text);
        refreshCandidates();
    });
    searchLayout->addWidget(searchField_, 1);
    layout->addWidget(searchRow);

    candidateModel_ = new CandidateModel(*this);
    candidateList_ = new QListView;
    candidateList_->setModel(candidateModel_);
    // Lets the view measure one row for all. This holds because the delegate's sizeHint() depends
    // on the fonts and not on the row.
    candidateList_->setUniformItemSizes(true);
    candidateList_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    candidateList_->setMouseTracking(true);
    candidateList_->setSelectionMode(QAbstractItemView::NoSelection);
    candidateList_->setFrameShape(QFrame::NoFrame);
    candidateList_->setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
    candidateList_->setItemDelegate(new CandidateRowDelegate(
        [this](int row) { return row >= 0 && row < candidates_.size() ? &candidates_[row] : nullptr; },
        [this] { return content_.tint(); }, [this](int row) { addCandidate(row); }, candidateList_));
    layout->addWidget(candidateList_, 1);
    return column;
}

// The row counts in the filtered list now shown, not in the library. One out of range is ignored.
void ChainEditor::addCandidate(int row) {
    if (row >= 0 && row < candidates_.size())
        c_.store.add({candidates_[row]}, chainID());
}

void ChainEditor::refresh() {
    // Comes first, since the chain, field text and tint used below are all read from content_.
    content_.refresh(c_.store);
    const PluginChain& chain = content_.chain();
    // A name being typed is not overwritten. An equal text is not set again either, because
    // setText() moves the cursor to the end and clears the undo history.
    if (!content_.hasDraft() && nameField_->text() != content_.fieldText())
        nameField_->setText(content_.fieldText());
    refreshIcon();
    insertButton_->setEnabled(content_.canInsert(c_.insertion.isBusy()));
    const QColor tint = content_.tint();
    insertButton_->setStyleSheet(
        QStringLiteral("QPushButton { background: %1; color: white; border: none; border-radius: 6px; "
                       "padding: 5px 12px; font-weight: 600; }"
                       "QPushButton:hover { background: %2; }"
                       "QPushButton:disabled { background: %3; color: rgba(255, 255, 255, 0.45); }")
            .arg(rgba(tint, 0.85), rgba(tint), rgba(tint, 0.3)));
    // The items keep only component keys, so the map is made from the library's whole list: an
    // effect hidden by a filter there still finds its plugin here.
    orderModel_->reset(chain.items, ChainEditorContent::pluginsByKey(c_.library.plugins()));
    orderStack_->setCurrentIndex(chain.items.isEmpty() ? 1 : 0);
    refreshCandidates();
}

void ChainEditor::refreshCandidates() {
    // The list is replaced first and the model told at once after.
    candidates_ = content_.candidates(c_.library.visiblePlugins());
    candidateModel_->changed();
}

void ChainEditor::refreshIcon() {
    // The pixmap has the screen's real pixels but is painted in points: at a ratio of 2 it is 72
    // by 72 pixels, and the icon still draws into 36 by 36. The ratio must be set before the
    // painter starts.
    QPixmap pixmap(QSize(36, 36) * devicePixelRatioF());
    pixmap.setDevicePixelRatio(devicePixelRatioF());
    // A new pixmap has undefined contents, so it is cleared before the icon is painted on it.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    ChainIcon::paint(painter, QRectF(0, 0, 36, 36), content_.chain(), 36);
    // The painter has to let go of the pixmap before the icon takes it.
    painter.end();
    iconButton_->setIcon(QIcon(pixmap));
}

} // namespace orvane
