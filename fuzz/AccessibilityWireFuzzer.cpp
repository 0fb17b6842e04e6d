// A frame body as a peer may send it, read as a request (the server's side) and as a reply (the
// client's): nothing it holds may crash or hang the reader, and what decodes is written back in
// a form that decodes again to the same bytes.

#include "platform/ax/WireReply.h"
#include "platform/ax/WireRequest.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace orvane::platform::ax;

namespace {

// Every element becomes the null element, whose number is 0, on both sides.
template <typename Message> void roundTrip(const QByteArray& body) {
    const auto first = Message::decode(body);
    if (!first)
        return;
    const QByteArray written = first->encode();
    // A body that decoded fits the limits when written again, but for texts that grow when
    // repaired, which only a body near the limit can hold.
    if (written.isEmpty())
        return;
    const auto second = Message::decode(written.mid(4));
    if (!second || second->encode() != written)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray body(reinterpret_cast<const char*>(data), qsizetype(size));
    roundTrip<WireRequest>(body);
    roundTrip<WireReply>(body);
    return 0;
}
