// A damaged parser folder (a copy cut short, a flipped byte, a file of an older build) and
// parser files whose checksums are right but whose numbers are not: the analyzer and the
// tools refuse each with a message and exit 1, leave no output, and a damage after a start
// that verified the parser is found all the same.
#include "BreakfastFixture.h"
#include "core/SealedFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>
#include <functional>

#include <sys/stat.h>

using namespace breakfast;

namespace {

// A damage done to the parser files of a lib folder.
using Damage = std::function<void(const QString &lib)>;

// The view borrows the array's bytes and copies nothing. A temporary passed in lives until the end
// of the full expression, so a result kept longer has to go through bytes() first.
std::string_view view(const QByteArray &b)
{
    return std::string_view(b.constData(), std::size_t(b.size()));
}

// Makes a copy that owns its bytes, so the result outlives the buffer the view pointed into and
// can be changed in place.
QByteArray bytes(std::string_view s)
{
    return QByteArray(s.data(), qsizetype(s.size()));
}

void put(const QString &path, const QByteArray &b)
{
    // Truncate drops the old content, so a shorter array leaves no tail of the longer file behind.
    // The Qt Test macros return from this helper only: a failed write is recorded, but the caller
    // runs on.
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(b), b.size());
}

QString in(const QString &lib, const char *name)
{
    return QDir(lib).filePath(QLatin1String(name));
}

// Takes a sealed file apart. It has to run before the file is damaged, since the damages look up
// their positions in the payload or change the payload and seal it again.
QByteArray payloadOf(const QByteArray &file, bf::SealKind kind)
{
    return bytes(bf::openSealedFile(view(file), kind, "file", false).payload);
}

// Puts a fresh header and checksum around a changed payload, the counterpart of payloadOf().
QByteArray sealed(bf::SealKind kind, const QByteArray &payload)
{
    return bytes(bf::sealed(kind, view(payload)));
}

// Writes four bytes in place, lowest first, whatever the machine's byte order: 0x7FFFFFF0 becomes
// F0 FF FF 7F. The array must already reach to at + 4; nothing is appended.
void put32(QByteArray &b, qsizetype at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = char((v >> (8 * i)) & 0xFF);
}

std::uint32_t get32(const QByteArray &b, qsizetype at)
{
    // Reads what put32() writes, from the highest byte down. Without the cast to unsigned char, a
    // byte such as 0xF0 could be widened as a negative number and set all the bits above it.
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | static_cast<unsigned char>(b[at + i]);
    return v;
}

// Damages that keep the checksums right: the payload changed, then sealed again.
Damage resealed(const char *name, bf::SealKind kind, std::function<void(QByteArray &payload)> change)
{
    // Everything is captured by value, because the damage is stored in a test row and runs only
    // after the function that made the row has returned. The name is kept as a bare pointer, so it
    // must be a string literal.
    return [=](const QString &lib) {
        QByteArray payload = payloadOf(readAll(in(lib, name)), kind);
        change(payload);
        put(in(lib, name), sealed(kind, payload));
    };
}

// The records changed and sealed again, and the index tied to them anew, so that only the
// change itself is wrong.
Damage resealedRecords(std::function<void(QByteArray &payload)> change)
{
    return [=](const QString &lib) {
        QByteArray records = payloadOf(readAll(in(lib, "sys.dic.rcd")), bf::SealKind::Records);
        change(records);
        put(in(lib, "sys.dic.rcd"), sealed(bf::SealKind::Records, records));
        QByteArray index = payloadOf(readAll(in(lib, "sys.dic.idx")), bf::SealKind::Index);
        // The first eight bytes of the index payload hold the checksum of the records payload, low
        // word first. It is taken after the change; with the old sum left in place, the analyzer
        // would report records of another build instead of the change under test.
        const std::uint64_t sum = bf::checksum(view(records));
        put32(index, 0, std::uint32_t(sum));
        put32(index, 4, std::uint32_t(sum >> 32));
        put(in(lib, "sys.dic.idx"), sealed(bf::SealKind::Index, index));
    };
}

// The index's parts: its counts, where its tokens and its trie start.
struct IndexLayout {
    // The members are initialised in the order declared here, so the counts must stand before the
    // positions computed from them. With 10 pairs and 12 tokens, the tokens start at 24 + 8 * 10 =
    // 104 and the trie at 104 + 16 * 12 = 296. The positions count from the payload, without the
    // file's 32-byte header.
    std::uint32_t pairs, units, tokens;
    qsizetype tokenAt, trieAt;
    explicit IndexLayout(const QByteArray &p)
        : pairs(get32(p, 8)), units(get32(p, 12)), tokens(get32(p, 16)), tokenAt(24 + 8 * qsizetype(pairs)),
          trieAt(tokenAt + 16 * qsizetype(tokens))
    {
    }
};

