/*
 * Provides a search-and-choose dialog whose derived classes supply the content. Typing stores
 * query_, choosing a row stores selection_, and both then call refresh(), which is expected to
 * answer through showRows() and showRefusal(). The confirm button calls confirm(), and
 * showRefusal() decides whether it is enabled. The choice is kept as an id rather than a row
 * number, so it holds when the rows change. Each panel deletes itself on closing, which is why
 * present() tracks the last one through a QPointer.
 */
#include "OrvaneCore/layouts/ui/MaintenancePanel.h"

#include "OrvaneCore/looks/Palette.h"
#include "family/French.h"
#include "platform/ui/DarkPalette.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace orvane {

namespace {

// Starts at Qt::UserRole, so these roles cannot clash with the ones Qt reserves for itself.
// showRows() writes them and RowDelegate reads them.
enum Role { idRole = Qt::UserRole, detailRole, trailingRole, mediumRole };

QFont scaled(const QFont& base, qreal factor) {
    QFont font = base;
    font.setPointSizeF(base.pointSizeF() * factor);
    return font;
}

QFont caption(const QFont& base) {
    return scaled(base, 0.85);
}

QFont monospacedCaption(const QFont& base) {
    QFont font = caption(base);
    font.setFamily(QStringLiteral("monospace"));
    font.setStyleHint(QFont::TypeWriter);
    return font;
}

// A row: the title, in medium weight when asked, the detail in the secondary colour, then the trailing
// caption at the right edge. Plain text throughout.
class RowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Lets the style draw the background and selection with the text removed, then places the
    // texts from the outside in: first the trailing caption, then the title, then the detail. Each
    // one narrows the area left to the next.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyleOptionViewItem background = option;
        initStyleOption(&background, index);
        background.text.clear();
        option.widget->style()->drawControl(QStyle::CE_ItemViewItem, &background, painter, option.widget);

        const bool selected = option.state & QStyle::State_Selected;
        const QColor text = option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text);
        // On a selected row both texts take the highlight's text colour, so that the detail stays
        // readable on it.
        const QColor secondary = selected ? text : Palette::secondaryText();
        QRect area = option.rect.adjusted(8, 0, -8, 0);
        painter->save();
        const QString trailing = index.data(trailingRole).toString();
        if (!trailing.isEmpty()) {
            const QFont font = monospacedCaption(option.font);
            painter->setFont(font);
            painter->setPen(secondary);
            const int width = QFontMetrics(font).horizontalAdvance(trailing);
            painter->drawText(area, Qt::AlignRight | Qt::AlignVCenter, trailing);
            // Reserves the caption's width and a gap of 12: a 60-pixel caption in a 300-pixel area
            // leaves 228 for title and detail.
            area.setRight(area.right() - width - 12);
        }
        QFont medium = option.font;
        if (index.data(mediumRole).toBool())
            medium.setWeight(QFont::Medium);
        const QFontMetrics titleMetrics(medium);
        const QString title = titleMetrics.elidedText(index.data().toString(), Qt::ElideRight, area.width());
        painter->setFont(medium);
        painter->setPen(text);
        painter->drawText(area, Qt::AlignLeft | Qt::AlignVCenter, title);
        const QString detail = index.data(detailRole).toString();
        if (!detail.isEmpty()) {
            // Measured from the title as drawn, after any cut, so the detail follows it directly:
            // a left edge of 8 and a title 100 wide put the detail at 116.
            area.setLeft(area.left() + titleMetrics.horizontalAdvance(title) + 8);
            painter->setFont(option.font);
            painter->setPen(secondary);
            painter->drawText(area, Qt::AlignLeft | Qt::AlignVCenter,
                              QFontMetrics(option.font).elidedText(detail, Qt::ElideRight, area.width()));
        }
        painter->restore();
    }

    // Depends only on the font, never on the row, which is what allows the list to use uniform
    // item sizes. A font height of 16 gives rows of 26.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override {
        return {200, QFontMetrics(option.font).height() + 10};
    }
};

} // namespace

