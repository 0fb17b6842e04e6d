/*
 * Publishes a fake settings portal on the D-Bus session bus and checks how its answer becomes the
 * reduce-motion choice. The first query is made before the portal is registered, so it covers a
 * desktop without one; the rest change the fake's value between queries on the same connection.
 */
#include "platform/MotionPreference.h"

#include <QDBusConnection>
#include <QDBusVariant>
#include <QObject>
#include <gtest/gtest.h>

using namespace orvane::platform;

namespace {

// The desktop portal's settings, answering one scripted value for "enable-animations".
class FakeSettingsPortal : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")

public:
    QVariant value;
    QString asked;

public slots:
    QDBusVariant Read(const QString& nameSpace, const QString& key) {
        // Keeps the latest question, so the test can check the exact namespace and key that were
        // asked for.
        asked = nameSpace + " " + key;
        return QDBusVariant(value);
    }
};

TEST(MotionPreferenceTest, ReadsTheDesktopsAnimationSetting) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        GTEST_SKIP() << "no D-Bus session bus (the test command provides one)";
    EXPECT_FALSE(MotionPreference::reduceMotion(bus)); // no portal

    FakeSettingsPortal portal;
    ASSERT_TRUE(bus.registerObject(MotionPreference::portalPath, &portal, QDBusConnection::ExportAllSlots));
    ASSERT_TRUE(bus.registerService(MotionPreference::portalService));
    struct Case {
        QVariant value;
        bool reduce;
    };
    // Reduced motion is the opposite of the setting, and only a real boolean false asks for it:
    // the text "false" and the integer 0 leave motion on.
    const Case cases[] = {
        {false, true},
        {true, false},
        {QVariant::fromValue(QDBusVariant(false)), true}, // wrapped twice, as older portals answer
        {QString("false"), false},
        {0, false},
    };
    for (const Case& c : cases) {
        portal.value = c.value;
        EXPECT_EQ(MotionPreference::reduceMotion(bus), c.reduce) << c.value.typeName();
    }
    EXPECT_EQ(portal.asked, "org.gnome.desktop.interface enable-animations");
    // The portal is a local object and the session connection outlives this test, so name and
    // object are both withdrawn.
    bus.unregisterService(MotionPreference::portalService);
    bus.unregisterObject(MotionPreference::portalPath);
}

} // namespace

#include "MotionPreferenceTest.moc"