// A line of the part-of-speech table changed, the checksum line written anew.
Damage resealedTable(const QByteArray &starting, std::function<QByteArray(const QList<QByteArray> &fields)> change)
{
    return [=](const QString &lib) {
        const QByteArray text = bytes(bf::openSealedText(view(readAll(in(lib, "pct"))), "pct"));
        QList<QByteArray> lines = text.split('\n');
        // Only the first line with the prefix is changed. A prefix such as "pos\t1\t" ends in a
        // tab so that it does not match number 10 or 11 as well.
        bool found = false;
        for (QByteArray &line : lines) {
            if (!found && line.startsWith(starting)) {
                line = change(line.split('\t'));
                found = true;
            }
        }
        // A prefix that matches nothing fails the row here, before anything is written, so a
        // change in the table's layout cannot pass unnoticed.
        QVERIFY2(found, starting.constData());
        put(in(lib, "pct"), bytes(bf::sealedText(view(lines.join('\n')))));
    };
}

// The place is given as a fraction, so one row works for files of different sizes. In a file of
// 133 bytes, 0.0 is byte 32, 0.5 is 100 * 0.5 + 32 = 82 and 1.0 is byte 132, the last. The
// exclusive or with 0x20 changes the byte whatever it was.
Damage flipByte(const char *name, double where)
{
    return [=](const QString &lib) {
        QByteArray b = readAll(in(lib, name));
        const qsizetype at = qsizetype(double(b.size() - 33) * where) + 32; // from the payload's first byte to the last
        b[at] = char(b[at] ^ 0x20);
        put(in(lib, name), b);
    };
}

// Keeps the first half of the file, rounded down: 50 bytes of 101. The start stays intact, so the
// refusal has to come from what is missing at the end.
Damage cutShort(const char *name)
{
    return [=](const QString &lib) { put(in(lib, name), readAll(in(lib, name)).left(readAll(in(lib, name)).size() / 2)); };
}

// The two-byte counterpart of put32(), low byte first: 0xFFF0 becomes F0 FF.
void put16(QByteArray &b, qsizetype at, std::uint16_t v)
{
    b[at] = char(v & 0xFF);
    b[at + 1] = char(v >> 8);
}

// The stamp of an earlier check made to vouch for the files as they are now, as a stamp
// rewritten beside a damaged file, or left by a check on a file system whose times are too
// coarse to tell a rewrite, would.
void stampAsTheyAre(const QString &lib)
{
    // Starts from the stamp already in the folder, so the analyzer must have run there
    // successfully once, and the damage must be done before this call: any later write would
    // change the times again.
    const QByteArray old = bytes(bf::openSealedText(view(readAll(in(lib, "parser.verified"))), "parser.verified"));
    QByteArray text;
    for (const QByteArray &line : old.split('\n')) {
        QList<QByteArray> f = line.split('\t');
        // A file line has eight tab-separated fields: the word file, the path, device, inode,
        // size, modification time, change time and checksum. Other lines pass through unchanged.
        if (f.size() == 8 && f[0] == "file") {
            const QByteArray path = QFile::encodeName(QDir(lib).filePath(QString::fromUtf8(f[1])));
            struct stat st {};
            QCOMPARE(::stat(path.constData(), &st), 0);
            f[2] = QByteArray::number(qulonglong(st.st_dev));
            f[3] = QByteArray::number(qulonglong(st.st_ino));
            f[4] = QByteArray::number(qlonglong(st.st_size));
            // Both times are single numbers in nanoseconds: 2 s and 5 ns give 2000000005. The
            // unsigned 64-bit factor keeps the product from being computed in a narrower type.
            f[5] = QByteArray::number(qulonglong(st.st_mtim.tv_sec) * 1000000000ull + qulonglong(st.st_mtim.tv_nsec));
            f[6] = QByteArray::number(qulonglong(st.st_ctim.tv_sec) * 1000000000ull + qulonglong(st.st_ctim.tv_nsec));
            // The index is the one file whose content the calling test changes, so the other
            // checksums in the stamp still hold. The sum is written as 16 hexadecimal digits with
            // leading zeros: 0xab becomes 00000000000000ab.
            if (f[1] == "./sys.dic.idx")
                f[7] = QByteArray::number(
                           qulonglong(bf::openSealedFile(view(readAll(QString::fromUtf8(path))), bf::SealKind::Index, "idx", false)
                                          .checksum),
                           16)
                           .rightJustified(16, '0');
        }
        text += f.join('\t') + '\n';
    }
    // The loop ends each piece with a newline, the last one too, which is one more than split()
    // took out. Dropping it gives back the line structure of the old text.
    text.chop(1);
    put(in(lib, "parser.verified"), bytes(bf::sealedText(view(text))));
}

} // namespace

// Lets QTest::addColumn and QFETCH carry a Damage as test data. The macro specialises a Qt
// template and so has to stand at global scope, after the unnamed namespace is closed.
Q_DECLARE_METATYPE(Damage)

