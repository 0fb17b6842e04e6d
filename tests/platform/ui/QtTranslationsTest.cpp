/*
 * Checks that installing QtTranslations turns Qt's own texts French, by comparing the context menu
 * of a line edit before and after and by translating one file dialog text directly.
 */
#include "platform/ui/QtTranslations.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QTranslator>
#include <gtest/gtest.h>

#include <memory>

using namespace orvane::platform;

namespace {

// Drops what follows the tab, where Qt puts the shortcut: "&Undo\tCtrl+Z" gives "&Undo".
QStringList texts(const QMenu& menu) {
    QStringList made;
    for (const QAction* action : menu.actions())
        if (!action->isSeparator())
            made << action->text().section(u'\t', 0, 0);
    return made;
}

TEST(QtTranslationsTest, QtsOwnTextsAreFrench) {
    QLineEdit field;
    const std::unique_ptr<QMenu> before(field.createStandardContextMenu());
    ASSERT_TRUE(texts(*before).contains("&Undo"));

    ASSERT_TRUE(QtTranslations::install(*qApp));
    // A new menu is needed, since the actions of the first one keep the texts they were made with.
    const std::unique_ptr<QMenu> menu(field.createStandardContextMenu());
    EXPECT_TRUE(texts(*menu).contains("&Annuler")) << texts(*menu).join(", ").toStdString();
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Look in:"), "Voir dans :");
    // The other tests of this program see Qt in English, as before.
    qDeleteAll(qApp->findChildren<QTranslator*>(Qt::FindDirectChildrenOnly));
}

} // namespace
