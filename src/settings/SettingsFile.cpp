#include "SettingsFile.h"

#include "Globals.h"
#include "common/ShiftJis.h"
#include "common/TextFile.h"
#include "ui/Toolkit.h"

#include <QFile>
#include <QFileInfo>

namespace {

const QByteArray kEngine = "[engine]";
const QByteArray kProject = "[project]";
const QByteArray kOptions = "[options]";
const QByteArray kChasenrc = "[chasenrc]";

// The line that opens the free block: the first that is exactly "[chasenrc]"; -1 for none.
qsizetype freeBlockHeader(const QList<QByteArray> &lines)
{
    return lines.indexOf(kChasenrc);
}

// The bytes from 1-based position `pos` on, as text.
QString bytesFrom(const QByteArray &line, int pos)
{
    return fromShiftJis(line.mid(qMin<qsizetype>(pos - 1, line.size())));
}

bool startsWithKey(const QByteArray &line, const char *key)
{
    return line.startsWith(key);
}

QString endOfFileInside(const QByteArray &section)
{
    return QStringLiteral("%1: %2 の途中でファイルが終わっています。")
        .arg(settingsFilePath(), QString::fromLatin1(section));
}

// "[project]": until a line whose first byte is "[", the lines after the header.
bool readProjectLine(const QByteArray &line, Settings &s, int lineNo, QString *error)
{
    if (startsWithKey(line, "dicdir")) {
        s.gDicDir = bytesFrom(line, 8);
    } else if (startsWithKey(line, "chadic")) {
        const char digit = line.size() >= 7 ? line[6] : '\0';
        if (digit < '1' || digit > '5') {
            *error = QStringLiteral("%1: %2 行目の chadic の番号が 1 から 5 ではありません。")
                         .arg(settingsFilePath())
                         .arg(lineNo);
            return false;
        }
        s.gChaDic[static_cast<std::size_t>(digit - '1')] = bytesFrom(line, 9);
    }
    return true;
}

void readOptionsLine(const QByteArray &line, Settings &s)
{
    // Keys 1 to 9 are matched without their "=": the byte after the key is skipped unchecked.
    struct Prefixed {
        const char *key;
        QString *field;
    };
    const Prefixed prefixed[] = {
        {"breakfast", &s.gEnginePath[0]}, {"xxxxxxxxx", &s.gEnginePath[1]}, {"bfpath", &s.gEnginePath[2]},
        {"options1", &s.gOptions[0]},     {"options2", &s.gOptions[1]},     {"format", &s.gFormat},
        {"option-j", &s.gOptions[2]},     {"option-r", &s.gOptions[3]},     {"resource", &s.gResource},
    };
    for (const Prefixed &p : prefixed) {
        if (startsWithKey(line, p.key)) {
            *p.field = bytesFrom(line, int(qstrlen(p.key)) + 2);
            return;
        }
    }
    struct Keyed {
        const char *key;
        QString *text;
        bool *flag;
    };
    const Keyed keyed[] = {
        {"gSaveType=", nullptr, &s.gSaveType}, {"gSepareter=", &s.gSepareter, nullptr},
        {"gAnlydSaveType=", nullptr, &s.gAnlydSaveType}, {"gCSVSet0=", &s.gCSVSet0, nullptr},
        {"gCSVSet1=", &s.gCSVSet1, nullptr}, {"gAnsNum=", &s.gAnsNum, nullptr},
        {"gOutputLimitMB=", &s.gOutputLimitMB, nullptr},
        {"gUserDictionaryFolder=", &s.gUserDictionaryFolder, nullptr},
    };
    for (const Keyed &k : keyed) {
        if (startsWithKey(line, k.key)) {
            const QString value = bytesFrom(line, int(qstrlen(k.key)) + 1);
            if (k.text)
                *k.text = value;
            else
                *k.flag = TextToBool(value);
            return;
        }
    }
}

} // namespace

