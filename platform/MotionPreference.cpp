/*
 * Asks the desktop's settings portal over D-Bus whether animations are off, and takes a failed
 * call as motion allowed. reduceMotion() makes the blocking call; lastKnownReduceMotion() runs it
 * on a Worker and answers from the last finished reading.
 */
#include "platform/MotionPreference.h"

#include "platform/MainThread.h"
#include "platform/Worker.h"

#include <QDBusMessage>
#include <QDBusVariant>

namespace orvane::platform {

namespace {

// A portal that does not answer soon allows motion.
constexpr int timeoutMilliseconds = 250;

} // namespace

bool MotionPreference::reduceMotion(const QDBusConnection& bus) {
    if (!bus.isConnected())
        return false;
    QDBusMessage call =
        QDBusMessage::createMethodCall(portalService, portalPath, settingsInterface, QStringLiteral("Read"));
    call << QStringLiteral("org.gnome.desktop.interface") << QStringLiteral("enable-animations");
    const QDBusMessage reply = bus.call(call, QDBus::Block, timeoutMilliseconds);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return false;
    // Read answers the value inside one variant, or two on older portals.
    QVariant value = reply.arguments().first();
    // Unwraps at most three variants; a value nested deeper stays a variant and fails the boolean
    // test below.
    for (int depth = 0;
         depth < 3 && value.canConvert<QDBusVariant>() && value.userType() == qMetaTypeId<QDBusVariant>(); ++depth)
        value = qvariant_cast<QDBusVariant>(value).variant();
    if (value.typeId() != QMetaType::Bool)
        return false;
    return !value.toBool();
}

bool MotionPreference::lastKnownReduceMotion() {
    Q_ASSERT(MainThread::isCurrent());
    static bool known = false;
    // Set while a reading is under way: calls made meanwhile start no second worker and get the
    // old answer.
    static bool reading = false;
    if (!reading) {
        reading = true;
        Worker::run([] { return reduceMotion(); },
                    [](bool reduce) {
                        known = reduce;
                        reading = false;
                    });
    }
    return known;
}

} // namespace orvane::platform
