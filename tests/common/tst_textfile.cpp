// Reading and writing Shift-JIS text files.
#include "common/ShiftJis.h"
#include "common/TextFile.h"

#include <QDir>
#include <QTemporaryDir>
#include <QStringDecoder>
#include <QTest>

#include <random>
#include <sys/stat.h>

#include <sched.h>
#include <sys/mount.h>

// Tests that write go through a real file and compare its raw bytes, so that line ends and
// encoding are checked as they lie on disk. Detection is tested on byte arrays alone.
class tst_TextFile : public QObject {
    Q_OBJECT
private slots:
    void writesShiftJisWithCrLf_data();
    void writesShiftJisWithCrLf();
    void refusesAndKeepsTheOldFile();
    void detectsTheEncoding_data();
    void detectsTheEncoding();
    void onlyWellFormedUtf8IsTakenAsUtf8();
    void failsOnAMissingFileOrFolder();
    void readsOnlyPlainFilesWithinTheLimit_data();
    void readsOnlyPlainFilesWithinTheLimit();
    void piecesAreWrittenAsOneFile_data();
    void piecesAreWrittenAsOneFile();
    void fullDiskKeepsTheOldFile_data();
    void fullDiskKeepsTheOldFile();

private:
    // Text with LF line ends written as a file: CR LF, Shift-JIS, through a save file.
    static bool writeText(const QString &path, const QString &text, QString *error)
    {
        QByteArray bytes;
        // The order matters: text that cannot be encoded stops here, and writeFileBytes() is never
        // called, so the file on disk is not touched.
        return encodeForFile(text, bytes, error) && writeFileBytes(path, bytes, error);
    }
    // Raw bytes without decoding, so a wrong line end or encoding cannot be hidden by the reading
    // side.
    QByteArray fileBytes(const QString &path)
    {
        QByteArray b;
        readFileBytes(path, b, nullptr);
        return b;
    }
    QTemporaryDir m_dir;
};

void tst_TextFile::writesShiftJisWithCrLf_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    // Only an LF without a CR before it gains one. The kanji shows the encoding at the same time:
    // two bytes, where UTF-8 would take three.
    QTest::newRow("LF becomes CR LF") << QStringLiteral("a\n漢\n") << QByteArray("a\r\n\x8A\xBF\r\n");
    QTest::newRow("CR LF stays") << QStringLiteral("a\r\nb") << QByteArray("a\r\nb");
    // A CR alone is not taken for a line end, so a round trip does not change it.
    QTest::newRow("lone CR stays") << QStringLiteral("a\rb") << QByteArray("a\rb");
    QTest::newRow("empty") << QString() << QByteArray();
}

void tst_TextFile::writesShiftJisWithCrLf()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    const QString path = m_dir.filePath(QStringLiteral("out.txt"));
    QString error;
    QVERIFY2(writeText(path, text, &error), qPrintable(error));
    QCOMPARE(fileBytes(path), bytes);
}

void tst_TextFile::refusesAndKeepsTheOldFile()
{
    const QString path = m_dir.filePath(QStringLiteral("keep.txt"));
    // Gives the path a known content first. Without it the last check could not tell a kept file
    // from one that was never written.
    QVERIFY(writeFileBytes(path, "old\r\n", nullptr));
    QString error;
    QVERIFY(!writeText(path, QStringLiteral("一行目\n二行目に𠮷がある\n"), &error));
    QVERIFY2(error.contains(QStringLiteral("2 行目")), qPrintable(error));
    QVERIFY2(error.contains(QStringLiteral("𠮷")), qPrintable(error));
    QVERIFY2(error.contains(QStringLiteral("U+20BB7")), qPrintable(error));
    QCOMPARE(fileBytes(path), QByteArray("old\r\n"));
}

