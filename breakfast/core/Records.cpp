/*
 * Converts dictionary records between their fields and their packed binary form. Writing appends a
 * fixed header of numbers and lengths, then the four strings back to back; reading checks the
 * lengths against each other and the data before handing out fields. Both sides must keep the same
 * field order and offsets.
 */
#include "Records.h"

#include "Errors.h"

#include <cstring>

namespace bf {
namespace {

void put16(std::string &out, std::uint16_t v)
{
    // The low byte goes first whatever the machine's own order: 0x1234 is written as 34 12.
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>(v >> 8);
}

void put32(std::string &out, std::uint32_t v)
{
    put16(out, static_cast<std::uint16_t>(v & 0xFFFF));
    put16(out, static_cast<std::uint16_t>(v >> 16));
}

std::uint16_t get16(const char *p)
{
    // Without the unsigned casts a byte such as 0x83 could be negative as a char, and its sign
    // bits would overwrite the high byte.
    return static_cast<std::uint16_t>(static_cast<unsigned char>(p[0]) | (static_cast<unsigned char>(p[1]) << 8));
}

std::uint32_t get32(const char *p)
{
    return get16(p) | (static_cast<std::uint32_t>(get16(p + 2)) << 16);
}

std::uint16_t len16(std::string_view s)
{
    if (s.size() > 0xFFFF)
        throw ToolError("辞書の文字列が 65535 バイトを超えています");
    return static_cast<std::uint16_t>(s.size());
}

} // namespace

void appendRecord(std::string &out, const Record &r)
{
    const std::size_t total = kRecordHeader + r.surface.size() + r.reading.size() + r.base.size() + r.pron.size();
    // The record's length is itself a 16-bit field. Checking before the first write leaves `out`
    // unchanged when this throws.
    if (total > 0xFFFF)
        throw ToolError("辞書のレコードが 65535 バイトを超えています");
    put16(out, static_cast<std::uint16_t>(total));
    put16(out, len16(r.surface));
    put16(out, r.cls);
    put16(out, r.pos);
    // A negative value keeps its bits: -1 is stored as 0xFFFF, and readRecord's cast to int16_t
    // makes it -1 again.
    put16(out, static_cast<std::uint16_t>(r.ctype));
    put16(out, static_cast<std::uint16_t>(r.cform));
    put32(out, static_cast<std::uint32_t>(r.cost));
    put16(out, len16(r.reading));
    put16(out, len16(r.base));
    put16(out, len16(r.pron));
    out.append(r.surface);
    out.append(r.reading);
    out.append(r.base);
    out.append(r.pron);
}

std::size_t countRecords(std::string_view data)
{
    std::size_t count = 0;
    for (std::size_t offset = 0; offset + 2 <= data.size(); ++count) {
        const std::size_t length = get16(data.data() + offset);
        // A length below the header size cannot be a record, and a zero would keep the loop on the
        // same offset for ever.
        if (length < kRecordHeader)
            break;
        offset += length;
    }
    return count;
}

bool readRecord(std::string_view data, std::size_t offset, Record &r, std::size_t &length)
{
    if (offset + kRecordHeader > data.size())
        return false;
    const char *p = data.data() + offset;
    // `length` is set before the checks, so it means something only when true is returned.
    length = get16(p);
    const std::size_t s = get16(p + 2), rl = get16(p + 16), bl = get16(p + 18), pl = get16(p + 20);
    // The parts must add up exactly: with strings of 4, 6, 4 and 6 bytes the length has to be 22 +
    // 20 = 42.
    if (length < kRecordHeader || offset + length > data.size() || kRecordHeader + s + rl + bl + pl != length)
        return false;
    r.cls = get16(p + 4);
    r.pos = get16(p + 6);
    r.ctype = static_cast<std::int16_t>(get16(p + 8));
    r.cform = static_cast<std::int16_t>(get16(p + 10));
    r.cost = static_cast<std::int32_t>(get32(p + 12));
    const char *text = p + kRecordHeader;
    // The strings are views into `data`, which must outlive the record.
    r.surface = std::string_view(text, s);
    r.reading = std::string_view(text + s, rl);
    r.base = std::string_view(text + s + rl, bl);
    r.pron = std::string_view(text + s + rl + bl, pl);
    return true;
}

} // namespace bf
