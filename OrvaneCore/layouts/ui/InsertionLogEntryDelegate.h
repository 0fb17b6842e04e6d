#pragma once
// Draws a journal row of the insertion log: the level's symbol, then the time and the message
// wrapped to the list's width, long words and paths broken anywhere, so every message is read
// whole. The row's height follows its lines.

#include <QStyledItemDelegate>

class QListView;

namespace orvane {

class InsertionLogEntryDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    explicit InsertionLogEntryDelegate(QListView& list);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    // The text's lines at the list's current width, each a start and a length.
    QList<std::pair<int, int>> lines(const QString& text, const QFont& font) const;
    qreal textWidth() const;

    QListView& list_;
};

} // namespace orvane
