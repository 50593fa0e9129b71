// libFuzzer target over the analyzer's loader of the connection table (ctb): any bytes are
// refused with a message or loaded, and every connection of what was loaded can be read.
// The first byte: bit 0 seals the payload again, bit 1 takes the class count from the
// payload itself (else from bits 2-7).
#include "ParserInput.h"
#include "cbf/ConnectionMatrix.h"
#include "core/Errors.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const std::string_view input(reinterpret_cast<const char *>(data + 1), size - 1);
    const std::string file = fuzzing::fileFrom(input, bf::SealKind::ConnectionTable, data[0] & 1);
    const std::string_view payload = fuzzing::payloadOf(file);
    int classes = data[0] >> 2;
    if ((data[0] & 2) && payload.size() >= 4)
        classes = static_cast<int>(static_cast<unsigned char>(payload[0]) | (static_cast<unsigned char>(payload[1]) << 8));
    try {
        const bf::ConnectionMatrix m = bf::ConnectionMatrix::load(file, "ctb", classes, data[0] & 4 ? 0 : 500, 1, true);
        long long sum = 0;
        for (int a = 0; a < m.classCount(); ++a)
            for (int b = 0; b < m.classCount(); ++b) {
                sum += m.connection(a, b);
                if (m.isMiddle(b) && m.hasTriple(b, a))
                    sum += m.connection(a, b, a);
            }
        if (sum < 0)
            __builtin_trap(); // the costs it gives are never below 0
    } catch (const bf::ToolError &) {
    }
    return 0;
}
