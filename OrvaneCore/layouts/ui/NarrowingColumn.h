#pragma once
// A column of the chains screen that is its preferred width wherever the screen has room and gives
// width up, down to its minimum, where it has not, so that a narrow window cuts nothing off: the
// chain editor's list of effects.

#include <QWidget>

namespace orvane {

class NarrowingColumn : public QWidget {
    Q_OBJECT

public:
    NarrowingColumn(int minimumWidth, int preferredWidth, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

private:
    int minimumWidth_;
    int preferredWidth_;
};

} // namespace orvane
