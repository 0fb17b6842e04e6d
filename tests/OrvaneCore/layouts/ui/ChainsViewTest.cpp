/*
 * Drives the chains screen and its editor through real widgets and checks the outcome in the
 * store, the settings and the view. The list picks a chain, the view shows an editor for it or the
 * empty state when there is none, and edits go to the store, whose changes come back to both.
 * Prompts are answered by a fake prompter, and insertions run in a harness that stays busy until
 * told to finish. Some tests show the whole screen, others build an editor alone with the same
 * collaborators.
 */
#include "OrvaneCore/layouts/ui/ChainsView.h"
#include "OrvaneCore/layouts/ChainsContent.h"
#include "OrvaneCore/layouts/ui/ChainEditor.h"
#include "OrvaneCore/layouts/ui/ChainEmptyState.h"
#include "OrvaneCore/layouts/ui/ChainItemRow.h"
#include "platform/text/UUIDText.h"
#include "platform/ui/DarkPalette.h"
#include "tests/OrvaneCore/cards/CardStoresFixture.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QToolButton>

using namespace orvane;
using namespace orvane::testing;

namespace {

using F = PluginFormat;

class ChainsViewTest : public CardStoresFixture {
protected:
    // Two effects and one instrument fill the library, so tests can tell what the editor offers as
    // candidates from what it leaves out.
    ChainsViewTest() {
        library.setScannedPlugins(
            {comp, plug("Verb", F::au, "verb"), plug("Pad", F::au, "pad", PluginType::instrument)});
    }

    // Shown at a fixed size because the tests depend on visibility and layout. The caller owns the
    // view, and each call builds a new one over the same stores.
    std::unique_ptr<ChainsView> screen() {
        auto view = std::make_unique<ChainsView>(ChainEditor::Collaborators{chains, library, h.center, stores.prompter},
                                                 stores.settings);
        view->resize(1100, 640);
        view->show();
        return view;
    }
    static QStringList names(const QList<PluginChain>& list) {
        QStringList out;
        for (const PluginChain& chain : list)
            out << chain.name;
        return out;
    }
    // A left click at `at` in a list's viewport.
    static void click(QListView& list, const QPointF& at) {
        for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            // The event carries the buttons still held after it: left for the press, none for the
            // release. It goes to the viewport, where an item view receives its mouse events, and
            // is delivered before sendEvent returns.
            QMouseEvent event(type, at, list.viewport()->mapToGlobal(at), Qt::LeftButton,
                              type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(list.viewport(), &event);
        }
    }

    // Types `text` key by key, as the user does.
    static void type(QWidget& field, const QString& text) {
        for (const QChar character : text) {
            // The key code is 0 because a line edit inserts the event's text; only that text
            // matters here.
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(character));
            QApplication::sendEvent(&field, &press);
        }
    }

    const AudioPlugin comp = plug("Compressor", F::au, "comp");
    PluginLibrary library{stores.collaborators()};
};

TEST_F(ChainsViewTest, WithoutChainsTheEmptyStateOffersANewOne) {
    auto view = screen();
    EXPECT_TRUE(view->showsEmptyState());
    EXPECT_EQ(view->editor(), nullptr);
    EXPECT_TRUE(view->emptyState()->description()->text().endsWith("sélectionnée de Fake DAW."));

    // The click only queues the name prompt. Its answer can therefore be supplied afterwards, as
    // long as it is there before the queue runs. Button 0 confirms, and the spaces around "Voix"
    // are trimmed.
    view->emptyState()->button()->click();
    stores.prompter.alertAnswers.push_back({0, false, "  Voix "});
    stores.queue.runPending();
    ASSERT_EQ(names(view->listedChains()), QStringList({"Voix"}));
    EXPECT_FALSE(view->showsEmptyState());
    ASSERT_NE(view->editor(), nullptr);
    EXPECT_EQ(view->editor()->nameField()->text(), "Voix");
    // The new chain is selected as well as created, and its id is saved in the settings.
    EXPECT_EQ(stores.settings.string(ChainsContent::selectedChainKey),
              platform::UUIDText::write(view->editor()->chainID()));
}

