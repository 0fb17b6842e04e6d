/*
 * Shows the state of the insertion centre as one row of widgets that are created once and then
 * only shown, hidden or refilled. Each status or progress signal leads to refresh(), which asks
 * InsertionStatusBarContent for a fresh description and copies it to the widgets. The content's
 * kind decides between the chain's bar with its stop button and the spinner. The two buttons act
 * straight on the centre and on the window callback.
 */
#include "OrvaneCore/shell/ui/InsertionStatusBar.h"

#include "OrvaneCore/cards/TextStyle.h"
#include "OrvaneCore/insertion/InsertionCenter.h"
#include "OrvaneCore/model/DAWDriver.h"
#include "OrvaneCore/model/Orvane.h"
#include "OrvaneCore/shell/LibraryHeader.h"
#include "platform/ui/ElidedLabel.h"
#include "platform/ui/SymbolIcons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>

namespace orvane {

namespace {

// A flat button drawn as a link.
QPushButton* linkButton(const QString& title, const QFont& font) {
    // Created without a parent; the row layout it is added to gives it one.
    auto* button = new QPushButton(title);
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setFont(font);
    QPalette colours = button->palette();
    colours.setColor(QPalette::ButtonText, LibraryHeader::accentColor());
    button->setPalette(colours);
    button->setStyleSheet(QStringLiteral("QPushButton { border: none; padding: 0px; }"));
    return button;
}

} // namespace

InsertionStatusBar::InsertionStatusBar(InsertionCenter& center, std::function<void(const QString&)> openWindow,
                                       QWidget* parent)
    : QWidget(parent), center_(center), openWindow_(std::move(openWindow)), chainBar_(new QProgressBar),
      spinner_(new QProgressBar), symbol_(new QLabel), text_(new platform::ElidedLabel) {
    const QFont caption = TextStyle(TextStyle::caption).font();
    // Also set on the strip itself, because refresh() sizes the symbol from the strip's own font
    // metrics.
    setFont(caption);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 7, 16, 7);
    row->setSpacing(8);
    chainBar_->setFixedWidth(110);
    chainBar_->setTextVisible(false);
    chainBar_->setFixedHeight(6);
    // An empty range puts a QProgressBar in its busy state, so it needs no value.
    spinner_->setRange(0, 0);
    spinner_->setFixedSize(16, 6);
    spinner_->setTextVisible(false);
    stop_ = linkButton(InsertionStatusBarContent::stopTitle(), caption);
    journal_ = linkButton(InsertionStatusBarContent::journalTitle(), caption);
    row->addWidget(chainBar_);
    row->addWidget(spinner_);
    row->addWidget(symbol_);
    // The text holds the row's only non-zero stretch factor, so spare width goes to it first.
    row->addWidget(text_, 1);
    row->addWidget(stop_);
    row->addStretch();
    row->addWidget(journal_);

    connect(stop_, &QPushButton::clicked, this, [this] { center_.stopChain(); });
    connect(journal_, &QPushButton::clicked, this, [this] {
        if (openWindow_)
            openWindow_(QStringLiteral("log"));
    });
    connect(&center_, &InsertionCenter::statusChanged, this, &InsertionStatusBar::refresh);
    connect(&center_, &InsertionCenter::chainProgressChanged, this, &InsertionStatusBar::refresh);
    // Fills the widgets at once, as no signal may come for a while.
    refresh();
}

void InsertionStatusBar::refresh() {
    content_ =
        InsertionStatusBarContent::make(center_.status(), center_.chainProgress(), Orvane::driver()->displayName());
    using Kind = InsertionStatusBarContent::Kind;
    const bool chain = content_.kind == Kind::chain;
    chainBar_->setVisible(chain);
    if (chain) {
        // The range goes before the value, since QProgressBar ignores a value outside its range:
        // going from a chain of 3 to step 5 of 8, the 5 would be dropped while the maximum was
        // still 3.
        chainBar_->setRange(0, int(content_.progressTotal));
        chainBar_->setValue(int(content_.progress));
    }
    stop_->setVisible(chain);
    spinner_->setVisible(content_.kind == Kind::running);
    symbol_->setVisible(!content_.symbol.isEmpty());
    if (!content_.symbol.isEmpty()) {
        // As tall as a line of the caption, and drawn for the screen's pixel ratio so that it
        // stays sharp.
        const int side = fontMetrics().height();
        symbol_->setPixmap(
            platform::SymbolIcons::pixmap(content_.symbol, side, content_.symbolColor, devicePixelRatioF()));
    }
    text_->setText(content_.text);
    text_->setColor(content_.textColor);
}

void InsertionStatusBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), InsertionStatusBarContent::background());
}

} // namespace orvane
