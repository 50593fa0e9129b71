// The analysis of one sentence: every dictionary word and unknown word that can start at
// each position forms a lattice; the cheapest path through it, or the N cheapest, is the
// answer. Costs: each morpheme's cost times its part of speech's multiplier and the morpheme
// weight, plus each connection's cost times the connection weight.
#pragma once

#include "OutputText.h"
#include "Parser.h"

#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace bf {

// The character classes that group runs of unknown characters.
enum class CharClass : unsigned char { Space, Hiragana, Katakana, HalfKatakana, Kanji, Alphabet, Digit, Symbol, Other };
constexpr std::size_t kCharClasses = 9;

// The class of the Shift-JIS character at `p` and its length in bytes.
CharClass classify(const unsigned char *p, std::size_t left, std::size_t &length);
const char *charClassName(CharClass c); // Shift-JIS
// The name the connection table uses for the characters unknown words of a part of speech
// are made of ("katakana", "alphabet", ...).
std::string_view charClassKey(CharClass c);

// What became of a sentence's analysis besides its text: whatever happens, at least one
// solution is printed, and these say where it is less than the user asked for.
struct Outcome {
    int printed = 0;             // solutions printed
    bool fewer = false;          // fewer solutions exist than were asked for
    bool searchCut = false;      // the search for the N best stopped at its bound
    bool unknownClassMissing = false; // characters no unknown-word part of speech is for, taken as unknown words
    bool neverConnecting = false; // no path without a pair that never connects: one with such a pair printed
    bool asOneWord = false;      // no path at all: the sentence printed as one unknown word
};

class Analyzer {
public:
    explicit Analyzer(const Parser &parser);

    // Appends the N best analyses of a sentence (Shift-JIS) to `out`: per solution a line
    // "accumulated cost = C", then a line per morpheme, each ending in CR LF.
    Outcome analyze(std::string_view sentence, int solutions, OutputText &out);

private:
    // Kept small: a sentence has about two for each of its bytes, and relax walks them.
    struct alignas(64) Node { // a cache line each
        long long cost = 0;  // weighted morpheme cost
        long long best = -1; // cheapest path from the sentence start through this node; -1: none
        std::uint32_t start = 0, end = 0;
        std::uint32_t record = 0;  // offset of the dictionary record, for printing
        int prev = -1;       // the node before it on that path
        int prevState = -1;  // and that node's state, when it has states
        int middle = -1;     // its states, when it has them (in m_middles)
        int nextEnding = -1;       // the next node ending at the same position
        std::uint16_t cls = 0;     // the class it is reached with
        std::uint16_t outCls = 0;  // the class it connects onward with (a compound's last component)
        std::uint16_t column = 0;  // outCls's column in the connection matrix
        std::uint16_t pos = 0; // parts of speech number up to 0xFFFF
        std::int16_t ctype = -1, cform = -1;
        // Whole bytes, not bits: the line has room, and a node is made with plain stores.
        bool known = false;       // false for an unknown word
        bool compound = false;    // a run of morphemes the dictionary lists as one
        bool transparent = false; // JUMAN's closing bracket or blank: connects as the node before
        bool stopgap = false;     // characters no unknown-word part of speech is for, taken as one
        unsigned char unknown = static_cast<unsigned char>(CharClass::Other); // the CharClass of an unknown word

        Node() = default;
        // A dictionary word reached from the node before (`from`, in its state `fromState`)
        // by a path of `best`, next in the chain after `nextEnding`: each field stored once.
        Node(std::uint32_t start, std::uint32_t end, const Token &t, std::uint16_t column, long long cost, long long best,
             int from, int fromState, int nextEnding)
            : cost(cost), best(best), start(start), end(end), record(t.record), prev(from), prevState(fromState),
              nextEnding(nextEnding), cls(t.cls), outCls(t.cls), column(column), pos(t.pos), ctype(t.ctype),
              cform(t.cform), known(true)
        {
        }
    };
    static_assert(sizeof(Node) == 64, "a node is a cache line");
    // A node whose class is the middle of a three-position rule has a state per node before
    // it, since what follows depends on both: they lie together in m_states.
    struct Middle {
        int firstState = 0;
        int stateCount = 0;
        int bestState = -1; // the state of the cheapest path through it
    };
    struct State {
        int prev;       // the node before
        int prevState;  // its state, when it has states
        long long best; // cheapest path through the node with that node before it
    };
    struct Way {
        long long cost = -1; // -1: no way
        int state = -1;
    };
    // A node that ends where others start, as the search into those reads it: gathered side
    // by side, their connections one step from here.
    struct Left {
        long long best;       // cheapest path through it
        int node;
        std::uint16_t column; // of its class onward, in the connection matrix
        bool states;          // it has states
    };
    // The best way in for classes reached alike at the current start position, computed once.
    struct WayIn {
        // The start position it is for, counted over all the analyzer's sentences: in 64 bits,
        // so that no count comes round again to a stamp left from long before.
        std::uint64_t stamp = 0;
        int from = -1, fromState = -1;
        long long cost = -1;
        const std::uint32_t *into = nullptr; // the row of weighed costs into these classes
        // Both of the node before at once: a node reads them back as one, which two stores
        // could not hand on to the load without a stall.
        void setFrom(int node, int state)
        {
            static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the node before comes first in memory");
            const std::uint64_t both = std::uint32_t(node) | (std::uint64_t(std::uint32_t(state)) << 32);
            std::memcpy(&from, &both, sizeof both);
        }
    };
    static_assert(offsetof(WayIn, fromState) == offsetof(WayIn, from) + sizeof(int), "stored together");
    static_assert(sizeof(WayIn) == 32, "two to a cache line");

