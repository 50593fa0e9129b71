#include "ParserBuild.h"

#include "common/ProcessRunner.h"
#include "common/ShiftJis.h"
#include "common/TextFile.h"
#include "project/ProjectFile.h"
#include "settings/RootLock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <memory>

namespace {

// One dictionary more than this makes readParserProject give up with the project incomplete, so a
// long list is never silently cut.
constexpr int kMostDictionaries = 101;

// The rule list's rows in the order of the rule file set.
enum RuleRow { RcRow = 1, GrammarRow, ConnectRow, KankeiRow, KatuyouRow };
// The small pictures of the two lists.
enum Picture { Converted = 1, InUse = 2, Idle = 3 };

const QString kRestored = QStringLiteral("以前のパーザーに戻しました。");

// The products of a build, in the order they are installed into lib.
const QStringList kProducts = parserFileNames();
// What is cleared from lib before they arrive: the products, a stray intermediate file and the
// analyzer's record of the parser it last checked.
const QStringList kCleared = kProducts + QStringList{QStringLiteral("nkj2tsv.tmp"), QStringLiteral("parser.verified")};
// What builds before each had a folder of its own left in bin itself.
const QStringList kOldScratch = kCleared + QStringList{QStringLiteral("tmppct"), QStringLiteral("temppct")};
// Each build's folder of its own below bin, where its tools work and its files are made.
const QString kScratchPattern = QStringLiteral("build-XXXXXX");

// A rename with the system's reason when it fails.
bool renamePath(const QString &from, const QString &to, QString *reason)
{
    if (::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0)
        return true;
    *reason = systemReason(errno);
    return false;
}

bool isNamed(const QString &name, const QStringList &names)
{
    return names.contains(name, Qt::CaseInsensitive);
}

// Removes the plain files of `folder` whose names are in `names`, compared ignoring case.
void removeNamedFiles(const QString &folder, const QStringList &names)
{
    const QDir dir(folder);
    // The list is complete before the loop starts, so removing files does not disturb it. A file
    // that cannot be removed is passed over here.
    for (const QFileInfo &file : dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System))
        if (isNamed(file.fileName(), names))
            QFile::remove(file.absoluteFilePath());
}

// An item list read one item at a time across line ends, as the build form reads the project.
class ItemReader {
public:
    explicit ItemReader(const QString &text)
    {
        // A line holding just one empty item is a blank line and adds nothing; an empty item
        // within a longer line is kept, as it counts as a position.
        for (const QStringList &line : readQuotedItemLines(text))
            if (!(line.size() == 1 && line.first().isEmpty()))
                m_items << line;
    }
    bool atEnd() const { return m_next >= m_items.size(); }
    // Returns false at the end of the list and then leaves item as it was.
    bool read(QString &item)
    {
        if (atEnd())
            return false;
        item = m_items[m_next++];
        return true;
    }

private:
    QStringList m_items;
    qsizetype m_next = 0;
};

// One build: the root's folders, the observer and what went wrong.
class Build {
public:
    Build(const QString &root, const ParserProject &project, BuildObserver &observer)
        : m_root(root), m_bin(root + QStringLiteral("bin/")), m_lib(root + QStringLiteral("lib")),
          m_backup(root + QStringLiteral("Backup")), m_project(project), m_observer(observer)
    {
    }

    BuildOutcome refusal() const;
    // Each stage returns false when the build is to end: m_outcome then says why.
    bool backUp(const std::function<bool(const QString &)> &confirmDeleteBackup);
    bool makeTables();
    bool compileDictionaries();
    bool installProfile(const QString &category0, const QString &category1);
    BuildOutcome outcome() const { return m_outcome; }
    // Puts the previous parser back into lib after a cancelled or failed build; true when lib
    // then holds it (or all it held before).
    bool restore();
    // What the build did besides building, for the user (a working parser put back first).
    QString notice() const { return m_notice; }

private:
    QString rule(RuleRow row) const { return m_project.rules[std::size_t(row - 1)]; }
    // A file of this build's own folder below bin.
    QString inBin(const QString &name) const { return m_work->filePath(name); }
    bool makeScratchFolder();
    // Runs one tool of bin in the build's own folder; false when it was cancelled, could not
    // start, failed or left one of `products` missing or empty.
    bool run(const QString &stepName, const QString &tool, const QStringList &arguments, const QString &inputFile,
             const QString &outputFile, bool append, const QStringList &products);
    bool fail(const QString &message);
    bool writeInBin(const QString &name, const QByteArray &bytes, const QString &stepName);

