/*
 * Finds a needle by plain index search over both strings, folded first by upperSameLength when
 * case is ignored. Folding swaps characters in place, so an index in the folded text is valid in
 * the caller's text too.
 */
#include "TextSearch.h"

QString upperSameLength(const QString &text)
{
    QString out = text;
    char16_t *p = reinterpret_cast<char16_t *>(out.data());
    const qsizetype n = out.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (QChar::isHighSurrogate(p[i]) && i + 1 < n && QChar::isLowSurrogate(p[i + 1])) {
            const char32_t up = QChar::toUpper(QChar::surrogateToUcs4(p[i], p[i + 1]));
            // A pair is rewritten only if its upper case is also a pair, otherwise the length
            // would change.
            if (QChar::requiresSurrogates(up)) {
                p[i] = QChar::highSurrogate(up);
                p[i + 1] = QChar::lowSurrogate(up);
            }
            ++i;
        } else {
            const char32_t up = QChar::toUpper(char32_t(p[i]));
            if (!QChar::requiresSurrogates(up))
                p[i] = char16_t(up);
        }
    }
    return out;
}

int searchPosition(const QString &haystack, const QString &needle, int from, bool downward, bool caseSensitive)
{
    const QString hay = caseSensitive ? haystack : upperSameLength(haystack);
    const QString pin = caseSensitive ? needle : upperSameLength(needle);
    if (downward) {
        if (from < 0 || from > hay.size())
            return 0;
        const qsizetype at = hay.indexOf(pin, from);
        return at < 0 ? 0 : int(at) + 1;
    }
    // A match starting before `from`; it may reach past it.
    if (from < 1)
        return 0;
    // Starting one lower excludes a match at from itself: with from 5 the highest start tried is
    // 4, and a hit there returns 5.
    const qsizetype at = hay.lastIndexOf(pin, qMin<qsizetype>(from - 1, hay.size()));
    return at < 0 ? 0 : int(at) + 1;
}
