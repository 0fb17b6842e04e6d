/*
 * Runs audio units in a helper process and turns each operation on them into a JSON request over a
 * socket. A Connection numbers the requests, and its reader thread matches answers to waiting
 * callbacks by that number. instantiate() starts or reuses a helper and wraps the unit number it
 * answers in a LinuxUnit, whose methods send further requests over the same Connection. When the
 * socket closes, the reader announces the break, fails what is pending and reaps the process. A
 * later instantiation then starts a new helper, while units of the old one report failure.
 */
#include "platform/LinuxAudioUnitHosting.h"

#include "platform/AudioUnitHostingFrames.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <condition_variable>
#include <csignal>
#include <fcntl.h>
#include <future>
#include <map>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace orvane::platform {

// One running helper: its socket, the calls waiting for an answer, and the reader thread.
class LinuxAudioUnitHosting::Connection : public std::enable_shared_from_this<Connection> {
public:
    // The answer, or none once the helper is gone.
    using Reply = std::function<void(std::optional<QJsonObject>)>;

    Connection(pid_t pid, int fd, std::function<void()> broken) : pid_(pid), fd_(fd), broken_(std::move(broken)) {}
    // The reader thread holds a reference to the Connection, so the descriptor is not closed, nor
    // its number reused, while that thread reads from it.
    ~Connection() { ::close(fd_); }