    QString m_root, m_bin, m_lib, m_backup;
    const ParserProject &m_project;
    BuildObserver &m_observer;
    BuildOutcome m_outcome;
    QString m_notice;
    std::unique_ptr<QTemporaryDir> m_work; // removed with the build
};

BuildOutcome Build::refusal() const
{
    if (!m_project.unreadable.isEmpty())
        return {BuildResult::Refused, m_project.unreadable};
    if (m_project.ruleRows < 5)
        return {BuildResult::Refused,
                QStringLiteral("規則ファイルが5つそろっていません。プロジェクトの規則ファイルを確かめてください。")};
    for (const QString &path : m_project.rules)
        if (PathKind(path) != kPathFile)
            return {BuildResult::Refused,
                    QStringLiteral("規則ファイル %1 が見つかりません。プロジェクトの規則ファイルを確かめてください。")
                        .arg(QDir::toNativeSeparators(path))};
    if (m_project.tooManyDictionaries)
        return {BuildResult::Refused, tooManyDictionariesMessage()};
    if (m_project.dictionaries.isEmpty())
        return {BuildResult::Refused, QStringLiteral("辞書が登録されていません。プロジェクトに辞書を加えてください。")};
    for (const auto &[name, folder] : m_project.dictionaries)
        if (PathKind(folder + u'/' + name) != kPathFile)
            return {BuildResult::Refused,
                    QStringLiteral("辞書 %1 が見つかりません。プロジェクトの辞書を確かめてください。")
                        .arg(QDir::toNativeSeparators(folder + u'/' + name))};
    if (PathKind(m_lib) != kPathFolder)
        return {BuildResult::Refused, QStringLiteral("%1 がありません。パーザーのフォルダーを確かめてください。")
                                          .arg(QDir::toNativeSeparators(m_lib))};
    return {BuildResult::Built, {}};
}

// Returns false so that a stage can record its reason and stop in one return statement.
bool Build::fail(const QString &message)
{
    m_outcome = {BuildResult::Failed, message};
    return false;
}

bool Build::makeScratchFolder()
{
    // What builds killed before their end left in bin: the lock is held, so none is running.
    QDir().mkpath(m_bin);
    removeNamedFiles(m_bin, kOldScratch);
    const QDir bin(m_bin);
    for (const QString &old : bin.entryList({QStringLiteral("build-*")}, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden))
        QDir(bin.filePath(old)).removeRecursively();
    m_work = std::make_unique<QTemporaryDir>(m_bin + kScratchPattern);
    if (m_work->isValid())
        return true;
    return fail(QStringLiteral("%1 に作業用のフォルダを作れませんでした。今のパーザーはそのままです。\n%2")
                    .arg(QDir::toNativeSeparators(m_bin), m_work->errorString()));
}