class tst_DamagedParser : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this once before the first case, and runs none of the cases if it fails.
    void initTestCase();
    void analyzerRefusesADamagedParser_data();
    void analyzerRefusesADamagedParser();
    void damageAfterAVerifiedStartIsFound_data();
    void damageAfterAVerifiedStartIsFound();
    void damageBehindAStampThatMatchesIsFound_data();
    void damageBehindAStampThatMatchesIsFound();
    void toolsRefuseDamagedInput_data();
    void toolsRefuseDamagedInput();

private:
    // A copy of the parser, for one case to damage.
    QString copyOfLib(const QTemporaryDir &work) const;
    // Runs the analyzer inside the folder, so the file names are relative and its messages name
    // files as ./ctb or ./pct.
    Run analyze(const QString &lib) const;
    // The one parser built for the whole run. The cases only read from it and damage copies, so
    // their order does not matter.
    QTemporaryDir m_root;
};

void tst_DamagedParser::initTestCase()
{
    QVERIFY(buildParser(m_root.path(), kChaSen));
}

QString tst_DamagedParser::copyOfLib(const QTemporaryDir &work) const
{
    const QDir from(m_root.filePath(QStringLiteral("lib")));
    const QString lib = work.filePath(QStringLiteral("lib"));
    QDir().mkpath(lib);
    // The stamp stays behind, so the first start in a copy finds none and checks the files in
    // full. This also leaves the name free for the case that puts a folder in its place.
    for (const QString &name : from.entryList(QDir::Files))
        if (name != QLatin1String("parser.verified"))
            QFile::copy(from.filePath(name), QDir(lib).filePath(name));
    // The input for analyze(). The path returned is valid only as long as the caller's temporary
    // folder, which is deleted with its contents when the object goes out of scope.
    put(QDir(lib).filePath(QStringLiteral("temp.txt")), toShiftJis(u"今日は天気です。手紙を書いた。\r\n"));
    return lib;
}

Run tst_DamagedParser::analyze(const QString &lib) const
{
    return run(lib, QStringLiteral("cbf"), {"-j", "-y", "-o", "outtemp.txt", "temp.txt"});
}

