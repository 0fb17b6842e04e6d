#pragma once
// Makes a folder refuse this process's writes for a test's duration: the folder becomes
// read-only, and when the tests run as root, who writes anywhere, the process's effective user
// and group also become "nobody" until the refusal is lifted.

#include <QString>

namespace orvane::platform {

class RefusedFolder {
public:
    explicit RefusedFolder(const QString& folder);
    ~RefusedFolder();
    RefusedFolder(const RefusedFolder&) = delete;
    RefusedFolder& operator=(const RefusedFolder&) = delete;

    // False when root could not give up its rights (a container that forbids it): the folder
    // then refuses nothing and the test should be skipped.
    bool isActive() const { return active_; }
    // Gives the rights back, and the folder its usual mode, before the end of the scope.
    void lift();

private:
    QString folder_;
    bool droppedRoot_ = false;
    bool active_ = false;
};

} // namespace orvane::platform