QString settingsFilePath()
{
    return Globals::appFile(QStringLiteral("Sorvanta.ini"));
}

QString settingsBackupPath()
{
    return Globals::appFile(QStringLiteral("Sorvanta.bak"));
}

bool TextToBool(const QString &text)
{
    return text.contains(QLatin1String("true"), Qt::CaseInsensitive);
}

QString BoolToText(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

QList<QByteArray> splitFileLines(const QByteArray &bytes)
{
    QList<QByteArray> lines;
    qsizetype start = 0;
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char c = bytes[i];
        if (c != '\r' && c != '\n')
            continue;
        lines.append(bytes.mid(start, i - start));
        if (c == '\r' && i + 1 < n && bytes[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    if (start < n)
        lines.append(bytes.mid(start));
    return lines;
}

bool parseSettings(const QByteArray &bytes, Settings &s, QString *error)
{
    QString reason;
    QList<QByteArray> lines = splitFileLines(bytes);
    if (lines.isEmpty()) {
        reason = QStringLiteral("%1: ファイルが空です。").arg(settingsFilePath());
        if (error)
            *error = reason;
        return false;
    }
    // The settings end at the free block: its lines are the user's, even where they look
    // like sections or keys. The header line itself stays, to end the section before it.
    const qsizetype header = freeBlockHeader(lines);
    if (header >= 0)
        lines.resize(header + 1);
    const qsizetype n = lines.size();
    // The current line is examined only while lines follow it: the last line is never
    // examined here and is read only from inside a section.
    qsizetype i = 0;
    while (i + 1 < n) {
        const QByteArray &line = lines[i];
        if (line == kEngine) {
            ++i;
            if (i == header)
                break; // the free block's header is no analyzer name
            s.gParser = fromShiftJis(lines[i]); // stays current: the next pass skips it
        } else if (line == kProject || line == kOptions) {
            const bool project = line == kProject;
            for (++i; !lines[i].startsWith('['); ++i) {
                if (project) {
                    if (!readProjectLine(lines[i], s, int(i + 1), &reason))
                        break;
                } else {
                    readOptionsLine(lines[i], s);
                }
                if (i + 1 >= n) {
                    reason = endOfFileInside(line);
                    break;
                }
            }
            if (!reason.isEmpty()) {
                if (error)
                    *error = reason;
                return false;
            }
        } else {
            ++i;
        }
    }
    return true;
}

bool composeSettings(const Settings &s, const QList<QByteArray> &freeBlock, QByteArray &bytes, QString *error)
{
    QStringList fixed{
        QStringLiteral("[engine]"),
        s.gParser,
        QStringLiteral("[project]"),
        QStringLiteral("dicdir=") + s.gDicDir,
    };
    for (std::size_t i = 0; i < s.gChaDic.size(); ++i) {
        if (!s.gChaDic[i].isEmpty())
            fixed << QStringLiteral("chadic%1=").arg(i + 1) + s.gChaDic[i];
    }
    fixed << QStringList{
        QStringLiteral("[options]"),
        QStringLiteral("breakfast=") + s.gEnginePath[0],
        QStringLiteral("xxxxxxxxx=") + s.gEnginePath[1],
        QStringLiteral("bfpath=") + s.gEnginePath[2],
        QStringLiteral("options1=") + s.gOptions[0],
        QStringLiteral("options2=") + s.gOptions[1],
        QStringLiteral("format=") + s.gFormat,
        QStringLiteral("option-j=") + s.gOptions[2],
        QStringLiteral("option-r=") + s.gOptions[3],
        QStringLiteral("resource=") + s.gResource,
        QStringLiteral("gSaveType=") + BoolToText(s.gSaveType),
        QStringLiteral("gSepareter=") + s.gSepareter,
        QStringLiteral("gAnlydSaveType=") + BoolToText(s.gAnlydSaveType),
        QStringLiteral("gCSVSet0=") + s.gCSVSet0,
        QStringLiteral("gCSVSet1=") + s.gCSVSet1,
        QStringLiteral("gAnsNum=") + s.gAnsNum,
    };
    // The output limit is a line of its own only when the user has set one: a file with
    // the default stays line for line the file every other release writes.
    if (s.gOutputLimitMB != Settings::defaults().gOutputLimitMB)
        fixed << QStringLiteral("gOutputLimitMB=") + s.gOutputLimitMB;
    // Likewise the user dictionary's folder, once one has been chosen.
    if (!s.gUserDictionaryFolder.isEmpty())
        fixed << QStringLiteral("gUserDictionaryFolder=") + s.gUserDictionaryFolder;
    fixed << QStringLiteral("[chasenrc]") << QString();
    if (!encodeForFile(fixed.join(QLatin1Char('\n')), bytes, error))
        return false;
    // The free block goes back as the bytes it had: decoding and encoding again would turn
    // a character that CP932 codes twice into its other code.
    for (const QByteArray &line : freeBlock)
        bytes += line + "\r\n";
    return true;
}

namespace {

// The free block: the lines after its header, as bytes; none without a header.
QList<QByteArray> resourceSectionLines(const QByteArray &bytes)
{
    QList<QByteArray> lines = splitFileLines(bytes);
    const qsizetype header = freeBlockHeader(lines);
    if (header < 0)
        return {};
    lines.remove(0, header + 1);
    return lines;
}

bool readSettingsFile(QString *error)
{
    QByteArray bytes;
    if (!readFileBytes(settingsFilePath(), bytes, error)) {
        *error = settingsFilePath() + QStringLiteral(": ") + *error;
        return false;
    }
    return parseSettings(bytes, Globals::settings(), error);
}

bool writeSettingsFile(QString *error)
{
    // Read first: a file that is there but cannot be read would otherwise be replaced
    // without its free block.
    QList<QByteArray> block;
    if (!readResourceSection(block, error))
        return false;
    QByteArray bytes;
    // Composed first: a value Shift-JIS cannot hold changes nothing on disk.
    if (!composeSettings(Globals::settings(), block, bytes, error)) {
        *error = settingsFilePath() + QStringLiteral(": ") + *error;
        return false;
    }
    const QString ini = settingsFilePath();
    const QString bak = settingsBackupPath();
    QFile backup(bak);
    if (backup.exists() && !backup.remove()) {
        *error = bak + QStringLiteral(": ") + backup.errorString();
        return false;
    }
    if (QFile::exists(ini)) {
        QFile f(ini);
        if (!f.rename(bak)) {
            *error = ini + QStringLiteral(": ") + f.errorString();
            return false;
        }
    }
    if (!writeFileBytes(ini, bytes, error)) {
        *error = ini + QStringLiteral(": ") + *error;
        return false;
    }
    return true;
}

} // namespace

bool readResourceSection(QList<QByteArray> &block, QString *error)
{
    block.clear();
    const QString ini = settingsFilePath();
    QByteArray bytes;
    if (QFileInfo::exists(ini) && !readFileBytes(ini, bytes, error)) {
        if (error)
            *error = ini + QStringLiteral(": ") + *error;
        return false;
    }
    block = resourceSectionLines(bytes);
    QStringList &lines = Globals::settings().gChasenrc;
    lines.clear();
    for (const QByteArray &line : block)
        lines.append(fromShiftJis(line));
    return true;
}

bool LoadResourceSection(QString *error)
{
    QList<QByteArray> block;
    return readResourceSection(block, error);
}

void LoadSaveSettings(qint16 SettingsMode)
{
    QString error;
    bool ok = true;
    if (SettingsMode == kSettingsRead)
        ok = readSettingsFile(&error);
    else if (SettingsMode == kSettingsWrite)
        ok = writeSettingsFile(&error);
    if (!ok)
        ui::MsgBox(error, ui::Buttons::OK, ui::Icon::None, ui::kAppTitle);
}
