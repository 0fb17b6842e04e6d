/*
 * Provides a frameless window that stays on top, offers key presses to its owner first and reports
 * when it loses the keyboard. Key presses are caught by a filter on the whole application,
 * narrowed to one delivery per press, and then go to the owner's handler before the panel's own
 * Escape and Tab rules. Hiding goes through orderOut(), which marks itself so that event() does
 * not mistake it for a lost keyboard. The outline is stored at any time but becomes a window mask
 * only when the panel is shown.
 */
#include "OrvaneCore/quick/ui/QuickPanel.h"

#include "platform/X11Compositing.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace orvane {

QuickPanel::QuickPanel(QSize size) : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setAttribute(Qt::WA_TranslucentBackground);
    // Closing just hides the panel, so its owner can show it again.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setFocusPolicy(Qt::StrongFocus);
    setFixedSize(size);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    QPainterPath outline;
    outline.addRoundedRect(QRectF(QPointF(0, 0), QSizeF(size)), cornerRadius, cornerRadius);
    outline_ = outline;
    // Key presses go to the focused widget first; only the application sees them before it.
    qApp->installEventFilter(this);
}

QuickPanel::~QuickPanel() {
    qApp->removeEventFilter(this);
}

// The panel owns its content: the former widget is deleted, and null leaves the panel empty.
void QuickPanel::setContent(QWidget* content) {
    delete content_;
    content_ = content;
    if (content_) {
        content_->setParent(this);
        layout()->addWidget(content_);
    }
}

void QuickPanel::setOutline(const QPainterPath& outline) {
    outline_ = outline;
    // While hidden the outline is only stored; showAndTakeKeyboard() applies it.
    if (QWidget::isVisible())
        applyOutline();
}

void QuickPanel::applyOutline() {
    // The need is asked each time, and the other branch removes a mask set earlier.
    if (platform::X11Compositing::needsShapedWindows())
        setMask(QRegion(outline_.toFillPolygon().toPolygon()));
    else
        clearMask();
}

void QuickPanel::setFrame(const QRect& frame) {
    setGeometry(frame);
}

QRect QuickPanel::frame() const {
    return geometry();
}

void QuickPanel::showAndTakeKeyboard() {
    // The mask is set before the window appears, so it never shows as a full rectangle where
    // shaping is needed.
    applyOutline();
    show();
    raise();
    activateWindow();
}

void QuickPanel::orderOut() {
    dragOffset_.reset();
    // Hiding deactivates the window before it counts as hidden: that is no loss of the keyboard.
    orderingOut_ = true;
    hide();
    orderingOut_ = false;
}

bool QuickPanel::isVisible() const {
    return QWidget::isVisible();
}

bool QuickPanel::hasKeyboard() const {
    return QWidget::isVisible() && isActiveWindow();
}

void QuickPanel::setKeyDownHandler(KeyDownHandler handler) {
    keyDownHandler_ = std::move(handler);
}

void QuickPanel::setKeyboardLostHandler(std::function<void()> handler) {
    keyboardLost_ = std::move(handler);
}

void QuickPanel::setEscapeHandler(std::function<void()> handler) {
    escape_ = std::move(handler);
}

void QuickPanel::setMovableByBackground(bool movable) {
    movable_ = movable;
    // Ends a drag in progress, whose offset would otherwise keep moving the panel.
    dragOffset_.reset();
}

bool QuickPanel::eventFilter(QObject* watched, QEvent* event) {
    // Qt delivers a key to the window object before the widget; skipping objects that are not
    // widgets avoids offering it twice.
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return false;
    // A key the focused widget leaves climbs to its parents through this filter again; only its
    // first delivery is offered.
    QWidget* focused = QApplication::focusWidget();
    // When the focus is nowhere or in another window, the panel itself counts as the receiver, so
    // keys meant for other windows are left alone.
    QWidget* receiver = focused && focused->window() == this ? focused : this;
    if (watched != receiver)
        return false;
    return offerKey(static_cast<QKeyEvent&>(*event));
}

bool QuickPanel::offerKey(QKeyEvent& event) {
    // A modifier pressed alone is no key-down of its own.
    switch (event.key()) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
        return false;
    default:
        break;
    }
    // The handler comes first, so it can take Escape or Tab for itself by returning true.
    if (keyDownHandler_ && keyDownHandler_(KeyPress::of(event)))
        return true;
    if (event.key() == Qt::Key_Escape) {
        // Hidden before the callback runs, so escape_ finds the panel already gone, and
        // keyboardLost_ is not called for the same key.
        orderOut();
        if (escape_)
            escape_();
        return true;
    }
    // Tab never moves the focus between the panel's widgets.
    return event.key() == Qt::Key_Tab || event.key() == Qt::Key_Backtab;
}

bool QuickPanel::event(QEvent* event) {
    // Three cases stay silent: a window already hidden, a hide by orderOut(), and no handler. The
    // event still goes on to QWidget.
    if (event->type() == QEvent::WindowDeactivate && QWidget::isVisible() && !orderingOut_ && keyboardLost_)
        keyboardLost_();
    return QWidget::event(event);
}

void QuickPanel::mousePressEvent(QMouseEvent* event) {
    if (movable_ && event->button() == Qt::LeftButton)
        dragOffset_ = event->globalPosition().toPoint() - pos();
    QWidget::mousePressEvent(event);
}

void QuickPanel::mouseMoveEvent(QMouseEvent* event) {
    // The button is checked as well, so an offset left by a release that never arrived does not
    // drag the panel.
    if (dragOffset_ && event->buttons().testFlag(Qt::LeftButton))
        move(event->globalPosition().toPoint() - *dragOffset_);
    QWidget::mouseMoveEvent(event);
}

void QuickPanel::mouseReleaseEvent(QMouseEvent* event) {
    dragOffset_.reset();
    QWidget::mouseReleaseEvent(event);
}

} // namespace orvane
