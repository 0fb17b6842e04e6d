/*
 * Displays the insertion journal and offers to copy, export or clear it. The constructor builds
 * every part once, then showEntries() and showExport() decide what is visible and filled. Buttons
 * only call the InsertionCenter; the view changes when the centre's entriesChanged or
 * lastExportChanged signal arrives. lastEntry_ links one call of showEntries() to the next, which
 * lets it tell whether the list should scroll to its end. The centre and the workspace are held by
 * reference and must outlive the view.
 */
#include "OrvaneCore/layouts/ui/InsertionLogView.h"

#include "OrvaneCore/insertion/InsertionCenter.h"
#include "OrvaneCore/layouts/InsertionLogContent.h"
#include "OrvaneCore/layouts/ui/InsertionLogEntryDelegate.h"
#include "OrvaneCore/looks/Palette.h"
#include "OrvaneCore/model/DAWDriver.h"
#include "OrvaneCore/model/FrenchDate.h"
#include "OrvaneCore/model/Orvane.h"
#include "platform/Workspace.h"
#include "platform/ui/DarkPalette.h"
#include "platform/ui/SymbolIcons.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvane {

namespace {

// Nine tenths of the base size, so 12 pt gives 10.8 pt. pointSizeF() is -1 when a font was sized
// in pixels, and then the fixed 11.5 is used.
QFont monospaced(const QFont& base) {
    QFont font(QStringLiteral("monospace"));
    font.setStyleHint(QFont::TypeWriter);
    font.setPointSizeF(base.pointSizeF() > 0 ? base.pointSizeF() * 0.9 : 11.5);
    return font;
}

QFrame* divider() {
    auto* line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    return line;
}

} // namespace

// A null `workspace` is replaced by the shared one here, so workspace_ can be used later without a
// check.
InsertionLogView::InsertionLogView(InsertionCenter& center, platform::Workspace* workspace, QWidget* parent)
    : QWidget(parent), center_(center), workspace_(workspace ? *workspace : platform::Workspace::shared()) {
    setMinimumSize(560, 300);
    setAutoFillBackground(true);
    // Dark whatever the program's palette, like the library window.
    QPalette dark = platform::DarkPalette::palette();
    // Window colours the view's own background, which autoFillBackground paints; Base colours the
    // background of the list.
    dark.setColor(QPalette::Window, Palette::background());
    dark.setColor(QPalette::Base, Palette::background());
    setPalette(dark);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    notice_ = new QLabel;
    notice_->setObjectName(QStringLiteral("notice"));
    notice_->setFont(monospaced(font()));
    notice_->setContentsMargins(12, 12, 12, 0);
    // Kept in a variable because the empty state's text takes the same palette further down.
    QPalette secondary = notice_->palette();
    secondary.setColor(QPalette::WindowText, Palette::secondaryText());
    notice_->setPalette(secondary);
    layout->addWidget(notice_);

    list_ = new QListWidget;
    list_->setObjectName(QStringLiteral("entries"));
    list_->setFont(monospaced(font()));
    list_->setFrameShape(QFrame::NoFrame);
    list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Long messages wrap: each row is as high as its lines, laid out again as the window's width
    // changes.
    list_->setItemDelegate(new InsertionLogEntryDelegate(*list_));
    list_->setResizeMode(QListView::Adjust);
    // Rows wrap to the viewport's width, so there is nothing to scroll to sideways.
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* copy = new QAction(list_);
    copy->setShortcut(QKeySequence::Copy);
    // Limits the shortcut to when the list itself has the focus, so that the selectable export
    // message can keep its own copy shortcut.
    copy->setShortcutContext(Qt::WidgetShortcut);
    connect(copy, &QAction::triggered, this, &InsertionLogView::copySelection);
    // The shortcut works only for an action added to a widget; having the list as parent is not
    // enough.
    list_->addAction(copy);
    layout->addWidget(list_, 1);

    empty_ = new QWidget;
    empty_->setObjectName(QStringLiteral("empty"));
    auto* emptyColumn = new QVBoxLayout(empty_);
    auto* emptyTitle = new QLabel(QStringLiteral("Journal vide"));
    QFont bold = emptyTitle->font();
    bold.setBold(true);
    emptyTitle->setFont(bold);
    emptyTitle->setAlignment(Qt::AlignCenter);
    auto* emptyText = new QLabel(InsertionLogContent::emptyDescription(Orvane::driver()->displayName()));
    emptyText->setTextFormat(Qt::PlainText);
    emptyText->setAlignment(Qt::AlignCenter);
    emptyText->setPalette(secondary);
    emptyColumn->addWidget(emptyTitle);
    emptyColumn->addWidget(emptyText);
    // Has the same stretch as the list. showEntries() shows only one of the two, so whichever is
    // visible fills the same room.
    layout->addWidget(empty_, 1);

    banner_ = new QWidget;
    banner_->setObjectName(QStringLiteral("banner"));
    auto* bannerColumn = new QVBoxLayout(banner_);
    bannerColumn->setContentsMargins(0, 0, 0, 0);
    bannerColumn->setSpacing(0);
    bannerColumn->addWidget(divider());
    auto* bannerRow = new QWidget;
    // A plain QWidget does not paint its Window colour by itself; without this the green tint
    // would not appear.
    bannerRow->setAutoFillBackground(true);
    QPalette green = bannerRow->palette();
    green.setColor(QPalette::Window, QColor::fromRgbF(0.2f, 0.78f, 0.35f, 0.1f));
    bannerRow->setPalette(green);
    auto* bannerStack = new QHBoxLayout(bannerRow);
    bannerStack->setContentsMargins(12, 8, 12, 8);
    bannerStack->setSpacing(10);
    auto* tick = new QLabel;
    const InsertionLogContent::Look success = InsertionLogContent::look(LogLevel::success);
    tick->setPixmap(platform::SymbolIcons::pixmap(success.symbol, 16, success.symbolColour, devicePixelRatioF()));
    exportMessage_ = new QLabel;
    exportMessage_->setObjectName(QStringLiteral("exportMessage"));
    exportMessage_->setTextFormat(Qt::PlainText);
    exportMessage_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* reveal = new QPushButton(QStringLiteral("Afficher dans le Finder"));
    reveal->setObjectName(QStringLiteral("reveal"));
    // The export is read at click time rather than captured, so the button reveals the latest file
    // even if another export followed. The test covers the case where there is none.
    connect(reveal, &QPushButton::clicked, this, [this] {
        if (const std::optional<QUrl>& file = center_.lastExport())
            workspace_.revealInFileManager(file->toLocalFile());
    });
    auto* hide = new QPushButton;
    hide->setObjectName(QStringLiteral("hideBanner"));
    hide->setFlat(true);
    hide->setIcon(QIcon(
        platform::SymbolIcons::pixmap(QStringLiteral("xmark"), 12, Palette::secondaryText(), devicePixelRatioF())));
    hide->setToolTip(QStringLiteral("Masquer"));
    // Nothing is hidden here directly: the banner goes when lastExportChanged runs showExport()
    // and finds no file.
    connect(hide, &QPushButton::clicked, this, [this] { center_.clearLastExport(); });
    bannerStack->addWidget(tick);
    bannerStack->addWidget(exportMessage_, 1);
    bannerStack->addWidget(reveal);
    bannerStack->addWidget(hide);
    bannerColumn->addWidget(bannerRow);
    layout->addWidget(banner_);

    layout->addWidget(divider());
    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(10, 10, 10, 10);
    auto* diagnostic = new QPushButton(Orvane::driver()->diagnosticMenuTitle());
    connect(diagnostic, &QPushButton::clicked, this, [this] { center_.exportDiagnostic(); });
    auto* exportJournal = new QPushButton(QStringLiteral("Exporter le journal"));
    connect(exportJournal, &QPushButton::clicked, this, [this] { center_.exportLog(); });
    auto* clear = new QPushButton(QStringLiteral("Effacer"));
    clear->setObjectName(QStringLiteral("clear"));
    connect(clear, &QPushButton::clicked, this, [this] { center_.clearLog(); });
    bar->addWidget(diagnostic);
    bar->addStretch(1);
    bar->addWidget(exportJournal);
    bar->addWidget(clear);
    layout->addLayout(bar);

    connect(&center_, &InsertionCenter::entriesChanged, this, [this] { showEntries(true); });
    connect(&center_, &InsertionCenter::lastExportChanged, this, &InsertionLogView::showExport);
    // With false the list stays at its start, but lastEntry_ is still recorded, so the first
    // change after opening is compared with what was shown at that time.
    showEntries(false);
    showExport();
}

