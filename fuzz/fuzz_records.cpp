// libFuzzer target over the analyzer's loader of the dictionary records (sys.dic.rcd): any
// bytes are refused with a message or loaded, and every record of what was loaded, and
// every component of a compound, reads and prints. The first byte: bit 0 seals the
// payload again.
#include "ParserInput.h"
#include "cbf/DictionaryRecords.h"
#include "core/Errors.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const std::string_view input(reinterpret_cast<const char *>(data + 1), size - 1);
    const std::string file = fuzzing::fileFrom(input, bf::SealKind::Records, data[0] & 1);
    try {
        const bf::DictionaryRecords records = bf::DictionaryRecords::load(file, "sys.dic.rcd", true);
        std::string printed;
        auto print = [&](const bf::Record &r) {
            if (r.surface.empty())
                __builtin_trap(); // a loaded record always has a surface
            printed.append(r.surface).append(r.reading).append(r.base).append(r.pron);
        };
        for (std::size_t offset = 0; offset < records.bytes().size();) {
            bf::Record r;
            std::size_t length = 0;
            if (!records.read(static_cast<std::uint32_t>(offset), r, length))
                __builtin_trap(); // every record of a loaded file reads
            if (r.pos == bf::kCompoundPos)
                records.forEachComponent(static_cast<std::uint32_t>(offset), print);
            else
                print(r);
            offset += length;
        }
    } catch (const bf::ToolError &) {
    }
    return 0;
}
