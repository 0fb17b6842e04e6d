#include "platform/ax/Element.h"

#include "platform/ax/Node.h"

#include <QHashFunctions>

namespace orvane::platform::ax {

Element::Element(const std::shared_ptr<const Node>& node) : node_(node), key_(node.get()) {}

Element::Element(qint32 pid) : pid_(pid) {}

bool Element::isNull() const {
    return key_ == nullptr && !pid_;
}

std::shared_ptr<Node> Element::node() const {
    return std::const_pointer_cast<Node>(node_.lock());
}

bool Element::operator==(const Element& other) const {
    // Owner comparison still tells two handles apart once their nodes are gone.
    return key_ == other.key_ && pid_ == other.pid_ && !node_.owner_before(other.node_) &&
           !other.node_.owner_before(node_);
}

size_t qHash(const Element& element, size_t seed) {
    return qHashMulti(seed, element.key_, element.pid_.value_or(0));
}

} // namespace orvane::platform::ax
