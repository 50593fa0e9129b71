// The system dictionary's sorted records (sys.dic.rcd) as the analyzer reads them: mapped,
// read only to print a morpheme or a compound's components.
#pragma once

#include "core/Records.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace bf {

class DictionaryRecords {
public:
    DictionaryRecords() = default;
    // From the file's bytes. Throws ToolError "NAME: what" when they are not records. With
    // `verify`, the checksum is checked and every record read: each must fit, have a surface,
    // and a compound's components must fill its reading exactly.
    static DictionaryRecords load(std::string_view bytes, const std::string &name, bool verify);

    std::string_view bytes() const { return m_records; }
    std::uint64_t checksum() const { return m_checksum; }

    // The record at an offset; false when none fits there.
    bool read(std::uint32_t offset, Record &r, std::size_t &length) const
    {
        return readRecord(m_records, offset, r, length);
    }
    Record record(std::uint32_t offset) const
    {
        Record r;
        std::size_t length = 0;
        read(offset, r, length);
        return r;
    }

    // The components of a compound's record, in order: calls each(record) for every one.
    template <class F> void forEachComponent(std::uint32_t offset, F each) const
    {
        const Record compound = record(offset);
        std::size_t at = 0, length = 0;
        Record r;
        while (at < compound.reading.size() && readRecord(compound.reading, at, r, length)) {
            each(r);
            at += length;
        }
    }

private:
    std::string_view m_records;
    std::uint64_t m_checksum = 0;
};

} // namespace bf