// Each row: the damage, the file the refusal names and what it says.
void tst_DamagedParser::analyzerRefusesADamagedParser_data()
{
    QTest::addColumn<Damage>("damage");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("error");
    using K = bf::SealKind;
    const QString again = QStringLiteral("。パーザーを作成し直してください");

    // Damaged copies: the checksum or the size tells.
    QTest::newRow("ctb cut short") << cutShort("ctb") << "ctb" << "途中で切れています" + again;
    QTest::newRow("index cut short") << cutShort("sys.dic.idx") << "sys.dic.idx" << "途中で切れています" + again;
    QTest::newRow("records cut short") << cutShort("sys.dic.rcd") << "sys.dic.rcd" << "途中で切れています" + again;
    QTest::newRow("table cut short") << cutShort("pct") << "pct" << "途中で切れているか壊れています（チェックサムの行がありません）" + again;
    // Only the words common to the refusals are expected here, since the wording can depend on
    // where the flipped byte lies. pct is text without the 32-byte header, so 0% is simply a byte
    // near its start.
    for (const char *name : {"ctb", "sys.dic.rcd", "sys.dic.idx", "pct"})
        for (const double where : {0.0, 0.5, 1.0})
            QTest::addRow("a flipped byte in %s at %.0f%%", name, where * 100)
                << flipByte(name, where) << name << "壊れています";
    QTest::newRow("four changed bytes of the trie's root") << Damage([](const QString &lib) {
        QByteArray b = readAll(in(lib, "sys.dic.idx"));
        // The trie's position counts from the payload, so the 32 bytes of the header are added.
        // The file is not sealed again, and the checksum must catch this; the same value under a
        // right checksum is a later row, with another message.
        const qsizetype root = 32 + IndexLayout(payloadOf(b, K::Index)).trieAt;
        put32(b, root, 0x7FFFFFF0);
        put(in(lib, "sys.dic.idx"), b);
    }) << "sys.dic.idx" << "壊れています（チェックサムが合いません）" + again;
    QTest::newRow("bytes after the end") << Damage([](const QString &lib) {
        put(in(lib, "ctb"), readAll(in(lib, "ctb")) + QByteArray(8, '\0'));
    }) << "ctb" << "壊れています（終わりの後ろにまだデータがあります）" + again;

    // Files of an older build, or not parser files at all.
    QTest::newRow("ctb of the old format") << Damage([](const QString &lib) {
        // The length 8 is given because the old mark ends in zero bytes, at which a plain string
        // literal would stop. The payload itself is a good one, so only the mark can lead to the
        // refusal.
        put(in(lib, "ctb"), QByteArray("BFCTB2\0\0", 8) + payloadOf(readAll(in(lib, "ctb")), K::ConnectionTable));
    }) << "ctb" << "別の版のツールで作られています" + again;
    QTest::newRow("index of another version") << Damage([](const QString &lib) {
        QByteArray b = readAll(in(lib, "sys.dic.idx"));
        // Byte 8 lies in the header and holds the format version. The refusal must speak of
        // another version, not of damage, though the rest of the file is as it was.
        b[8] = char(bf::kSealVersion + 1);
        put(in(lib, "sys.dic.idx"), b);
    }) << "sys.dic.idx" << "別の版のツールで作られています" + again;
    QTest::newRow("records without a header") << Damage([](const QString &lib) {
        put(in(lib, "sys.dic.rcd"), payloadOf(readAll(in(lib, "sys.dic.rcd")), K::Records));
    }) << "sys.dic.rcd" << "辞書のレコードではありません" + again;
    QTest::newRow("table of the old format") << Damage([](const QString &lib) {
        QByteArray text = bytes(bf::openSealedText(view(readAll(in(lib, "pct"))), "pct"));
        // Puts version 1 in the first line and writes the text without a new checksum line. The
        // version message is expected all the same, so the version has to be judged before the
        // missing checksum.
        put(in(lib, "pct"), text.replace(0, 6, "pct\t1\n"));
    }) << "pct" << "別の版のツールで作られています" + again;
    QTest::newRow("index where the records belong") << Damage([](const QString &lib) {
        // QFile::copy does not overwrite an existing file, so the records must be removed first.
        // The copy is a whole, correctly sealed file, and only its kind is wrong.
        QFile::remove(in(lib, "sys.dic.rcd"));
        QFile::copy(in(lib, "sys.dic.idx"), in(lib, "sys.dic.rcd"));
    }) << "sys.dic.rcd" << "辞書のレコードではありません" + again;
    // The records are sealed correctly here, but the index is not tied to them anew as
    // resealedRecords() does. The sum kept in the index no longer matches, so the refusal names
    // the index and not the file that was changed.
    QTest::newRow("records of another build beside the index")
        << resealed("sys.dic.rcd", K::Records, [](QByteArray &p) { p[p.size() - 1] = char(p.back() ^ 1); })
        << "sys.dic.idx" << "同じフォルダにある辞書のレコードとは別のレコードから作られています" + again;

    // Right checksums, wrong numbers: the part-of-speech table.
    auto field = [](int i, const char *value) {
        // Makes a change for resealedTable() that replaces one field. Field 0 is the word that
        // starts the line, so field(3, "-5") sets the third value after it.
        return [=](QList<QByteArray> f) {
            f[i] = value;
            return f.join('\t');
        };
    };
    QTest::newRow("an end-of-sentence class of -5") << resealedTable("classes\t", field(3, "-5")) << "pct"
                                                    << "連接クラス -5 が範囲外です";
    QTest::newRow("a beginning class of 99999") << resealedTable("classes\t", field(2, "99999")) << "pct"
                                                << "連接クラス 99999 が範囲外です";
    QTest::newRow("an unknown-word class of 99999") << resealedTable("unknown\t", field(2, "99999")) << "pct"
                                                    << "連接クラス 99999 が範囲外です";
    // The expected message includes the line number in pct, so this row must follow when the tiny
    // rule set changes in a way that moves the line.
    QTest::newRow("an unknown-word part of speech of 99999") << resealedTable("unknown\t", field(1, "99999")) << "pct"
                                                             << "pct:67: 品詞 99999 が範囲外です";
    QTest::newRow("a parent after its child") << resealedTable("pos\t1\t", field(2, "7")) << "pct"
                                              << "親の品詞 7 が範囲外です";
    QTest::newRow("a part of speech taking an unknown type") << resealedTable("ctypes\t", field(2, "999")) << "pct"
                                                             << "活用型 999 が範囲外です";
    QTest::newRow("a basic form beyond the type's forms") << resealedTable("ctype\t0\t", field(2, "99")) << "pct"
                                                          << "の基本形がその活用形の中にありません";
    QTest::newRow("a blank part of speech of 99999") << resealedTable("space\t", field(1, "99999")) << "pct"
                                                     << "空白品詞 99999 が範囲外です";
    QTest::newRow("a negative part-of-speech cost") << resealedTable("cost\t", field(2, "-3")) << "pct"
                                                    << "品詞コスト -3 が範囲外です";
    QTest::newRow("a morpheme weight of 70000") << resealedTable("weights\t", field(2, "70000")) << "pct"
                                                << "形態素コスト重み 70000 が範囲外です";
    // Each number passes its own range check at 65535; only the two together are refused. 65535 *
    // 65535 is 4294836225, beyond a signed 32-bit integer.
    const Damage largeCost = resealedTable("cost\t", field(2, "65535"));
    const Damage largeWeights = resealedTable("weights\t", [](const QList<QByteArray> &) { return "weights\t65535\t65535"; });
    QTest::newRow("costs and weights that overflow together")
        << Damage([=](const QString &lib) {
               // Each of the two reads, changes and seals the table by itself. They touch
               // different lines, so the second keeps what the first did.
               largeCost(lib);
               largeWeights(lib);
           })
        << "pct" << "品詞コストと重みを合わせると大きすぎ";

    // The connection table.
    QTest::newRow("a matrix for another class count")
        << resealed("ctb", K::ConnectionTable, [](QByteArray &p) { put32(p, 0, get32(p, 0) + 1); }) << "ctb"
        << "の表ですが、品詞接続情報対応表では";
    // The class count stays as it was and eight bytes are added inside the sealed payload, so the
    // seal's own size is right and the check against the class count has to find them.
    QTest::newRow("a size that does not fit the class count")
        << resealed("ctb", K::ConnectionTable, [](QByteArray &p) { p.append(8, '\0'); }) << "ctb"
        << "壊れています（大きさが連接クラスの数と合いません）";
    // The matrix starts at byte 4, after the class count, with two bytes for each cost. The bytes
    // F9 FF are -7 as a signed 16-bit number, in the cell for class 0 followed by class 0.
    QTest::newRow("a connection cost of -7")
        << resealed("ctb", K::ConnectionTable, [](QByteArray &p) { p[4] = char(-7), p[5] = char(0xFF); }) << "ctb"
        << "連接クラス 0 に続く連接クラス 0 のコストが範囲外です";
    // The analysis reads the packed matrix: one that is not the whole matrix is refused.
    QTest::newRow("a packed matrix that differs from the whole one")
        << resealed("ctb", K::ConnectionTable, [](QByteArray &p) {
               // Taking 8 where the low byte is already 7 makes sure that the cost really changes.
               const qsizetype last = p.size() - 2; // the last packed cost
               p[last] = char(p[last] == 7 ? 8 : 7), p[last + 1] = 0;
           })
        << "ctb" << "のコストが圧縮した行列と元の行列とで違います";
    QTest::newRow("a packed matrix whose rows are out of range")
        << resealed("ctb", K::ConnectionTable, [](QByteArray &p) {
               // The table is the class count n, n * n costs of two bytes, the number of rules,
               // eight bytes for each rule, then the packed matrix. With 10 classes and 3 rules
               // the rule count is at 4 + 200 = 204 and the packed matrix at 204 + 4 + 24 = 232.
               const qsizetype n = get32(p, 0), at = 4 + 2 * n * n, packed = at + 4 + 8 * get32(p, at);
               p[packed + 8] = char(0xFF), p[packed + 9] = char(0xFF); // the row of class 0
           })
        << "ctb" << "連接クラス 0 の圧縮した行列が範囲外です";
    QTest::newRow("a three-position rule naming class 9999")
        << resealed("ctb", K::ConnectionTable, [](QByteArray &p) {
               const qsizetype n = get32(p, 0), at = 4 + 2 * n * n, rules = get32(p, at);
               // The count is raised along with the inserted rule, so that the sizes still agree
               // and only the class number is wrong. The first two bytes, 0F 27, are 0x270F, which
               // is 9999.
               put32(p, at, rules + 1);
               p.insert(at + 4 + 8 * rules, QByteArray("\x0f\x27\x00\x00\x00\x00\x0a\x00", 8)); // before the packed matrix
           })
        << "ctb" << "壊れています（三つ組の規則 ";

    // The index.
    auto token = [](int i, qsizetype field, std::uint32_t value, int width) {
        // Makes a change to token i: the value is written at a byte offset within its 16 bytes,
        // lowest byte first. token(0, 12, 22, 4) sets bytes 12 to 15 of the first token to 16 00
        // 00 00. The two layers of lambda copy their values, as the change runs later.
        return [=](QByteArray &p) {
            const qsizetype at = IndexLayout(p).tokenAt + 16 * i + field;
            for (int k = 0; k < width; ++k)
                p[at + k] = char((value >> (8 * k)) & 0xFF);
        };
    };
    QTest::newRow("a token naming another record") << resealed("sys.dic.idx", K::Index, token(0, 12, 22, 4))
                                                   << "sys.dic.idx" << "トークン 0 の指す先がレコードの始まりではありません";
    // Offset 8 is the token's cost. 7 is a possible cost, so only the comparison with the record
    // can find it.
    QTest::newRow("a token whose numbers are not its record's")
        << resealed("sys.dic.idx", K::Index, token(0, 8, 7, 4)) << "sys.dic.idx" << "トークン 0 がそのレコードと合いません";
    // Token and record agree, and both are out of range.
    auto both = [&](qsizetype recordField, qsizetype tokenField, std::uint32_t value, int width) {
        // A token changed alone could be refused because it differs from its record. Writing the
        // same value into the first record, at the offset that field has there, leaves the range
        // check as the one that must object.
        const Damage records = resealedRecords([=](QByteArray &p) {
            for (int k = 0; k < width; ++k)
                p[recordField + k] = char((value >> (8 * k)) & 0xFF);
        });
        // This reseals the index but leaves its first eight bytes alone, so the tie to the changed
        // records stays valid.
        const Damage index = resealed("sys.dic.idx", K::Index, token(0, tokenField, value, width));
        return Damage([=](const QString &lib) {
            records(lib);
            index(lib);
        });
    };
    QTest::newRow("a class of 65000") << both(4, 0, 65000, 2) << "sys.dic.idx" << "トークン 0 が範囲外です";
    QTest::newRow("a part of speech of 65000") << both(6, 2, 65000, 2) << "sys.dic.idx" << "トークン 0 が範囲外です";
    QTest::newRow("a conjugation form without a type") << both(10, 6, 3, 2) << "sys.dic.idx" << "トークン 0 が範囲外です";
    QTest::newRow("a cost of 70000") << both(12, 8, 70000, 4) << "sys.dic.idx" << "トークン 0 が範囲外です";
    // The pairs start at byte 24 of the payload, eight bytes each. This overwrites the second word
    // of the first pair, the one for surface 0.
    QTest::newRow("a surface beyond the tokens")
        << resealed("sys.dic.idx", K::Index, [](QByteArray &p) { put32(p, 24 + 4, 1000); }) << "sys.dic.idx"
        << "表層形 0 がトークンと合いません";
    // One token more in the count calls for 16 bytes more than the payload has.
    QTest::newRow("counts that do not fit the size")
        << resealed("sys.dic.idx", K::Index, [](QByteArray &p) { put32(p, 16, get32(p, 16) + 1); }) << "sys.dic.idx"
        << "壊れています（大きさが中に書かれた数と合いません）";
    // With the checksum right, following the trie for the first surface is what has to fail, and
    // it must fail with a message and not by reading at the position given.
    QTest::newRow("the trie's root far outside its array")
        << resealed("sys.dic.idx", K::Index, [](QByteArray &p) { put32(p, IndexLayout(p).trieAt, 0x7FFFFFF0); })
        << "sys.dic.idx" << "トライから表層形 0 にたどり着けません";
    QTest::newRow("shifted leaf values") << resealed("sys.dic.idx", K::Index, [](QByteArray &p) {
        const IndexLayout l(p);
        for (std::uint32_t u = 0; u < l.units; ++u) {
            const qsizetype at = l.trieAt + 8 * qsizetype(u);
            const auto base = static_cast<std::int32_t>(get32(p, at));
            // A leaf is a unit whose second word is its own number and whose first word is
            // negative. With 10 pairs, -1 becomes -2 and -9 becomes -10, while -10 stays. Every
            // changed value still names an existing surface, so a range check alone would not
            // notice.
            if (get32(p, at + 4) == u && base < 0 && std::uint32_t(-base) < l.pairs)
                put32(p, at, std::uint32_t(base - 1)); // the next surface's value
        }
    }) << "sys.dic.idx" << "トライから表層形 0 にたどり着けません";
    QTest::newRow("a leaf the index does not know") << resealed("sys.dic.idx", K::Index, [](QByteArray &p) {
        const IndexLayout l(p);
        // Searches from the end for a unit with both words zero and stops before unit 0, the root.
        // The new leaf disturbs no existing path: all surfaces are still found, and only a check
        // of the trie against the index shows the extra one.
        for (std::uint32_t u = l.units - 1; u > 0; --u) {
            const qsizetype at = l.trieAt + 8 * qsizetype(u);
            if (get32(p, at + 4) == 0 && get32(p, at) == 0) { // a free unit made a leaf
                put32(p, at, std::uint32_t(-1));
                put32(p, at + 4, u);
                return;
            }
        }
        QFAIL("the trie has no free unit");
    }) << "sys.dic.idx" << "トライに索引にない表層形があります";

    // The records.
    QTest::newRow("an empty surface") << resealedRecords([](QByteArray &p) {
        // The surface's length is a 16-bit number at byte 2 of the first record. Its bytes are
        // added to the reading's length, so that the total is unchanged: lengths 4 and 6 become 0
        // and 10. Only the low byte is raised, so the sum must stay below 256.
        const std::uint16_t surface = std::uint16_t(std::uint8_t(p[2]) | (std::uint8_t(p[3]) << 8));
        p[2] = p[3] = 0;
        p[16] = char(p[16] + surface); // the reading takes the surface's bytes
    }) << "sys.dic.rcd" << "32 バイト目のレコード: 壊れています" + again;
    QTest::newRow("a reading that points outside its record")
        << resealedRecords([](QByteArray &p) { p[17] = char(p[17] + 1); }) << "sys.dic.rcd"
        << "32 バイト目のレコード: 壊れています" + again;
}