bool Build::backUp(const std::function<bool(const QString &)> &confirmDeleteBackup)
{
    m_observer.step(QStringLiteral("パーザーをバックアップ中。"));
    if (!makeScratchFolder())
        return false;
    if (!holdsWholeParser(m_lib) && holdsWholeParser(m_backup)) {
        // Backup holds the only working parser: it comes back into lib and is backed up from
        // there, rather than going to the trash.
        QString reason;
        if (!putBackupIntoLib(m_root, &reason))
            return fail(QStringLiteral("%1 にそろったパーザーがなく、%2 にある以前のパーザーを戻せませんでした。"
                                       "パーザーは作成しませんでした。\n%3")
                            .arg(QDir::toNativeSeparators(m_lib), QDir::toNativeSeparators(m_backup), reason));
        m_notice = QStringLiteral("%1 にそろったパーザーがなかったので、%2 にあった以前のパーザーを %1 に戻してから作成しました。")
                       .arg(QDir::toNativeSeparators(m_lib), QDir::toNativeSeparators(m_backup));
    }
    if (QFileInfo::exists(m_backup)) {
        // The trash lives in the data folder, which a fresh account may not have yet; without
        // it the trash would be laid out below the current folder instead.
        const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
        bool trashed = false;
        if (!data.isEmpty() && QDir().mkpath(data)) {
            QString inTrash;
            trashed = QFile::moveToTrash(m_backup, &inTrash);
            if (trashed && !QFileInfo(inTrash).isAbsolute()) { // not in a trash after all: put it back
                QDir().rename(QDir::current().absoluteFilePath(inTrash), m_backup);
                trashed = false;
            }
            trashed = trashed && !QFileInfo::exists(m_backup);
        }
        if (!trashed) {
            const QString reason =
                QStringLiteral("前回のバックアップ %1 をごみ箱に移せませんでした。完全に削除してよろしいですか？")
                    .arg(QDir::toNativeSeparators(m_backup));
            if (!confirmDeleteBackup || !confirmDeleteBackup(reason)) {
                m_outcome = {BuildResult::Cancelled,
                             QStringLiteral("前回のバックアップを残したので、パーザーは作成しませんでした。"
                                            "今のパーザーはそのままです。")};
                return false;
            }
            if (!QDir(m_backup).removeRecursively())
                return fail(QStringLiteral("前回のバックアップ %1 を削除できませんでした。今のパーザーはそのままです。")
                                .arg(QDir::toNativeSeparators(m_backup)));
        }
    }
    QString reason;
    if (!renamePath(m_lib, m_backup, &reason))
        return fail(QStringLiteral("%1 をバックアップできませんでした。今のパーザーはそのままです。\n%2")
                        .arg(QDir::toNativeSeparators(m_lib), reason));
    const QString projectFile = m_backup + u'/' + kProjectFileName;
    bool made = QDir().mkdir(m_lib);
    if (!made) {
        reason = systemReason(errno);
    } else if (QFileInfo::exists(projectFile)) {
        // Through the one writer: a copy cut short by a full disk never passes for the project.
        QByteArray project;
        made = readFileBytes(projectFile, project, &reason) && writeFileBytes(m_lib + u'/' + kProjectFileName, project, &reason);
    }
    if (!made) {
        QDir(m_lib).removeRecursively();
        QString notBack;
        const bool back = renamePath(m_backup, m_lib, &notBack);
        return fail(QStringLiteral("新しい %1 を用意できませんでした。").arg(QDir::toNativeSeparators(m_lib)) +
                    (back ? QStringLiteral("今のパーザーはそのままです。")
                          : QStringLiteral("今のパーザーは %1 にあります。").arg(QDir::toNativeSeparators(m_backup))) +
                    u'\n' + reason);
    }
    return true;
}

bool Build::run(const QString &stepName, const QString &tool, const QStringList &arguments, const QString &inputFile,
                const QString &outputFile, bool append, const QStringList &products)
{
    Command command;
    command.program = m_bin + tool;
    command.arguments = arguments;
    command.workingFolder = m_work->path();
    command.inputFile = inputFile;
    // A product the tool writes whole to standard output goes to a temporary name first, and
    // takes its own name only when the tool has ended well: a tool stopped halfway (a full
    // disk) never leaves half a table under the product's name.
    const bool whole = !outputFile.isEmpty() && !append;
    const QString written = whole ? inBin(outputFile + QStringLiteral(".part")) : inBin(outputFile);
    command.outputFile = outputFile.isEmpty() ? QString() : written;
    command.appendOutput = append;
    if (m_observer.cancelRequested()) {
        m_outcome = {BuildResult::Cancelled, QStringLiteral("パーザーの作成を取り消しました。")};
        return false;
    }
    qint16 state = 0;
    try {
        state = RunAndWait(command, 0);
    } catch (const RunError &e) {
        if (whole)
            QFile::remove(written);
        return fail(QStringLiteral("%1で %2 を起動できませんでした。\n%3").arg(stepName, tool, e.message()));
    }
    if (m_observer.cancelRequested()) // asked just as the tool ended by itself
        state = 2;
    if (whole && (state == 2 || gRunExitCode != 0))
        QFile::remove(written);
    if (state == 2) {
        m_outcome = {BuildResult::Cancelled, QStringLiteral("パーザーの作成を取り消しました。")};
        return false;
    }
    const QString said = errorOutputExcerpt(gRunErrorOutput);
    const QString tail = said.isEmpty() ? QString() : QStringLiteral("\n") + said;
    if (gRunExitSignal != 0) // killed from outside, or crashed: told by the signal, since there is no exit code
        return fail(QStringLiteral("%1で %2 が%3 で終了しました。%4")
                        .arg(stepName, tool, exitText(gRunExitCode, gRunExitSignal), tail));
    if (gRunExitCode != 0)
        return fail(QStringLiteral("%1で %2 が失敗しました（%3）。%4")
                        .arg(stepName, tool, exitText(gRunExitCode, gRunExitSignal), tail));
    if (whole) {
        QFile::remove(inBin(outputFile));
        if (!QFile::rename(written, inBin(outputFile)))
            return fail(QStringLiteral("%1で %2 を %3 にできませんでした。").arg(stepName, outputFile + QStringLiteral(".part"), outputFile));
    }
    for (const QString &product : products)
        if (QFileInfo(inBin(product)).size() <= 0)
            return fail(QStringLiteral("%1で %2 が %3 を作りませんでした。%4").arg(stepName, tool, product, tail));
    return true;
}

