// The numbers of rule files, resource files and dictionaries. Each is a whole atom, within
// the bounds its meaning gives it (Limits.h); anything else is refused with the file, the
// line and the reason, never cut to what happens to parse or clamped into range.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace bf {

// `what` as the subject of a message: a name in ASCII (CONN_WEIGHT) keeps a blank before the
// Japanese that follows it, as everywhere in the messages.
std::string subjectOf(const std::string &what);

// `atom` as a whole number from `low` to `high`. `what` names the number in the message
// ("連接コスト重み"). Throws ToolError "file:line: why" otherwise.
std::int64_t wholeNumber(std::string_view atom, std::int64_t low, std::int64_t high, const std::string &what,
                         const std::string &file, int line);

// `atom` as a number with at most one decimal (JUMAN's weights), counted in tenths, from
// `low` to `high` tenths. 1.6 is 16, 2 is 20; 1.25 is refused rather than rounded.
std::int64_t tenths(std::string_view atom, std::int64_t low, std::int64_t high, const std::string &what,
                    const std::string &file, int line);

} // namespace bf
