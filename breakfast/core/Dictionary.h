// A dictionary expanded into its entries, one line per surface form: surface, part of
// speech, conjugation type and form ("*" for none), connection class, cost, reading, base
// form, pronunciation; tab-separated, Shift-JIS, CR LF. A conjugating word gives one entry
// per form of its type; a JUMAN compound (連語) gives a line "compound N WEIGHT" followed by
// its N components' lines. An entry whose text has no Shift-JIS form is reported and skipped.
#pragma once

#include "Grammar.h"
#include "PosTable.h"

#include <functional>
#include <string>
#include <string_view>

namespace bf {

// Hears "file:line: what" of each entry passed over.
using DictionaryWarning = std::function<void(const std::string &)>;

// Throws ToolError "file:line: what" at the first entry it cannot expand: an unknown part of
// speech or conjugation type, a cost or weight out of its bounds, a malformed entry.
std::string expandDictionary(std::string_view text, const PosTable &table, const Grammar &forms,
                             const std::string &file, const DictionaryWarning &warn);

} // namespace bf
