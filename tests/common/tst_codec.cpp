// The CP932 codec and the byte-measured text helpers.
#include "common/AnsiFunc.h"
#include "common/Cp932.h"
#include "common/ShiftJis.h"

#include <QRandomGenerator>
#include <QTest>

#include <stdexcept>

// Checks the CP932 conversions in both directions, then the helpers that measure and cut text in
// Shift-JIS bytes. Most tests are table driven: a method ending in _data fills the rows, and Qt
// Test runs its partner once per row, where QFETCH reads the columns by name. The tests share no
// state, since each makes its own stats object and reads it after the conversion has filled it.
// Invalid bytes must decode to characters that encode back to the same bytes, and the cutting
// tests lean on this when a cut halves a double-byte character.
class tst_Codec : public QObject {
    Q_OBJECT
private slots:
    void mapping_data();
    void mapping();
    void encodesWhatLinuxTypes_data();
    void encodesWhatLinuxTypes();
    void refusesWhatCp932Lacks_data();
    void refusesWhatCp932Lacks();
    void duplicateCodesEncodeAsWindowsDoes();
    void invalidBytesSurviveARoundTrip();
    void randomBytesSurviveARoundTrip();
    void utf8FormsRoundTrip();
    void utf8Unmappable_data();
    void utf8Unmappable();

    void ansiLenB_data();
    void ansiLenB();
    void ansiCuts_data();
    void ansiCuts();
    void cutThroughDoubleByteConvertsBack();
    void invalidArgumentsThrow();
};

// Bytes of CP932 and the text they stand for, both ways.
void tst_Codec::mapping_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    // CP932 keeps 0x5C and 0x7E as ASCII, where JIS X 0201 has the yen sign and the overline.
    // refusesWhatCp932Lacks checks that those two are not folded into these bytes.
    QTest::newRow("ascii, backslash and tilde stay") << QByteArray("a\\~") << QStringLiteral("a\\~");
    QTest::newRow("half-width katakana") << QByteArray("\xB1\xB2\xDF") << QStringLiteral("ｱｲﾟ");
    QTest::newRow("kanji and kana") << QByteArray("\x8A\xBF\x8E\x9A\x82\xA0") << QStringLiteral("漢字あ");
    // The bytes decode to U+FF5E, not to the wave dash U+301C. Only U+FF5E can stand in this
    // table, because a row must hold in both directions.
    QTest::newRow("wave dash is the full-width tilde") << QByteArray("\x81\x60") << QStringLiteral("～");
    // The Roman numeral also has the code 0xFA 0x4A, so the way back holds only while the encoder
    // prefers the row 13 code.
    QTest::newRow("NEC row 13") << QByteArray("\x87\x40\x87\x54") << QStringLiteral("①Ⅰ");
    // Here the preference goes to the IBM rows: 纊 is also 0xED 0x40, but must encode to 0xFA 0x5C.
    QTest::newRow("IBM extension") << QByteArray("\xFA\x40\xFA\x5C") << QStringLiteral("ⅰ纊");
    // The first user-defined code maps to the first private use character, so it counts as a valid
    // character and not as damage.
    QTest::newRow("user-defined area") << QByteArray("\xF0\x40") << QString(QChar(0xE000));
    QTest::newRow("line ends") << QByteArray("a\r\nb\n") << QStringLiteral("a\r\nb\n");
    QTest::newRow("empty") << QByteArray() << QString();
}

void tst_Codec::mapping()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    cp932::DecodeStats d;
    QCOMPARE(fromShiftJis(bytes, &d), text);
    QVERIFY(d.ok());
    cp932::EncodeStats e;
    QCOMPARE(toShiftJis(text, &e), bytes);
    QVERIFY(e.ok());
}

