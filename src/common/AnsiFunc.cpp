#include "AnsiFunc.h"

#include "ShiftJis.h"

#include <stdexcept>

// A cut through a double-byte character leaves a lone lead or trail byte; the codec carries
// it as an escaped byte, so converting back never fails.

int AnsiLenB(const QString &text)
{
    return static_cast<int>(toShiftJis(text).size());
}

QString AnsiLeftB(const QString &text, int count)
{
    if (count < 0)
        throw std::invalid_argument("AnsiLeftB: negative byte count");
    return fromShiftJis(toShiftJis(text).left(count));
}

QString AnsiMidB(const QString &text, int position, std::optional<int> count)
{
    if (position < 1)
        throw std::invalid_argument("AnsiMidB: byte position below 1");
    if (count && *count < 0)
        throw std::invalid_argument("AnsiMidB: negative byte count");
    const QByteArray bytes = toShiftJis(text);
    if (position > bytes.size())
        return QString();
    return fromShiftJis(count ? bytes.mid(position - 1, *count) : bytes.mid(position - 1));
}