void tst_DamagedParser::analyzerRefusesADamagedParser()
{
    QFETCH(Damage, damage);
    QFETCH(QString, file);
    QFETCH(QString, error);
    QTemporaryDir work;
    const QString lib = copyOfLib(work);
    damage(lib);
    const Run r = analyze(lib);
    QCOMPARE(r.exitCode, 1);
    // The message must begin with the file at fault, not merely mention it. An output file left
    // behind, even an empty one, fails the case.
    QVERIFY2(r.err.startsWith(QStringLiteral("cbf: ./") + file + u':') && r.err.contains(error), qPrintable(r.err));
    QVERIFY(!QFile::exists(QDir(lib).filePath(QStringLiteral("outtemp.txt"))));
}

// Each row: a damage that keeps a file's size, done after a start that verified the parser.
void tst_DamagedParser::damageAfterAVerifiedStartIsFound_data()
{
    QTest::addColumn<Damage>("damage");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("error");
    for (const char *name : {"ctb", "sys.dic.rcd", "sys.dic.idx", "pct"})
        QTest::addRow("a flipped byte in %s", name) << flipByte(name, 0.5) << name << "壊れています（チェックサムが合いません）";
    // The checksum is right again, so the refusal has to come from the full check of the tokens.
    // The stamp of the earlier start must therefore not be accepted for the changed file.
    QTest::newRow("a token naming another record, sealed again")
        << resealed("sys.dic.idx", bf::SealKind::Index, [](QByteArray &p) { put32(p, IndexLayout(p).tokenAt + 12, 22); })
        << "sys.dic.idx" << "トークン 0 の指す先がレコードの始まりではありません";
    QTest::newRow("the same file copied over itself") << Damage([](const QString &lib) {
        const QByteArray b = readAll(in(lib, "sys.dic.idx"));
        QByteArray damaged = b;
        // Byte 40 is byte 8 of the payload, the low byte of the pair count. The file is removed
        // and written anew with its old size, so the size cannot give the change away.
        damaged[40] = char(damaged[40] ^ 1);
        QFile::remove(in(lib, "sys.dic.idx"));
        put(in(lib, "sys.dic.idx"), damaged);
    }) << "sys.dic.idx" << "壊れています（チェックサムが合いません）";
}