void tst_Codec::encodesWhatLinuxTypes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    // These four characters only encode. Their bytes decode to other characters, for example
    // U+301C to 0x81 0x60 and back to U+FF5E, so the rows would fail in mapping.
    QTest::newRow("wave dash U+301C") << QString(QChar(0x301C)) << QByteArray("\x81\x60");
    QTest::newRow("minus sign U+2212") << QString(QChar(0x2212)) << QByteArray("\x81\x7C");
    QTest::newRow("double vertical line U+2016") << QString(QChar(0x2016)) << QByteArray("\x81\x61");
    QTest::newRow("em dash U+2014") << QString(QChar(0x2014)) << QByteArray("\x81\x5C");
}

void tst_Codec::encodesWhatLinuxTypes()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    cp932::EncodeStats e;
    QCOMPARE(toShiftJis(text, &e), bytes);
    QVERIFY(e.ok());
}

void tst_Codec::refusesWhatCp932Lacks_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("index");
    QTest::addColumn<uint>("character");
    // The index counts the UTF-16 units before the refused character: "ab" takes 0 and 1, so the
    // yen sign is at 2.
    QTest::newRow("yen sign is not a backslash") << QStringLiteral("ab¥") << 2 << 0xA5u;
    QTest::newRow("overline is not a tilde") << QStringLiteral("‾") << 0 << 0x203Eu;
    QTest::newRow("hangul") << QStringLiteral("漢한") << 1 << 0xD55Cu;
    // A surrogate pair is one refused character, reported at its first unit and with its full code
    // point, not as two halves.
    QTest::newRow("outside the BMP") << QStringLiteral("a𠮷b") << 1 << 0x20BB7u;
    // With no partner to combine with, the surrogate is reported as its own value, and the encoder
    // must not read past the end to look for one.
    QTest::newRow("lone high surrogate at the end") << QString(QChar(0xD842)) << 0 << 0xD842u;
}

void tst_Codec::refusesWhatCp932Lacks()
{
    QFETCH(QString, text);
    QFETCH(int, index);
    QFETCH(uint, character);
    cp932::EncodeStats e;
    // Only the stats matter here. The bytes written in place of a refused character are checked in
    // utf8Unmappable.
    toShiftJis(text, &e);
    QCOMPARE(e.unmappable, std::size_t(1));
    QCOMPARE(e.firstUnmappable, std::size_t(index));
    QCOMPARE(uint(e.firstUnmappableChar), character);
}

void tst_Codec::duplicateCodesEncodeAsWindowsDoes()
{
    // NEC row 13 and NEC-selected IBM rows repeat characters; encoding takes the code
    // Windows takes, so the character survives while its code may change.
    QCOMPARE(fromShiftJis("\x87\x90"), QStringLiteral("≒"));
    // So 0x87 0x90 comes back as 0x81 0xE0: the text is kept but the bytes are not. This is why
    // the random tests leave such codes out.
    QCOMPARE(toShiftJis(u"≒"), QByteArray("\x81\xE0"));
    QCOMPARE(fromShiftJis("\xED\x40"), QStringLiteral("纊"));
    QCOMPARE(toShiftJis(u"纊"), QByteArray("\xFA\x5C"));
}

void tst_Codec::invalidBytesSurviveARoundTrip()
{
    // 0x80 and 0xA0 are no characters; a lead byte at the end has no trail.
    const QByteArray bytes("a\x80" "b\xA0\x8A\xBF\x81", 7);
    // The array is given its length of 7, and its literal is split after \x80 because the
    // following b would otherwise be read as one more hex digit.
    cp932::DecodeStats d;
    const QString text = fromShiftJis(bytes, &d);
    // The three are 0x80 at offset 1, 0xA0 at 3 and the lead byte 0x81 at 6.
    QCOMPARE(d.invalidBytes, std::size_t(3));
    QCOMPARE(d.firstInvalid, std::size_t(1));
    // Each invalid byte becomes one character and the pair 0x8A 0xBF becomes one, so 7 bytes give
    // 6 units, with 漢 after the four single bytes before it.
    QCOMPARE(text.size(), 6);
    QCOMPARE(text.at(4), QChar(u'漢'));
    cp932::EncodeStats e;
    QCOMPARE(toShiftJis(text, &e), bytes);
    QVERIFY(e.ok());
}