    // Builds the lattice and finds the cheapest path to the end node it adds: its index, or
    // -1 when no path reaches it.
    int search(std::string_view s);
    void build(std::string_view s);
    long long compoundCost(const Token &compound) const;
    // JUMAN passes over closing brackets and blanks when it checks connections: the words on
    // either side connect, and the bracket adds its own cost. One node per node before it.
    bool isTransparent(int pos) const;
    void addTransparent(const Node &n);
    Node &addNode(std::size_t start, std::size_t end, int cls);
    void addUncommonWord(const Token &r, std::size_t start, std::size_t end);
    void finish(int index);
    int lastNode() const;
    void linkEnding(int index);
    void relax(int node);
    void relaxMiddle(int node);
    const WayIn &wayInto(std::uint32_t alike, int cls, std::uint32_t start);
    void findWayIn(WayIn &in, int cls, std::uint32_t start);
    void findWayInThroughStates(WayIn &in, int cls, const Left *near, const Left *nearEnd);
    // The nodes before a start position, m_nearCount of them in m_near.
    const Left *nearAt(std::uint32_t start);
    void gatherNear(std::uint32_t start);
    // The cheapest path through `left` into a node of class `next`, whose costs in are
    // `into`, and the state of the node before it uses.
    Way via(const Left &left, const std::int32_t *into, int next) const;
    long long connection(int p, int state, int next) const;
    // A connection's cost as a path counts it, weighted; -1 where the pair never connects
    // (unless the search takes what it can get).
    long long weighted(long long connection) const;
    const std::vector<int> &bestPath(int eos);
    bool joinsNeverConnecting(const std::vector<int> &path, int eos) const;
    void print(const std::vector<int> &path, long long cost, std::string_view s, OutputText &out);
    void printMorpheme(std::string_view surface, int pos, int ctype, int cform, const Record &r, OutputText &out) const;
    // A dictionary word of sentence `s`.
    void printKnown(std::string_view s, const Node &n, OutputText &out);
    void printAsOneWord(std::string_view s, OutputText &out) const;
    bool isNumeral(const Node &n) const; // JUMAN's 名詞-数詞 from the dictionary, or a number of them
    void joinNumeral(int index);
    bool isJumanSpecial(int pos) const;
    int joinedAfter(int index) const;
    bool isJoined(int index) const;
    void numeralRecords(int index, std::vector<std::uint32_t> &records) const;
    void printNumber(int index, std::string_view s, OutputText &out) const;
    // The N best, printed; false when the search reached its bound first.
    bool nBest(int eos, int solutions, std::string_view s, OutputText &out, int &found);

    const Parser &m_parser;
    long long m_weight;   // the connection weight
    long long m_penalty;  // a pair that never connects, when no path does without one
    bool m_lenient = false; // taking what it can get: every pair connects, every character starts a word
    bool m_gap = false;     // a character was reached where no word could start
    const bool m_juman;     // JUMAN's unknown words (JumanUnknown.h) and transparent brackets
    int m_closingBracket = -1, m_blank = -1; // JUMAN's 特殊-括弧終 and 特殊-空白
    int m_numeral = -1;                      // and 名詞-数詞
    // JUMAN's numbers, each a node made of the numeral at its end and the node before it.
    struct Joined {
        int number, before;
    };
    std::vector<Joined> m_joined;
    // For each character class, the unknown-word parts of speech (their indexes in the table)
    // that its runs take: those named for it, else those named for no characters.
    std::vector<std::vector<std::size_t>> m_unknownFor;
    std::vector<std::int64_t> m_posWeight; // a part of speech's multiplier times the morpheme weight
    std::vector<int> m_path; // the cheapest path, as bestPath found it last
    // A dictionary word's line after its surface, by its record, for the words printed most.
    // A cache line each, 256 KB in all: most lines fit, and the table leaves the processor's
    // second-level cache to the lattice and the index.
    struct alignas(64) TailSlot {
        char text[59];           // first: the slot is copied whole, the text's length kept
        std::uint8_t length = 0; // 0: none kept (a line too long to keep)
        std::uint32_t record = 0xFFFFFFFFu;
    };
    static_assert(sizeof(TailSlot) == 64, "a slot is a cache line");
    static constexpr unsigned kTailBits = 12;
    std::vector<TailSlot> m_tails = std::vector<TailSlot>(std::size_t(1) << kTailBits);
    std::vector<Node> m_nodes;
    std::vector<State> m_states;
    std::vector<Middle> m_middles;
    std::vector<int> m_endingAt;  // first node ending at each position
    std::vector<std::uint32_t> m_link; // where the nodes that precede a start position end
    std::vector<WayIn> m_wayIn; // by classes reached alike, what is read together lying together
    std::uint64_t m_currentStamp = 0;
    std::vector<Left> m_near; // the nodes before the current start position, side by side
    std::size_t m_nearCount = 0;
    bool m_nearStates = false; // some of them have states
    std::uint64_t m_nearStamp = 0;
};

} // namespace bf
