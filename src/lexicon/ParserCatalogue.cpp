#include "ParserCatalogue.h"

#include "common/TextFile.h"
#include "core/Records.h"
#include "core/SealedFile.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QtEndian>
#include <algorithm>
#include <map>

namespace {

// A sealed parser file (core/SealedFile.h): 8 bytes of magic, u32 version, u32 zero, u64
// payload size, u64 checksum; then the payload. A record (core/Records.h): u16 length, u16
// surface length, u16 class, u16 part of speech, i16 type, i16 form, i32 cost, three u16
// string lengths, then the strings. The analyzer's own sizes and version are used, so that a
// change of the format cannot be misread here.
constexpr qsizetype kSealHeader = qsizetype(bf::kSealHeader);
constexpr qsizetype kRecordHeader = qsizetype(bf::kRecordHeader);
constexpr quint16 kCompoundPos = bf::kCompoundPos;

quint16 u16At(const char *p) { return qFromLittleEndian<quint16>(p); }

// Parts of speech no dictionary entry names.
bool isEntryPos(const QStringList &names)
{
    static const QSet<QString> excluded{QStringLiteral("文頭"), QStringLiteral("文末"), QStringLiteral("連語"),
                                        QStringLiteral("未定義語")};
    return !names.isEmpty() && !excluded.contains(names.first());
}

struct CachedCosts {
    QString path;
    qint64 size = -1;
    QDateTime modified;
    QHash<int, qint64> costs;
};

} // namespace

int CatalogueType::formIndex(const QString &n) const
{
    for (int i = 0; i < forms.size(); ++i)
        if (forms[i].name == n)
            return i;
    return -1;
}

int ParserCatalogue::posIndex(const QString &path) const
{
    for (int i = 0; i < partsOfSpeech.size(); ++i)
        if (partsOfSpeech[i].path == path)
            return i;
    return -1;
}

int ParserCatalogue::typeIndex(const QString &name) const
{
    for (int i = 0; i < types.size(); ++i)
        if (types[i].name == name)
            return i;
    return -1;
}

qint64 ParserCatalogue::fallbackCost(DictionaryDialect dialect)
{
    return dialect == DictionaryDialect::Juman ? 10 : 5000;
}

bool ParserCatalogue::parseTable(const QString &text, ParserCatalogue &catalogue, QString *error)
{
    catalogue = ParserCatalogue();
    struct Pos {
        int parent = -1;
        bool conjugates = false;
        QString path;
    };
    std::map<int, Pos> pos;
    std::map<int, QList<int>> typesOf; // by part of speech number
    std::map<int, int> typeAt;         // the table's type number -> index in types
    QSet<int> parents;
    bool dialectSeen = false;
    for (const QString &line : splitTextLines(text)) {
        const QStringList f = line.split(u'\t');
        const QString &what = f.first();
        if (what == QLatin1String("checksum"))
            break;
        if (what == QLatin1String("dialect") && f.size() >= 2) {
            dialectSeen = true;
            catalogue.dialect = f[1] == QLatin1String("juman") ? DictionaryDialect::Juman : DictionaryDialect::ChaSen;
        } else if (what == QLatin1String("pos") && f.size() >= 5) {
            Pos p{f[2].toInt(), f[3] == QLatin1String("1"), f[4]};
            parents.insert(p.parent);
            pos[f[1].toInt()] = p;
        } else if (what == QLatin1String("ctype") && f.size() >= 4) {
            CatalogueType t;
            t.name = f[3];
            t.basicForm = f[2].toInt();
            typeAt[f[1].toInt()] = int(catalogue.types.size());
            catalogue.types.append(t);
        } else if (what == QLatin1String("form") && f.size() >= 6) {
            const auto at = typeAt.find(f[1].toInt());
            if (at != typeAt.end())
                catalogue.types[at->second].forms.append(CatalogueForm{f[2], f[3], f[4], f[5]});
        } else if (what == QLatin1String("ctypes") && f.size() >= 2) {
            QList<int> list;
            for (qsizetype i = 2; i < f.size(); ++i) {
                const auto at = typeAt.find(f[i].toInt());
                if (at != typeAt.end())
                    list.append(at->second);
            }
            typesOf[f[1].toInt()] = list;
        }
    }
    if (!dialectSeen || pos.empty()) {
        if (error)
            *error = QStringLiteral("品詞表に品詞がありません。");
        return false;
    }
    for (const auto &[id, p] : pos) {
        const QStringList names = p.path.split(u'-');
        if (parents.contains(id) || !isEntryPos(names))
            continue;
        CataloguePos c;
        c.id = id;
        c.path = p.path;
        c.names = names;
        c.conjugates = p.conjugates;
        c.defaultCost = fallbackCost(catalogue.dialect);
        if (c.conjugates) {
            // The types a part of speech may take are listed for it or for the nearest part
            // of speech above it that has a list; with none, every type.
            for (int at = id; at >= 0; at = pos.count(at) ? pos[at].parent : -1) {
                if (typesOf.count(at)) {
                    c.types = typesOf[at];
                    break;
                }
            }
            if (c.types.isEmpty())
                for (int i = 0; i < catalogue.types.size(); ++i)
                    c.types.append(i);
        }
        catalogue.partsOfSpeech.append(c);
    }
    return true;
}

