// cbf: the BreakFast analyzer.
//   cbf [-j] [-y] [-abN] [-t N] [-o OUTPUT] [INPUT]
// Reads Shift-JIS text (INPUT, or standard input), analyzes each sentence with the parser
// named by ./profile, and writes the analyses (OUTPUT, or standard output), Shift-JIS with
// CR LF. -j ends a sentence at the delimiters (。 unless the resource file names others) as
// well as at each line end; -y selects the one-line-per-morpheme layout (the only one);
// -abN prints the N best solutions, best first.
#include "Analyzer.h"
#include "Parser.h"
#include "RunWriter.h"
#include "Sentences.h"
#include "Threads.h"
#include "Warnings.h"
#include "core/Limits.h"
#include "core/MappedFile.h"
#include "core/ToolMain.h"

#include <atomic>
#include <charconv>
#include <new>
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

// A whole argument as a count of 1 or more.
int count(const std::string &text, const std::string &option)
{
    int value = 0;
    const char *end = text.data() + text.size();
    const auto [at, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || at != end || value < 1)
        throw bf::UsageError(option + " には 1 以上の数を指定してください（「" + text + "」とあります）");
    return value;
}

// What the user hears of a sentence analysed less well than asked.
void tell(const bf::Outcome &o, int asked, std::uint32_t line, bf::Warnings &warnings)
{
    const std::string n = std::to_string(asked), m = std::to_string(o.printed);
    if (o.asOneWord)
        warnings.add(line, "文を解析できなかったので、文全体を一つの未定義語として出力しました");
    if (o.unknownClassMissing)
        warnings.add(line, "未定義語の品詞が決まっていない文字があります。それでも未定義語として解析しました"
                           "（その文字の未定義語の品詞を定義してください）");
    if (o.neverConnecting)
        warnings.add(line, "連接しない組を通らない解析がないので、そのような組を通る最良の解析を出力しました"
                           "（連接規則か未定義連接コストを加えてください）");
    if (o.searchCut)
        warnings.add(line, n + " 通りの解の探索が上限で打ち切られたので、" + m + " 通りを出力しました");
    else if (o.fewer)
        warnings.add(line, "解が " + m + " 通りしかありません（指定は " + n + " 通り）");
}

struct Options {
    bool split = false;
    int solutions = 1;
    unsigned threads = std::min(8u, std::max(1u, std::thread::hardware_concurrency()));
    std::string input = "-", output;
};

Options options(const std::vector<std::string> &args)
{
    Options o;
    bool named = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string &a = args[i];
        if (a == "-j") {
            o.split = true;
        } else if (a == "-y") {
        } else if (a.rfind("-ab", 0) == 0) {
            o.solutions = count(a.size() > 3 ? a.substr(3) : (i + 1 < args.size() ? args[++i] : ""), "-ab");
        } else if (a == "-t") {
            o.threads = static_cast<unsigned>(count(i + 1 < args.size() ? args[++i] : "", "-t"));
        } else if (a == "-o") {
            if (++i >= args.size())
                throw bf::UsageError("-o にはファイル名を指定してください");
            o.output = args[i];
        } else if (!a.empty() && a[0] == '-' && a != "-") {
            throw bf::UsageError("オプション " + a + " はありません");
        } else if (named) {
            throw bf::UsageError("入力ファイルは一つだけです（" + o.input + " と " + a + " が指定されました）");
        } else {
            o.input = a;
            named = true;
        }
    }
    return o;
}

// A run writes its analysis as it goes once it has this much and the runs before it are
// written: the analysis in memory stays small.
constexpr std::size_t kWriteAfter = std::size_t(1) << 18;

void analyse(const Options &o)
{
    const bf::Parser parser("profile");
    const bf::MappedFile file(o.input);
    const std::string name = o.input == "-" ? std::string("standard input") : o.input;
    const std::vector<bf::Unit> units = bf::unitsOf(file.bytes(), o.split, parser.delimiters);
    const char *const text = file.bytes().data();
    // A large text is cut into runs of units analysed side by side, written in order as they
    // are done: eight runs a thread, and a run of no more than about a megabyte of text.
    const std::size_t bytes = file.bytes().size();
    const std::size_t runs = bytes < (1u << 18) ? 1 : std::max(std::size_t(o.threads) * 8, bytes >> 20);
    const std::size_t runCount = std::min(runs, std::max<std::size_t>(1, units.size()));
    bf::RunWriter writer(o.output, runCount);
    std::vector<bf::Warnings> warnings(runCount);
    std::atomic<std::size_t> nextRun{0};
    auto work = [&] {
        bf::Analyzer analyzer(parser);
        bf::OutputText out; // a run's text, its room kept for the next where it can be
        for (std::size_t r; (r = nextRun++) < runCount;) {
            const std::size_t from = units.size() * r / runCount, to = units.size() * (r + 1) / runCount;
            for (std::size_t u = from; u < to; ++u) {
                const bf::Unit &unit = units[u];
                if (unit.kind == bf::Unit::FirstPiece)
                    warnings[r].add(unit.line, std::to_string(bf::kMaxSentenceBytes) +
                                                   " バイトより長い文なので、分けて解析しました");
                auto one = [&](std::string_view sentence) {
                    tell(analyzer.analyze(sentence, o.solutions, out), o.solutions, unit.line, warnings[r]);
                };
                if (unit.kind == bf::Unit::Line)
                    bf::forEachSentence(unit.text, o.split, parser.delimiters, one);
                else
                    one(unit.text);
                if (out.size() >= kWriteAfter)
                    writer.partly(r, out);
            }
            writer.done(r, out);
            if (from < to)
                file.release(std::size_t(units[from].text.data() - text), std::size_t(units[to - 1].text.end() - text));
        }
    };
    try {
        bf::runInThreads(std::min<std::size_t>(o.threads, runCount), work, [&] { nextRun = runCount; });
    } catch (const std::bad_alloc &) {
        throw bf::ToolError(name + ": 解析するためのメモリが足りません");
    }
    for (std::size_t r = 1; r < runCount; ++r)
        warnings[0].append(warnings[r]);
    warnings[0].report("cbf", name);
    writer.finish();
}

} // namespace

int main(int argc, char **argv)
{
    return bf::runTool("cbf", argc, argv, "[-j] [-y] [-abN] [-t N] [-o OUTPUT] [INPUT]",
                       [](const std::vector<std::string> &args) { analyse(options(args)); }, kHelp);
}