void tst_TextFile::detectsTheEncoding_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("encoding");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("invalid");
    // Plain ASCII is well-formed in both encodings and is reported as Shift-JIS, so UTF-8 is
    // reported only when something beyond ASCII speaks for it.
    QTest::newRow("ascii") << QByteArray("abc\r\n") << int(TextEncoding::ShiftJis) << QStringLiteral("abc\r\n") << 0;
    QTest::newRow("shift-jis") << toShiftJis(u"今日は良い天気です。") << int(TextEncoding::ShiftJis)
                               << QStringLiteral("今日は良い天気です。") << 0;
    // Half-width katakana are single bytes, here C3 BD C4. The first two happen to form a valid
    // UTF-8 character, but C4 opens another that never ends, so the whole is not UTF-8.
    QTest::newRow("shift-jis half-width katakana") << toShiftJis(u"ﾃｽﾄ") << int(TextEncoding::ShiftJis)
                                                   << QStringLiteral("ﾃｽﾄ") << 0;
    QTest::newRow("utf-8") << QStringLiteral("今日は良い天気です。").toUtf8() << int(TextEncoding::Utf8)
                           << QStringLiteral("今日は良い天気です。") << 0;
    // These six bytes can be read as three Shift-JIS characters as well. UTF-8 has to be tried
    // first, or the text would come out as wrong kanji with no invalid byte to show for it.
    QTest::newRow("utf-8 that is also valid cp932") << QStringLiteral("あい").toUtf8() << int(TextEncoding::Utf8)
                                                    << QStringLiteral("あい") << 0;
    // A byte that neither encoding accepts becomes the lone surrogate U+DC00 plus its value, 0x80
    // giving U+DC80. The byte can still be told from the text, and it is counted once as invalid.
    QTest::newRow("neither") << QByteArray("a\x80z") << int(TextEncoding::ShiftJis)
                             << QString(QStringLiteral("a") + QChar(0xDC80) + QStringLiteral("z")) << 1;
    // Nine bytes less one: the last character lacks its third byte. The expected text comes from
    // fromShiftJis() itself, so the row checks the choice of encoding and that the count is passed
    // on, not the decoding table.
    const QByteArray cutShort = QStringLiteral("今日は").toUtf8().chopped(1);
    cp932::DecodeStats stats;
    const QString asCp932 = fromShiftJis(cutShort, &stats);
    QTest::newRow("utf-8 cut short at the end") << cutShort << int(TextEncoding::ShiftJis) << asCp932
                                                << int(stats.invalidBytes);
}

// Whatever Qt's own UTF-8 decoder rejects (cut-short, overlong, surrogate and out-of-range
// forms, stray continuation bytes) is never taken as UTF-8.
void tst_TextFile::onlyWellFormedUtf8IsTakenAsUtf8()
{
    // Joining pieces can mend them: "\xe3\x81" followed by "\x80" is a complete sequence. That is
    // why Qt's decoder judges the joined bytes each round and no piece is marked good or bad in
    // advance.
    const QByteArray pieces[] = {QStringLiteral("今日").toUtf8(), "\xe3\x81", "\xc0\xaf", "\xe0\x80\xaf", "\xed\xa0\x80",
                                 "\xf4\x90\x80\x80", "\x80", "\xf0\xa0\xae\xb7", "ab", "\xe3\x81\x82"};
    // A fixed seed repeats the same 3000 inputs on each run, so a failure can be reproduced. Plain
    // remainders are used because the standard distributions may differ between libraries.
    std::mt19937 random(7);
    for (int round = 0; round < 3000; ++round) {
        QByteArray bytes;
        for (int k = 0, n = 1 + int(random() % 4); k < n; ++k)
            bytes += pieces[random() % std::size(pieces)];
        // Stateless makes a sequence cut off at the end an error. By default the decoder would
        // hold the bytes back and wait for more. A new decoder each round starts without an old
        // error.
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        // decode() converts only when its result is turned into a string, so the assignment has to
        // come before hasError() is asked.
        const QString decoded = utf8.decode(bytes);
        // The check goes one way: malformed input must not be called UTF-8, but well-formed input
        // may still be called Shift-JIS, as a round made only of "ab" is.
        if (utf8.hasError())
            QVERIFY2(decodeFileText(bytes).encoding == TextEncoding::ShiftJis, bytes.toHex().constData());
        else if (decodeFileText(bytes).encoding == TextEncoding::Utf8)
            QCOMPARE(decodeFileText(bytes).text, decoded);
    }
}

void tst_TextFile::detectsTheEncoding()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, encoding);
    QFETCH(QString, text);
    QFETCH(int, invalid);
    const TextFileContent c = decodeFileText(bytes);
    QCOMPARE(int(c.encoding), encoding);
    QCOMPARE(c.text, text);
    QCOMPARE(int(c.invalid.invalidBytes), invalid);
}

