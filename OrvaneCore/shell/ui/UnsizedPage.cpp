/*
 * Wraps one widget without margins and answers the layout's size questions with "no preference",
 * unless the page takes its content's sizes and is visible at that moment.
 */
#include "OrvaneCore/shell/ui/UnsizedPage.h"

#include <QVBoxLayout>

namespace orvane {

UnsizedPage::UnsizedPage(QWidget* content, Sizing sizing, QWidget* parent)
    : QWidget(parent), content_(content), sizing_(sizing) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(content);
}

QSize UnsizedPage::sizeHint() const {
    // A default QSize is invalid, which a layout takes as no hint.
    return isSized() ? QWidget::sizeHint() : QSize();
}

QSize UnsizedPage::minimumSizeHint() const {
    return isSized() ? QWidget::minimumSizeHint() : QSize();
}

bool UnsizedPage::hasHeightForWidth() const {
    return isSized() && QWidget::hasHeightForWidth();
}

int UnsizedPage::heightForWidth(int width) const {
    // -1 is Qt's answer for a height that does not depend on the width.
    return isSized() ? QWidget::heightForWidth(width) : -1;
}

// The stack asks again once the page is shown or hidden.
void UnsizedPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    updateGeometry();
}

void UnsizedPage::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    updateGeometry();
}

} // namespace orvane