void tst_Codec::randomBytesSurviveARoundTrip()
{
    // Lead bytes 0x87, 0xED, 0xEE and 0xFA hold the codes CP932 repeats (see above); away
    // from them every byte string, damaged or not, must come back byte for byte.
    QRandomGenerator rng(932);
    // The fixed seed gives the same strings on each run, so a failure can be repeated. The upper
    // bound is exclusive: lengths run from 1 to 39.
    for (int round = 0; round < 5000; ++round) {
        QByteArray bytes(int(rng.bounded(1, 40)), Qt::Uninitialized);
        for (char &c : bytes) {
            c = char(rng.bounded(256));
            // The four values are replaced wherever they fall, as trail bytes too, because what
            // counts as lead or trail depends on the random bytes before it.
            if (c == '\x87' || c == '\xED' || c == '\xEE' || c == '\xFA')
                c = 'A';
        }
        const QString text = fromShiftJis(bytes);
        // No byte may grow into two units: a double-byte code gives one and a single or invalid
        // byte gives one.
        QVERIFY(text.size() <= bytes.size());
        cp932::EncodeStats e;
        QCOMPARE(toShiftJis(text, &e), bytes);
        QVERIFY(e.ok());
    }
}

void tst_Codec::utf8FormsRoundTrip()
{
    const std::string sjis("\x8D\xA1\x93\xFA\x82\xCD\x80", 7); // 今日は and an invalid byte
    cp932::DecodeStats d;
    const std::string utf8 = cp932::decodeToUtf8(sjis, &d);
    QCOMPARE(d.invalidBytes, std::size_t(1));
    // Three characters of three UTF-8 bytes each make 9, so the cut leaves out whatever stands for
    // the invalid byte.
    QCOMPARE(QByteArray::fromStdString(utf8.substr(0, 9)), QStringLiteral("今日は").toUtf8());
    cp932::EncodeStats e;
    QCOMPARE(cp932::encodeUtf8(utf8, &e), sjis);
    QVERIFY(e.ok());

    cp932::EncodeStats bad;
    cp932::encodeUtf8("a\xFF", &bad); // not UTF-8
    QCOMPARE(bad.unmappable, std::size_t(1));

    // The UTF-8 forms agree with the UTF-16 ones on any byte string.
    QRandomGenerator rng(8);
    for (int round = 0; round < 3000; ++round) {
        QByteArray bytes(int(rng.bounded(1, 40)), Qt::Uninitialized);
        for (char &c : bytes) {
            c = char(rng.bounded(256));
            if (c == '\x87' || c == '\xED' || c == '\xEE' || c == '\xFA')
                c = 'B';
        }
        cp932::DecodeStats wide, narrow;
        const QString text = fromShiftJis(bytes, &wide);
        const std::string form = cp932::decodeToUtf8(bytes.toStdString(), &narrow);
        QCOMPARE(narrow.invalidBytes, wide.invalidBytes);
        QCOMPARE(narrow.firstInvalid, wide.firstInvalid);
        // The texts are compared only when no byte was invalid. For damaged input the stats above
        // and the round trip below must hold instead.
        if (wide.ok())
            QCOMPARE(QByteArray::fromStdString(form), text.toUtf8());
        cp932::EncodeStats back;
        QCOMPARE(QByteArray::fromStdString(cp932::encodeUtf8(form, &back)), bytes);
        QVERIFY(back.ok());
    }
}

void tst_Codec::utf8Unmappable_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("sjis");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("firstIndex"); // in UTF-16 units
    QTest::addColumn<uint>("firstChar");
    QTest::newRow("yen sign") << QStringLiteral("a\u00A5b") << QByteArray("a?b") << 1 << 1 << 0xA5u;
    // 漢 is three bytes in UTF-8 but one UTF-16 unit. The expected index 1 makes encodeUtf8 count
    // units, although its input is bytes.
    QTest::newRow("overline after kanji") << QStringLiteral("漢\u203E") << QByteArray("\x8A\xBF?") << 1 << 1 << 0x203Eu;
    // The emoji gives a single question mark although it is two UTF-16 units, and the later yen
    // sign raises the count without moving the first index.
    QTest::newRow("emoji then yen") << QStringLiteral("\U0001F600x\u00A5") << QByteArray("?x?") << 2 << 0 << 0x1F600u;
    QTest::newRow("after an emoji") << QStringLiteral("\U0001F600\u00A5") << QByteArray("??") << 2 << 0 << 0x1F600u;
    QTest::newRow("hangul") << QStringLiteral("字\uD55C") << QByteArray("\x8E\x9A?") << 1 << 1 << 0xD55Cu;
}

