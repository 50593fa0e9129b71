// libFuzzer target over the reader of the part-of-speech table (pct), as the analyzer and
// the tools read it: any bytes are refused with a message or read, and every number in
// what was read indexes what it names. The first byte: bit 0 writes the checksum line
// anew, bit 1 reads the keys too (as the tools do).
#include "ParserInput.h"
#include "core/Errors.h"
#include "core/Limits.h"
#include "core/PosTable.h"

#include <algorithm>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const std::string text =
        fuzzing::textFrom(std::string_view(reinterpret_cast<const char *>(data + 1), size - 1), data[0] & 1);
    try {
        const bf::PosTable t = bf::PosTable::parse(text, "pct", data[0] & 2);
        const bf::Grammar &g = t.grammar;
        std::string names;
        auto cls = [&](int c) {
            if (c < 0 || c >= t.classCount)
                __builtin_trap();
        };
        cls(t.bosClass);
        cls(t.eosClass);
        for (std::size_t u = 0; u < t.unknownPos.size(); ++u) {
            names.append(g.pos.at(std::size_t(t.unknownPos[u])).name());
            cls(t.unknownClass.at(u));
            if (t.unknownCosts.at(u) < 0)
                __builtin_trap();
        }
        if (t.spacePos >= 0)
            names.append(g.pos.at(std::size_t(t.spacePos)).name());
        for (std::size_t p = 0; p < g.pos.size(); ++p) {
            if (g.pos[p].parent >= int(p))
                __builtin_trap(); // a parent comes before its children
            for (const int ct : g.ctypesFor(int(p)))
                names.append(g.ctypes.at(std::size_t(ct)).name);
        }
        for (const bf::ConjugationType &c : g.ctypes)
            if (!c.forms.empty())
                names.append(c.forms.at(std::size_t(c.basicForm)).ending);
        for (std::size_t k = 0; k < t.keys.size(); ++k) {
            cls(t.keyClass.at(k));
            (void)t.classOf(t.keys[k].pos, t.keys[k].ctype, t.keys[k].cform, t.keys[k].word);
        }
        if (t.hasCosts) {
            const int largest = t.posMultiplier.empty() ? 0 : *std::max_element(t.posMultiplier.begin(), t.posMultiplier.end());
            if (!bf::costsFit(largest, t.morphemeWeight, t.connectionWeight))
                __builtin_trap();
        }
        (void)t.text();
    } catch (const bf::ToolError &) {
    }
    return 0;
}
