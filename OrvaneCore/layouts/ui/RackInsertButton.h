#pragma once
// The rack module's "Insérer" button: a capsule in the type's tint, brighter under the mouse and
// darker while pressed, with the symbol and the label centred in white. Painted directly so that
// a module given another family polishes nothing.

#include <QColor>
#include <QPushButton>

namespace orvane {

class RackInsertButton : public QPushButton {
    Q_OBJECT

public:
    static constexpr qreal cornerRadius = 6;

    explicit RackInsertButton(QWidget* parent = nullptr);

    void setTint(const QColor& tint);
    // The padding around the symbol and the label.
    void setPadding(int horizontal, int vertical);

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QColor tint_;
    int horizontalPadding_ = 0;
    int verticalPadding_ = 0;
};

} // namespace orvane
