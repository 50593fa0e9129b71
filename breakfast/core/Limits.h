// The bounds the numbers of rules, dictionaries and parser files keep. The tools refuse what
// lies outside them where they read it, and the analyzer where it loads a parser, so that
// every cost it sums in 64 bits stays far from overflowing, on the longest sentence it takes.
#pragma once

#include <cstddef>
#include <cstdint>

namespace bf {

// A morpheme's cost in a dictionary (JUMAN: its weight in tenths); a headword without one
// costs the most.
constexpr std::int64_t kMaxWordCost = 65535;
// A part of speech's cost (ChaSen's POS_COST, JUMAN's 品詞コスト), the unknown-word cost and
// the default connection cost.
constexpr std::int64_t kMaxPosCost = 65535;
// CONN_WEIGHT and MORPH_WEIGHT (連接コスト重み, 形態素コスト重み).
constexpr std::int64_t kMaxWeight = 65535;
// A connection cost as the table holds it (i16; -1 forbids the pair).
constexpr std::int64_t kMaxConnectionCost = 32767;
// A compound's components and its weight in tenths.
constexpr std::int64_t kMaxCompoundComponents = 64;
constexpr std::int64_t kMaxCompoundWeight = 65535;
// The combinations one compound gives (its components' headwords and forms multiplied):
// JUMAN's compounds give at most a few hundred, a hostile entry could give billions.
constexpr std::int64_t kMaxCompoundCombinations = 4096;
// The longest surface, in bytes of Shift-JIS, that the analyzer looks up: a longer headword
// could never be found, so the tools refuse it.
constexpr std::size_t kMaxSurfaceBytes = 255;
// How deep parts of speech nest below a top-level one. ipadic's deepest has four levels
// (名詞-固有名詞-人名-姓); every part of speech keeps its whole path, so a deep hierarchy
// costs its depth squared.
constexpr std::size_t kMaxPosDepth = 16;
// Parts of speech a grammar may define: a record numbers them in 16 bits, 0xFFFF marking a
// compound.
constexpr std::int64_t kMaxPartsOfSpeech = 0xFFFF;
// Conjugation types, and forms of one type: a record numbers them in signed 16 bits, -1
// marking a word that does not conjugate.
constexpr std::int64_t kMaxConjugationTypes = 0x7FFF;
constexpr std::int64_t kMaxConjugationForms = 0x7FFF;
// Connection classes: a record and a token number them in 16 bits.
constexpr std::int64_t kMaxClasses = 0xFFFF;
// An unknown word's cost: JUMAN's unknown words cost their part of speech's cost counted
// tenfold, like its weights. Times the largest morpheme weight, plus a connection, it stays
// below 2^36, far below what costsFit allows a byte: it needs no term of its own there.
constexpr std::int64_t kMaxUnknownCost = kMaxPosCost * 10;
// The longest sentence analysed whole, in bytes; a longer one is analysed in pieces.
constexpr std::size_t kMaxSentenceBytes = std::size_t(1) << 18;
// The partial paths the search for the N best solutions of a sentence keeps (some 28 bytes
// each with their place in its queue, about 120 MB in all): where the lattice holds more
// paths of nearly the same cost than that, it prints the solutions found by then and says
// that the list was cut.
constexpr std::size_t kMaxSearchPaths = std::size_t(1) << 22;

// True when no path through a sentence of kMaxSentenceBytes can sum to more than 2^62 with
// these numbers: each morpheme costs at most its word cost times the largest part-of-speech
// cost times the morpheme weight (a compound: its components' and its weight's share more),
// each connection at most the largest connection cost times the connection weight.
constexpr bool costsFit(std::int64_t largestPosCost, std::int64_t morphemeWeight, std::int64_t connectionWeight)
{
    if (largestPosCost < 0 || morphemeWeight < 0 || connectionWeight < 0 || largestPosCost > kMaxPosCost ||
        morphemeWeight > kMaxWeight || connectionWeight > kMaxWeight)
        return false;
    // Each factor below 2^16: the products below stay within 64 bits before the comparison.
    const std::int64_t morpheme = kMaxWordCost * largestPosCost * morphemeWeight; // < 2^48
    const std::int64_t connection = kMaxConnectionCost * connectionWeight;         // < 2^31
    const std::int64_t limit = (std::int64_t(1) << 62) / std::int64_t(kMaxSentenceBytes);
    // A compound of k components costs k morphemes times its weight: it covers at least k bytes,
    // so per byte it costs at most a morpheme times the weight (tenths).
    const std::int64_t perByteCompound = morpheme > limit / kMaxCompoundWeight * 10 ? limit + 1
                                                                                     : morpheme * kMaxCompoundWeight / 10;
    return morpheme + connection <= limit && perByteCompound + connection <= limit;
}

} // namespace bf
