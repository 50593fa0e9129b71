#include "AnalysisOutput.h"

#include <QFile>

#include <algorithm>
#include <cstring>
#include <sys/mman.h>
#include <unistd.h>

namespace {

// Feeds decoded text piece by piece and records where lines start; a CR at the end of one
// piece and an LF at the start of the next are one line end.
class LineIndexer {
public:
    explicit LineIndexer(AnalysisOutput &out) : m_out(out) { m_out.viewLines.push_back(0); }

    void feed(qsizetype from, qsizetype to)
    {
        const char16_t *p = reinterpret_cast<const char16_t *>(m_out.text.constData());
        for (qsizetype i = from; i < to; ++i) {
            const char16_t c = p[i];
            if (c != u'\r' && c != u'\n') {
                m_rowEmpty = false;
                m_afterCr = false;
                continue;
            }
            if (c == u'\n' && m_afterCr) { // the LF of a CR LF: both lines already ended
                m_afterCr = false;
                --m_out.otherLineEnds;
                m_out.viewLines.back() = quint32(i + 1);
                m_rowStart = i + 1;
                continue;
            }
            m_out.viewLines.push_back(quint32(i + 1));
            ++m_out.otherLineEnds; // until the LF of a CR LF takes it back
            if (c == u'\r') {
                endRow();
                m_rowStart = i + 1;
                m_rowEmpty = true;
                m_afterCr = true;
            } else {
                m_rowEmpty = false; // a lone LF stays inside its row
                m_afterCr = false;
            }
        }
    }

    void finish(qsizetype size)
    {
        if (m_rowStart < size)
            endRow();
    }

private:
    void endRow()
    {
        if (!m_rowEmpty)
            m_out.rowLines.push_back(quint32(m_rowStart));
    }