// Fills the list again from the entries the centre makes visible. Rebuilding drops the selection,
// and the list goes to its end only when following was asked for and followsEnd() agrees.
void InsertionLogView::showEntries(bool follow) {
    const std::span<const InsertionLogEntry> shown = center_.visibleEntries();
    // back() must not be called on an empty span, so an empty journal is represented by nullopt.
    const std::optional<QUuid> last = shown.empty() ? std::nullopt : std::optional<QUuid>(shown.back().id);
    // Must come before lastEntry_ is overwritten: it compares the last entry of the previous call
    // with the current one.
    const bool follows = follow && InsertionLogContent::followsEnd(lastEntry_, last);
    lastEntry_ = last;
    list_->clear();
    for (const InsertionLogEntry& entry : shown) {
        const InsertionLogContent::Look look = InsertionLogContent::look(entry.level);
        auto* item = new QListWidgetItem(
            QIcon(platform::SymbolIcons::pixmap(look.symbol, 12, look.symbolColour, devicePixelRatioF())),
            FrenchDate::time(entry.date) + QStringLiteral("  ") + entry.message);
        item->setForeground(look.messageColour);
        list_->addItem(item);
    }
    // Counts all the entries, not only the visible ones in `shown`.
    const std::optional<QString> notice = InsertionLogContent::notice(qsizetype(center_.entries().size()));
    notice_->setText(notice.value_or(QString()));
    notice_->setVisible(notice.has_value());
    list_->setVisible(!shown.empty());
    empty_->setVisible(shown.empty());
    // Done after the rows are added and the list is visible, since the end is only known then.
    if (follows)
        list_->scrollToBottom();
}

void InsertionLogView::showExport() {
    const std::optional<QUrl>& file = center_.lastExport();
    banner_->setVisible(file.has_value());
    // Cleared together with the banner, so that no message about an earlier file remains in it.
    exportMessage_->setText(file ? InsertionLogContent::exportMessage(*file) : QString());
}

// Copies the display text of each selected row: the time, two spaces and the message. The line
// breaks the delegate adds to fit the width are not part of that text, so a wrapped message is
// copied unbroken.
void InsertionLogView::copySelection() const {
    QStringList lines;
    for (const QModelIndex& index : list_->selectionModel()->selectedRows())
        lines << index.data().toString();
    QApplication::clipboard()->setText(lines.join(QLatin1Char('\n')));
}

} // namespace orvane