bool Build::writeInBin(const QString &name, const QByteArray &bytes, const QString &stepName)
{
    QString error;
    // fail() is called only when writing did not succeed, and its false becomes the result.
    return writeFileBytes(inBin(name), bytes, &error) ||
           fail(QStringLiteral("%1で %2 を書けませんでした。\n%3").arg(stepName, name, error));
}

bool Build::makeTables()
{
    const QString stepName = QStringLiteral("接続表と記号表の作成");
    m_observer.step(QStringLiteral("ctb,pctを作成中"));
    for (int row = GrammarRow; row <= KatuyouRow; ++row)
        m_observer.ruleRowPicture(row, InUse);
    if (!run(stepName, QStringLiteral("nkcmplc2"),
             {rule(GrammarRow), rule(KankeiRow), rule(KatuyouRow), rule(ConnectRow), QStringLiteral("ctb"),
              QStringLiteral("pct")},
             {}, {}, false, {QStringLiteral("ctb"), QStringLiteral("pct")}))
        return false;
    for (int row = GrammarRow; row <= KatuyouRow; ++row)
        m_observer.ruleRowPicture(row, Idle);

    m_observer.step(QStringLiteral("pctを更新中"));
    m_observer.ruleRowPicture(RcRow, InUse);
    if (!run(stepName, QStringLiteral("nkrc2pct"), {rule(RcRow), QStringLiteral("pct")}, {}, QStringLiteral("tmppct"),
             false, {QStringLiteral("tmppct")}))
        return false;
    QFile::remove(inBin(QStringLiteral("pct")));
    if (!QFile::rename(inBin(QStringLiteral("tmppct")), inBin(QStringLiteral("pct"))))
        return fail(QStringLiteral("%1で tmppct を pct にできませんでした。").arg(stepName));
    m_observer.ruleRowPicture(RcRow, Idle);

    m_observer.step(QStringLiteral("symを作成中"));
    if (!run(stepName, QStringLiteral("nkpct2sm"), {QStringLiteral("pct")}, {}, QStringLiteral("sym"), false,
             {QStringLiteral("sym")}))
        return false;

    m_observer.step(QStringLiteral("posを作成中"));
    m_observer.ruleRowPicture(RcRow, InUse);
    if (!run(stepName, QStringLiteral("nkrp2pos"), {rule(RcRow), QStringLiteral("pct")}, {}, QStringLiteral("pos"),
             false, {QStringLiteral("pos")}))
        return false;
    m_observer.ruleRowPicture(RcRow, Idle);

    m_observer.step(QStringLiteral("sctを作成中"));
    return writeInBin(QStringLiteral("sct"), QByteArrayLiteral("# \r\n"), stepName);
}

