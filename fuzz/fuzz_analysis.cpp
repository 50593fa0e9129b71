// libFuzzer target over the analysis of arbitrary text with an installed parser (the
// default one the set-up builds, or the lib folder $SORVANTA_FUZZ_PARSER names). The first
// byte chooses the options (bit 0: a sentence ends at each delimiter too; bits 1-2: one to
// four solutions), the second a piece length for the cutting of long sentences, the rest is
// the text. A crash, a sanitizer report, a sentence printed without a solution, a bare CR in
// the output or a piece that is empty, too long or cut inside a character is a finding.
#include "Analyzer.h"
#include "Parser.h"
#include "Sentences.h"
#include "core/Fields.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <unistd.h>

namespace {

const bf::Parser &parser()
{
    static const std::unique_ptr<bf::Parser> p = [] {
        // The profile names the parser's files from its own folder; the fuzzer's corpus and
        // findings are named from the folder it was started in.
        char started[4096];
        const char *folder = std::getenv("SORVANTA_FUZZ_PARSER");
        if (!::getcwd(started, sizeof started) || ::chdir(folder ? folder : DEFAULT_PARSER) != 0)
            std::abort(); // no parser to analyse with: build one first (scripts/setup.sh)
        auto parser = std::make_unique<bf::Parser>("profile");
        if (::chdir(started) != 0)
            std::abort();
        return parser;
    }();
    return *p;
}

bool atBoundary(std::string_view s, std::size_t at)
{
    std::size_t i = 0;
    while (i < at) {
        std::size_t length = 1;
        bf::classify(reinterpret_cast<const unsigned char *>(s.data() + i), s.size() - i, length);
        i += length;
    }
    return i == at;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 2)
        return 0;
    const bool split = data[0] & 1;
    const int solutions = 1 + ((data[0] >> 1) & 3);
    const std::size_t limit = 2 + data[1] % 64;
    const std::string_view text(reinterpret_cast<const char *>(data + 2), size - 2);
    const bf::Parser &p = parser();
    static bf::Analyzer analyzer(p);
    bf::LineReader lines(text);
    for (std::string_view line; lines.next(line);) {
        bf::forEachSentence(line, split, p.delimiters, [&](std::string_view sentence) {
            bf::OutputText out;
            const bf::Outcome o = analyzer.analyze(sentence, solutions, out);
            const std::string_view printed = out.view();
            if (!sentence.empty() && (o.printed < 1 || o.printed > solutions || printed.rfind("accumulated cost = ", 0) != 0))
                std::abort();
            for (std::size_t cr = printed.find('\r'); cr != std::string_view::npos; cr = printed.find('\r', cr + 1))
                if (cr + 1 >= printed.size() || printed[cr + 1] != '\n')
                    std::abort();
            for (std::string_view rest = sentence; rest.size() > limit;) {
                const std::size_t piece = bf::pieceLength(rest, limit, p.delimiters);
                if (piece == 0 || piece > limit || !atBoundary(rest, piece))
                    std::abort();
                rest.remove_prefix(piece);
            }
        });
    }
    return 0;
}
