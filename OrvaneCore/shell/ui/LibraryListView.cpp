#include "OrvaneCore/shell/ui/LibraryListView.h"

#include "OrvaneCore/library/PluginLibrary.h"
#include "OrvaneCore/shell/ui/LibraryFamiliesModel.h"

#include <QHeaderView>
#include <QLabel>
#include <QStackedWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace orvane {

LibraryListView::LibraryListView(PluginLibrary& library, QWidget* parent)
    : QWidget(parent), library_(library), model_(new LibraryFamiliesModel(library, this)), pages_(new QStackedWidget),
      message_(new QLabel), table_(new QTableView) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(pages_);

    message_->setAlignment(Qt::AlignCenter);
    message_->setTextFormat(Qt::PlainText);
    QPalette secondary = message_->palette();
    secondary.setColor(QPalette::WindowText, palette().color(QPalette::PlaceholderText));
    message_->setPalette(secondary);
    QFont large = message_->font();
    large.setPointSizeF(large.pointSizeF() * 1.3);
    message_->setFont(large);

    table_->setModel(model_);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setAlternatingRowColors(true);
    table_->setShowGrid(false);
    table_->setWordWrap(false);
    table_->verticalHeader()->hide();
    table_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table_->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 10);
    table_->horizontalHeader()->setSectionResizeMode(LibraryFamiliesModel::name, QHeaderView::Stretch);
    table_->horizontalHeader()->setSectionResizeMode(LibraryFamiliesModel::manufacturer, QHeaderView::Interactive);
    table_->horizontalHeader()->resizeSection(LibraryFamiliesModel::manufacturer, 320);
    table_->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    pages_->addWidget(message_);
    pages_->addWidget(table_);
    connect(&library_, &PluginLibrary::changed, this, &LibraryListView::refresh);
    refresh();
}

QString LibraryListView::message() const {
    return pages_->currentWidget() == message_ ? message_->text() : QString();
}

void LibraryListView::refresh() {
    if (model_->rowCount() > 0) {
        pages_->setCurrentWidget(table_);
        return;
    }
    // Before the first scan has applied its results, there is nothing to say but that it runs.
    const bool firstScan = library_.isScanning() || !library_.lastScan();
    message_->setText(firstScan ? QString::fromUtf8("Analyse des plugins…")
                                : QString::fromUtf8("Aucun plugin trouvé."));
    pages_->setCurrentWidget(message_);
}

} // namespace orvane
