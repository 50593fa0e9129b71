// cbf: the BreakFast analyzer.
//   cbf [-j] [-y] [-abN] [-o OUTPUT] [INPUT]
// Reads Shift-JIS text (INPUT, or standard input), analyzes each sentence with the parser
// named by ./profile, and writes the analyses (OUTPUT, or standard output), Shift-JIS with
// CR LF. -j ends a sentence at the delimiters (。 unless the resource file names others) as
// well as at each line end; -y selects the one-line-per-morpheme layout (the only one);
// -abN prints the N best solutions, best first.
#include "Analyzer.h"
#include "Parser.h"
#include "core/Fields.h"
#include "core/Files.h"
#include "core/MappedFile.h"
#include "core/ToolMain.h"

#include <atomic>
#include <thread>

namespace {

const char *const kHelp =
    "Analyzes Shift-JIS text with the parser that ./profile names.\n"
    "  -j      a sentence also ends after each delimiter (\xe3\x80\x82 unless the resource file names others)\n"
    "  -y      one line per morpheme (the only layout)\n"
    "  -abN    the N best solutions of each sentence, best first\n"
    "  -o FILE write the analyses to FILE (else to standard output)\n"
    "  -t N    analyze a large text in N threads (default: one per processor, at most 8)\n"
    "Output, Shift-JIS with CR LF, per solution:\n"
    "  accumulated cost = COST\n"
    "  SURFACE (PART-OF-SPEECH[:TYPE:FORM]) READING BASE PRONUNCIATION\n"
    "  SURFACE \xe6\x9c\xaa\xe5\xae\x9a\xe7\xbe\xa9\xe8\xaa\x9e (CHARACTER CLASS)   for an unknown word\n";

// The sentences of a line: with -j it ends after each delimiter character too.
template <class F> void sentences(std::string_view line, bool split, const std::string &delimiters, F each)
{
    if (!split) {
        each(line);
        return;
    }
    std::size_t start = 0, i = 0;
    while (i < line.size()) {
        std::size_t length = 1;
        bf::classify(reinterpret_cast<const unsigned char *>(line.data() + i), line.size() - i, length);
        const std::string_view ch = line.substr(i, length);
        bool ends = false;
        for (std::size_t d = 0; d < delimiters.size();) {
            std::size_t dl = 1;
            bf::classify(reinterpret_cast<const unsigned char *>(delimiters.data() + d), delimiters.size() - d, dl);
            if (delimiters.compare(d, dl, ch) == 0)
                ends = true;
            d += dl;
        }
        i += length;
        if (ends) {
            each(line.substr(start, i - start));
            start = i;
        }
    }
    if (start < line.size())
        each(line.substr(start));
}

} // namespace

int main(int argc, char **argv)
{
    return bf::runTool("cbf", argc, argv, "[-j] [-y] [-abN] [-o OUTPUT] [INPUT]", [](const auto &args) {
        bool split = false;
        int solutions = 1;
        unsigned threads = std::min(8u, std::max(1u, std::thread::hardware_concurrency()));
        std::string input = "-", output;
        for (std::size_t i = 0; i < args.size(); ++i) {
            const std::string &a = args[i];
            if (a == "-j") {
                split = true;
            } else if (a == "-y") {
            } else if (a.rfind("-ab", 0) == 0) {
                const std::string n = a.size() > 3 ? a.substr(3) : (i + 1 < args.size() ? args[++i] : "");
                try {
                    solutions = std::stoi(n);
                } catch (...) {
                    throw bf::UsageError("-ab needs a number");
                }
                if (solutions < 1)
                    throw bf::UsageError("-ab needs a number of 1 or more");
            } else if (a == "-t") {
                try {
                    threads = static_cast<unsigned>(std::stoul(i + 1 < args.size() ? args[++i] : ""));
                } catch (...) {
                    throw bf::UsageError("-t needs a number");
                }
                threads = std::max(1u, threads);
            } else if (a == "-o") {
                if (++i >= args.size())
                    throw bf::UsageError("-o needs a file name");
                output = args[i];
            } else if (!a.empty() && a[0] == '-' && a != "-") {
                throw bf::UsageError("unknown option " + a);
            } else {
                input = a;
            }
        }
        const bf::Parser parser("profile");
        const bf::MappedFile file(input);
        const std::string_view text = file.bytes();
        // The lines, each analysed alone.
        std::vector<std::string_view> lines;
        bf::LineReader reader(text);
        for (std::string_view line; reader.next(line);)
            lines.push_back(line);
        // A large text is cut into runs of lines analysed side by side, joined in order.
        const std::size_t runs = text.size() < (1u << 18) ? 1 : std::size_t(threads) * 8;
        std::vector<bf::OutputText> outputs(std::min(runs, std::max<std::size_t>(1, lines.size())));
        std::atomic<std::size_t> nextRun{0};
        auto work = [&] {
            bf::Analyzer analyzer(parser);
            for (std::size_t r; (r = nextRun++) < outputs.size();) {
                const std::size_t from = lines.size() * r / outputs.size(), to = lines.size() * (r + 1) / outputs.size();
                bf::OutputText &out = outputs[r];
                for (std::size_t l = from; l < to; ++l)
                    sentences(lines[l], split, parser.delimiters,
                              [&](std::string_view sentence) { analyzer.analyze(sentence, solutions, out); });
            }
        };
        std::vector<std::thread> pool;
        for (unsigned t = 1; t < std::min<std::size_t>(threads, outputs.size()); ++t)
            pool.emplace_back(work);
        work();
        for (std::thread &t : pool)
            t.join();
        std::vector<std::string_view> pieces;
        for (const bf::OutputText &o : outputs)
            pieces.push_back(o.view());
        if (output.empty())
            bf::writeStdout(pieces);
        else
            bf::writeFileAtomically(output, pieces);
    }, kHelp);
}