    // Gives null when the path is relative, or the socket pair or the process cannot be made.
    // `broken` is called once, on the reader thread, so what it captures must live until end() has
    // returned.
    static std::shared_ptr<Connection> start(const QString& path, std::function<void()> broken) {
        if (!QFileInfo(path).isAbsolute())
            return nullptr;
        int fds[2];
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0)
            return nullptr;
        int childEnd = fds[1];
        if (childEnd == 3) {
            // dup2 onto itself would keep close-on-exec.
            childEnd = ::fcntl(fds[1], F_DUPFD_CLOEXEC, 10);
            ::close(fds[1]);
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The helper finds its end of the pair as descriptor 3, as "--fd 3" tells it. With the
        // pair 7 and 8, 8 is copied onto 3 in the child; the copy loses close-on-exec, while 7 and
        // 8 close at exec. The helper must not inherit 7, or the socket would stay open from its
        // own side.
        posix_spawn_file_actions_adddup2(&actions, childEnd, 3);
        const QByteArray program = QFile::encodeName(path);
        char fdOption[] = "--fd";
        char fdNumber[] = "3";
        char* argv[] = {const_cast<char*>(program.constData()), fdOption, fdNumber, nullptr};
        pid_t pid = 0;
        const int spawned = ::posix_spawn(&pid, program.constData(), &actions, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(childEnd);
        if (spawned != 0) {
            ::close(fds[0]);
            return nullptr;
        }
        auto connection = std::make_shared<Connection>(pid, fds[0], std::move(broken));
        // Detached, because the last reference may be dropped on the reader thread itself, which
        // could not join itself. end() waits on readerDone_ in place of a join.
        std::thread([connection] { connection->readAnswers(); }).detach();
        return connection;
    }

    pid_t pid() const { return pid_; }

    bool isClosed() const {
        std::lock_guard lock(mutex_);
        return closed_;
    }

    // `reply` may be empty for a request whose answer nobody waits for.
    void send(QJsonObject request, Reply reply) {
        // Ids start at 1, so 0 after the locked block means that the connection was already
        // closed.
        qint64 id = 0;
        {
            std::lock_guard lock(mutex_);
            if (!closed_) {
                // The callback is registered before the request is written, since the answer may
                // reach the reader before write() returns.
                id = nextId_++;
                if (reply)
                    pending_.emplace(id, reply);
            }
        }
        if (id == 0) {
            // Called on the sender's own thread and with no lock held, so the callback may use
            // this connection again.
            if (reply)
                reply(std::nullopt);
            return;
        }
        request.insert(QStringLiteral("id"), id);
        // A lock of its own keeps the frames of two senders from mixing. Were mutex_ held during a
        // slow write, the reader could not deliver answers meanwhile.
        std::lock_guard lock(writeMutex_);
        // A failed write shows up as the socket closing, in the reader.
        AudioUnitHostingFrames::write(fd_, request);
    }

    // Blocks until the answer comes or the connection breaks, with no time limit. It must not be
    // called from a reply callback: those run on the reader thread, which would then wait for an
    // answer only it can deliver.
    std::optional<QJsonObject> call(QJsonObject request) {
        // Shared because std::function needs a callable that can be copied, which a promise cannot
        // be.
        auto promise = std::make_shared<std::promise<std::optional<QJsonObject>>>();
        auto future = promise->get_future();
        send(std::move(request),
             [promise](std::optional<QJsonObject> answer) { promise->set_value(std::move(answer)); });
        return future.get();
    }

    // Ends the helper and waits until its reader is done.
    void end() {
        std::unique_lock lock(mutex_);
        // Once closed the helper is being reaped: its pid may soon name another process.
        if (!closed_)
            ::kill(pid_, SIGKILL);
        // The wait releases mutex_, which the reader needs to finish. Calling end() on the reader
        // thread would wait for itself.
        finished_.wait(lock, [&] { return readerDone_; });
    }

private:
    void readAnswers() {
        for (;;) {
            QJsonObject answer;
            const auto read = AudioUnitHostingFrames::read(fd_, AudioUnitHostingFrames::replyLimit, false, answer);
            if (read == AudioUnitHostingFrames::Read::closed)
                break;
            const QJsonValue id = answer.value(QStringLiteral("id"));
            if (read != AudioUnitHostingFrames::Read::frame || !id.isDouble()) {
                // A helper that says something we cannot read is treated as broken.
                ::kill(pid_, SIGKILL);
                break;
            }
            Reply reply;
            {
                std::lock_guard lock(mutex_);
                const auto it = pending_.find(qint64(id.toDouble()));
                // Requests sent without a callback, such as "dispose", have no entry here, so an
                // answer to them is dropped.
                if (it == pending_.end())
                    continue;
                reply = std::move(it->second);
                pending_.erase(it);
            }
            // Runs outside the lock, so the callback may send further requests. A slow callback
            // delays all later answers of this helper.
            reply(answer);
        }
        std::map<qint64, Reply> pending;
        {
            std::lock_guard lock(mutex_);
            // Closing and taking the pending calls happen under one lock: a concurrent send()
            // either has its entry in this map and is failed below, or sees closed_ and fails its
            // callback itself. No call is left waiting.
            closed_ = true;
            pending.swap(pending_);
        }
        ::shutdown(fd_, SHUT_RDWR);
        // The break is heard before the calls fail, so waiters see an interruption.
        broken_();
        for (auto& [id, reply] : pending)
            reply(std::nullopt);
        ::waitpid(pid_, nullptr, 0);
        std::lock_guard lock(mutex_);
        // Set after broken_ and the last callbacks have run, so once end() returns the reader no
        // longer calls into the owner.
        readerDone_ = true;
        finished_.notify_all();
    }

    const pid_t pid_;
    const int fd_;
    std::function<void()> broken_;
    // Guards pending_, nextId_, closed_ and readerDone_.
    mutable std::mutex mutex_;
    std::mutex writeMutex_;
    std::condition_variable finished_;
    std::map<qint64, Reply> pending_;
    qint64 nextId_ = 1;
    bool closed_ = false;
    bool readerDone_ = false;
};

namespace {

// One unit in the helper, named by the number the helper gave it. It shares the connection, so it
// may outlive the LinuxAudioUnitHosting that made it; its calls then fail at once. Apart from
// requestView(), the methods block until answered and so must not be used on the reader thread.
class LinuxUnit : public AudioUnitHosting::Unit {
public:
    LinuxUnit(std::shared_ptr<LinuxAudioUnitHosting::Connection> connection, qint64 id)
        : connection_(std::move(connection)), id_(id) {}
    // Sent without waiting, so the last reference may also be dropped inside a reply callback.
    ~LinuxUnit() override { connection_->send(request(QStringLiteral("dispose")), nullptr); }