void tst_TextFile::failsOnAMissingFileOrFolder()
{
    TextFileContent c;
    QString error;
    QVERIFY(!readTextFile(m_dir.filePath(QStringLiteral("missing.txt")), c, &error));
    QVERIFY(!error.isEmpty());
    // Cleared so that the second check cannot pass on the message of the first failure.
    error.clear();
    // The folders on the way are not created by a write; their absence is an error with a message.
    QVERIFY(!writeText(m_dir.filePath(QStringLiteral("no/such/folder.txt")), QStringLiteral("x"), &error));
    QVERIFY(!error.isEmpty());
}

void tst_TextFile::readsOnlyPlainFilesWithinTheLimit_data()
{
    QTest::addColumn<QString>("what");
    QTest::addColumn<qint64>("limit");
    QTest::addColumn<QString>("reason"); // a part of it; empty: read
    QTest::newRow("plain file") << "file" << qint64(-1) << "";
    // The test file has 6 bytes: "abc", CR LF and one more. A limit of 6 lets it through and 5
    // refuses it, so the limit itself is still allowed. A limit of -1 means none.
    QTest::newRow("plain file at the limit") << "file" << qint64(6) << "";
    QTest::newRow("plain file above the limit") << "file" << qint64(5) << "上限";
    QTest::newRow("a FIFO no one writes to") << "fifo" << qint64(-1) << "普通のファイルではありません";
    // The link is followed, so what counts is the device behind it and not that the path is a
    // link.
    QTest::newRow("a link to /dev/zero") << "zero" << qint64(-1) << "普通のファイルではありません";
    QTest::newRow("a folder") << "folder" << qint64(-1) << "フォルダー";
    // Files under /proc give their size as 0. The limit has to be held against the bytes actually
    // read, since a check of the size beforehand would let this one pass.
    QTest::newRow("a file that says it is empty and is not") << "/proc/self/status" << qint64(16) << "上限";
}

// Only a plain file is read, and never more than the limit, whatever its size says: a FIFO
// or a device is refused at once instead of being waited on or read without end.
void tst_TextFile::readsOnlyPlainFilesWithinTheLimit()
{
    QFETCH(QString, what);
    QFETCH(qint64, limit);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    QString path = dir.filePath(what);
    if (what == QLatin1String("file")) {
        QFile f(path);
        // The last byte opens a two-byte character that never comes. It must come back unchanged,
        // which shows that readFileBytes() does no decoding.
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write("abc\r\n\x82") == 6);
    } else if (what == QLatin1String("fifo")) {
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    } else if (what == QLatin1String("zero")) {
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
    } else if (what == QLatin1String("folder")) {
        QVERIFY(QDir(dir.path()).mkdir(what));
    } else {
        // The remaining row names an absolute path outside the test folder, so it is used as it
        // stands.
        path = what;
    }
    QByteArray bytes;
    QString error;
    const bool read = readFileBytes(path, bytes, &error, limit);
    QCOMPARE(read, reason.isEmpty());
    if (read) {
        QCOMPARE(bytes, QByteArray("abc\r\n\x82"));
        return;
    }
    QVERIFY2(error.contains(reason), qPrintable(error));
    TextFileContent content;
    // The text reader must refuse whatever the byte reader refuses, under the same limit.
    QVERIFY(!readTextFile(path, content, &error, limit));
}

// Each row: the pieces, and the bytes written or the line and character a refusal names.
void tst_TextFile::piecesAreWrittenAsOneFile_data()
{
    QTest::addColumn<QStringList>("pieces");
    QTest::addColumn<QByteArray>("written"); // empty: refused, the old file kept
    QTest::addColumn<QString>("named");
    const QString big(1 << 20, u'a'); // a chunk of the writer
    // The empty piece in the middle must neither end the text early nor add anything.
    QTest::newRow("pieces one after another") << QStringList{"今日\r\n", "", "は\r\n"}
                                              << toShiftJis(u"今日\r\nは\r\n") << "";
    // The kanji is the first character past the chunk, so this piece takes a second round, and the
    // next piece must follow directly after it.
    QTest::newRow("longer than a chunk") << QStringList{big + QStringLiteral("漢"), QStringLiteral("字")}
                                         << toShiftJis(big + QStringLiteral("漢字")) << "";
    // With one "a" less than a chunk, the first half of the pair is the chunk's last unit and the
    // second half opens the next. Encoding the halves apart would name a lone surrogate instead of
    // U+20BB7.
    QTest::newRow("a pair on the edge of a chunk is named whole")
        << QStringList{big.left(big.size() - 1) + QStringLiteral("𠮷")} << QByteArray() << "1 行目の文字「𠮷」(U+20BB7)";
    QTest::newRow("lines counted across pieces")
        << QStringList{"a\r\nb\r\n", big + QStringLiteral("\r\nc한")} << QByteArray() << "4 行目の文字「한」";
}