void tst_Codec::utf8Unmappable()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, sjis);
    QFETCH(int, count);
    QFETCH(int, firstIndex);
    QFETCH(uint, firstChar);
    cp932::EncodeStats narrow, wide;
    QCOMPARE(QByteArray::fromStdString(cp932::encodeUtf8(text.toStdString(), &narrow)), sjis);
    QCOMPARE(toShiftJis(text, &wide), sjis);
    // Both forms must report the same count, position and character, so callers can use either
    // with the same error message.
    for (const cp932::EncodeStats &st : {narrow, wide}) {
        QCOMPARE(int(st.unmappable), count);
        QCOMPARE(int(st.firstUnmappable), firstIndex);
        QCOMPARE(uint(st.firstUnmappableChar), firstChar);
    }
}

void tst_Codec::ansiLenB_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("bytes");
    QTest::newRow("empty") << QString() << 0;
    QTest::newRow("three ascii letters") << QStringLiteral("abc") << 3;
    QTest::newRow("three half-width katakana") << QStringLiteral("ｱｲｳ") << 3;
    QTest::newRow("three kanji") << QStringLiteral("漢字語") << 6;
    // Three double-byte characters, the full-width colon among them, and one digit: 2 + 2 + 2 + 1
    // = 7.
    QTest::newRow("untitled caption") << QStringLiteral("無題：1") << 7;
    QTest::newRow("mixed") << QStringLiteral("aｱ漢") << 4;
    QTest::newRow("hangul, no Shift-JIS form") << QStringLiteral("a한b") << 4;
    // Each character counts as two bytes, not two for each surrogate, so the pair of them gives 4
    // and not 8.
    QTest::newRow("beyond the BMP, no Shift-JIS form") << QStringLiteral("𠀋𠀋") << 4;
    QTest::newRow("lone surrogate, no Shift-JIS form") << QString(QChar(0xD800)) << 2;
}

void tst_Codec::ansiLenB()
{
    QFETCH(QString, text);
    QFETCH(int, bytes);
    QCOMPARE(AnsiLenB(text), bytes);
}

