#include "SaveResults.h"

#include "analysis/ResultModel.h"
#include "analysis/SaveFormat.h"
#include "common/TextFile.h"
#include "documents/DocumentTable.h"
#include "documents/PaneText.h"
#include "documents/RawOutputView.h"
#include "documents/SourceFiller.h"
#include "documents/frmEditor1.h"
#include "settings/Globals.h"
#include "ui/FileDialog.h"
#include "ui/Shell.h"
#include "ui/Toolkit.h"

#include <QDir>
#include <QFileInfo>
#include <QPlainTextEdit>

namespace {

enum class FinalLineEnd { Always, IfMissing };

// Writes pieces whose line ends are already CR LF, with the CR LF every file ends with. The
// text file gets it only when its last line has none, so that opening and saving a text
// leaves it as it was instead of adding an empty line each time. Nothing is joined: a
// corpus is encoded and written piece by piece.
bool writeWithFinalLineEnd(const QString &path, QList<QStringView> pieces, QString *error,
                           FinalLineEnd final = FinalLineEnd::Always)
{
    static const QString crLf = QStringLiteral("\r\n");
    if (final == FinalLineEnd::Always || pieces.isEmpty() || !pieces.last().endsWith(crLf))
        pieces << crLf;
    if (!writeEncodedText(path, pieces, error)) {
        *error = path + QStringLiteral("\r\n") + *error;
        return false;
    }
    return true;
}

// Asks for the result file's name in the main window's save dialog.
QString askResultPath(const QString &textPath)
{
    ui::Shell *shell = ui::shell();
    if (!shell)
        return QString();
    ui::FileDialog &dialog = shell->commonDialog();
    const QString ext = textPath.right(3).toLower();
    dialog.Filter = QStringLiteral("ﾃﾞﾌｫﾙﾄ(*.") + ext + QStringLiteral(";*.csv)|*.") + ext +
                             QStringLiteral(";*.csv|全てのﾌｧｲﾙ(*.*)|*.*|");
    dialog.FileName = textPath;
    dialog.InitDir = QFileInfo(textPath).absolutePath();
    if (!dialog.ShowSave())
        return QString();
    return dialog.FileName;
}

bool samePath(const QString &a, const QString &b)
{
    return QFileInfo(a).absoluteFilePath() == QFileInfo(b).absoluteFilePath();
}

// True when the file holds more than line ends: a result saved before.
bool holdsAResult(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isFile() || info.size() == 0)
        return false;
    QByteArray bytes;
    if (!readFileBytes(path, bytes, nullptr))
        return false;
    for (char c : bytes)
        if (c != '\r' && c != '\n')
            return true;
    return false;
}

// A window with no analysis would save an empty result over one saved before: only when the
// user agrees, and a user who does not is told that the file was kept.
bool mayWriteResult(const QString &resultPath, const QString &result)
{
    if (!result.isEmpty() || !holdsAResult(resultPath))
        return true;
    ui::setBusy(false);
    const bool replace =
        ui::MsgBox(resultPath + QStringLiteral("\r\nこのﾌｧｲﾙには解析結果が保存されていますが、このｳｨﾝﾄﾞｳには解析結果がありません。"
                                               "空の結果で置き換えますか？\r\n\r\n「いいえ」を選ぶと、このﾌｧｲﾙは今のまま残します。"),
                   ui::Buttons::YesNo, ui::Icon::Question) == ui::Answer::Yes;
    if (!replace)
        ui::MsgBox(resultPath + QStringLiteral("\r\n結果ﾌｧｲﾙは以前の解析結果のまま残しました。"), ui::Buttons::OK, ui::Icon::Information);
    ui::setBusy(true);
    return replace;
}

} // namespace

bool SaveTextAndResult(frmEditor1 *window, const QString &path)
{
    if (!window)
        return false;
    const Settings &s = Globals::settings();
    const qint16 slot = window->slot();
    const bool inTable = slot > 0 && std::size_t(slot) < gDocs.size();
    // Another window that shows this file would be saved over, and the two would then
    // pass for one document.
    const qint16 holder = FindDocument(path);
    if (holder != 0 && holder != slot) {
        ui::MsgBox(path + QStringLiteral("\r\nこのﾌｧｲﾙは別のｳｨﾝﾄﾞｳで開いているため、保存しませんでした。"), ui::Buttons::OK,
                   ui::Icon::Exclamation);
        return false;
    }
    SourceFiller::finishFilling(window->RichTextBox1); // a text still being opened is saved whole
    const QString text = documentFileText(*window->RichTextBox1->document());
    const QString result = s.gAnlydSaveType ? resultRowsText(*window->ListItems, s.gCSVSet1)
                                            : window->RichTextBox2->output()->fileText();
    QStringList failures; // every file that was not written, in the order they were tried
    bool complete = true;
    QString error;
    // The window now stands for the file just written: its caption and the name under which
    // the table finds it.
    auto textWritten = [&] {
        window->setWindowTitle(path);
        if (inTable)
            gDocs[std::size_t(slot)].FileName = path;
    };

    ui::setBusy(true);
    if (!s.gSaveType) {
        const QString separator = separatorLine(s.gSepareter);
        if (writeWithFinalLineEnd(path, oneFilePieces(text, separator, result), &error))
            textWritten();
        else
            failures << error;
    } else {
        const bool textSaved = writeWithFinalLineEnd(path, {text}, &error, FinalLineEnd::IfMissing);
        if (textSaved)
            textWritten();
        else
            failures << error;
        QString resultPath = derivedResultPath(path, s.gCSVSet0);
        if (!textSaved) {
            // The result file stays as it was: written alone it would no longer match the
            // text beside it.
            failures << (resultPath.isEmpty() || samePath(resultPath, path) ? QString() : resultPath + QStringLiteral("\r\n")) +
                            QStringLiteral("原文を保存できなかったため、結果ﾌｧｲﾙも保存しませんでした。結果ﾌｧｲﾙは以前のままです。");
            resultPath.clear();
        } else if (resultPath.isEmpty() || samePath(resultPath, path)) {
            // A result path that is the text path itself would write the result over the text.
            ui::setBusy(false);
            resultPath = askResultPath(path);
            ui::setBusy(true);
            if (resultPath.isEmpty())
                complete = false; // no result file was written
        }
        if (!resultPath.isEmpty() && samePath(resultPath, path)) {
            failures << resultPath + QStringLiteral("\r\n結果を原文と同じﾌｧｲﾙには保存できません。");
        } else if (!resultPath.isEmpty() && mayWriteResult(resultPath, result) &&
                   !writeWithFinalLineEnd(resultPath, {result}, &error)) {
            failures << error;
        }
    }
    ui::setBusy(false);

    if (!failures.isEmpty()) {
        ui::MsgBox(failures.join(QStringLiteral("\r\n\r\n")), ui::Buttons::OK, ui::Icon::Exclamation);
        return false;
    }
    if (!complete)
        return false;
    if (inTable) {
        gDocs[std::size_t(slot)].TextChanged = false;
        gDocs[std::size_t(slot)].ResultChanged = false;
    }
    return true;
}
