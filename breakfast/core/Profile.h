// The analyzer's profile: "key: value" lines naming its files and search paths.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace bf {

struct Profile {
    std::map<std::string, std::string> values; // UTF-8 keys and values

    // Reads a Shift-JIS profile; throws ToolError when it cannot be read.
    static Profile read(const std::string &file);
    // The same from the file's bytes.
    static Profile parse(std::string_view bytes);
    std::string value(const std::string &key, const std::string &fallback = std::string()) const;

    // The first existing file of that name along the dictionary search path; paths that do
    // not exist (such as the Windows paths a profile carries) are passed over.
    std::string find(const std::string &name) const;
};

} // namespace bf
