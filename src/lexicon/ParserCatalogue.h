// What the current parser knows of its grammar, for adding a word to a dictionary: its
// dialect, its parts of speech (which conjugate, the conjugation types each may take), each
// type's forms with their endings, and a default cost per part of speech. Read from the
// parser's own files in lib (pct and sys.dic.rcd), so that the choices offered are exactly
// the ones its build tools accept.
#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

enum class DictionaryDialect { ChaSen, Juman };

struct CatalogueForm {
    QString name, ending, reading, pron; // an empty ending is written "*" in the rule files
};

struct CatalogueType {
    QString name;
    int basicForm = 0; // the form a headword is written in
    QList<CatalogueForm> forms;
    int formIndex(const QString &name) const;
};

struct CataloguePos {
    QString path;      // the names joined by "-", as the analyzer prints them: 名詞-一般
    QStringList names; // 名詞, 一般
    int id = -1;       // the number the parser's records carry
    bool conjugates = false;
    QList<int> types;  // indexes into ParserCatalogue::types
    qint64 defaultCost = 0; // ChaSen: a cost; JUMAN: a weight in tenths
};

class ParserCatalogue {
public:
    DictionaryDialect dialect = DictionaryDialect::ChaSen;
    // The parts of speech a dictionary entry may name: the leaves of the grammar, without the
    // sentence ends, JUMAN's compounds and unknown words.
    QList<CataloguePos> partsOfSpeech;
    QList<CatalogueType> types;

    int posIndex(const QString &path) const;
    int typeIndex(const QString &name) const;

    // The catalogue of the parser in `libFolder`; false with a message for the user when its
    // table cannot be read. The default costs are worked out once for each build of the
    // parser (the records' size and time tell one build from another).
    static bool load(const QString &libFolder, ParserCatalogue &catalogue, QString *error);

    // From the table's text alone; the costs are then the fallback ones.
    static bool parseTable(const QString &text, ParserCatalogue &catalogue, QString *error);
    // The median cost of each part of speech's records (by record number), from the bytes of
    // a sealed record file; none for a file that is not one.
    static QHash<int, qint64> medianCosts(const QByteArray &records);
    // Where a part of speech has no record: a middling cost (JUMAN: the weight 1).
    static qint64 fallbackCost(DictionaryDialect dialect);
};
