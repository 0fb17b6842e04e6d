#pragma once
// A page of a stack that holds one widget and never sizes the stack: it has no size hints and
// no height for width. A stack asks each of its pages, shown or not, for its sizes at every
// relayout of the window, so a hidden page of wrapped texts (the library's empty state) would
// have its texts measured again at each keystroke that changes a count in the header.

#include <QWidget>

namespace orvane {

class UnsizedPage : public QWidget {
    Q_OBJECT

public:
    explicit UnsizedPage(QWidget* content, QWidget* parent = nullptr);

    QWidget* content() const { return content_; }

    QSize sizeHint() const override { return {}; }
    QSize minimumSizeHint() const override { return {}; }
    bool hasHeightForWidth() const override { return false; }
    int heightForWidth(int) const override { return -1; }

private:
    QWidget* content_;
};

} // namespace orvane