    // None when the helper is gone or answers without a list; an empty list is a valid answer. An
    // element that is not a number reads as 0.
    std::optional<QList<int>> channelCapabilities() override {
        const auto answer = connection_->call(request(QStringLiteral("capabilities")));
        if (!answer || !answer->value(QStringLiteral("capabilities")).isArray())
            return std::nullopt;
        QList<int> values;
        for (const QJsonValue& value : answer->value(QStringLiteral("capabilities")).toArray())
            values.append(value.toInt());
        return values;
    }

    // A helper that is gone and an answer without a count both give 0, the same as a unit without
    // buses.
    int busCount(AudioUnitHosting::Bus bus) override {
        QJsonObject question = request(QStringLiteral("busCount"));
        question.insert(QStringLiteral("bus"), busName(bus));
        const auto answer = connection_->call(question);
        return answer ? answer->value(QStringLiteral("count")).toInt() : 0;
    }

    int setFormat(AudioUnitHosting::Bus bus, int index, double sampleRate, int channels) override {
        QJsonObject question = request(QStringLiteral("setFormat"));
        question.insert(QStringLiteral("bus"), busName(bus));
        question.insert(QStringLiteral("index"), index);
        question.insert(QStringLiteral("rate"), sampleRate);
        question.insert(QStringLiteral("channels"), channels);
        return status(connection_->call(question));
    }

    int allocateRenderResources() override { return status(connection_->call(request(QStringLiteral("allocate")))); }
    void deallocateRenderResources() override { connection_->call(request(QStringLiteral("deallocate"))); }

    bool renderResourcesAllocated() override {
        const auto answer = connection_->call(request(QStringLiteral("allocated")));
        return answer && answer->value(QStringLiteral("allocated")).toBool();
    }

    void requestView(std::function<void(std::optional<AudioUnitHosting::View>)> completion) override {
        // A helper that dies meanwhile never answers: the invalidation tells the caller.
        connection_->send(request(QStringLiteral("view")), [completion](std::optional<QJsonObject> answer) {
            if (!answer)
                return;
            const QJsonObject view = answer->value(QStringLiteral("view")).toObject();
            // An answer without a "view" object means there is no view to show, which is different
            // from a broken connection: here the completion is called.
            if (view.isEmpty()) {
                completion(std::nullopt);
                return;
            }
            AudioUnitHosting::View result;
            result.picture.loadFromData(QByteArray::fromBase64(view.value(QStringLiteral("png")).toString().toLatin1()),
                                        "PNG");
            result.preferredSize = size(view.value(QStringLiteral("preferred")));
            result.frameSize = size(view.value(QStringLiteral("frame")));
            result.fittingSize = size(view.value(QStringLiteral("fitting")));
            // Picture data that is missing or does not decode as PNG counts as no view, so a View
            // handed on has a picture.
            if (result.picture.isNull())
                completion(std::nullopt);
            else
                completion(std::move(result));
        });
    }

private:
    QJsonObject request(const QString& operation) const {
        return {{QStringLiteral("op"), operation}, {QStringLiteral("unit"), id_}};
    }
    static QString busName(AudioUnitHosting::Bus bus) {
        return bus == AudioUnitHosting::Bus::input ? QStringLiteral("input") : QStringLiteral("output");
    }
    static int status(const std::optional<QJsonObject>& answer) {
        // An answer without a whole number as "status" is reported like a lost helper, not as
        // success.
        return answer ? answer->value(QStringLiteral("status")).toInt(LinuxAudioUnitHosting::instanceInvalidated)
                      : LinuxAudioUnitHosting::instanceInvalidated;
    }
    // [640, 480] gives 640 by 480; anything but a pair gives an invalid QSize.
    static QSize size(const QJsonValue& value) {
        const QJsonArray pair = value.toArray();
        return pair.size() == 2 ? QSize(pair.at(0).toInt(), pair.at(1).toInt()) : QSize();
    }

