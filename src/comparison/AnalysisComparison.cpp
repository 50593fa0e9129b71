/*
 * Reduces each analyzer output to the best solution of every sentence, then walks two such
 * reductions side by side and marks where they differ. Both sides are measured on one scale, the
 * number of surface characters passed so far, so spans are matched by number without the source
 * text. compareAnalyses gathers sentences until both sides end at one place, then hands the
 * pairing to markMorphemes, which writes the marks of both sides and the pairing's counts. Row
 * lines stay in the shared outputs and are read by index.
 */
#include "AnalysisComparison.h"

namespace {

const QLatin1String kCostPrefix("accumulated cost =");

bool isCostLine(QStringView line)
{
    // Only the prefix at the very start of the line decides; the cost after it is not read.
    return line.startsWith(kCostPrefix);
}

// For the lines cost, m, m, cost, m the blocks are {0, 1, 2} and {3, 4, 1}. A cost line followed
// directly by another leaves a block with count 0.
struct Block {
    qsizetype costLine = -1;
    qsizetype first = 0, count = 0;
};

// The blocks of an output: each cost line opens one; morpheme lines before the first cost
// line form a block without one.
std::vector<Block> blocksOf(const AnalysisOutput &out)
{
    std::vector<Block> blocks;
    const qsizetype lines = qsizetype(out.rowLines.size());
    for (qsizetype i = 0; i < lines; ++i) {
        if (isCostLine(out.rowLine(i))) {
            blocks.push_back(Block{i, i + 1, 0});
        } else {
            if (blocks.empty())
                blocks.push_back(Block{-1, i, 0});
            ++blocks.back().count;
        }
    }
    return blocks;
}

// Compares the running text alone: where it is cut, and what follows each surface on its line,
// make no difference.
bool sameSurfaces(const AnalysisOutput &out, const Block &a, const Block &b)
{
    if (a.count != b.count) {
        // Other solutions may cut the sentence otherwise: compare the joined surfaces.
        QString x, y;
        for (qsizetype i = 0; i < a.count; ++i)
            x += morphemeSurface(out.rowLine(a.first + i));
        for (qsizetype i = 0; i < b.count; ++i)
            y += morphemeSurface(out.rowLine(b.first + i));
        return x == y;
    }
    // The same number of morphemes: compare the texts as they run on, without joining.
    qsizetype ia = 0, ib = 0, pa = 0, pb = 0;
    QStringView sa, sb;
    for (;;) {
        // A loop rather than a single test, so that empty surfaces are stepped over. In the first
        // round both views are empty, which makes both sides load.
        while (pa == sa.size() && ia < a.count) {
            sa = morphemeSurface(out.rowLine(a.first + ia++));
            pa = 0;
        }
        while (pb == sb.size() && ib < b.count) {
            sb = morphemeSurface(out.rowLine(b.first + ib++));
            pb = 0;
        }
        // After the refill, a side still at the end of its view has no morphemes left; the texts
        // agree only when both run out together.
        const bool endA = pa == sa.size(), endB = pb == sb.size();
        if (endA || endB)
            return endA && endB;
        if (sa[pa++] != sb[pb++])
            return false;
    }
}

} // namespace

ComparisonSide sentencesOf(SharedOutput output, int solutions)
{
    ComparisonSide side;
    side.output = std::move(output);
    side.marks.assign(side.output->rowLines.size(), MorphemeMark::Same);
    side.sentences = bestSolutions(*side.output, solutions);
    for (const ComparedSentence &s : side.sentences)
        side.morphemes += s.morphemes;
    return side;
}