void tst_DamagedParser::damageAfterAVerifiedStartIsFound()
{
    QFETCH(Damage, damage);
    QFETCH(QString, file);
    QFETCH(QString, error);
    QTemporaryDir work;
    const QString lib = copyOfLib(work);
    // The copy came without a stamp, so this start makes the full check and leaves the stamp that
    // the rest of the case relies on.
    const Run first = analyze(lib);
    QVERIFY2(first.exitCode == 0, qPrintable(first.err));
    QVERIFY(QFile::exists(in(lib, "parser.verified")));
    const QByteArray expected = readAll(in(lib, "outtemp.txt"));
    const Run second = analyze(lib); // the stamp matches: the same analysis
    QCOMPARE(second.exitCode, 0);
    QCOMPARE(readAll(in(lib, "outtemp.txt")), expected);
    // The good output must go before the damaged run, or the check that no output exists would
    // find this one.
    QFile::remove(in(lib, "outtemp.txt"));

    damage(lib);
    const Run r = analyze(lib);
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.err.startsWith(QStringLiteral("cbf: ./") + file + u':') && r.err.contains(error), qPrintable(r.err));
    QVERIFY(!QFile::exists(in(lib, "outtemp.txt")));

    // A folder where no stamp can be written still analyses.
    QTemporaryDir other;
    const QString clean = copyOfLib(other);
    // A folder with the stamp's name keeps the analyzer from writing a file there. Failing to save
    // the stamp must cost neither the exit code nor the result.
    QVERIFY(QDir(clean).mkdir(QStringLiteral("parser.verified")));
    const Run unstamped = analyze(clean);
    QVERIFY2(unstamped.exitCode == 0, qPrintable(unstamped.err));
    QCOMPARE(readAll(in(clean, "outtemp.txt")), expected);
}

