/*
 * Keeps a view of the sealed payload, not a copy, so the caller's bytes must outlive the object;
 * the checksum is kept for the index to match against.
 */
#include "DictionaryRecords.h"

#include "core/Errors.h"
#include "core/SealedFile.h"

namespace bf {

DictionaryRecords DictionaryRecords::load(std::string_view bytes, const std::string &name, bool verify)
{
    const Opened sealed = openSealedFile(bytes, SealKind::Records, name, verify);
    DictionaryRecords d;
    d.m_records = sealed.payload;
    d.m_checksum = sealed.checksum;
    if (!verify)
        return d;
    // Offsets count from the payload's start; adding the seal's header gives the place in the
    // file.
    auto damaged = [&](std::size_t offset) {
        return ToolError(name + ": " + std::to_string(kSealHeader + offset) +
                         " バイト目のレコード: 壊れています。パーザーを作成し直してください");
    };
    for (std::size_t offset = 0; offset < d.m_records.size();) {
        Record r;
        std::size_t length = 0;
        if (!readRecord(d.m_records, offset, r, length) || r.surface.empty())
            throw damaged(offset);
        // A compound's reading is itself records end to end, one level deep: a nested compound is
        // refused, and the error gives the outer record's offset.
        if (r.pos == kCompoundPos) {
            std::size_t at = 0, part = 0;
            Record c;
            while (at < r.reading.size()) {
                if (!readRecord(r.reading, at, c, part) || c.surface.empty() || c.pos == kCompoundPos)
                    throw damaged(offset);
                at += part;
            }
        }
        offset += length;
    }
    return d;
}

} // namespace bf