void tst_TextFile::piecesAreWrittenAsOneFile()
{
    QFETCH(QStringList, pieces);
    QFETCH(QByteArray, written);
    QFETCH(QString, named);
    const QString path = m_dir.filePath(QStringLiteral("pieces.txt"));
    QFile old(path);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    // The views own nothing and point into the strings of pieces, which must stay alive and
    // unchanged until the write is done.
    QList<QStringView> views;
    for (const QString &p : pieces)
        views << p;
    QString error;
    QCOMPARE(writeEncodedText(path, views, &error), named.isEmpty());
    if (named.isEmpty()) {
        QCOMPARE(fileBytes(path), written);
    } else {
        QVERIFY2(error.startsWith(named), qPrintable(error));
        // The refused character may come after a whole chunk has been encoded, so this shows that
        // nothing written up to then has reached the old file.
        QCOMPARE(fileBytes(path), QByteArray("old"));
    }
}

void tst_TextFile::fullDiskKeepsTheOldFile_data()
{
    QTest::addColumn<bool>("asText");
    QTest::addColumn<int>("size");
    // From a few bytes to several pages, so that the shortage is met both by writes that a buffer
    // could hide until the file is finished and by larger ones.
    for (int size : {4, 1024, 16 * 1024}) {
        QTest::addRow("bytes, %d B", size) << false << size;
        QTest::addRow("text, %d B", size) << true << size;
    }
}

// A write smaller than the save file's buffer on a disk with no room left: it fails, says
// why, and the old file stays as it was. A file system of a few pages, filled up, mounted in
// a mount namespace of this test's own.
void tst_TextFile::fullDiskKeepsTheOldFile()
{
    QFETCH(bool, asText);
    QFETCH(int, size);
    // Static, so the process leaves the shared mount namespace once and not for each row. Making
    // all mounts private keeps the small disk from spreading to the rest of the system. Without
    // the rights for it the test is skipped.
    static bool ownNamespace = ::unshare(CLONE_NEWNS) == 0 && ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
    const QString disk = m_dir.filePath(QStringLiteral("full"));
    QVERIFY(QDir().mkpath(disk));
    const QByteArray mountPoint = QFile::encodeName(disk);
    if (!ownNamespace || ::mount("tmpfs", mountPoint.constData(), "tmpfs", 0, "size=64k") != 0)
        QSKIP("no mount namespace of our own here");
    const QString path = disk + QStringLiteral("/keep.txt");
    const QByteArray old("old text\r\n");
    // Written while there is still room, before the filler takes the rest.
    QVERIFY(writeFileBytes(path, old, nullptr));
    QFile filler(disk + QStringLiteral("/filler"));
    // Unbuffered, so that each write() meets the file system at once and a full disk shows in its
    // return value. With a buffer the loop could run past the point where the space ended.
    QVERIFY(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    const QByteArray page(4096, 'x');
    while (filler.write(page) == page.size()) {
    }
    filler.close();

    QString error;
    bool written;
    if (asText) {
        // Each あ takes two bytes in Shift-JIS, so half as many characters give the same size on
        // disk: 1024 becomes 512 characters.
        const QString text(size / 2, u'あ');
        written = writeEncodedText(path, {QStringView(text)}, &error);
    } else {
        written = writeFileBytes(path, QByteArray(size, 'a'), &error);
    }
    // Read before the unmount, after which the file can no longer be reached.
    const QByteArray after = fileBytes(path);
    ::umount(mountPoint.constData());
    // The checks wait until the disk is unmounted: a failing macro returns from the function at
    // once and would leave it mounted under the next row.
    QVERIFY(!written);
    QCOMPARE(error, QStringLiteral("ディスクの空きが足りません。"));
    QCOMPARE(after, old);
}

QTEST_GUILESS_MAIN(tst_TextFile)
#include "tst_textfile.moc"
