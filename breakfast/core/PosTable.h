// The part-of-speech connection table (the "pct" file): the grammar, the connection class of
// every key, and, once the resource file has been applied, the costs and weights. A text file
// of tab-separated lines in Shift-JIS; the first field of a line says what it holds.
#pragma once

#include "Connect.h"
#include "Grammar.h"
#include "Rc.h"

#include <cstdint>
#include <map>
#include <unordered_map>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace bf {

struct PosTable {
    Grammar grammar;
    std::vector<ClassKey> keys;
    std::vector<int> keyClass;
    std::vector<std::pair<int, std::string>> lexical;
    int classCount = 0;
    int bosClass = 0;
    int eosClass = 0;

    // From the resource file (nkrc2pct).
    bool hasCosts = false;
    std::vector<int> posMultiplier; // per part of speech
    std::vector<int> unknownPos;
    std::vector<int> unknownClass; // the connection class of each unknown-word part of speech
    // The characters each one is for ("katakana", "alphabet", ...: JUMAN's 未定義語 カタカナ
    // and アルファベット); empty for any the others leave. And the cost of each.
    std::vector<std::string> unknownChars;
    std::vector<int> unknownCosts;
    int unknownCost = 30000;
    int defaultConnectionCost = 0;
    int connectionWeight = 1;
    int morphemeWeight = 1;
    int spacePos = -1;
    std::string delimiters = "。";

    static PosTable fromCompiled(const Grammar &grammar, const ConnectionTable &table);
    // Throws ToolError naming the file when it cannot be read or is not a table. The analyzer
    // needs no keys: it reads the table without them (and cannot look classes up).
    static PosTable read(const std::string &file, bool withKeys = true);
    // The same from the file's bytes, `file` naming it in messages. Every number is checked
    // against what it indexes and the bounds of the analyzer's sums; `sum` receives the
    // checksum the table ends with.
    static PosTable parse(std::string_view bytes, const std::string &file, bool withKeys = true,
                          std::uint64_t *sum = nullptr);
    std::string text() const; // UTF-8; written in Shift-JIS

    // Resolves the resource file's costs for every part of speech.
    void applyRc(const Rc &rc, const std::string &rcFile);

    // The connection class of a morpheme; its base form counts when a rule names it.
    int classOf(int pos, int ctype, int cform, const std::string &base) const;
    // The class of a key whose word a rule names under this part of speech, else -1.
    int namedClassOf(int pos, int ctype, int cform, const std::string &word) const;

private:
    void index();
    struct NamedWord {
        int id;               // numbers the word in the class index
        std::vector<int> pos; // the parts of speech under which rules name it
    };
    static std::uint64_t indexKey(int pos, int ctype, int cform, int wordId);
    int findClass(std::uint64_t key) const;
    std::vector<std::pair<std::uint64_t, int>> m_classIndex; // sorted by key
    std::unordered_map<std::string, NamedWord> m_lexicalByWord;
};

} // namespace bf
