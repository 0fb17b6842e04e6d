/*
 * Starts helper windows on an Xvfb server and compares what the window list reports with how each
 * was created: title, layer, opacity, owner, bounds and stacking order. The list is read anew on
 * each call, so the tests raise, unmap and map windows, or stop the server, between two reads of
 * the same list object. Helpers must have mapped their windows before the first read, since the
 * expected order follows from the order of the starts.
 */
#include "platform/X11WindowList.h"
#include "tests/platform/ForeignWindow.h"
#include "tests/platform/XvfbServer.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>

namespace orvane::platform {
namespace {

// Returns a copy of the first entry with this number, or nothing when the window was left out.
std::optional<QVariantMap> entryOf(const QList<QVariantMap>& windows, quint32 number) {
    for (const QVariantMap& entry : windows)
        if (entry.value(WindowList::numberKey).toUInt() == number)
            return entry;
    return std::nullopt;
}

QList<quint32> numbers(const QList<QVariantMap>& windows) {
    QList<quint32> found;
    for (const QVariantMap& entry : windows)
        found.append(entry.value(WindowList::numberKey).toUInt());
    return found;
}

TEST(X11WindowListTest, EachWindowIsListedWithItsPropertiesOrLeftOut) {
    XvfbServer server;
    ASSERT_FALSE(server.display().isEmpty()) << "Xvfb is missing (scripts/setup.sh installs it)";
    struct Case {
        const char* label;
        QStringList options;
        // When false, only the absence is checked and the expected values after it go unread, as
        // for the desktop window.
        bool listed;
        QString title; // null: no title key
        int layer;
        double alpha;
    };
    // One ASCII letter and 2047 two-byte letters make 2048 characters and 1 + 2 × 2047 = 4095
    // bytes of UTF-8. One more letter would end at byte 4097, so a cut at 4096 bytes has to drop
    // it whole.
    const QString cut = QStringLiteral("a") + QString(2047, QChar(0xE9));
    const std::array cases{
        Case{"titled", {"--title", "EQ 1/3/2-Audio"}, true, "EQ 1/3/2-Audio", 0, 1.0},
        Case{"untitled", {}, true, QString(), 0, 1.0},
        Case{"old title in Latin-1",
             {"--wm-name", QStringLiteral("Caf\u00e9")},
             true,
             QStringLiteral("Caf\u00e9"),
             0,
             1.0},
        Case{"1 MiB title", {"--long-title", "1048576"}, true, cut, 0, 1.0},
        Case{"nearly invisible", {"--opacity", "0.005"}, true, QString(), 0, 0.005},
        Case{"faint", {"--opacity", "0.02"}, true, QString(), 0, 0.02},
        Case{"utility", {"--type", "utility"}, true, QString(), 3, 1.0},
        Case{"dock", {"--type", "dock"}, true, QString(), 20, 1.0},
        Case{"notification", {"--type", "notification"}, true, QString(), 25, 1.0},
        Case{"pop-up", {"--override-redirect"}, true, QString(), 25, 1.0},
        Case{"desktop", {"--type", "desktop"}, false, QString(), 0, 1.0},
        // Reparented by a manager: the client stands for its frame, at its own place.
        Case{"framed", {"--framed", "--title", "Verb/2-Audio", "--opacity", "0.5"}, true, "Verb/2-Audio", 0, 0.5},
    };
    // Held until the end of the test, and declared after the server so that the helpers go before
    // it.
    std::array<ForeignWindow, cases.size()> helpers;
    std::array<quint32, cases.size()> mapped{};
    for (size_t i = 0; i < cases.size(); ++i) {
        // Each window gets its own x: case 0 sits at -40, case 4 at 0 and case 11 at 70. The
        // negative ones show that places left of the screen are reported unclipped.
        mapped[i] = helpers[i].start(server.display(), 200, 120, "204060",
                                     cases[i].options + QStringList{"--at", QString::number(10 * int(i) - 40), "30"});
        ASSERT_NE(mapped[i], 0u) << cases[i].label;
    }

    const X11WindowList list(server.display());
    const QList<QVariantMap> windows = list.onScreenWindows();
    QList<quint32> expectedOrder;
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].label);
        const auto entry = entryOf(windows, mapped[i]);
        ASSERT_EQ(entry.has_value(), cases[i].listed);
        if (!entry)
            continue;
        // Later windows are mapped above earlier ones, so prepending builds the list front to
        // back.
        expectedOrder.prepend(mapped[i]);
        EXPECT_EQ(entry->value(WindowList::nameKey).toString(), cases[i].title);
        EXPECT_EQ(entry->contains(WindowList::nameKey), !cases[i].title.isNull());
        EXPECT_EQ(entry->value(WindowList::layerKey).toInt(), cases[i].layer);
        // The tolerance absorbs rounding of the opacity on its way through the server and still
        // tells 0.005 from 0.02.
        EXPECT_NEAR(entry->value(WindowList::alphaKey).toDouble(), cases[i].alpha, 1e-6);
        EXPECT_EQ(entry->value(WindowList::ownerPidKey).toLongLong(), helpers[i].pid());
        // The process's short name, cut by the kernel.
        EXPECT_EQ(entry->value(WindowList::ownerNameKey).toString(), QStringLiteral("orvane_xcb_colo"));
        const QVariantMap bounds = entry->value(WindowList::boundsKey).toMap();
        // The framed client lies 24 pixels below the requested y, at 54, while its x and size stay
        // as requested.
        const double y = cases[i].options.contains("--framed") ? 30.0 + 24 : 30.0;
        EXPECT_EQ(bounds, (QVariantMap{{"X", 10.0 * int(i) - 40}, {"Y", y}, {"Width", 200.0}, {"Height", 120.0}}));
    }
    // Front to back: the last mapped first.
    EXPECT_EQ(numbers(windows), expectedOrder);

    // Window 0 was mapped first and so came last; raising it must bring it to the front of the
    // next read.
    ASSERT_TRUE(helpers[0].request("raise"));
    ASSERT_TRUE(helpers[1].request("unmap"));
    const QList<quint32> after = numbers(list.onScreenWindows());
    EXPECT_EQ(after.value(0), mapped[0]);
    EXPECT_FALSE(after.contains(mapped[1]));
    // Mapped again, at its old place in the stack.
    ASSERT_TRUE(helpers[1].request("map"));
    // Skipping the raised window, the rest must be the old order up to window 0, which was its
    // last element. Window 1 is thus expected just behind the others again, where it stood before
    // it was unmapped.
    EXPECT_EQ(numbers(list.onScreenWindows()).mid(1), expectedOrder.mid(0, expectedOrder.indexOf(mapped[0])));
}

TEST(X11WindowListTest, WithoutAnXServerTheListIsEmpty) {
    EXPECT_TRUE(X11WindowList(QString()).onScreenWindows().isEmpty());
    // Lives outside the block so that it can be read again after its server has been destroyed.
    std::optional<X11WindowList> list;
    {
        XvfbServer server;
        ASSERT_FALSE(server.display().isEmpty());
        list.emplace(server.display());
        ForeignWindow window;
        ASSERT_NE(window.start(server.display(), 50, 50, "ffffff"), 0u);
        // Exactly one entry: the root window is not listed.
        EXPECT_EQ(list->onScreenWindows().size(), 1);
    }
    // The server gone, the next reads find nothing rather than failing.
    EXPECT_TRUE(list->onScreenWindows().isEmpty());
    EXPECT_EQ(list->titleBarHeight(), 0);
}

} // namespace
} // namespace orvane::platform
