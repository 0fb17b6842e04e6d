/*
 * Exercises a QuickPanel holding two line edits: where it shows, who gets its keys, and what it
 * does on Escape, on losing the keyboard and on a drag. The fixture's key handler notes each key
 * it is offered in `offered` and lets `consume` decide whether to keep it; a refused key goes on
 * to the panel or the focused field. Each test shows the panel through showFocused before it acts.
 */
#include "OrvaneCore/quick/ui/QuickPanel.h"
#include "platform/MacKeyCodes.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace orvane;
using orvane::platform::MacKeyCodes;

namespace {

class QuickPanelTest : public ::testing::Test {
protected:
    QuickPanelTest() : panel(QSize(640, 556)) {
        auto* content = new QWidget;
        auto* layout = new QVBoxLayout(content);
        first = new QLineEdit(content);
        second = new QLineEdit(content);
        layout->addWidget(first);
        layout->addWidget(second);
        panel.setContent(content);
        panel.setKeyDownHandler([this](const KeyPress& key) {
            offered << key;
            // With no `consume` set the key is refused; calling an empty std::function would
            // throw.
            return consume && consume(key);
        });
    }
    void showFocused() {
        panel.setFrame(QRect(100, 80, 640, 556));
        panel.showAndTakeKeyboard();
        // The field takes the focus only once the window is active. A failed ASSERT leaves this
        // helper alone, not the test that called it.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&panel));
        first->setFocus();
    }

    QuickPanel panel;
    QLineEdit* first;
    QLineEdit* second;
    QList<KeyPress> offered;
    std::function<bool(const KeyPress&)> consume;
};

TEST_F(QuickPanelTest, ShowsWhereToldWithTheKeyboardAndHidesWithoutClosing) {
    showFocused();
    EXPECT_EQ(panel.frame(), QRect(100, 80, 640, 556));
    EXPECT_TRUE(panel.isVisible());
    EXPECT_TRUE(panel.hasKeyboard());
    EXPECT_TRUE(panel.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(panel.windowFlags().testFlag(Qt::FramelessWindowHint));

    panel.orderOut();
    EXPECT_FALSE(panel.isVisible());
    EXPECT_FALSE(panel.hasKeyboard());
    // The content outlives the hiding and is shown again as it was.
    first->setText("dr");
    showFocused();
    EXPECT_EQ(first->text(), "dr");
}

TEST_F(QuickPanelTest, EveryKeyIsOfferedOnceBeforeTheFocusedFieldAndOnlyTheLeftOnesAreTyped) {
    showFocused();
    consume = [](const KeyPress& key) { return key.keyCode == MacKeyCodes::downArrow; };
    QTest::keyClick(first, Qt::Key_A);
    QTest::keyClick(first, Qt::Key_Down);
    QTest::keyClick(first, Qt::Key_5, Qt::KeypadModifier);
    QTest::keyClick(first, Qt::Key_Left, Qt::AltModifier);
    // A letter comes without a key code, keypad 5 as 0x57 with no modifier for the keypad, and Alt
    // as option. Down is consumed and Alt+Left types nothing, which leaves "a5".
    EXPECT_EQ(
        offered,
        (QList<KeyPress>{
            {std::nullopt, 0}, {MacKeyCodes::downArrow, 0}, {0x57, 0}, {MacKeyCodes::leftArrow, KeyPress::option}}));
    EXPECT_EQ(first->text(), "a5");
}

TEST_F(QuickPanelTest, TabAndBacktabNeverMoveTheFocusWhetherConsumedOrNot) {
    showFocused();
    // Plain Tab is consumed; Shift+Backtab and Meta+Tab are refused, so both outcomes are covered.
    // Backtab is offered as tab with shift.
    consume = [](const KeyPress& key) { return key.modifiers == 0; };
    QTest::keyClick(first, Qt::Key_Tab);
    QTest::keyClick(first, Qt::Key_Backtab, Qt::ShiftModifier);
    QTest::keyClick(first, Qt::Key_Tab, Qt::MetaModifier);
    EXPECT_EQ(QApplication::focusWidget(), first);
    EXPECT_EQ(offered.size(), 3);
    EXPECT_EQ(offered[1], (KeyPress{MacKeyCodes::tab, KeyPress::shift}));
    EXPECT_EQ(offered[2], (KeyPress{MacKeyCodes::tab, KeyPress::command}));
}

TEST_F(QuickPanelTest, EscapeLeftByTheHandlerOrdersThePanelOutThenTellsTheOwner) {
    int escapes = 0;
    panel.setEscapeHandler([&] {
        // Checked inside the handler because the order counts: the owner must find the panel
        // already hidden.
        EXPECT_FALSE(panel.isVisible());
        ++escapes;
    });
    showFocused();
    // While the handler consumes Escape, the panel neither hides nor calls the escape handler.
    consume = [](const KeyPress&) { return true; };
    QTest::keyClick(first, Qt::Key_Escape);
    EXPECT_TRUE(panel.isVisible());
    EXPECT_EQ(escapes, 0);

    consume = {};
    QTest::keyClick(first, Qt::Key_Escape);
    EXPECT_FALSE(panel.isVisible());
    EXPECT_EQ(escapes, 1);
}

TEST_F(QuickPanelTest, LosingTheKeyboardToAnotherWindowIsReportedWhileVisible) {
    int lost = 0;
    panel.setKeyboardLostHandler([&] { ++lost; });
    showFocused();
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    EXPECT_EQ(lost, 1);
    EXPECT_FALSE(panel.hasKeyboard());

    // Hidden, it reports nothing.
    panel.orderOut();
    showFocused();
    // The panel has the keyboard again here and gives it up by hiding, which must not count as a
    // loss.
    panel.orderOut();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    EXPECT_EQ(lost, 1);
}

TEST_F(QuickPanelTest, DraggingTheBackgroundMovesThePanelUnlessTurnedOff) {
    showFocused();
    const QPoint start = panel.pos();
    const auto drag = [&] {
        QTest::mousePress(&panel, Qt::LeftButton, {}, QPoint(5, 5));
        // Built by hand so that the left button is among those held during the move. From (5, 5)
        // to (25, 15) the panel is dragged by (20, 10).
        QMouseEvent move(QEvent::MouseMove, QPointF(25, 15), panel.mapToGlobal(QPointF(25, 15)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&panel, &move);
        QTest::mouseRelease(&panel, Qt::LeftButton, {}, QPoint(25, 15));
    };
    drag();
    EXPECT_EQ(panel.pos(), start + QPoint(20, 10));

    panel.setMovableByBackground(false);
    drag();
    // Still where the first drag left it; a second move would have made the offset (40, 20).
    EXPECT_EQ(panel.pos(), start + QPoint(20, 10));
}

} // namespace
