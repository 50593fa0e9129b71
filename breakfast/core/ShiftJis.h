// The bytes of Shift-JIS that start a character of two.
#pragma once

namespace bf {

inline bool isSjisLead(unsigned b)
{
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

} // namespace bf