    std::shared_ptr<LinuxAudioUnitHosting::Connection> connection_;
    qint64 id_;
};

} // namespace

LinuxAudioUnitHosting::LinuxAudioUnitHosting(QString servicePath) : servicePath_(std::move(servicePath)) {}

// Dead helpers are ended too, since their readers may still be calling broadcastInvalidation() on
// this object. The list is taken under the lock but end() runs without it, because it waits for
// readers whose callbacks may ask for mutex_.
LinuxAudioUnitHosting::~LinuxAudioUnitHosting() {
    std::vector<std::shared_ptr<Connection>> connections;
    {
        std::lock_guard lock(mutex_);
        connections.swap(previous_);
        if (current_)
            connections.push_back(std::move(current_));
    }
    for (const auto& connection : connections)
        connection->end();
}

QString LinuxAudioUnitHosting::defaultServicePath() {
    return QCoreApplication::applicationDirPath() + QStringLiteral("/AUHostingService");
}

// Gives the live helper, starting one if there is none. A failed start leaves current_ null, so
// the next call tries again. A closed connection moves to previous_ instead of being dropped, so
// the destructor can wait for its reader.
std::shared_ptr<LinuxAudioUnitHosting::Connection> LinuxAudioUnitHosting::connection() {
    std::lock_guard lock(mutex_);
    if (!current_ || current_->isClosed()) {
        if (current_)
            previous_.push_back(std::move(current_));
        current_ = Connection::start(servicePath_, [this] { broadcastInvalidation(); });
    }
    return current_;
}

std::optional<qint64> LinuxAudioUnitHosting::servicePid() const {
    std::lock_guard lock(mutex_);
    if (!current_ || current_->isClosed())
        return std::nullopt;
    return current_->pid();
}

// The completion runs on the calling thread when no helper can be reached, otherwise on the reader
// thread.
void LinuxAudioUnitHosting::instantiate(const Description& description, Completion completion) {
    const auto connection = this->connection();
    if (!connection) {
        completion(nullptr, QStringLiteral("service d'hébergement introuvable"));
        return;
    }
    const QJsonObject request{{QStringLiteral("op"), QStringLiteral("instantiate")},
                              {QStringLiteral("type"), qint64(description.type)},
                              {QStringLiteral("subtype"), qint64(description.subtype)},
                              {QStringLiteral("manufacturer"), qint64(description.manufacturer)},
                              {QStringLiteral("flags"), qint64(description.flags)},
                              {QStringLiteral("flagsMask"), qint64(description.flagsMask)}};
    // The callback is stored inside the connection, so a strong reference here would make the
    // connection own itself until the answer came.
    std::weak_ptr<Connection> weak = connection;
    connection->send(request, [weak, completion](std::optional<QJsonObject> answer) {
        const auto alive = weak.lock();
        if (!answer || !alive) {
            completion(nullptr, QStringLiteral("connexion avec le service interrompue"));
            return;
        }
        const QJsonValue unit = answer->value(QStringLiteral("unit"));
        if (unit.isDouble()) {
            completion(std::make_shared<LinuxUnit>(alive, qint64(unit.toDouble())), std::nullopt);
            return;
        }
        const QJsonValue error = answer->value(QStringLiteral("error"));
        // A refusal without a text gives neither unit nor message, so callers must test the unit,
        // not the message.
        completion(nullptr, error.isString() ? std::optional(error.toString()) : std::nullopt);
    });
}

} // namespace orvane::platform