TEST_F(ChainsViewTest, TheListSelectsFiltersAndFollowsTheStore) {
    const PluginChain a = *chains.create("A", {}), b = *chains.create("Mastering", {comp}), c = *chains.create("C", {});
    auto view = screen();
    // With no saved selection the first chain is opened and highlighted in the list.
    EXPECT_EQ(view->editor()->chainID(), a.id);
    EXPECT_EQ(view->chainList()->currentIndex().row(), 0);

    view->chainList()->setCurrentIndex(view->chainList()->model()->index(2, 0));
    EXPECT_EQ(view->editor()->chainID(), c.id);
    EXPECT_EQ(stores.settings.string(ChainsContent::selectedChainKey), platform::UUIDText::write(c.id));

    // The search narrows the list but the editor stays.
    library.setSearchText("comp");
    // "Mastering" does not contain "comp": it matches through its plugin, Compressor. C is
    // filtered out of the list, yet stays open in the editor.
    EXPECT_EQ(names(view->listedChains()), QStringList({"Mastering"}));
    EXPECT_EQ(view->editor()->chainID(), c.id);
    // The filter is cleared before the row menus are used, since rows are counted in the visible
    // list: row 1 is "Mastering" again.
    library.setSearchText("");

    // "Dupliquer" from the list selects the copy; deleting it falls back to the first chain.
    view->rowMenu(1)[3].action();
    // The copy is placed right after its original, so it is row 2 for the deletion below.
    EXPECT_EQ(names(view->listedChains()), QStringList({"A", "Mastering", "Mastering (copie)", "C"}));
    EXPECT_EQ(view->editor()->content().chain().name, "Mastering (copie)");
    view->rowMenu(2)[5].action();
    EXPECT_EQ(view->editor()->chainID(), a.id);

    // Deleting every chain shows the empty state.
    for (const QUuid& id : {a.id, b.id, c.id})
        chains.deleteChain(id);
    // The view reacts to deletions made directly in the store, not only to its own menu.
    EXPECT_TRUE(view->showsEmptyState());
    QApplication::processEvents();
}

TEST_F(ChainsViewTest, TheEditorKeepsItsDraftAndSearchWhileItsChainStaysSelected) {
    const PluginChain voix = *chains.create("Voix", {}), other = *chains.create("Autre", {});
    auto view = screen();
    ChainEditor* editor = view->editor();
    editor->searchField()->setText("verb");
    ASSERT_EQ(editor->candidates().size(), 1);

    editor->nameField()->setFocus();
    // Selecting everything first makes the typed text replace "Voix". The list shows "Lead"
    // without any confirmation, so typing saves as it goes.
    editor->nameField()->selectAll();
    type(*editor->nameField(), "Lead");
    EXPECT_EQ(names(view->listedChains()), QStringList({"Lead", "Autre"}));
    editor->nameField()->clear();
    // QLineEdit emits textEdited only for user edits, not for clear(), so the signal is sent by
    // hand. An empty name stays a draft in the field while the store keeps "Lead".
    emit editor->nameField()->textEdited("");
    EXPECT_EQ(chains.chain(voix.id)->name, "Lead");
    EXPECT_EQ(editor->nameField()->text(), "");

    // Another edit of the chain keeps the same editor, its draft and its search.
    editor->addCandidate(0);
    // Comparing pointers proves the editor was kept and not rebuilt with the same contents.
    EXPECT_EQ(view->editor(), editor);
    EXPECT_EQ(editor->nameField()->text(), "");
    EXPECT_EQ(editor->searchField()->text(), "verb");
    EXPECT_EQ(editor->orderList()->model()->rowCount(), 1);
    // Return ends the edit, and since an empty name was not stored, the field goes back to "Lead".
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(editor->nameField(), &enter);
    EXPECT_EQ(editor->nameField()->text(), "Lead");

    // Another chain gives a fresh editor.
    view->chainList()->setCurrentIndex(view->chainList()->model()->index(1, 0));
    // The view is asked for its editor again because the earlier pointer belongs to the replaced
    // one.
    ASSERT_NE(view->editor(), nullptr);
    EXPECT_EQ(view->editor()->chainID(), other.id);
    EXPECT_EQ(view->editor()->searchField()->text(), "");
    QApplication::processEvents();
}

