/*
 * Builds, writes and reads the table that takes a part of speech, conjugation type, form and word
 * to a connection class, along with the costs of the analysis. fromCompiled() fills it from a
 * grammar and a connection table, applyRc() adds the costs and the unknown words, text() writes it
 * as tab-separated lines, and parse() reads such lines back, checking them against what earlier
 * lines defined. Lookups search a sorted array that index() derives from `keys` and `lexical`, so
 * index() has to run after either changes and before a class is looked up; applyRc() looks classes
 * up itself.
 */
#include "PosTable.h"

#include "Errors.h"
#include "Fields.h"
#include "Limits.h"
#include "Files.h"
#include "MappedFile.h"
#include "SealedFile.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <sstream>
#include <string_view>

namespace bf {

// The multipliers are all 1 until applyRc() sets them. index() comes last because it reads `keys`,
// `keyClass` and `lexical`.
PosTable PosTable::fromCompiled(const Grammar &grammar, const ConnectionTable &table)
{
    PosTable t;
    t.grammar = grammar;
    t.keys = table.keys;
    t.keyClass = table.keyClass;
    t.lexical = table.lexical;
    t.classCount = table.classCount;
    t.bosClass = table.bosClass;
    t.eosClass = table.eosClass;
    t.posMultiplier.assign(grammar.pos.size(), 1);
    t.index();
    return t;
}

// The order of the lines is part of the format. parse() checks a number against what stands above
// it, so parts of speech and conjugation types come before the lines that refer to them, and the
// classes line before the keys.
std::string PosTable::text() const
{
    std::ostringstream out;
    out << "pct\t2\n";
    out << "dialect\t" << (grammar.dialect == Dialect::Juman ? "juman" : "chasen") << '\n';
    for (std::size_t i = 0; i < grammar.pos.size(); ++i) {
        const PartOfSpeech &p = grammar.pos[i];
        out << "pos\t" << i << '\t' << p.parent << '\t' << (p.conjugates ? 1 : 0) << '\t' << joinPath(p.path) << '\n';
    }
    for (std::size_t i = 0; i < grammar.ctypes.size(); ++i) {
        const ConjugationType &c = grammar.ctypes[i];
        out << "ctype\t" << i << '\t' << c.basicForm << '\t' << c.name << '\n';
        for (const ConjugationForm &f : c.forms)
            out << "form\t" << i << '\t' << f.name << '\t' << f.ending << '\t' << f.reading << '\t' << f.pron << '\n';
    }
    for (const auto &[p, list] : grammar.ctypesOfPos) {
        out << "ctypes\t" << p;
        for (int ct : list)
            out << '\t' << ct;
        out << '\n';
    }
    for (const auto &[p, w] : lexical)
        out << "lexical\t" << p << '\t' << w << '\n';
    out << "classes\t" << classCount << '\t' << bosClass << '\t' << eosClass << '\n';
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const ClassKey &k = keys[i];
        out << "key\t" << k.pos << '\t' << k.ctype << '\t' << k.cform << '\t' << keyClass[i] << '\t' << k.word << '\n';
    }
    // Without costs none of these lines is written; on reading, the defconn line is what sets
    // `hasCosts`.
    if (hasCosts) {
        out << "defconn\t" << defaultConnectionCost << '\n';
        out << "weights\t" << connectionWeight << '\t' << morphemeWeight << '\n';
        out << "unknowncost\t" << unknownCost << '\n';
        // An empty character kind is written as `*`, which parse() turns back into an empty
        // string.
        for (std::size_t i = 0; i < unknownPos.size(); ++i)
            out << "unknown\t" << unknownPos[i] << '\t' << unknownClass[i] << '\t' << unknownCosts[i] << '\t'
                << (unknownChars[i].empty() ? std::string("*") : unknownChars[i]) << '\n';
        out << "space\t" << spacePos << '\n';
        out << "delimiters\t" << delimiters << '\n';
        for (std::size_t i = 0; i < posMultiplier.size(); ++i)
            out << "cost\t" << i << '\t' << posMultiplier[i] << '\n';
    }
    return out.str();
}

