// srtbnr [-u] FILE > SORTED
// Sorts the dictionary's records by surface (bytes), then by the whole record; -u removes
// records that are the same to the byte.
#include "core/Files.h"
#include "core/Records.h"
#include "core/ToolMain.h"

#include <algorithm>

int main(int argc, char **argv)
{
    return bf::runTool("srtbnr", argc, argv, "[-u] FILE", [](const auto &args) {
        bool unique = false;
        std::string file;
        for (const std::string &a : args) {
            if (a == "-u")
                unique = true;
            else if (!a.empty() && a[0] == '-')
                throw bf::UsageError("unknown option " + a);
            else if (file.empty())
                file = a;
            else
                throw bf::UsageError("one file only");
        }
        if (file.empty())
            throw bf::UsageError("the record file is needed");
        const std::string data = bf::readBytes(file);
        struct Span {
            std::size_t offset, length;
            std::string_view surface;
        };
        std::vector<Span> spans;
        std::size_t offset = 0;
        while (offset < data.size()) {
            bf::Record r;
            std::size_t length = 0;
            if (!bf::readRecord(data, offset, r, length))
                throw bf::ToolError(file + ": damaged record at byte " + std::to_string(offset));
            spans.push_back({offset, length, r.surface});
            offset += length;
        }
        const std::string_view all(data);
        auto whole = [&](const Span &s) { return all.substr(s.offset, s.length); };
        std::stable_sort(spans.begin(), spans.end(), [&](const Span &a, const Span &b) {
            if (a.surface != b.surface)
                return a.surface < b.surface;
            return whole(a) < whole(b);
        });
        std::string out;
        out.reserve(data.size());
        const Span *last = nullptr;
        for (const Span &s : spans) {
            if (unique && last && whole(*last) == whole(s))
                continue;
            out.append(whole(s));
            last = &s;
        }
        bf::writeStdout(out);
    });
}
