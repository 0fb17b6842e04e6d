#pragma once
// The accessibility service of this process: the calls through which a program reads and drives
// another application's interface (AXUIElement requests, AXValue, trust checks). Linux has no
// such service, so it has two backends: element trees registered here in process (unit tests),
// and the trees that simulated applications serve from their own process over a per-user socket
// (RemoteApplication). AXNode and the permission check go through `shared()`; a test installs
// its own instance with SharedInstance<Accessibility>::Scope.

#include "platform/ax/Application.h"
#include "platform/ax/Element.h"
#include "platform/ax/Error.h"
#include "platform/ax/Value.h"

#include <QHash>
#include <QStringList>
#include <QVariantMap>

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>

namespace orvane::platform::ax {

class Node;
class RemoteApplication;

class Accessibility {
public:
    enum class CopyOption { None = 0, StopOnError = 1 };

    // The option of isProcessTrustedWithOptions that asks the user when the process is not trusted.
    static inline const QString trustedCheckOptionPrompt = QStringLiteral("AXTrustedCheckOptionPrompt");

    Accessibility() = default;
    static Accessibility& shared();
    static std::unique_ptr<Accessibility> makeShared();

    // The element of the application running as `pid`: the one registered in process, else the
    // one served by the process `pid`, reached at each request (none is made here). Never fails:
    // while neither is found, the element answers every request with CannotComplete. An
    // untrusted process greets no other process: its element never reaches one (and every
    // request answers APIDisabled first).
    Element createApplication(qint32 pid) const;

    // Each request answers Success or the error that stopped it; a value is given on Success only.
    Error copyAttributeValue(const Element& element, const QString& attribute, std::optional<Value>& value);
    // One request for all `attributes`; `values` is their list, in order. With CopyOption::None an
    // attribute that cannot be read comes back as an error AXValue in its place; with StopOnError
    // the first such error is the answer.
    Error copyMultipleAttributeValues(const Element& element, const QStringList& attributes, CopyOption options,
                                      std::optional<Value>& values);
    // The action names, as a list of texts.
    Error copyActionNames(const Element& element, std::optional<Value>& names);
    Error performAction(const Element& element, const QString& action);
    Error setAttributeValue(const Element& element, const QString& attribute, const Value& value);
    // Bounds each later request to this element; on an application element, the bound of all its
    // elements that have none of their own. 0 goes back to the default; negative is refused.
    Error setMessagingTimeout(const Element& element, float seconds);

    bool isProcessTrusted() const;
    // Asks the user (counted in trustPromptCount) when the process is not trusted and `options`
    // hold trustedCheckOptionPrompt set to true; answers as isProcessTrusted.
    bool isProcessTrustedWithOptions(const QVariantMap& options);

    // This platform's side: the running applications and the trust answer (true by default:
    // nothing on Linux withholds it).
    void addApplication(std::shared_ptr<Application> application);
    // The application running as `pid`, null when none runs (or it has quit).
    std::shared_ptr<Application> application(qint32 pid) const;
    void setTrusted(bool trusted);
    int trustPromptCount() const;

    Accessibility(const Accessibility&) = delete;
    Accessibility& operator=(const Accessibility&) = delete;

private:
    // Delivers one request: to the element's application in process (`local`) or to the one
    // another process serves (`remote`), once nothing refuses it here.
    template <typename Local, typename Remote> Error request(const Element& element, Local&& local, Remote&& remote);

    mutable std::mutex mutex_;
    QHash<qint32, std::shared_ptr<Application>> applications_;
    // The last application made for each pid, while its elements live.
    mutable QHash<qint32, std::weak_ptr<RemoteApplication>> remotes_;
    std::atomic<bool> trusted_{true};
    std::atomic<int> trustPrompts_{0};
};

} // namespace orvane::platform::ax
