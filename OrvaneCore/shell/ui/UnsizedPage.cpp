#include "OrvaneCore/shell/ui/UnsizedPage.h"

#include <QVBoxLayout>

namespace orvane {

UnsizedPage::UnsizedPage(QWidget* content, QWidget* parent) : QWidget(parent), content_(content) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(content);
}

} // namespace orvane
