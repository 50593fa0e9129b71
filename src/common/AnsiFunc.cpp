#include "AnsiFunc.h"

#include "ShiftJis.h"

#include <stdexcept>

// A cut through a double-byte character leaves a lone lead or trail byte; the codec carries
// it as an escaped byte, so converting back never fails.
//
// A character that has no Shift-JIS form is not half-width, so it counts two bytes. A cut
// that takes it whole keeps it as it is; a cut through it leaves nothing of it.

namespace {

qsizetype characterLength(const QString &text, qsizetype i)
{
    const bool pair = text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
    return pair ? 2 : 1;
}

// The text of the bytes begin .. end - 1 (0-based) of the text's Shift-JIS form.
QString cutBytes(const QString &text, qsizetype begin, qsizetype end)
{
    cp932::EncodeStats stats;
    const QByteArray all = toShiftJis(text, &stats);
    if (stats.ok())
        return fromShiftJis(all.mid(begin, end - begin));

    // Some character has no Shift-JIS form: a character at a time.
    QString out;
    QByteArray pending; // bytes of encodable characters, converted back together
    qsizetype at = 0;
    for (qsizetype i = 0; i < text.size() && at < end;) {
        const qsizetype length = characterLength(text, i);
        const QStringView character = QStringView(text).sliced(i, length);
        cp932::EncodeStats one;
        const QByteArray code = toShiftJis(character, &one);
        if (one.ok()) {
            for (const char byte : code) {
                if (at >= begin && at < end)
                    pending += byte;
                ++at;
            }
        } else {
            if (at >= begin && at + 2 <= end) {
                out += fromShiftJis(pending);
                pending.clear();
                out += character;
            }
            at += 2;
        }
        i += length;
    }
    return out + fromShiftJis(pending);
}

} // namespace

int AnsiLenB(const QString &text)
{
    cp932::EncodeStats stats;
    const qsizetype bytes = toShiftJis(text, &stats).size();
    // The encoder writes one placeholder byte for each character it cannot encode.
    return static_cast<int>(bytes + qsizetype(stats.unmappable));
}

QString AnsiLeftB(const QString &text, int count)
{
    if (count < 0)
        throw std::invalid_argument("AnsiLeftB: negative byte count");
    return cutBytes(text, 0, count);
}

QString AnsiMidB(const QString &text, int position, std::optional<int> count)
{
    if (position < 1)
        throw std::invalid_argument("AnsiMidB: byte position below 1");
    if (count && *count < 0)
        throw std::invalid_argument("AnsiMidB: negative byte count");
    const qsizetype length = AnsiLenB(text);
    if (position > length)
        return QString();
    const qsizetype begin = position - 1;
    return cutBytes(text, begin, count ? begin + *count : length);
}
