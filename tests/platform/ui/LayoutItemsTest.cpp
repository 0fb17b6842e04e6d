/*
 * Clears a layout with a nested row from the click handler of a button inside it. The widgets must
 * leave the view at once but survive until the click has been delivered.
 */
#include "platform/ui/LayoutItems.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace orvane::platform;

TEST(LayoutItems, EmptiesNestedLayoutsAndDeletesTheWidgetsLater) {
    QWidget view;
    auto* column = new QVBoxLayout(&view);
    QPointer<QLabel> label = new QLabel("un");
    column->addWidget(label);
    auto* row = new QHBoxLayout;
    QPointer<QPushButton> button = new QPushButton("deux");
    row->addWidget(button);
    row->addStretch(1);
    column->addLayout(row);
    column->addStretch(1);
    // The rebuild asked by a click in the layout itself.
    QObject::connect(button, &QPushButton::clicked, &view, [column] { LayoutItems::clear(*column); });

    // The handler runs inside this call, so deleting the button immediately would destroy the
    // sender during its own signal.
    button->click();
    EXPECT_EQ(column->count(), 0);
    EXPECT_TRUE(view.findChildren<QWidget*>().isEmpty());
    ASSERT_TRUE(label && button);
    EXPECT_TRUE(button->isHidden());

    // No event loop runs here, so the deferred deletions are delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(label);
    EXPECT_FALSE(button);
}