MaintenancePanel::MaintenancePanel(const Texts& texts, QSize size, QSize minimum, QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint) {
    // Closing or cancelling destroys the panel, so code that keeps a pointer to it needs one that
    // notices, such as QPointer.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    setPalette(platform::DarkPalette::palette());
    setWindowTitle(texts.title);
    setMinimumSize(minimum);
    resize(size);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(10);

    auto* help = new QLabel(French::tied(texts.help));
    help->setObjectName(QStringLiteral("help"));
    help->setTextFormat(Qt::PlainText);
    help->setWordWrap(true);
    help->setFont(scaled(font(), 0.95));
    layout->addWidget(help);

    search_ = new QLineEdit;
    search_->setObjectName(QStringLiteral("search"));
    search_->setPlaceholderText(texts.searchPlaceholder);
    search_->setClearButtonEnabled(true);
    connect(search_, &QLineEdit::textChanged, this, [this](const QString& text) {
        query_ = text;
        refresh();
    });
    layout->addWidget(search_);

    list_ = new QListWidget;
    list_->setObjectName(QStringLiteral("candidates"));
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setUniformItemSizes(true);
    list_->setItemDelegate(new RowDelegate(list_));
    // Reacts to the user's choices only, since showRows() blocks the list's signals while it
    // changes the selection.
    connect(list_, &QListWidget::itemSelectionChanged, this, [this] {
        const QList<QListWidgetItem*> chosen = list_->selectedItems();
        // An emptied selection is ignored, so selection_ keeps the last id chosen.
        if (chosen.isEmpty())
            return;
        selection_ = chosen.first()->data(idRole).toString();
        refresh();
    });
    layout->addWidget(list_, 1);

    refusal_ = new QLabel;
    refusal_->setObjectName(QStringLiteral("refusal"));
    refusal_->setTextFormat(Qt::PlainText);
    refusal_->setWordWrap(true);
    refusal_->setFont(caption(font()));
    QPalette orange = refusal_->palette();
    orange.setColor(QPalette::WindowText, QColor(255, 149, 0));
    refusal_->setPalette(orange);
    refusal_->hide();
    layout->addWidget(refusal_);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* cancel = new QPushButton(QStringLiteral("Annuler"));
    cancel->setObjectName(QStringLiteral("cancel"));
    // Keeps Enter for the confirm button, even when the focus is on this one.
    cancel->setAutoDefault(false);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    confirm_ = new QPushButton(texts.confirm);
    confirm_->setObjectName(QStringLiteral("confirm"));
    confirm_->setDefault(true);
    // Stays disabled until showRefusal() allows it.
    confirm_->setEnabled(false);
    connect(confirm_, &QPushButton::clicked, this, [this] { confirm(); });
    buttons->addWidget(cancel);
    buttons->addWidget(confirm_);
    layout->addLayout(buttons);
}

// Puts the rows in the list and selects again the one whose id is selection_. When the chosen id
// is not among them, for example because the search filters it out, no row is selected but the id
// is kept, and its row is selected again once it returns.
void MaintenancePanel::showRows(const QList<Row>& rows) {
    // Without this, selecting a row below would emit itemSelectionChanged, call refresh() and come
    // back here.
    const QSignalBlocker blocker(list_);
    // When the texts have not changed the items are kept, which spares the list a rebuild at each
    // click. The sizes are compared first because this form of std::equal assumes the second range
    // is at least as long as the first.
    const bool same = rows.size() == rows_.size() &&
                      std::equal(rows.cbegin(), rows.cend(), rows_.cbegin(), [](const Row& a, const Row& b) {
                          return a.id == b.id && a.title == b.title && a.detail == b.detail && a.trailing == b.trailing;
                      });
    if (!same) {
        rows_ = rows;
        list_->clear();
        for (const Row& row : rows) {
            auto* item = new QListWidgetItem(row.title, list_);
            item->setData(idRole, row.id);
            item->setData(detailRole, row.detail);
            item->setData(trailingRole, row.trailing);
            item->setData(mediumRole, row.medium);
        }
    }
    list_->clearSelection();
    if (!selection_)
        return;
    for (int i = 0; i < rows_.size(); ++i) {
        if (rows_[i].id == *selection_) {
            list_->setCurrentRow(i, QItemSelectionModel::ClearAndSelect);
            break;
        }
    }
}

// The two arguments are independent: with no refusal and `canConfirm` false, the message is hidden
// and the button disabled, as suits a panel where nothing is chosen yet.
void MaintenancePanel::showRefusal(const std::optional<QString>& refusal, bool canConfirm) {
    refusal_->setText(French::tied(refusal.value_or(QString())));
    refusal_->setVisible(refusal.has_value());
    confirm_->setEnabled(canConfirm);
}

// Shows `panel` in place of the one shown before, with `last` as the caller's record of it. The
// QPointer becomes null once a panel is destroyed, so one the user has already closed is simply
// skipped.
void MaintenancePanel::present(QPointer<MaintenancePanel>& last, MaintenancePanel* panel) {
    if (last)
        last->close();
    // Set only after the close above, which still needs the previous panel.
    last = panel;
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = panel->frameGeometry();
        // Centres within the part of the screen that docks and menu bars leave free: a 560 × 520
        // frame in a 1920 × 1080 area starting at the origin lands at (680, 280).
        frame.moveCenter(screen->availableGeometry().center());
        panel->move(frame.topLeft());
    }
    panel->show();
    // show() alone may leave the window behind others or without the focus.
    panel->raise();
    panel->activateWindow();
}

} // namespace orvane