// Each dictionary passes through an intermediate file into sys.dic.bin, which gathers the records
// of them all. That file is then turned into sys.dic.rcd, and this into sys.dic.idx.
bool Build::compileDictionaries()
{
    const QString stepName = QStringLiteral("辞書の変換");
    const QString intermediate = QStringLiteral("nkj2tsv.tmp"), records = QStringLiteral("sys.dic.bin");
    m_observer.ruleRowPicture(KatuyouRow, InUse);
    // Dictionary rows count from 1 in the sorted order of the project, so the first dictionary is
    // row 1.
    int row = 0;
    for (const auto &[name, folder] : m_project.dictionaries) {
        ++row;
        m_observer.step(name + QStringLiteral("を変換中"));
        m_observer.dictionaryRowPicture(row, InUse);
        const QString dictionaryStep = QStringLiteral("辞書 %1 の変換").arg(name);
        // The product list is empty because a dictionary may yield an empty intermediate file; the
        // check below asks only that the file exists.
        if (!run(dictionaryStep, QStringLiteral("nkj2tsv"), {rule(KatuyouRow), QStringLiteral("pct")},
                 folder + u'/' + name, intermediate, false, {}))
            return false;
        if (!QFileInfo::exists(inBin(intermediate)))
            return fail(QStringLiteral("%1で nkj2tsv が %2 を作りませんでした。").arg(dictionaryStep, intermediate));
        // Appends, so with three dictionaries the file grows three times. This relies on backUp()
        // having removed the one from an earlier build.
        if (!run(dictionaryStep, QStringLiteral("nktxt2bn"), QStringLiteral("-k -w -0 -S sym -y -p 2").split(u' '),
                 inBin(intermediate), records, true, {}))
            return false;
        QFile::remove(inBin(intermediate));
        m_observer.dictionaryRowPicture(row, Converted);
    }
    // Checked once after the loop, so a single dictionary without records does not end the build,
    // but no records at all does.
    if (QFileInfo(inBin(records)).size() <= 0)
        return fail(QStringLiteral("%1で nktxt2bn が %2 を作りませんでした。").arg(stepName, records));
    m_observer.ruleRowPicture(KatuyouRow, Idle);

    m_observer.step(QStringLiteral("辞書を整理中"));
    if (!run(stepName, QStringLiteral("srtbnr"), {QStringLiteral("-u"), records}, {}, QStringLiteral("sys.dic.rcd"),
             false, {QStringLiteral("sys.dic.rcd")}))
        return false;
    m_observer.step(QStringLiteral("インデックスを作成中"));
    // The sorted records are the input file here, not an argument, and the index is what the tool
    // writes to its output.
    return run(stepName, QStringLiteral("trcrtid"), QStringLiteral("-q -S -H 7 -b 1 -c 2").split(u' '),
               inBin(QStringLiteral("sys.dic.rcd")), QStringLiteral("sys.dic.idx"), false,
               {QStringLiteral("sys.dic.idx")});
}

// Makes the profile in two parts, a head written here and the output of nkrc2prf after it, then
// moves the products from bin into lib.
bool Build::installProfile(const QString &category0, const QString &category1)
{
    const QString stepName = QStringLiteral("プロファイルの作成");
    m_observer.step(QStringLiteral("profileを作成中"));
    QByteArray head;
    QString error;
    // Encoded before anything is written, so a category name that Shift-JIS cannot hold ends the
    // build without touching the profile.
    if (!encodeText(profileHead(category0, category1), head, &error))
        return fail(QStringLiteral("%1で品詞の名前を Shift-JIS にできませんでした。\n%2").arg(stepName, error));
    if (!writeInBin(QStringLiteral("profile"), head, stepName))
        return false;
    // Appends to the head just written. No product is listed, because the head alone already gives
    // the file a size and the test would prove nothing.
    if (!run(stepName, QStringLiteral("nkrc2prf"), {rule(RcRow)}, {}, QStringLiteral("profile"), true, {}))
        return false;

    // The names must be free, as the renames below do not overwrite.
    removeNamedFiles(m_lib, kCleared);
    // A failure halfway leaves some products in lib and the rest in bin; restore() clears those in
    // lib by the same names.
    for (const QString &product : kProducts)
        if (!QFile::rename(inBin(product), m_lib + u'/' + product))
            return fail(QStringLiteral("%1で %2 を %3 に移せませんでした。")
                            .arg(stepName, product, QDir::toNativeSeparators(m_lib)));
    m_observer.step(QStringLiteral("パーザーが完成しました"));
    return true;
}

