/*
 * Turns a word into one line of a dictionary and checks beforehand that the line can be written.
 * entryText puts headword, reading and pronunciation in without quoting or escaping, so
 * entryProblem has to pass first. Costs are held as integers: parseCost reads the typed text and
 * costText writes it back, both counting JUMAN weights in tenths. The two problem functions return
 * a message for the user, or an empty string.
 */
#include "DictionaryEntry.h"

#include "common/AnsiFunc.h"
#include "common/ShiftJis.h"

#include <QRegularExpression>

namespace {

// breakfast/core/Limits.h: kMaxWordCost, a JUMAN weight counting in tenths.
constexpr qint64 kMaxWordCost = 65535;
// breakfast/core/Limits.h: kMaxSurfaceBytes, the longest headword the analyzer looks up.
constexpr int kLongestHeadword = 255;

QString costRangeMessage(DictionaryDialect dialect)
{
    return dialect == DictionaryDialect::Juman
               ? QStringLiteral("重みは 0 から 6553.5 までの数（小数は 1 桁まで）で入力してください。")
               : QStringLiteral("コストは 0 から 65535 までの整数で入力してください。");
}

// The first character of `text` that CP932 cannot hold; 0 when it holds them all.
char32_t firstWithoutShiftJis(const QString &text)
{
    cp932::EncodeStats stats;
    // Encoded only for the statistics; the bytes are dropped.
    toShiftJis(text, &stats);
    return stats.ok() ? 0 : stats.firstUnmappableChar;
}

// Blanks, parentheses, quotes, ";" and the backslash would change what the dictionary's
// lists say.
bool breaksTheList(const QString &text)
{
    static const QRegularExpression special(QStringLiteral("[\\s()\";\\\\]"));
    return text.contains(special);
}

} // namespace

QString costText(DictionaryDialect dialect, qint64 cost)
{
    if (dialect == DictionaryDialect::ChaSen)
        return QString::number(cost);
    // For JUMAN 16 becomes "1.6" and 20 becomes "2", both of which parseCost reads back to the
    // same number.
    return cost % 10 == 0 ? QString::number(cost / 10) : QStringLiteral("%1.%2").arg(cost / 10).arg(cost % 10);
}

std::optional<qint64> parseCost(DictionaryDialect dialect, const QString &text)
{
    // The digit limits keep the conversions below far from overflow. No sign is admitted, so only
    // the upper bound is left to test.
    static const QRegularExpression whole(QStringLiteral("^[0-9]{1,6}$"));
    static const QRegularExpression tenths(QStringLiteral("^([0-9]{1,5})(?:\\.([0-9]))?$"));
    const QString t = text.trimmed();
    qint64 value = 0;
    if (dialect == DictionaryDialect::ChaSen) {
        if (!whole.match(t).hasMatch())
            return std::nullopt;
        value = t.toLongLong();
    } else {
        const QRegularExpressionMatch m = tenths.match(t);
        if (!m.hasMatch())
            return std::nullopt;
        // "1.6" gives 1 * 10 + 6 = 16; "2" has no second group and gives 20. "6553.5" reaches
        // 65535 exactly, and "6553.6" is refused below.
        value = m.captured(1).toLongLong() * 10 + (m.captured(2).isEmpty() ? 0 : m.captured(2).toLongLong());
    }
    if (value > kMaxWordCost)
        return std::nullopt;
    return value;
}

QString entryText(DictionaryDialect dialect, const DictionaryEntry &e)
{
    const bool conjugates = !e.type.isEmpty();
    // A form left over on a word without a type is ignored.
    const bool oneForm = conjugates && !e.form.isEmpty() && e.form != QLatin1String("*");
    if (dialect == DictionaryDialect::ChaSen) {
        // One arg call with all the strings replaces the markers in a single pass, so a "%1"
        // inside a headword is not taken for a marker.
        QString text = QStringLiteral("(品詞 (%1)) ((見出し語 (%2 %3)) (読み %4)")
                           .arg(e.posNames.join(u' '), e.headword, costText(dialect, e.cost), e.reading);
        if (!e.pron.isEmpty())
            text += QStringLiteral(" (発音 %1)").arg(e.pron);
        if (conjugates)
            text += QStringLiteral(" (活用型 %1)").arg(e.type);
        if (oneForm)
            text += QStringLiteral(" (活用形 %1)").arg(e.form);
        return text + QStringLiteral(" )");
    }
    // JUMAN: (part (subpart (attributes))), or (part (attributes)) for a part without subparts.
    QString attributes = QStringLiteral("((読み %1) (見出し語 (%2 %3))").arg(e.reading, e.headword, costText(dialect, e.cost));
    if (conjugates)
        attributes += QStringLiteral(" (活用型 %1)").arg(e.type);
    if (oneForm)
        attributes += QStringLiteral(" (活用形 %1)").arg(e.form);
    attributes += u')';
    QString text = attributes;
    // Wraps from the innermost name outwards: for 名詞, 普通名詞 the attributes first go into (普通名詞 …),
    // then that into (名詞 …).
    for (qsizetype i = e.posNames.size() - 1; i >= 0; --i)
        text = QStringLiteral("(%1 %2)").arg(e.posNames[i], text);
    return text;
}

QString entryProblem(const DictionaryEntry &e)
{
    struct Field {
        const QString &text;
        const char16_t *name;
        bool required;
    };
    const Field fields[] = {{e.headword, u"見出し語", true}, {e.reading, u"読み", true}, {e.pron, u"発音", false}};
    // The first problem found is returned, in the order of the fields. An empty pronunciation
    // passes all three tests.
    for (const Field &f : fields) {
        const QString name = QString::fromUtf16(f.name);
        if (f.required && f.text.trimmed().isEmpty())
            return name + QStringLiteral("を入力してください。");
        if (const char32_t missing = firstWithoutShiftJis(f.text))
            return QStringLiteral("%1の「%2」(U+%3) は Shift-JIS にない文字です。別の字にしてください。")
                .arg(name, QString::fromUcs4(&missing, 1), QString::number(quint32(missing), 16).toUpper().rightJustified(4, u'0'));
        if (breaksTheList(f.text))
            return name + QStringLiteral("に空白、括弧、引用符、「;」、「\\」は使えません。");
    }
    // Comes after the loop, when every character is known to fit Shift-JIS. 127 full-width
    // characters take 254 bytes and pass; 128 take 256 and do not.
    if (AnsiLenB(e.headword) > kLongestHeadword)
        return QStringLiteral("見出し語が長すぎます（Shift-JIS で %1 バイト）。解析プログラムが引ける見出し語は %2 バイト（全角で %3 文字）までです。")
            .arg(AnsiLenB(e.headword))
            .arg(kLongestHeadword)
            .arg(kLongestHeadword / 2);
    if (e.posNames.isEmpty())
        return QStringLiteral("品詞を選んでください。");
    return QString();
}

QString costProblem(DictionaryDialect dialect, const QString &text)
{
    // Tests whether there is a value, not the value itself, so a cost of 0 is accepted.
    return parseCost(dialect, text) ? QString() : costRangeMessage(dialect);
}