namespace {

// Marks the morphemes of sentences that cover the same text: a two-way merge by span.
void markMorphemes(ComparisonSide &prev, ComparisonSide &next, SentencePairing &p)
{
    // Steps through the morphemes of a run of sentences as one list. The current line, its end and
    // row() describe a morpheme only while atEnd() is false, so that is tested first.
    struct Cursor {
        ComparisonSide &side;
        qsizetype sentence, sentenceEnd;
        qsizetype index = 0; // morpheme within the sentence
        qsizetype start = 0; // of the current morpheme in the text

        // The current morpheme's line and where it ends, found once for each morpheme.
        QStringView current;
        qsizetype currentEnd = 0;

        Cursor(ComparisonSide &s, qsizetype first, qsizetype count) : side(s), sentence(first), sentenceEnd(first + count)
        {
            settle();
        }
        void settle()
        {
            // Leaves a finished sentence and passes over any without morphemes, for which row()
            // would give a line that is not theirs.
            while (sentence < sentenceEnd && index == side.sentences[size_t(sentence)].morphemes) {
                ++sentence;
                index = 0;
                if (sentence < sentenceEnd)
                    start = side.sentences[size_t(sentence)].start;
            }
            if (sentence < sentenceEnd && index == 0)
                start = side.sentences[size_t(sentence)].start;
            if (sentence < sentenceEnd) {
                current = side.output->rowLine(row());
                currentEnd = start + morphemeSurface(current).size();
            }
        }
        bool atEnd() const { return sentence >= sentenceEnd; }
        qsizetype row() const { return side.sentences[size_t(sentence)].firstMorpheme + index; }
        QStringView line() const { return current; }
        qsizetype end() const { return currentEnd; }
        void advance()
        {
            // The next morpheme starts where this one ends. This must come before settle(), which
            // replaces currentEnd and, on entering another sentence, start.
            start = end();
            ++index;
            settle();
        }
        void mark(MorphemeMark m, qsizetype &count)
        {
            side.marks[size_t(row())] = m;
            ++count;
        }
    };
    Cursor a(prev, p.previousFirst, p.previousCount), b(next, p.nextFirst, p.nextCount);
    while (!a.atEnd() || !b.atEnd()) {
        // The side whose morpheme ends first moves on alone. With spans 0-2, 2-3 against 0-1, 1-3,
        // the second side's 0-1 is marked, then the first side's 0-2, and last both 2-3 and 1-3,
        // which end together but start apart.
        if (b.atEnd() || (!a.atEnd() && a.end() < b.end())) {
            a.mark(MorphemeMark::Segmentation, p.changedPrevious);
            a.advance();
        } else if (a.atEnd() || b.end() < a.end()) {
            b.mark(MorphemeMark::Segmentation, p.changedNext);
            b.advance();
        } else if (a.start != b.start) {
            // Ending together but starting apart: both cut otherwise.
            a.mark(MorphemeMark::Segmentation, p.changedPrevious);
            b.mark(MorphemeMark::Segmentation, p.changedNext);
            a.advance();
            b.advance();
        } else {
            if (a.line() != b.line()) {
                a.mark(MorphemeMark::Attributes, p.changedPrevious);
                b.mark(MorphemeMark::Attributes, p.changedNext);
            }
            a.advance();
            b.advance();
        }
    }
    // Unequal sentence counts make a change by themselves: the same morphemes may be divided into
    // sentences differently.
    p.changed = p.changedPrevious || p.changedNext || p.previousCount != p.nextCount;
}

} // namespace

// The search begins at index 1, so in a line that opens with two blanks the first is the surface
// and the second the separator.
QStringView morphemeSurface(QStringView line)
{
    // A blank the parser keeps as a word stands first, before the separating blank.
    const qsizetype blank = line.indexOf(u' ', 1);
    return blank < 0 ? line : line.left(blank);
}

std::vector<ComparedSentence> bestSolutions(const AnalysisOutput &out, int solutions)
{
    std::vector<ComparedSentence> sentences;
    const std::vector<Block> blocks = blocksOf(out);
    qsizetype position = 0;
    for (size_t b = 0; b < blocks.size();) {
        const Block &best = blocks[b];
        // The further solutions of this sentence: the blocks after it with the same surfaces.
        size_t end = b + 1;
        // The limit includes the best block: with 3 solutions at most two more are passed over.
        // With 0 or 1 none are, so a sentence repeated in the text stays two sentences.
        if (solutions > 1)
            while (end < blocks.size() && end - b < size_t(solutions) && sameSurfaces(out, best, blocks[end]))
                ++end;
        ComparedSentence s;
        s.costLine = best.costLine;
        s.firstMorpheme = best.first;
        s.morphemes = best.count;
        s.start = position;
        for (qsizetype i = 0; i < best.count; ++i)
            s.length += morphemeSurface(out.rowLine(best.first + i)).size();
        // Only the best block's length is added; counting further solutions too would shift the
        // start of every later sentence.
        position += s.length;
        sentences.push_back(s);
        b = end;
    }
    return sentences;
}

