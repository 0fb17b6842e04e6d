#pragma once
// The protocol between the accessibility client of a program and the server of a simulated
// application: its limits, its operations and the tags of its value encoding. Every integer is
// little-endian; a frame is a 32-bit length followed by that many bytes.

#include <cstddef>
#include <cstdint>

namespace orvane::platform::ax {

struct WireFormat {
    static constexpr std::uint32_t protocolVersion = 1;
    // The largest frame after its length; anything longer ends the connection.
    static constexpr std::size_t maxFrame = 16 * 1024 * 1024;
    // Lists inside lists, the outermost counting as one.
    static constexpr int maxDepth = 32;
    static constexpr std::size_t nonceSize = 16;
    // Connections a client keeps open to one application, one request on each at a time.
    static constexpr int maxConnections = 8;

    enum class Operation : std::uint8_t {
        Hello = 1,
        Attribute = 2,
        Attributes = 3,
        ActionNames = 4,
        Perform = 5,
        SetAttribute = 6,
        KeyEvent = 7,
        MouseEvent = 8,
    };

    enum class Tag : std::uint8_t {
        String = 0,
        Integer = 1,
        Real = 2,
        Boolean = 3,
        Point = 4,
        Size = 5,
        Rect = 6,
        Range = 7,
        Error = 8,
        Element = 9,
        List = 10,
        Url = 11,
    };

    // What follows a reply's code.
    enum class Body : std::uint8_t { None = 0, Value = 1, Hello = 2 };
};

} // namespace orvane::platform::ax
