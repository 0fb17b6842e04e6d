#include "platform/ax/Element.h"

#include "platform/ax/Node.h"
#include "platform/ax/RemoteApplication.h"

#include <QHashFunctions>

namespace orvane::platform::ax {

Element::Element(const std::shared_ptr<const Node>& node) : node_(node), key_(quintptr(node.get())) {}

Element::Element(qint32 pid) : key_(pidMark | quint32(pid)) {}

Element::Element(std::shared_ptr<RemoteApplication> application, quint64 id)
    : remote_(std::move(application)), key_(id) {}

bool Element::isNull() const {
    return key_ == 0 && !remote_;
}

bool Element::isNotRunning() const {
    return !remote_ && (key_ & pidMark);
}

std::shared_ptr<Node> Element::node() const {
    return std::const_pointer_cast<Node>(node_.lock());
}

const std::shared_ptr<RemoteApplication>& Element::remote() const {
    return remote_;
}

quint64 Element::remoteId() const {
    return remote_ ? key_ : 0;
}

bool Element::operator==(const Element& other) const {
    if (remote_ || other.remote_)
        return remote_ && other.remote_ && key_ == other.key_ && remote_->sameRun(*other.remote_);
    // Owner comparison still tells two handles apart once their nodes are gone.
    return key_ == other.key_ && !node_.owner_before(other.node_) && !other.node_.owner_before(node_);
}

size_t qHash(const Element& element, size_t seed) {
    if (element.remote_)
        // Not the run: an application learns it at its first request, after its elements are made.
        return qHashMulti(seed, element.remote_->pid(), element.key_);
    return qHashMulti(seed, element.key_);
}

} // namespace orvane::platform::ax