namespace {

// The numbers of a key line, "key\tpos\tctype\tcform\tclass\tword": false when malformed.
bool parseKeyLine(std::string_view line, int (&v)[4], std::string_view &word)
{
    // The caller has already matched the four bytes of "key" and its tab, so skipping them stays
    // inside the line.
    const char *p = line.data() + 4, *end = line.data() + line.size();
    for (int &n : v) {
        const auto [next, ec] = std::from_chars(p, end, n);
        // Each number has to end at a tab. `next == end` is tested first, so that `*next` is not
        // read past the line.
        if (ec != std::errc() || next == end || *next != '\t')
            return false;
        p = next + 1;
    }
    // The rest is the word, empty when the key names none: the fields 3, -1, -1, 12 and nothing
    // after the last tab give four numbers and an empty view.
    word = std::string_view(p, static_cast<std::size_t>(end - p));
    return true;
}

bool isAscii(std::string_view s)
{
    for (const char c : s)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

} // namespace

PosTable PosTable::read(const std::string &file, bool withKeys)
{
    // The mapping has to live until parse() returns, since the lines and the keys of its word
    // cache are views into it.
    const MappedFile mapped(file);
    return parse(mapped.bytes(), file, withKeys);
}

PosTable PosTable::parse(std::string_view bytes, const std::string &file, bool withKeys, std::uint64_t *sum)
{
    // The first line names the file and its format; a table of another format is not read
    // further (its checksum line would be missing, which is not what is wrong with it).
    if (bytes.compare(0, 4, "pct\t") != 0)
        throw ToolError(file + ": 品詞接続情報対応表ではありません");
    if (bytes.size() >= 6 && bytes.compare(0, 6, "pct\t2\n") != 0)
        throw ToolError(file + ": 別の版のツールで作られています。パーザーを作成し直してください");
    bytes = openSealedText(bytes, file, sum);
    // Line by line on the Shift-JIS bytes: most of a table is key lines of digits, which need
    // no conversion; the others are decoded one at a time.
    PosTable t;
    int lineNo = 0, weightsLine = 0;
    bool classes = false;
    // Key lines repeat the few words that rules name: each is decoded once.
    std::unordered_map<std::string_view, std::string> words;
    // Keyed by views into `bytes`. The reference returned stays good while the map grows, as an
    // unordered_map does not move its elements.
    auto word = [&](std::string_view sjis) -> const std::string & {
        auto it = words.find(sjis);
        if (it == words.end())
            it = words.emplace(sjis, isAscii(sjis) ? std::string(sjis) : fromSjis(std::string(sjis))).first;
        return it->second;
    };
    if (withKeys) { // nearly every line is a key (counted only then: the analyzer skips them)
        // One more than the newlines counts a last line that lacks one, so neither vector has to
        // grow while the keys are read.
        const auto lineCount = static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n')) + 1;
        t.keys.reserve(lineCount);
        t.keyClass.reserve(lineCount);
    }
    // Every number names something the lines before it define (the table is written in that
    // order), or lies within the bounds the analyzer's sums rely on.
    auto fail = [&](const std::string &what) { return errorAt(file, lineNo, what); };
    // An empty range refuses everything: before the first pos line, part(0) checks 0 against 0 to
    // -1 and throws.
    auto within = [&](long long v, long long low, long long high, const char *what) {
        if (v < low || v > high)
            throw fail(std::string(what) + " " + std::to_string(v) + " が範囲外です（" + std::to_string(low) + " から " +
                       std::to_string(high) + " まで）");
    };
    const auto posCount = [&] { return static_cast<long long>(t.grammar.pos.size()); };
    auto part = [&](long long v) { within(v, 0, posCount() - 1, "品詞"); };
    // `classCount` bounds a class only once the classes line has been read, so the flag is tested
    // first.
    auto cls = [&](long long v) {
        if (!classes)
            throw fail("「classes」の行より前に連接クラスがあります");
        within(v, 0, t.classCount - 1, "連接クラス");
    };
    // Only -1 for both means no conjugation; -1 beside a real number is refused. The type is
    // checked before it indexes `ctypes` to find the number of its forms.
    auto conjugation = [&](long long ctype, long long cform) {
        if (ctype == -1 && cform == -1)
            return;
        within(ctype, 0, static_cast<long long>(t.grammar.ctypes.size()) - 1, "活用型");
        within(cform, 0, static_cast<long long>(t.grammar.ctypes[std::size_t(ctype)].forms.size()) - 1,
               "活用形");
    };
    LineReader lines(bytes);
    std::string_view raw;
    lines.next(raw); // the first line, seen above
    while (lines.next(raw)) {
        lineNo = lines.number();
        if (raw.empty())
            continue;
        const bool keyLine = raw.compare(0, 4, "key\t") == 0;
        // Lines skipped here are not checked either, and index() is not run at the end: classOf()
        // on a table read this way finds nothing and returns -1.
        if (!withKeys && (keyLine || raw.compare(0, 8, "lexical\t") == 0))
            continue;
        if (keyLine) {
            int v[4];
            std::string_view keyWord;
            if (!parseKeyLine(raw, v, keyWord))
                throw fail("key の行の書き方が正しくありません");
            part(v[0]);
            conjugation(v[1], v[2]);
            cls(v[3]);
            // `keys` and `keyClass` grow together: the class of keys[i] is keyClass[i], which
            // text() and index() rely on.
            t.keys.push_back(ClassKey{v[0], v[1], v[2], word(keyWord)});
            t.keyClass.push_back(v[3]);
            continue;
        }
        const std::string line = isAscii(raw) ? std::string(raw) : fromSjis(std::string(raw));
        const std::vector<std::string> f = splitFields(line);
        const std::string &what = f[0];
        auto need = [&](std::size_t n) {
            if (f.size() < n)
                throw fail("「" + what + "」の行にはフィールドが " + std::to_string(n) + " 個要ります");
        };
        auto num = [&](std::size_t i) { return fieldNumber(f[i], file, lineNo); };
        if (what == "dialect") {
            t.grammar.dialect = f.size() > 1 && f[1] == "juman" ? Dialect::Juman : Dialect::ChaSen;
        } else if (what == "pos") {
            need(5);
            // The number written has to equal the count so far, so that it is also the place in
            // `grammar.pos`: the third pos line must say 2.
            within(num(1), posCount(), posCount(), "品詞の番号");
            within(posCount() + 1, 0, kMaxPartsOfSpeech, "品詞の数");
            PartOfSpeech p;
            p.parent = num(2);
            // A parent is an earlier entry, or -1 for none. Every chain of parents therefore runs
            // to lower numbers and ends.
            within(p.parent, -1, posCount() - 1, "親の品詞");
            p.conjugates = num(3) != 0;
            p.path = splitFields(f[4], '-');
            t.grammar.pos.push_back(p);
        } else if (what == "ctype") {
            need(4);
            const auto count = static_cast<long long>(t.grammar.ctypes.size());
            within(num(1), count, count, "活用型の番号");
            within(count + 1, 0, kMaxConjugationTypes, "活用型の数");
            t.grammar.ctypes.push_back(ConjugationType{f[3], {}, num(2)});
        } else if (what == "form") {
            need(6);
            const int ct = num(1);
            // The type is checked by hand before it indexes `ctypes`; the form is then appended,
            // so a form's number is its order among the lines of its type.
            if (ct < 0 || ct >= static_cast<int>(t.grammar.ctypes.size()))
                throw fail("定義されていない活用型の活用形があります");
            auto &forms = t.grammar.ctypes[std::size_t(ct)].forms;
            within(static_cast<long long>(forms.size()) + 1, 0, kMaxConjugationForms, "一つの活用型の活用形の数");
            forms.push_back(ConjugationForm{f[2], f[3], f[4], f[5]});
        } else if (what == "ctypes") {
            need(2);
            std::vector<int> list;
            for (std::size_t i = 2; i < f.size(); ++i) {
                list.push_back(num(i));
                within(list.back(), 0, static_cast<long long>(t.grammar.ctypes.size()) - 1, "活用型");
            }
            part(num(1));
            // A second line for the same part of speech replaces the first list instead of adding
            // to it.
            t.grammar.ctypesOfPos[num(1)] = list;
        } else if (what == "lexical") {
            need(3);
            part(num(1));
            t.lexical.emplace_back(num(1), f[2]);
        } else if (what == "classes") {
            need(4);
            if (classes)
                throw fail("「classes」の行が二つあります");
            t.classCount = num(1);
            within(t.classCount, 1, kMaxClasses, "連接クラスの数");
            // Set before the two calls of cls() below, which refuse any class while the flag is
            // false. `classCount` has been checked by then.
            classes = true;
            t.bosClass = num(2);
            t.eosClass = num(3);
            cls(t.bosClass);
            cls(t.eosClass);
        } else if (what == "key") {
            // Reached by a line that holds "key" without a tab after it; the others were taken
            // above.
            throw fail("key の行の書き方が正しくありません");
        } else if (what == "defconn") {
            need(2);
            t.defaultConnectionCost = num(1);
            within(t.defaultConnectionCost, 0, kMaxPosCost, "未定義連接コスト");
            t.hasCosts = true;
        } else if (what == "weights") {
            need(3);
            t.connectionWeight = num(1);
            t.morphemeWeight = num(2);
            within(t.connectionWeight, 0, kMaxWeight, "連接コスト重み");
            within(t.morphemeWeight, 0, kMaxWeight, "形態素コスト重み");
            weightsLine = lineNo;
        } else if (what == "unknowncost") {
            need(2);
            t.unknownCost = num(1);
            within(t.unknownCost, 0, kMaxUnknownCost, "未定義語のコスト");
        } else if (what == "unknown") {
            need(3);
            part(num(1));
            cls(num(2));
            t.unknownPos.push_back(num(1));
            t.unknownClass.push_back(num(2));
            // With fewer than five fields the cost is the one of the unknowncost line, which
            // therefore has to stand earlier, and the character kind is left empty.
            t.unknownCosts.push_back(f.size() >= 5 ? num(3) : t.unknownCost);
            within(t.unknownCosts.back(), 0, kMaxUnknownCost, "未定義語のコスト");
            t.unknownChars.push_back(f.size() >= 5 && f[4] != "*" ? f[4] : std::string());
        } else if (what == "space") {
            need(2);
            t.spacePos = num(1);
            within(t.spacePos, -1, posCount() - 1, "空白品詞");
        } else if (what == "delimiters") {
            t.delimiters = f.size() > 1 ? f[1] : std::string();
        } else if (what == "cost") {
            need(3);
            const int p = num(1);
            part(p);
            within(num(2), 0, kMaxPosCost, "品詞コスト");
            // Makes room before the write: costs already read keep their values, and new places
            // get 1.
            t.posMultiplier.resize(t.grammar.pos.size(), 1);
            t.posMultiplier[std::size_t(p)] = num(2);
        } else {
            throw fail("種類のわからない行「" + what + "」があります");
        }
    }
    // The checks from here on need the whole table, so their messages no longer name the line that
    // a value came from, except for the weights.
    lineNo = lines.number();
    if (!classes)
        throw fail("「classes」の行がありません");
    // The forms follow their type, so its basic form can be checked only now. 0 passes even for a
    // type without forms; 3 needs at least four of them.
    for (const ConjugationType &c : t.grammar.ctypes)
        if (c.basicForm < 0 || (c.basicForm > 0 && std::size_t(c.basicForm) >= c.forms.size()))
            throw fail("活用型 " + c.name + " の基本形がその活用形の中にありません");
    // Parts of speech without a cost line count as 1, and the vector has one entry for each from
    // here on.
    t.posMultiplier.resize(t.grammar.pos.size(), 1);
    if (t.hasCosts) {
        if (t.unknownPos.empty())
            throw fail("未定義語の品詞がありません");
        const int largest = t.posMultiplier.empty() ? 0 : *std::max_element(t.posMultiplier.begin(), t.posMultiplier.end());
        // Numbers that are each in range can still be too large together. With a largest
        // part-of-speech cost of 4000, a morpheme weight of 10 passes (40000), while 11 (44000)
        // exceeds what a compound may cost per byte and is refused.
        if (!costsFit(largest, t.morphemeWeight, t.connectionWeight)) {
            lineNo = weightsLine;
            throw fail("品詞コストと重みを合わせると大きすぎ、長い文のコストがあふれます（POS_COST、MORPH_WEIGHT "
                       "か CONN_WEIGHT を小さくしてください）");
        }
    }
    t.grammar.rebuildIndex();
    if (withKeys)
        t.index();
    return t;
}

void PosTable::applyRc(const Rc &rc, const std::string &rcFile)
{
    hasCosts = true;
    defaultConnectionCost = rc.defaultConnectionCost;
    connectionWeight = rc.connectionWeight;
    morphemeWeight = rc.morphemeWeight;
    delimiters = rc.delimiters;
    posMultiplier.assign(grammar.pos.size(), 1);
    // Later definitions win; a definition covers its part of speech and everything below.
    for (const PosCost &c : rc.posCosts) {
        // Such an entry sets the cost of unknown words alone and leaves the multipliers as they
        // are.
        if (c.unknown) {
            unknownCost = c.value;
            continue;
        }
        const int at = c.all ? -1 : grammar.findPos(c.path);
        if (!c.all && at < 0)
            throw ToolError(rcFile + ": 品詞コストの品詞 " + joinPath(c.path) + " は定義されていません");
        // Entries are applied in the order given and overwrite each other, so a cost for
        // everything placed last would wipe out the particular ones before it.
        for (std::size_t p = 0; p < grammar.pos.size(); ++p)
            if (c.all || grammar.within(static_cast<int>(p), at))
                posMultiplier[p] = c.value;
    }
    unknownPos.clear();
    unknownClass.clear();
    unknownChars.clear();
    unknownCosts.clear();
    std::vector<std::vector<std::string>> unknownPaths = rc.unknownPos;
    std::vector<std::string> chars(unknownPaths.size());
    // JUMAN's grammar names unknown words by their characters: katakana, letters, the rest.
    if (unknownPaths.empty() && grammar.dialect == Dialect::Juman) {
        const std::pair<const char *, const char *> byChars[] = {
            {"カタカナ", "katakana"}, {"アルファベット", "alphabet"}, {"その他", ""}};
        for (const auto &[name, key] : byChars)
            if (grammar.findPos({"未定義語", name}) >= 0) {
                unknownPaths.push_back({"未定義語", name});
                // `chars` is still empty here, as `unknownPaths` was, so pushing to both keeps
                // them in step: chars[i] belongs to unknownPaths[i].
                chars.push_back(key);
            }
    }
    if (unknownPaths.empty()) {
        // Not named: ChaSen's usual one, or JUMAN's part of speech for unknown words.
        for (const std::vector<std::string> &candidate :
             {std::vector<std::string>{"名詞", "サ変接続"}, std::vector<std::string>{"未定義語", "その他"}})
            if (grammar.findPos(candidate) >= 0) {
                // The first candidate the grammar defines is taken, and only that one.
                unknownPaths.push_back(candidate);
                break;
            }
        if (unknownPaths.empty())
            throw ToolError(rcFile + ": 未定義語の品詞を指定していません");
    }
    // The fallback above adds a path without a character kind; this gives it an empty one, so that
    // chars[i] exists for each path below.
    chars.resize(unknownPaths.size());
    // JUMAN gives unknown words a part-of-speech cost and a weight of 1 (ten, counted tenfold).
    const bool posCosts = !rc.unknownCostGiven && grammar.dialect == Dialect::Juman;
    // Fills the four vectors in step, one entry for each path. It runs after the multipliers are
    // final, because the costs may be taken from them.
    for (std::size_t i = 0; i < unknownPaths.size(); ++i) {
        const int p = grammar.findPos(unknownPaths[i]);
        if (p < 0)
            throw ToolError(rcFile + ": 未定義語の品詞 " + joinPath(unknownPaths[i]) + " は定義されていません");
        unknownPos.push_back(p);
        // Looked up without conjugation or word. A part of speech with no class of its own falls
        // to class 0, since parse() would refuse a -1 in the written table.
        unknownClass.push_back(std::max(0, classOf(p, -1, -1, std::string())));
        unknownChars.push_back(chars[i]);
        // With a multiplier of 500 an unknown word costs 5000, within kMaxUnknownCost as long as
        // the multiplier is within kMaxPosCost.
        unknownCosts.push_back(posCosts ? posMultiplier[std::size_t(p)] * 10 : unknownCost);
    }
    // The single cost follows the last entry. There is at least one, as an empty `unknownPaths`
    // has thrown above.
    if (posCosts)
        unknownCost = unknownCosts.back();
    // -1 stands for no such part of speech, and is the lowest value parse() accepts on the space
    // line.
    spacePos = rc.spacePos.empty() ? -1 : grammar.findPos(rc.spacePos);
}

// Packs the four numbers into one integer that compares quickly. Each is raised by one so that -1,
// for none, becomes 0 and stays apart from number 0: (2, -1, -1, -1) packs to 3 in the top 16 bits
// and zeros below, (2, -1, -1, 0) to the same with 1 at the bottom.
std::uint64_t PosTable::indexKey(int pos, int ctype, int cform, int wordId)
{
    // Each part fits 16 bits: parts of speech, types, forms and named words number in the
    // hundreds.
    auto part = [](int v) { return static_cast<std::uint64_t>(v + 1) & 0xFFFF; };
    return (part(pos) << 48) | (part(ctype) << 32) | (part(cform) << 16) | part(wordId);
}

void PosTable::index()
{
    m_classIndex.clear();
    m_lexicalByWord.clear();
    for (const auto &[lp, w] : lexical) {
        // A word gets the next free number when first met, 0 for the first; met again, it keeps
        // that number and only gains another part of speech. The size is read before the
        // insertion, so it is the number of words before this one.
        NamedWord &named = m_lexicalByWord.try_emplace(w, NamedWord{static_cast<int>(m_lexicalByWord.size()), {}}).first->second;
        named.pos.push_back(lp);
    }
    m_classIndex.reserve(keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i) {
        int wordId = -1;
        if (!keys[i].word.empty()) {
            auto named = m_lexicalByWord.find(keys[i].word);
            if (named == m_lexicalByWord.end())
                continue; // a word no rule names cannot be looked up
            wordId = named->second.id;
        }
        // A key without a word is entered with -1, the entry classOf() falls back on.
        m_classIndex.emplace_back(indexKey(keys[i].pos, keys[i].ctype, keys[i].cform, wordId), keyClass[i]);
    }
    // A later key of the same parts wins, as when the index was a map written in order: each
    // entry is sorted with its place, and the last of equal keys kept.
    std::vector<std::pair<std::uint64_t, std::uint32_t>> order(m_classIndex.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = {m_classIndex[i].first, static_cast<std::uint32_t>(i)};
    std::sort(order.begin(), order.end());
    std::vector<std::pair<std::uint64_t, int>> sorted;
    sorted.reserve(order.size());
    // Equal keys stand together with their places ascending, so the last of a run is the latest.
    // Key A at places 0 and 2 with classes 5 and 7, and B at 1, sort as A0, A2, B1, and A keeps 7.
    for (std::size_t i = 0; i < order.size(); ++i)
        if (i + 1 == order.size() || order[i + 1].first != order[i].first)
            sorted.emplace_back(order[i].first, m_classIndex[order[i].second].second);
    m_classIndex.swap(sorted);
}

int PosTable::findClass(std::uint64_t key) const
{
    // The search needs the entries sorted by key and free of duplicates, as index() leaves them.
    // lower_bound gives the first entry not below the key, so equality is still to be tested; -1
    // means no such key.
    auto it = std::lower_bound(m_classIndex.begin(), m_classIndex.end(), key,
                               [](const auto &entry, std::uint64_t k) { return entry.first < k; });
    return it != m_classIndex.end() && it->first == key ? it->second : -1;
}

// Takes the class of exactly this word, without the fallback of classOf(): -1 both for a word that
// `lexical` lacks and for one without a key for these parts.
int PosTable::namedClassOf(int pos, int ctype, int cform, const std::string &word) const
{
    const auto named = m_lexicalByWord.find(word);
    if (named == m_lexicalByWord.end())
        return -1;
    return findClass(indexKey(pos, ctype, cform, named->second.id));
}

// Tries the class of the word itself first, then the one its part of speech and conjugation share.
// -1 comes back only when neither has a key.
int PosTable::classOf(int pos, int ctype, int cform, const std::string &base) const
{
    if (auto named = m_lexicalByWord.find(base); named != m_lexicalByWord.end()) {
        for (int lp : named->second.pos) {
            // A word counts as named only for the parts of speech its lexical entries cover; the
            // same spelling under another one goes on to the shared class.
            if (!grammar.within(pos, lp))
                continue;
            // The key holds the part of speech asked for, not the broader `lp` that let it
            // through, so `keys` must hold an entry for that very part of speech.
            const int cls = findClass(indexKey(pos, ctype, cform, named->second.id));
            if (cls >= 0)
                return cls;
        }
    }
    return findClass(indexKey(pos, ctype, cform, -1));
}

} // namespace bf