TEST_F(ChainsViewTest, TheEditorsButtonsAndRowsEditTheStore) {
    const PluginChain chain = *chains.create("Voix", {comp, plug("Verb", F::au, "verb")});
    chains.add({plug("Gone", F::au, "gone")}, chain.id); // not in the library: not installed, still kept
    ChainEditor editor(chain, {chains, library, h.center, stores.prompter});
    editor.resize(900, 500);
    editor.show();
    EXPECT_TRUE(editor.insertButton()->isEnabled());
    EXPECT_EQ(editor.insertButton()->text(), "Insérer dans FakeDAW");
    // Instruments are not offered.
    EXPECT_EQ(editor.candidates().size(), 2);

    // The row buttons: the first row's down, then the last row's remove.
    QListView& list = *editor.orderList();
    // The rectangle can be reused after a reorder because the first row stays in place whichever
    // item it holds. The adjustments by 4 and 1 must match the inset the row uses, or the clicks
    // would miss the buttons.
    const QRect first = list.visualRect(list.model()->index(0, 0));
    click(list, ChainItemRow::buttonRect(QRectF(first).adjusted(4, 1, -4, -1), ChainItemRow::Button::down).center());
    EXPECT_EQ(chains.chain(chain.id)->items[0].name, "Verb");
    click(list, ChainItemRow::buttonRect(QRectF(first).adjusted(4, 1, -4, -1), ChainItemRow::Button::up).center());
    EXPECT_EQ(chains.chain(chain.id)->items[0].name, "Verb"); // disabled on the first row
    // The order is now Verb, Compressor, Gone, so this removes the plugin that is not installed.
    const QRect third = list.visualRect(list.model()->index(2, 0));
    click(list, ChainItemRow::buttonRect(QRectF(third).adjusted(4, 1, -4, -1), ChainItemRow::Button::remove).center());
    ASSERT_EQ(chains.chain(chain.id)->items.size(), 2);

    // A drag of the first row below the second.
    std::unique_ptr<QMimeData> data(list.model()->mimeData({list.model()->index(0, 0)}));
    // Row 2 means after the second of two rows. The model moves the item itself and returns false
    // so that the view does not also remove the source row after a move.
    EXPECT_FALSE(list.model()->dropMimeData(data.get(), Qt::MoveAction, 2, 0, {}));
    QApplication::processEvents();
    // Dragging Verb below Compressor restores the original order; events are processed before it
    // is read.
    EXPECT_EQ(chains.chain(chain.id)->items[0].name, "Compressor");

    // "Dupliquer" keeps the chain; "Supprimer" asks first.
    editor.duplicateButton()->click();
    EXPECT_EQ(chains.chains().size(), 2);
    // Unlike duplicating from the list, the editor alone stays on the original chain.
    EXPECT_EQ(editor.chainID(), chain.id);
    // The answer has to be ready before the click. Button 1 declines and the chain survives;
    // button 0 confirms.
    stores.prompter.answerButton(1);
    editor.deleteButton()->click();
    EXPECT_TRUE(chains.chain(chain.id));
    stores.prompter.answerButton(0);
    editor.deleteButton()->click();
    EXPECT_FALSE(chains.chain(chain.id));
}

