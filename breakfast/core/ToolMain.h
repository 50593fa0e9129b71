// The frame of every build tool: a failure goes to standard error as "tool: file:line: what"
// and the tool ends with 1; a wrong command line ends it with 2.
#pragma once

#include "Errors.h"
#include "MappedFile.h"

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace bf {

class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Refuses a command line that does not give exactly `count` file names: a second input
// where the tool reads one would otherwise be passed over without a word. `what` says which.
inline void expectFiles(const std::vector<std::string> &args, std::size_t count, const std::string &what)
{
    if (args.size() == count)
        return;
    throw UsageError("ファイル名を " + std::to_string(count) + " 個指定してください（" + what + "）。指定されたのは " +
                     std::to_string(args.size()) + " 個です");
}

inline int runTool(const char *name, int argc, char **argv, const char *usage,
                   const std::function<void(const std::vector<std::string> &)> &body, const char *help = nullptr)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    for (const std::string &a : args) {
        if (a == "--help" || a == "-h") {
            std::printf("usage: %s %s\n%s", name, usage, help ? help : "");
            return 0;
        }
    }
    // An input file cut short while the tool reads it ends the tool with a message, not SIGBUS.
    MappedFile::reportCutShort(name);
    try {
        body(args);
        return 0;
    } catch (const UsageError &e) {
        std::fprintf(stderr, "%s: %s\nusage: %s %s\n", name, e.what(), name, usage);
        return 2;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s: %s\n", name, e.what());
        return 1;
    }
}

} // namespace bf
