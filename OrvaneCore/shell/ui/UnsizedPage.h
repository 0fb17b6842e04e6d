#pragma once
// A page of a stack that holds one widget and does not size the stack: it has no size hints and no
// height for width, never or while it is hidden. A stack asks each of its pages, shown or not, for
// its sizes at every relayout of the window, so a hidden page of wrapped texts (the library's empty
// state, the chains screen) would have its texts measured again at each keystroke that changes a
// count in the header.

#include <QWidget>

namespace orvane {

class UnsizedPage : public QWidget {
    Q_OBJECT

public:
    enum class Sizing {
        never,
        // The content's own sizes while the page is shown.
        whileShown,
    };

    explicit UnsizedPage(QWidget* content, Sizing sizing = Sizing::never, QWidget* parent = nullptr);

    QWidget* content() const { return content_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    bool isSized() const { return sizing_ == Sizing::whileShown && isVisible(); }

    QWidget* content_;
    Sizing sizing_;
};

} // namespace orvane