TEST_F(ChainsViewTest, InsertIsOffWhileAnInsertionRunsOrTheChainIsEmpty) {
    const PluginChain chain = *chains.create("Voix", {});
    ChainEditor editor(chain, {chains, library, h.center, stores.prompter});
    EXPECT_FALSE(editor.insertButton()->isEnabled());
    // The editor was built with an empty chain and enables its button from the store's change,
    // without being rebuilt.
    chains.add({comp}, chain.id);
    EXPECT_TRUE(editor.insertButton()->isEnabled());
    // The insertion is started outside the editor, yet its button goes off: it follows the shared
    // insertion center, and comes back once the insertion finishes.
    h.center.insert(comp);
    EXPECT_TRUE(h.center.isBusy());
    EXPECT_FALSE(editor.insertButton()->isEnabled());
    ASSERT_TRUE(h.finish());
    EXPECT_TRUE(editor.insertButton()->isEnabled());
}

// The chains screen is the library window's detail column: at the default window and at the
// smallest, the empty chain's text wraps within the editor's column rather than being cut, its
// guillemets with their words.
TEST_F(ChainsViewTest, AnEmptyChainsTextWrapsWithinItsColumn) {
    // The chain must exist, or the view would show its own empty state with no editor to examine.
    chains.create("Vide", {});
    for (const int width : {840, 680}) {
        SCOPED_TRACE(width);
        auto view = screen();
        view->resize(width, 500);
        // The new size is laid out before any geometry is read.
        QApplication::processEvents();
        ASSERT_TRUE(view->editor());
        auto* empty = view->editor()->findChild<ChainEmptyState*>();
        ASSERT_TRUE(empty && empty->isVisible());
        const QLabel* text = empty->description();
        EXPECT_GE(text->x(), 0);
        EXPECT_LE(text->geometry().right(), empty->width());
        // A wrapped label needs more height as it gets narrower; one shorter than this would have
        // its last lines cut.
        EXPECT_GE(text->height(), text->heightForWidth(text->width()));
        // The no-break spaces prevent a line break between a guillemet and its word.
        EXPECT_TRUE(text->text().contains(QStringLiteral("\u00A0Ajouter à une chaîne…\u00A0»")));
        if (const QString shots = qEnvironmentVariable("ORVANE_SHOTS_DIR"); !shots.isEmpty()) {
            platform::DarkPalette::install(*qApp);
            view->setAutoFillBackground(true);
            EXPECT_TRUE(view->grab().save(shots + QStringLiteral("/chain-empty-%1.png").arg(width)));
        }
    }
}

// With ORVANE_SHOTS_DIR set, the screen is kept there with chains and without any.
TEST_F(ChainsViewTest, KeepsAPictureOfTheScreen) {
    const QString shots = qEnvironmentVariable("ORVANE_SHOTS_DIR");
    if (shots.isEmpty())
        GTEST_SKIP();
    platform::DarkPalette::install(*qApp);
    {
        auto view = screen();
        view->setAutoFillBackground(true);
        EXPECT_TRUE(view->grab().save(shots + "/chains-empty.png"));
    }
    // The sample chains cover the cases worth seeing: a plugin that is not installed, a name too
    // long for the list, and a chain with no plugins.
    const PluginChain voix = *chains.create("Chaîne Voix", {comp, plug("Verb", F::au, "verb")});
    chains.add({plug("Ancien Délai", F::au, "gone")}, voix.id);
    chains.setColor(ChainColor::teal, voix.id);
    chains.setSymbol(QString("mic.fill"), voix.id);
    const PluginChain bus = *chains.create("Bus Batterie avec un nom vraiment très long pour voir", {comp});
    chains.setColor(ChainColor::orange, bus.id);
    chains.setSymbol(QString("drum.fill"), bus.id);
    chains.create("Mastering", {});
    auto view = screen();
    view->setAutoFillBackground(true);
    QApplication::processEvents();
    EXPECT_TRUE(view->grab().save(shots + "/chains.png"));
}

} // namespace
