// The words of an analysed text or folder as the counts read them: every morpheme of the best
// solution of every sentence, its surface, base form, reading and part of speech kept as
// numbers into one pool of texts, so that a corpus of tens of millions of morphemes takes
// sixteen bytes a morpheme and is counted by comparing numbers. The analyzer's output itself
// is not kept: a folder's outputs go one after another through the builder and are let go.
//
// What is a word: a line of the output with a surface and a part of speech, or an unknown
// word. Cost lines, "EOS" and other lines without a part of speech are not words, nor is a
// word whose surface is only blanks. The base form of a word without one ("*" or empty) is its
// surface; an unknown word's part of speech is 未定義語 with its character class below it
// (未定義語-カタカナ), its base form its surface and its reading "*".
#pragma once

#include "analysis/AnalysisOutput.h"

#include <QString>
#include <QStringView>
#include <vector>

// Texts interned once each: the same text always gets the same number.
class WordPool {
public:
    static constexpr quint32 kNone = 0xFFFFFFFFu;

    WordPool();
    quint32 intern(QStringView text);
    // The number of a text already in the pool, kNone when it is not.
    quint32 find(QStringView text) const;
    QStringView text(quint32 id) const;
    quint32 size() const { return quint32(m_starts.size() - 1); }

private:
    void grow();
    std::vector<char16_t> m_chars;
    std::vector<quint32> m_starts; // text i is m_chars[m_starts[i], m_starts[i + 1])
    std::vector<quint32> m_table;  // open addressing: id + 1, 0 when empty
    std::vector<quint32> m_hashes; // of each text
};

struct CorpusToken {
    quint32 surface, base, reading, pos; // pos: the part of speech without conjugation type and form
};

struct CorpusSentence {
    quint32 firstToken = 0; // tokens [firstToken, next sentence's firstToken)
    quint32 file = 0;
    qint64 start = 0;  // where it starts in its text, in characters of the surfaces
    qint64 length = 0; // characters of its surfaces
};

struct CorpusFile {
    QString name; // the window's caption or the file's path
    quint32 firstToken = 0, tokens = 0;
    quint32 firstSentence = 0, sentences = 0;
};

struct CorpusWords {
    WordPool pool;
    std::vector<CorpusToken> tokens;
    std::vector<CorpusSentence> sentences;
    std::vector<CorpusFile> files;
    // Every part of speech met, whole, in the order first met; with each the numbers of its
    // levels from the top (名詞, 名詞-固有名詞, 名詞-固有名詞-人名): posLevels[i] for
    // partsOfSpeech[i].
    std::vector<quint32> partsOfSpeech;
    std::vector<std::vector<quint32>> posLevels;

    // The sentence a token belongs to.
    quint32 sentenceOf(quint32 token) const;
    // The part of speech of `pos` (a whole one) cut to `depth` levels (0: whole).
    quint32 posAtDepth(quint32 pos, int depth) const;
    // The deepest level of any part of speech met.
    int maxPosDepth() const;

    // Adds one analysis as a file of its own. `solutions` is what the analysis asked for: with
    // more than one, only each sentence's best solution is taken.
    void addOutput(const QString &name, const AnalysisOutput &output, int solutions);

private:
    quint32 internPos(QStringView pos);
    std::vector<quint32> m_posIndex; // pool id -> index into partsOfSpeech, kNone for none
};

// The fields of one line of the output as a word, by the rules above; false for a line that
// is no word.
struct WordFields {
    QStringView surface, base, reading;
    QString pos;
};
bool wordOfLine(QStringView line, WordFields &word);

// The offsets in `text` where the characters at surface positions [start, start + length)
// begin and end: line ends, half-width blanks and tabs are not part of any surface.
std::pair<qsizetype, qsizetype> textSpanOfPositions(QStringView text, qint64 start, qint64 length);
