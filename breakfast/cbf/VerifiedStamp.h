// What lets the analyzer start without checking a large parser anew each time: after a full
// check it writes `parser.verified` in its working folder, holding for each parser file its
// path, device, inode, size, modification and change times (ns) and checksum. A later start
// whose files all still match skips the checks of the large files. Any change to a file (cut
// short, rewritten, copied over, touched) changes what it holds.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace bf {

struct ParserFile {
    std::string path;
    std::uint64_t checksum = 0; // as the file gives it
};

class VerifiedStamp {
public:
    // For the files as they are now; a file that cannot be looked at makes a stamp no file
    // matches.
    explicit VerifiedStamp(const std::vector<ParserFile> &files);

    // True when the stamp at `path` is this one.
    bool matches(const std::string &path) const;
    // Writes it to `path` under a temporary name, then renamed; a folder that cannot be
    // written leaves no stamp, and no failure.
    void write(const std::string &path) const;

private:
    std::string m_text;
};

} // namespace bf
