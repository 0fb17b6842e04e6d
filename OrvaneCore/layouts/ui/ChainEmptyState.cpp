/*
 * Builds a column of symbol, title and wrapped description, centred in the space the widget gets,
 * with a button below when a title for it was given. The constructor makes and places everything
 * once; afterwards setDescription replaces only the description's text. The child widgets start
 * without a parent and become owned by this widget as its layouts take them in.
 */
#include "OrvaneCore/layouts/ui/ChainEmptyState.h"

#include "OrvaneCore/cards/TextStyle.h"
#include "OrvaneCore/looks/Palette.h"
#include "family/French.h"
#include "platform/ui/SymbolIcons.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvane {

ChainEmptyState::ChainEmptyState(const QString& symbol, const QString& title, qreal textWidth,
                                 const QString& buttonTitle, QWidget* parent)
    : QWidget(parent), description_(new QLabel) {
    auto* layout = new QVBoxLayout(this);
    layout->addStretch();
    auto* icon = new QLabel;
    icon->setPixmap(platform::SymbolIcons::pixmap(symbol, 36, Palette::secondaryText(), qApp->devicePixelRatio()));
    icon->setAlignment(Qt::AlignCenter);
    layout->addWidget(icon);
    auto* titleLabel = new QLabel(title);
    titleLabel->setFont(TextStyle(TextStyle::title2).font(QFont::Bold));
    titleLabel->setAlignment(Qt::AlignCenter);
    layout->addWidget(titleLabel);
    // Text that looks like markup is shown literally, not interpreted.
    description_->setTextFormat(Qt::PlainText);
    description_->setWordWrap(true);
    description_->setAlignment(Qt::AlignCenter);
    // Up to its width, and narrower when the screen is: never wider than what holds it.
    description_->setMaximumWidth(qRound(textWidth));
    // Setting a policy replaces the label's whole policy, so height-for-width has to be switched
    // on again here. Without it the layout would not give the label more height when a narrow
    // width wraps the text onto more lines.
    QSizePolicy wide(QSizePolicy::Expanding, QSizePolicy::Preferred);
    wide.setHeightForWidth(true);
    description_->setSizePolicy(wide);
    QPalette palette = description_->palette();
    palette.setColor(QPalette::WindowText, Palette::secondaryText());
    description_->setPalette(palette);
    auto* centred = new QHBoxLayout;
    centred->addStretch();
    centred->addWidget(description_);
    centred->addStretch();
    layout->addLayout(centred);
    // With an empty title button_ stays null, so callers of button() must allow for that.
    if (!buttonTitle.isEmpty()) {
        button_ = new QPushButton(buttonTitle);
        button_->setDefault(true);
        button_->setStyleSheet(
            QStringLiteral("QPushButton { background: palette(highlight); color: white; border: none;"
                           " border-radius: 6px; padding: 6px 14px; font-weight: 600; }"));
        layout->addSpacing(6);
        layout->addWidget(button_, 0, Qt::AlignHCenter);
    }
    layout->addStretch();
}

void ChainEmptyState::setDescription(const QString& text) {
    description_->setText(French::tied(text));
}

} // namespace orvane