void tst_Codec::ansiCuts_data()
{
    QTest::addColumn<QString>("text");
    // Positions count bytes from 1, as AnsiMidB takes them, which leaves 0 free to select the
    // other function.
    QTest::addColumn<int>("position"); // 0: AnsiLeftB
    QTest::addColumn<int>("count");    // -1: no count
    QTest::addColumn<QString>("result");
    QTest::newRow("left of empty") << QString() << 0 << 3 << QString();
    QTest::newRow("untitled prefix") << QStringLiteral("無題1") << 0 << 4 << QStringLiteral("無題");
    QTest::newRow("more than there is") << QStringLiteral("abc") << 0 << 10 << QStringLiteral("abc");
    QTest::newRow("left zero") << QStringLiteral("abc") << 0 << 0 << QString();
    QTest::newRow("half-width katakana") << QStringLiteral("ｱｲｳ") << 0 << 2 << QStringLiteral("ｱｲ");
    QTest::newRow("settings key") << QStringLiteral("dicdir=/usr/x") << 0 << 6 << QStringLiteral("dicdir");
    // "dicdir=" fills bytes 1 to 7, so the value starts at 8.
    QTest::newRow("settings value") << QStringLiteral("dicdir=/usr/x") << 8 << -1 << QStringLiteral("/usr/x");
    QTest::newRow("chadic digit") << QStringLiteral("chadic3=/d") << 7 << 1 << QStringLiteral("3");
    QTest::newRow("past the end") << QStringLiteral("abc") << 4 << -1 << QString();
    // 漢 holds bytes 1 and 2, so 字 starts at 3.
    QTest::newRow("mid of kanji on a boundary") << QStringLiteral("漢字語") << 3 << 2 << QStringLiteral("字");
    QTest::newRow("mid of mid of empty") << QString() << 1 << -1 << QString();
    // Characters with no Shift-JIS form take two bytes and come back unchanged.
    QTest::newRow("left, hangul whole") << QStringLiteral("한글ab") << 0 << 2 << QStringLiteral("한");
    QTest::newRow("left, beyond the BMP whole") << QStringLiteral("a𠀋b") << 0 << 3 << QStringLiteral("a𠀋");
    QTest::newRow("left, all of it") << QStringLiteral("漢한ｱ") << 0 << 10 << QStringLiteral("漢한ｱ");
    QTest::newRow("mid, hangul whole") << QStringLiteral("a한b") << 2 << 2 << QStringLiteral("한");
    QTest::newRow("mid, the rest after hangul") << QStringLiteral("a한b") << 4 << -1 << QStringLiteral("b");
    QTest::newRow("mid, settings value with hangul") << QStringLiteral("dicdir=/한/x") << 8 << -1 << QStringLiteral("/한/x");
    // A character with no Shift-JIS form has no real bytes to halve, so a cut through it drops it
    // whole, from either side. Half of a kanji is kept instead, as
    // cutThroughDoubleByteConvertsBack shows.
    QTest::newRow("left, cut through hangul") << QStringLiteral("한b") << 0 << 1 << QString();
    QTest::newRow("mid, cut through hangul") << QStringLiteral("한b") << 2 << -1 << QStringLiteral("b");
    QTest::newRow("mid, past the end after hangul") << QStringLiteral("한") << 3 << -1 << QString();
}

void tst_Codec::ansiCuts()
{
    QFETCH(QString, text);
    QFETCH(int, position);
    QFETCH(int, count);
    QFETCH(QString, result);
    // A count of -1 must go to the overload without a count, since AnsiMidB throws when it is
    // passed a negative one.
    if (position == 0)
        QCOMPARE(AnsiLeftB(text, count), result);
    else if (count < 0)
        QCOMPARE(AnsiMidB(text, position), result);
    else
        QCOMPARE(AnsiMidB(text, position, count), result);
}

void tst_Codec::cutThroughDoubleByteConvertsBack()
{
    // 漢 is 0x8A 0xBF, so one byte leaves the lead byte 0x8A alone. It becomes one character that
    // still measures one byte.
    const QString lead = AnsiLeftB(QStringLiteral("漢字"), 1);
    QCOMPARE(lead.size(), 1);
    QCOMPARE(AnsiLenB(lead), 1);
    const QString rest = AnsiMidB(QStringLiteral("漢字"), 2);
    QCOMPARE(rest.size(), 2); // the lone trail byte, then 字
    QCOMPARE(rest.at(1), QChar(u'字'));
    // The joined text has three characters but measures 1 + 1 + 2 = 4 bytes. Joining does not pair
    // the halves; only the trip through bytes puts 0x8A next to 0xBF again.
    QCOMPARE(AnsiLenB(lead + rest), 4);
    QCOMPARE(fromShiftJis(toShiftJis(lead + rest)), QStringLiteral("漢字")); // the halves make the whole
}

void tst_Codec::invalidArgumentsThrow()
{
    // A negative count and a position below 1 are errors, while a count of 0 or a position past
    // the end gives an empty text, as the ansiCuts rows show.
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, AnsiLeftB(QStringLiteral("abc"), -1));
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, AnsiMidB(QStringLiteral("abc"), 0));
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, AnsiMidB(QStringLiteral("abc"), 1, -1));
}

// The tests need no window system, so the main made here creates only a QCoreApplication. The moc
// file is included below because the Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(tst_Codec)
#include "tst_codec.moc"
