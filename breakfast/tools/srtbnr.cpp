// srtbnr [-u] FILE > SORTED
// Reads the sealed runs of records FILE holds, checking each, and writes them as one run,
// sorted by surface (bytes), then by the whole record; -u removes records that are the same
// to the byte.
#include "core/Files.h"
#include "core/MappedFile.h"
#include "core/Records.h"
#include "core/SealedFile.h"
#include "core/ToolMain.h"

#include <algorithm>
#include <cstdint>

int main(int argc, char **argv)
{
    return bf::runTool("srtbnr", argc, argv, "[-u] FILE", [](const auto &args) {
        bool unique = false;
        std::string file;
        for (const std::string &a : args) {
            if (a == "-u")
                unique = true;
            else if (!a.empty() && a[0] == '-')
                throw bf::UsageError("オプション " + a + " はありません");
            else if (file.empty())
                file = a;
            else
                throw bf::UsageError("ファイルは一つだけ指定してください");
        }
        if (file.empty())
            throw bf::UsageError("レコードのファイルを指定してください");
        const bf::MappedFile input(file);
        const std::string_view data = input.bytes(), all = data;
        // A record's place: its first eight surface bytes as a number, so that most
        // comparisons need no memcmp, then where it lies.
        struct Span {
            std::uint64_t prefix;
            std::uint32_t offset;
            std::uint16_t length;
            std::uint16_t surfaceLength;
        };
        std::vector<Span> spans;
        spans.reserve(data.size() / 40); // a record takes some forty bytes
        // sys.dic.bin is the runs of records each dictionary's nktxt2bn appended, each sealed.
        for (std::size_t at = 0; at < data.size();) {
            auto where = [&](std::size_t byte) { return file + ": " + std::to_string(byte) + " バイト目のレコード"; };
            const bf::Opened run = bf::openSealed(data, at, bf::SealKind::Records, where(at), true);
            const std::string_view records = run.payload;
            const std::size_t base = at + bf::kSealHeader;
            for (std::size_t offset = 0; offset < records.size();) {
                bf::Record r;
                std::size_t length = 0;
                if (!bf::readRecord(records, offset, r, length) || r.surface.empty())
                    throw bf::ToolError(where(base + offset) + ": 壊れています");
                if (base + offset > 0xFFFFFFFFu)
                    throw bf::ToolError(file + ": レコードが 4 GB を超えています");
                std::uint64_t prefix = 0;
                for (std::size_t k = 0; k < 8; ++k)
                    prefix = (prefix << 8) | (k < r.surface.size() ? static_cast<unsigned char>(r.surface[k]) : 0u);
                spans.push_back({prefix, static_cast<std::uint32_t>(base + offset), static_cast<std::uint16_t>(length),
                                 static_cast<std::uint16_t>(r.surface.size())});
                offset += length;
            }
            at += run.size;
        }
        auto whole = [&](const Span &s) { return all.substr(s.offset, s.length); };
        auto surface = [&](const Span &s) { return all.substr(s.offset + bf::kRecordHeader, s.surfaceLength); };
        // By surface, then by the whole record: a total order, so an unstable sort gives the
        // one result.
        std::sort(spans.begin(), spans.end(), [&](const Span &a, const Span &b) {
            if (a.prefix != b.prefix)
                return a.prefix < b.prefix;
            const std::string_view sa = surface(a), sb = surface(b);
            if (sa != sb)
                return sa < sb;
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
        bf::writeStdout(bf::sealed(bf::SealKind::Records, out));
    });
}
