#include "EntryProposal.h"

namespace {

// The list shows an unknown word as "未定義" in the part-of-speech column and "未定義語" in
// the reading's.
const QString kUnknownPos = QStringLiteral("未定義");
const QString kUnknownWord = QStringLiteral("未定義語");

// The output writes "*" for an empty field.
QString field(const QString &text)
{
    return text == QLatin1String("*") ? QString() : text;
}

bool isKatakana(const QString &text)
{
    if (text.isEmpty())
        return false;
    for (const QChar c : text)
        if (!((c >= u'\u30A1' && c <= u'\u30FA') || c == u'\u30FC'))
            return false;
    return true;
}

// The reading of the basic form from the reading of `form`: the form's ending replaced by
// the basic form's. JUMAN writes some endings in kanji (来た, 来る), with their readings
// beside them; a reading that ends in neither stays as it is.
QString basicReading(const QString &reading, const QString &formTail, const QString &basicTail)
{
    if (!reading.endsWith(formTail))
        return reading;
    return reading.left(reading.size() - formTail.size()) + basicTail;
}

} // namespace

bool isUnknownWordRow(const ResultRow &row)
{
    if (row[0].isEmpty())
        return false;
    // The JUMAN dialect prints an unknown word as a morpheme of its subcategory:
    // "(未定義語-カタカナ)" in the part-of-speech column.
    return (row[1] == kUnknownPos && row[2] == kUnknownWord) || row[1] == QStringLiteral("(未定義語)") ||
           row[1].startsWith(QStringLiteral("(未定義語-"));
}

bool isWordRow(const ResultRow &row)
{
    return isUnknownWordRow(row) || (!row[0].isEmpty() && row[1].startsWith(u'(') && row[1].endsWith(u')'));
}

EntryProposal proposeEntry(const ParserCatalogue &catalogue, const ResultRow &row)
{
    EntryProposal p;
    DictionaryEntry &e = p.entry;
    const bool juman = catalogue.dialect == DictionaryDialect::Juman;
    if (isUnknownWordRow(row)) {
        p.pos = catalogue.posIndex(juman ? QStringLiteral("名詞-普通名詞") : QStringLiteral("名詞-一般"));
        e.headword = row[0];
        e.reading = isKatakana(row[0]) ? row[0] : QString();
    } else {
        // "(動詞-自立:五段・カ行:連用タ接続)": the path, then the type and form of a conjugating word.
        const QStringList parts = row[1].mid(1, row[1].size() - 2).split(u':');
        p.pos = catalogue.posIndex(parts.value(0));
        p.type = parts.size() >= 3 ? catalogue.typeIndex(parts[1]) : -1;
        e.headword = row[0];
        e.reading = field(row[2]);
        e.pron = field(row[4]);
        if (p.type >= 0) {
            const CatalogueType &type = catalogue.types[p.type];
            const int f = type.formIndex(parts[2]);
            if (f >= 0 && type.basicForm >= 0 && type.basicForm < type.forms.size()) {
                const CatalogueForm &form = type.forms[f];
                const CatalogueForm &basic = type.forms[type.basicForm];
                e.headword = field(row[3]).isEmpty() ? row[0] : field(row[3]);
                const QString reading = e.reading;
                e.reading = reading.endsWith(form.reading) ? basicReading(reading, form.reading, basic.reading)
                                                           : basicReading(reading, form.ending, basic.reading);
                e.pron = e.pron.endsWith(form.pron) ? basicReading(e.pron, form.pron, basic.pron)
                                                    : basicReading(e.pron, form.ending, basic.pron);
            }
            e.type = type.name;
        }
    }
    if (juman)
        e.pron.clear(); // JUMAN's dictionaries have no pronunciation: it is the reading
    if (p.pos >= 0) {
        const CataloguePos &pos = catalogue.partsOfSpeech[p.pos];
        e.posNames = pos.names;
        e.cost = pos.defaultCost;
        if (!pos.conjugates) {
            p.type = -1;
            e.type.clear();
        } else if (p.type < 0 && !pos.types.isEmpty()) {
            p.type = pos.types.first();
            e.type = catalogue.types[p.type].name;
        }
    } else {
        e.cost = ParserCatalogue::fallbackCost(catalogue.dialect);
    }
    e.form = QStringLiteral("*");
    return p;
}