QHash<int, qint64> ParserCatalogue::medianCosts(const QByteArray &records)
{
    QHash<int, qint64> medians;
    if (records.size() < kSealHeader || !records.startsWith(QByteArrayLiteral("BFREC\0\0\0")) ||
        qFromLittleEndian<quint32>(records.constData() + 8) != bf::kSealVersion)
        return medians; // records of another format: no proposal rather than a wrong one
    const quint64 payload = qFromLittleEndian<quint64>(records.constData() + 16);
    if (payload > quint64(records.size() - kSealHeader))
        return medians;
    const char *data = records.constData() + kSealHeader;
    const qsizetype size = qsizetype(payload);
    QHash<int, QList<qint32>> costs;
    for (qsizetype at = 0; at + kRecordHeader <= size;) {
        const char *p = data + at;
        const quint16 length = u16At(p);
        if (length < kRecordHeader || at + length > size)
            break; // damaged: what was read so far stands
        const quint16 posId = u16At(p + 6);
        if (posId != kCompoundPos)
            costs[posId].append(qFromLittleEndian<qint32>(p + 12));
        at += length;
    }
    for (auto it = costs.begin(); it != costs.end(); ++it) {
        QList<qint32> &list = it.value();
        const qsizetype middle = list.size() / 2;
        std::nth_element(list.begin(), list.begin() + middle, list.end());
        medians.insert(it.key(), list[middle]);
    }
    return medians;
}

bool ParserCatalogue::load(const QString &libFolder, ParserCatalogue &catalogue, QString *error)
{
    const QDir lib(libFolder);
    const QString tablePath = lib.filePath(QStringLiteral("pct"));
    TextFileContent table;
    QString reason;
    if (!readTextFile(tablePath, table, &reason) || !parseTable(table.text, catalogue, &reason)) {
        if (error)
            *error = tablePath + QStringLiteral(" を読めません。パーザーを作ってから登録してください。\r\n") + reason;
        return false;
    }
    // Reading every record of a large dictionary takes a moment: once per build is enough.
    static CachedCosts cache;
    const QFileInfo records(lib.filePath(QStringLiteral("sys.dic.rcd")));
    if (cache.path != records.absoluteFilePath() || cache.size != records.size() ||
        cache.modified != records.lastModified()) {
        QByteArray bytes;
        cache.costs = readFileBytes(records.absoluteFilePath(), bytes, nullptr) ? medianCosts(bytes)
                                                                                : QHash<int, qint64>();
        cache.path = records.absoluteFilePath();
        cache.size = records.size();
        cache.modified = records.lastModified();
    }
    for (CataloguePos &p : catalogue.partsOfSpeech)
        p.defaultCost = cache.costs.value(p.id, fallbackCost(catalogue.dialect));
    return true;
}