bool Build::restore()
{
    // The old parser lies in Backup; lib holds the stored project file and perhaps some new
    // products. The two folders change places where they can: that needs no right to write
    // in either, so a read-only lib comes back too. Else the files go back one by one.
    QString reason;
    bool back = putBackupIntoLib(m_root, &reason);
    if (!back) {
        removeNamedFiles(m_lib, kCleared);
        back = true;
        const QDir backup(m_backup);
        for (const QFileInfo &entry :
             backup.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)) {
            if (entry.fileName().compare(kProjectFileName, Qt::CaseInsensitive) == 0)
                continue; // the project file in lib is the one the user stored
            const QString target = m_lib + u'/' + entry.fileName();
            if (QFileInfo(target).isDir() && !entry.isSymLink())
                QDir(target).removeRecursively();
            else
                QFile::remove(target);
            if (!renamePath(entry.absoluteFilePath(), target, &reason))
                back = false;
        }
        if (back) {
            QFile::remove(backup.filePath(kProjectFileName));
            QDir().rmdir(m_backup);
        }
    }
    // The message says what lib holds now.
    const QString lib = QDir::toNativeSeparators(m_lib), backup = QDir::toNativeSeparators(m_backup);
    if (!back)
        m_outcome.message += u'\n' + QStringLiteral("以前のパーザーを %1 に戻せませんでした。以前のパーザーは %2 にあり、"
                                                    "%1 にはそろったパーザーがありません。\n%3")
                                         .arg(lib, backup, reason);
    else if (holdsWholeParser(m_lib))
        m_outcome.message += u'\n' + kRestored;
    else
        m_outcome.message += u'\n' + QStringLiteral("%1 を以前の状態に戻しましたが、そこにもそろったパーザーはありません。").arg(lib);
    return back;
}

} // namespace

QString tooManyDictionariesMessage()
{
    return QStringLiteral("プロジェクトの辞書が %1 を超えています。パーザーの作成に使える辞書は %1 までです。"
                          "プロジェクトの辞書を減らしてください。")
        .arg(kMostDictionaries);
}

ParserProject readParserProject(const QString &projectFile)
{
    ParserProject project;
    if (!QFileInfo::exists(projectFile))
        return project;
    // A project file in another encoding would give rule paths no build finds: refused as the
    // project form refuses it.
    QString text;
    if (!readShiftJisFile(projectFile, text, &project.unreadable))
        return project;
    ItemReader items(text);
    QString item;
    for (int k = 0; k < 3; ++k)
        if (!items.read(item))
            return project;
    for (int k = 0; k < 5; ++k) {
        if (!items.read(item))
            return project;
        if (item.lastIndexOf(u'/') >= 0) // a row shows the name and its folder; the build joins them again
            project.rules[std::size_t(project.ruleRows++)] = item;
    }
    if (!items.read(item))
        return project;

    QList<QPair<QString, QString>> dictionaries;
    QString folder;
    while (!items.atEnd()) {
        QString text, level;
        if (!items.read(text) || !items.read(level))
            return project;
        const int number = level.trimmed().toInt();
        if (number == 2) {
            folder = text;
        } else if (number == 3) {
            if (dictionaries.size() == kMostDictionaries) {
                project.tooManyDictionaries = true;
                return project;
            }
            dictionaries.append({text, folder});
        }
    }
    std::stable_sort(dictionaries.begin(), dictionaries.end(), [](const auto &a, const auto &b) {
        return QString::compare(a.second + a.first, b.second + b.first, Qt::CaseInsensitive) < 0;
    });
    project.dictionaries = dictionaries;
    project.complete = true;
    return project;
}