// Each row: a token of the index changed so that it reads outside the tables or the records,
// sealed again, with a stamp beside it that vouches for the files as they now are. What the
// analysis reads of a token is checked at every start: it refuses, never crashes.
void tst_DamagedParser::damageBehindAStampThatMatchesIsFound_data()
{
    QTest::addColumn<qsizetype>("field"); // the byte of the first token changed
    QTest::addColumn<int>("width");
    // A signed 64-bit column holds both -5 and 0x7FFFFFF0; the test narrows the value to the width
    // of the field.
    QTest::addColumn<qint64>("value");
    QTest::newRow("a connection class past the table") << qsizetype(0) << 2 << qint64(0xFFFF);
    QTest::newRow("a part of speech past the grammar") << qsizetype(2) << 2 << qint64(0xFFF0);
    QTest::newRow("a conjugation type past the grammar") << qsizetype(4) << 2 << qint64(0x7FFF);
    QTest::newRow("a cost below nothing") << qsizetype(8) << 4 << qint64(-5);
    QTest::newRow("a record past the records") << qsizetype(12) << 4 << qint64(0x7FFFFFF0);
}

void tst_DamagedParser::damageBehindAStampThatMatchesIsFound()
{
    QFETCH(qsizetype, field);
    QFETCH(int, width);
    QFETCH(qint64, value);
    QTemporaryDir work;
    const QString lib = copyOfLib(work);
    // stampAsTheyAre() rewrites an existing stamp, and this start is what creates it.
    const Run first = analyze(lib);
    QVERIFY2(first.exitCode == 0, qPrintable(first.err));
    QFile::remove(in(lib, "outtemp.txt"));
    // Capturing by reference is fine here, unlike in the test rows, because the damage is applied
    // at once by the call at the end of the statement.
    resealed("sys.dic.idx", bf::SealKind::Index, [&](QByteArray &p) {
        const qsizetype at = IndexLayout(p).tokenAt + field;
        if (width == 2)
            put16(p, at, std::uint16_t(value));
        else
            put32(p, at, std::uint32_t(value));
    })(lib);
    stampAsTheyAre(lib);
    const Run r = analyze(lib);
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.err.startsWith(QStringLiteral("cbf: ./sys.dic.idx:")) && r.err.contains(QStringLiteral("トークン 0 が範囲外です")),
             qPrintable(r.err));
    QVERIFY(!QFile::exists(in(lib, "outtemp.txt")));
}