AnalysisComparison compareAnalyses(SharedOutput previous, SharedOutput next, int solutions)
{
    return compareAnalyses(std::move(previous), solutions, std::move(next), solutions);
}

AnalysisComparison compareAnalyses(SharedOutput previous, int previousSolutions, SharedOutput next, int nextSolutions)
{
    AnalysisComparison c;
    c.previous = sentencesOf(std::move(previous), previousSolutions);
    c.next = sentencesOf(std::move(next), nextSolutions);
    const std::vector<ComparedSentence> &ps = c.previous.sentences, &ns = c.next.sentences;
    size_t i = 0, j = 0;
    while (i < ps.size() || j < ns.size()) {
        SentencePairing p;
        p.previousFirst = qsizetype(i);
        p.nextFirst = qsizetype(j);
        // A sentence left over on one side is paired with none. The other cursor is then at its
        // end from the outset, so all of the sentence's morphemes are marked as Segmentation.
        if (i == ps.size()) {
            p.nextCount = 1; // only the new analysis has it
            ++j;
        } else if (j == ns.size()) {
            p.previousCount = 1;
            ++i;
        } else {
            // Take sentences on the side that ends first until both end at one place.
            qsizetype endP = ps[i].start + ps[i].length, endN = ns[j].start + ns[j].length;
            ++i, ++j;
            // Sentences of lengths 5 and 5 against one of length 10: the ends 5 and 10 differ, so
            // the previous side takes its second sentence, both end at 10, and the pairing is two
            // to one.
            while (endP != endN) {
                if (endP < endN && i < ps.size()) {
                    endP = ps[i].start + ps[i].length;
                    ++i;
                } else if (endN < endP && j < ns.size()) {
                    endN = ns[j].start + ns[j].length;
                    ++j;
                } else {
                    break; // one side has run out: the rest of the other goes with it
                }
            }
            p.previousCount = qsizetype(i) - p.previousFirst;
            p.nextCount = qsizetype(j) - p.nextFirst;
        }
        // The sentence counts must be set by now, as they bound the cursors; the totals below use
        // what this call fills in.
        markMorphemes(c.previous, c.next, p);
        if (p.changed)
            ++c.changedPairings;
        c.changedPreviousMorphemes += p.changedPrevious;
        c.changedNextMorphemes += p.changedNext;
        c.pairings.push_back(p);
    }
    return c;
}

QString AnalysisComparison::sentenceText(const ComparisonSide &side, qsizetype first, qsizetype count) const
{
    QString text;
    for (qsizetype s = first; s < first + count; ++s) {
        const ComparedSentence &cs = side.sentences[size_t(s)];
        for (qsizetype i = 0; i < cs.morphemes; ++i)
            text += morphemeSurface(side.output->rowLine(cs.firstMorpheme + i));
    }
    return text;
}

std::vector<qsizetype> linesOfPositions(QStringView text, const std::vector<qsizetype> &positions)
{
    std::vector<qsizetype> lines;
    lines.reserve(positions.size());
    qsizetype line = 1, counted = 0;
    size_t next = 0;
    for (qsizetype i = 0; i < text.size() && next < positions.size(); ++i) {
        const QChar ch = text[i];
        if (ch == u'\r' || ch == u'\n') {
            // The CR of a CR LF is not counted, since its LF will be; a lone CR counts at once.
            if (ch == u'\n' || i + 1 == text.size() || text[i + 1] != u'\n')
                ++line;
            continue;
        }
        if (ch == u' ' || ch == u'\t')
            continue;
        // Resolved at the next surface character, not at the line end before it, so a sentence
        // that follows a break gets the new line. The loop also serves equal positions.
        while (next < positions.size() && positions[next] <= counted) {
            lines.push_back(line);
            ++next;
        }
        ++counted;
    }
    // Positions at or past the end of the text get the last line reached, so the result has one
    // entry per position.
    while (lines.size() < positions.size())
        lines.push_back(line);
    return lines;
}