    AnalysisOutput &m_out;
    qsizetype m_rowStart = 0;
    bool m_rowEmpty = true;
    bool m_afterCr = false;
};

// The end of the line that starts at `start`, by the raw view's or the list's rules.
qsizetype lineEnd(const QString &text, qsizetype start, bool lfEnds)
{
    const char16_t *p = reinterpret_cast<const char16_t *>(text.constData());
    const qsizetype n = text.size();
    qsizetype i = start;
    while (i < n && p[i] != u'\r' && !(lfEnds && p[i] == u'\n'))
        ++i;
    return i;
}

// Where to end a piece of bytes that should end near `to`, so that no double-byte character
// is cut: after an LF or CR (never part of one), else after any byte below 0x40 (never a
// lead or trail byte); looked for before `to` first, then after it.
qsizetype safeCut(const uchar *bytes, qsizetype from, qsizetype to, qsizetype size)
{
    auto safe = [&](qsizetype i, bool lineEnd) {
        return lineEnd ? bytes[i - 1] == '\n' || bytes[i - 1] == '\r' : bytes[i - 1] < 0x40;
    };
    for (bool lineEnd : {true, false})
        for (qsizetype i = to; i > from; --i)
            if (safe(i, lineEnd))
                return i;
    for (qsizetype i = to + 1; i < size; ++i)
        if (safe(i, false))
            return i;
    return size;
}

// Units the decoded text will take at most, counted as a valid pair being one unit; a
// damaged pair can take two, which the decode then makes room for. -1 when cancelled: the
// count looks at the cancel flag as often as the decode does.
qsizetype estimatedUnits(const uchar *bytes, qsizetype n, const OutputReadControl *control, qsizetype pieceBytes)
{
    qsizetype units = 0;
    qsizetype nextLook = pieceBytes;
    for (qsizetype i = 0; i < n; ++i, ++units) {
        if (i >= nextLook) {
            if (control && control->cancel.load(std::memory_order_relaxed))
                return -1;
            nextLook = i + pieceBytes;
        }
        const uchar b = bytes[i];
        const bool lead = (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
        if (lead && i + 1 < n) {
            const uchar t = bytes[i + 1];
            if (t >= 0x40 && t <= 0xFC && t != 0x7F)
                ++i;
        }
    }
    return units;
}

// The mapped pages decoded so far are given back: the bytes of an output are never all in
// memory beside its text. They stay in the system's cache.
void releaseDecoded(const uchar *bytes, qsizetype upTo)
{
    static const qsizetype page = qsizetype(sysconf(_SC_PAGESIZE));
    const qsizetype whole = upTo / page * page;
    if (bytes && whole > 0)
        madvise(const_cast<uchar *>(bytes), std::size_t(whole), MADV_DONTNEED);
}

} // namespace

QStringView AnalysisOutput::viewLine(qsizetype i) const
{
    const qsizetype start = viewLines[std::size_t(i)];
    return QStringView(text).mid(start, lineEnd(text, start, true) - start);
}

QStringView AnalysisOutput::rowLine(qsizetype i) const
{
    const qsizetype start = rowLines[std::size_t(i)];
    return QStringView(text).mid(start, lineEnd(text, start, false) - start);
}

QString AnalysisOutput::fileText() const
{
    if (otherLineEnds == 0)
        return text;
    QString out;
    out.reserve(text.size() + otherLineEnds);
    const qsizetype n = qsizetype(viewLines.size());
    for (qsizetype i = 0; i < n; ++i) {
        if (i > 0)
            out += QLatin1String("\r\n");
        out += viewLine(i);
    }
    return out;
}

SharedOutput indexOutput(QString text)
{
    auto out = std::make_shared<AnalysisOutput>();
    out->text = std::move(text);
    LineIndexer indexer(*out);
    indexer.feed(0, out->text.size());
    indexer.finish(out->text.size());
    return out;
}

OutputReadResult readOutputFile(const QString &path, AnalysisOutput &out, OutputReadControl *control,
                                QString *error, qsizetype pieceBytes)
{
    out = AnalysisOutput();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.errorString();
        return OutputReadResult::Failed;
    }
    const qsizetype size = file.size();
    if (control)
        control->bytesTotal = size;
    const uchar *bytes = size > 0 ? file.map(0, size) : nullptr;
    if (size > 0 && !bytes) {
        *error = file.errorString();
        return OutputReadResult::Failed;
    }
    const qsizetype units = estimatedUnits(bytes, size, control, pieceBytes);
    releaseDecoded(bytes, size); // read to count them; they come back a piece at a time
    if (units < 0)
        return OutputReadResult::Cancelled;
    if (units > kMaxOutputUnits) {
        *error = QStringLiteral("出力が大きすぎて表示できません（%1 バイト）。").arg(size);
        return OutputReadResult::Failed;
    }
    out.text.reserve(units);
    LineIndexer indexer(out);
    std::u16string piece;
    qsizetype at = 0;
    while (at < size) {
        if (control && control->cancel.load(std::memory_order_relaxed)) {
            out = AnalysisOutput();
            return OutputReadResult::Cancelled;
        }
        const qsizetype end = at + pieceBytes >= size ? size : safeCut(bytes, at, at + pieceBytes, size);
        piece.resize(std::size_t(end - at));
        cp932::DecodeStats stats;
        const std::size_t n =
            cp932::decodeInto(reinterpret_cast<const char *>(bytes + at), std::size_t(end - at), piece.data(), stats);
        if (!stats.ok()) {
            if (out.invalid.ok())
                out.invalid.firstInvalid = std::size_t(at) + stats.firstInvalid;
            out.invalid.invalidBytes += stats.invalidBytes;
        }
        const qsizetype from = out.text.size();
        if (from + qsizetype(n) > kMaxOutputUnits) {
            *error = QStringLiteral("出力が大きすぎて表示できません（%1 バイト）。").arg(size);
            out = AnalysisOutput();
            return OutputReadResult::Failed;
        }
        out.text.append(QStringView(piece.data(), qsizetype(n)));
        indexer.feed(from, out.text.size());
        at = end;
        releaseDecoded(bytes, at);
        if (control)
            control->bytesDone = at;
    }
    indexer.finish(out.text.size());
    return OutputReadResult::Read;
}
