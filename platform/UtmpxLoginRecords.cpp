/*
 * Lists the user sessions of a utmpx database and names the account the process runs as. A read
 * holds one lock from choosing the database, through rewinding and walking it, to closing it,
 * because the C library keeps that state for the whole process. A named file is swapped in for the
 * read and the system's database is put back afterwards.
 */
#include "platform/UtmpxLoginRecords.h"

#include "platform/SharedInstance.h"

#include <mutex>
#include <pwd.h>
#include <unistd.h>
#include <utmp.h>
#include <utmpx.h>

namespace orvane::platform {

namespace {

// Fields end at the first zero byte, or fill their array.
QString field(const char* bytes, size_t size) {
    size_t length = 0;
    while (length < size && bytes[length] != '\0')
        ++length;
    return QString::fromUtf8(bytes, static_cast<qsizetype>(length));
}

// The utmpx calls keep one process-wide position in one database.
std::mutex& databaseMutex() {
    static std::mutex mutex;
    return mutex;
}

} // namespace

UtmpxLoginRecords::UtmpxLoginRecords(QString file) : file_(std::move(file)) {}

std::vector<LoginRecord> UtmpxLoginRecords::userProcesses() const {
    std::lock_guard lock(databaseMutex());
    std::vector<LoginRecord> records;
    const QByteArray file = file_.toLocal8Bit();
    if (!file_.isEmpty() && utmpxname(file.constData()) != 0)
        return records;
    setutxent();
    // The entry lies in storage the next call may overwrite, so its fields are copied out before
    // the loop goes on.
    while (const utmpx* entry = getutxent()) {
        if (entry->ut_type != USER_PROCESS)
            continue;
        // Widened to 64 bits before multiplying; 5 s and 250999 µs give 5250.
        const qint64 milliseconds = qint64(entry->ut_tv.tv_sec) * 1000 + entry->ut_tv.tv_usec / 1000;
        records.push_back({field(entry->ut_user, sizeof entry->ut_user), field(entry->ut_line, sizeof entry->ut_line),
                           QDateTime::fromMSecsSinceEpoch(milliseconds, Qt::UTC)});
    }
    endutxent();
    if (!file_.isEmpty())
        utmpxname(_PATH_UTMPX);
    return records;
}

QString LoginRecords::currentUserName() {
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    // A status of 0 with a null result means no account has this uid, so both are tested.
    if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found)
        return QString::fromUtf8(found->pw_name);
    return {};
}

LoginRecords& LoginRecords::shared() {
    return SharedInstance<LoginRecords>::get();
}

std::unique_ptr<LoginRecords> LoginRecords::makeShared() {
    return std::make_unique<UtmpxLoginRecords>();
}

} // namespace orvane::platform
