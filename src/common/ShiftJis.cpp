/*
 * Lets the cp932 codec write straight into Qt buffers sized for the longest possible result, then
 * cuts them to the length it reports.
 */
#include "ShiftJis.h"

QString fromShiftJis(QByteArrayView bytes, cp932::DecodeStats *stats)
{
    cp932::DecodeStats local;
    QString out(bytes.size(), Qt::Uninitialized);
    // The codec takes its stats by reference, so a null pointer from the caller is replaced by a
    // local object.
    const std::size_t n = cp932::decodeInto(bytes.data(), static_cast<std::size_t>(bytes.size()),
                                            reinterpret_cast<char16_t *>(out.data()), stats ? *stats : local);
    out.truncate(static_cast<qsizetype>(n));
    return out;
}

QByteArray toShiftJis(QStringView text, cp932::EncodeStats *stats)
{
    cp932::EncodeStats local;
    QByteArray out(text.size() * 2, Qt::Uninitialized);
    const std::size_t n = cp932::encodeInto(reinterpret_cast<const char16_t *>(text.utf16()),
                                            static_cast<std::size_t>(text.size()), out.data(), stats ? *stats : local);
    out.truncate(static_cast<qsizetype>(n));
    return out;
}