// Each row: a tool, its arguments and standard input in a folder holding the parser's files
// (damaged as the row says), and what standard error must say. Nothing goes to standard
// output.
void tst_DamagedParser::toolsRefuseDamagedInput_data()
{
    QTest::addColumn<Damage>("damage");
    QTest::addColumn<QString>("tool");
    QTest::addColumn<QStringList>("args");
    // An input that starts with @ names a file in the folder whose bytes become standard input. In
    // the error, %offset stands for the number that the damage wrote to the file named offset.
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("error");
    const QString again = QStringLiteral("。パーザーを作成し直してください");
    const QString cforms = kChaSen.folder + kChaSen.katuyou;
    QTest::newRow("records cut short") << cutShort("sys.dic.bin") << "srtbnr" << QStringList{"-u", "sys.dic.bin"} << ""
                                       << "sys.dic.bin: 0 バイト目のレコード: 途中で切れています" + again;
    QTest::newRow("the second dictionary's records damaged") << Damage([](const QString &lib) {
        const QByteArray one = readAll(in(lib, "sys.dic.bin"));
        QByteArray two = one;
        two[two.size() - 9] = char(two[two.size() - 9] ^ 0x20);
        // Two dictionaries end to end, the first one whole. The message must give the place where
        // the second starts: after a first one of 5000 bytes, byte 5000.
        put(in(lib, "sys.dic.bin"), one + two);
        put(in(lib, "offset"), QByteArray::number(one.size()));
    }) << "srtbnr" << QStringList{"-u", "sys.dic.bin"} << ""
       << "sys.dic.bin: %offset バイト目のレコード: 壊れています（チェックサムが合いません）" + again;
    QTest::newRow("records of the old format") << Damage([](const QString &lib) {
        // The records reach the tool through standard input, so the message names that instead of
        // a file.
        put(in(lib, "sys.dic.rcd"), payloadOf(readAll(in(lib, "sys.dic.rcd")), bf::SealKind::Records));
    }) << "trcrtid" << QStringList{"-q"} << "@sys.dic.rcd" << "standard input: 辞書のレコードではありません" + again;
    QTest::newRow("a damaged table") << flipByte("pct", 0.5) << "nkpct2sm" << QStringList{"pct"} << ""
                                     << "pct: 壊れています（チェックサムが合いません）" + again;
    QTest::newRow("a table of the old format") << Damage([](const QString &lib) {
        QByteArray text = bytes(bf::openSealedText(view(readAll(in(lib, "pct"))), "pct"));
        put(in(lib, "pct"), text.replace(0, 6, "pct\t1\n"));
    }) << "nkj2tsv" << QStringList{cforms, "pct"} << "" << "pct: 別の版のツールで作られています" + again;
    QTest::newRow("a record longer than 65535 bytes")
        << Damage([](const QString &lib) {
               const QByteArray entry = toShiftJis(u"今日\t名詞-一般\t*\t*\t0\t10\t") + QByteArray(70000, 'a') + "\t*\t*\r\n";
               put(in(lib, "entries"), toShiftJis(u"天気\t名詞-一般\t*\t*\t0\t10\tテンキ\t天気\tテンキ\r\n") + entry);
           })
        << "nktxt2bn" << QStringList{"-S", "sym"} << "@entries"
        << "standard input:2: 辞書のレコードが 65535 バイトを超えています";
}

void tst_DamagedParser::toolsRefuseDamagedInput()
{
    QFETCH(Damage, damage);
    QFETCH(QString, tool);
    QFETCH(QStringList, args);
    QFETCH(QString, input);
    QFETCH(QString, error);
    QTemporaryDir work;
    const QString lib = copyOfLib(work);
    damage(lib);
    // The size of the dictionary is known only once the damage has run, so the number is filled in
    // here. Rows without %offset keep their text.
    error.replace(QStringLiteral("%offset"), QString::fromLatin1(readAll(in(lib, "offset"))));
    const QByteArray stdinBytes = input.startsWith(u'@') ? readAll(QDir(lib).filePath(input.mid(1))) : input.toUtf8();
    const Run r = run(lib, tool, args, stdinBytes);
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.err.startsWith(tool + QStringLiteral(": ") + error), qPrintable(r.err));
    QVERIFY(r.out.isEmpty());
}

QTEST_MAIN(tst_DamagedParser)
#include "tst_damagedparser.moc"