QString profileHead(const QString &category0, const QString &category1)
{
    const QStringList lines{
        QStringLiteral("# Breakfast profile generated by nkjmkprf.bat"),
        QStringLiteral("#"),
        QStringLiteral("# $Id: nkjmkprf.bat.in,v 1.19 1997/03/17 00:52:27 quorvel Exp quorvel $"),
        QStringLiteral("#"),
        QStringLiteral("辞書検索パス: .;C:\\bf;C:\\Temp\\4.0.4\\lib"),
        QStringLiteral("ライブラリ検索パス: .;C:\\bf;C:\\Temp\\4.0.4\\lib"),
        QStringLiteral("辞書ファイル名: sys.dic"),
        QStringLiteral("接続表ファイル名: ctb"),
        QStringLiteral("接続表修正情報ファイル名: sct"),
        QStringLiteral("記号表ファイル名: sym"),
        QStringLiteral("品詞定義ファイル名: pos"),
        QStringLiteral("品詞接続情報対応表ファイル名: pct"),
        QStringLiteral("未登録語コード: 未定義語/*.*/*"),
        QStringLiteral("未登録数詞コード: ") + category0 + u'/' + category1 + QStringLiteral(".*/*"),
        QStringLiteral("品詞接続情報対応表の読み込み: yes"),
        QStringLiteral("形態素コストの動的計算: no"),
    };
    // join() puts line ends only between lines; the last one is added so that the text appended by
    // nkrc2prf starts on its own line.
    return lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

BuildOutcome runParserBuild(const QString &root, const ParserProject &project, const QString &category0,
                            const QString &category1, BuildObserver &observer,
                            const std::function<bool(const QString &reason)> &confirmDeleteBackup)
{
    if (runnerBusy()) // asked for from an event during another run's wait
        return {BuildResult::Refused,
                QStringLiteral("%1が終わるまで、パーザーは作成できません。").arg(runnerBusyWith()), {}};
    const RunnerHold hold(QStringLiteral("パーザーの作成"));
    // The root is this build's alone until it ends, however it ends.
    const RootLock lock(root, RootLock::Kind::Exclusive);
    if (!lock.held()) {
        const QString folder = QDir::toNativeSeparators(root);
        if (lock.busyWithABuild())
            return {BuildResult::Refused,
                    QStringLiteral("%1 では別のパーザーの作成が進んでいます。それが終わってから作成してください。").arg(folder), {}};
        if (lock.busy())
            return {BuildResult::Refused,
                    QStringLiteral("%1 のパーザーで解析が進んでいます。それが終わってから作成してください。").arg(folder), {}};
        return {BuildResult::Refused,
                QStringLiteral("%1 を作成のために確保できませんでした。\n%2").arg(folder, lock.reason()), {}};
    }
    const QString putRight = putRightUnfinishedBuild(root);
    Build build(root, project, observer);
    BuildOutcome refused = build.refusal();
    if (refused.result == BuildResult::Refused) {
        refused.notice = putRight;
        return refused;
    }
    QString error;
    if (!setBuildMark(root, &error))
        return {BuildResult::Refused, QStringLiteral("%1 に作成中の印を書けませんでした。今のパーザーはそのままです。\n%2")
                                          .arg(QDir::toNativeSeparators(root), error), putRight};
    const auto notice = [&] {
        return putRight.isEmpty() || build.notice().isEmpty() ? putRight + build.notice() : putRight + u'\n' + build.notice();
    };
    if (!build.backUp(confirmDeleteBackup)) {
        // lib is as it was, or back from Backup when the new one could not be made; when not
        // even that, the mark stays for the next start or build to put Backup back.
        if (PathKind(root + QStringLiteral("lib")) == kPathFolder)
            clearBuildMark(root);
        BuildOutcome outcome = build.outcome();
        outcome.notice = notice();
        return outcome;
    }
    if (build.makeTables() && build.compileDictionaries() && build.installProfile(category0, category1)) {
        clearBuildMark(root);
        return {BuildResult::Built, {}, notice()};
    }
    if (build.restore())
        clearBuildMark(root); // else left for the next start or build to try again
    BuildOutcome outcome = build.outcome();
    outcome.notice = notice();
    return outcome;
}

namespace {

std::function<void()> &parserBuiltListener()
{
    static std::function<void()> listener;
    return listener;
}

} // namespace

void setParserBuiltListener(std::function<void()> listener)
{
    parserBuiltListener() = std::move(listener);
}

void tellParserBuilt()
{
    if (parserBuiltListener())
        parserBuiltListener()();
}
