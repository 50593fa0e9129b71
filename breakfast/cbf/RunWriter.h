// The analysis written as its runs of lines are done, in the order of the text, so that a
// huge text never has all of its analysis in memory at once. To a file it goes through a
// temporary one beside it ("OUTPUT.part"), renamed when complete and removed on a failure
// (also when an input file is cut short while it is read); standard output gets it whole at
// the end, so that a failure there leaves it empty: until then it waits in a temporary file
// without a name (in TMPDIR, else /tmp), or in memory where none can be made. Standard
// output that is /dev/null is written at once, as nothing of it is kept.
#pragma once

#include "OutputText.h"

#include <cstddef>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace bf {

class RunWriter {
public:
    // An empty path: standard output. Throws ToolError when the temporary file cannot be made.
    RunWriter(const std::string &path, std::size_t runs);
    ~RunWriter();
    RunWriter(const RunWriter &) = delete;
    RunWriter &operator=(const RunWriter &) = delete;

    // Run `run` is complete: written with those before it that wait for it. Any thread may
    // call it; throws ToolError when the file cannot be written. `text` is left empty, with
    // its room kept for the next run when it could be written at once.
    void done(std::size_t run, OutputText &text);
    // Run `run` has more to come, and `text` so far: written at once when the runs before it
    // are (and `text` left empty), so that a run never holds all of its analysis; else kept.
    void partly(std::size_t run, OutputText &text);
    // Every run done: the output completed under its name.
    void finish();

private:
    void write(const OutputText &text);
    void copySpoolToStdout();

    std::string m_path, m_temp;
    int m_fd = -1;
    bool m_spool = false; // m_fd is the temporary file standard output's text waits in
    bool m_discarded = false; // m_fd is standard output, /dev/null
    std::mutex m_lock;
    std::vector<std::optional<OutputText>> m_waiting;
    std::size_t m_next = 0; // the first run not yet written
};

} // namespace bf
