#include "SaveResults.h"

#include "ResultModel.h"
#include "SaveFormat.h"
#include "app/frmMain.h"
#include "common/TextFile.h"
#include "documents/DocumentTable.h"
#include "documents/frmEditor1.h"
#include "settings/Globals.h"
#include "ui/Toolkit.h"

#include <QDir>
#include <QFileInfo>
#include <QPlainTextEdit>

namespace {

enum class FinalLineEnd { Always, IfMissing };

// Writes text whose line ends are already CR LF, with the CR LF every file ends with. The
// text file gets it only when its last line has none, so that opening and saving a text
// leaves it as it was instead of adding an empty line each time.
bool writeWithFinalLineEnd(const QString &path, const QString &crlfText, QString *error,
                           FinalLineEnd final = FinalLineEnd::Always)
{
    const bool add = final == FinalLineEnd::Always || !crlfText.endsWith(QStringLiteral("\r\n"));
    QByteArray bytes;
    if (!encodeText(add ? crlfText + QStringLiteral("\r\n") : crlfText, bytes, error)) {
        *error = path + QStringLiteral("\r\n") + *error;
        return false;
    }
    if (!writeFileBytes(path, bytes, error)) {
        *error = path + QStringLiteral(": ") + *error;
        return false;
    }
    return true;
}

// Asks for the result file's name in the main window's save dialog.
QString askResultPath(const QString &textPath)
{
    frmMain *main = frmMain::instance();
    if (!main)
        return QString();
    const QString ext = textPath.right(3).toLower();
    main->CMDialog1.Filter = QStringLiteral("ﾃﾞﾌｫﾙﾄ(*.") + ext + QStringLiteral(";*.csv)|*.") + ext +
                             QStringLiteral(";*.csv|全てのﾌｧｲﾙ(*.*)|*.*|");
    main->CMDialog1.FileName = textPath;
    main->CMDialog1.InitDir = QFileInfo(textPath).absolutePath();
    if (!main->CMDialog1.ShowSave())
        return QString();
    return main->CMDialog1.FileName;
}

bool samePath(const QString &a, const QString &b)
{
    return QFileInfo(a).absoluteFilePath() == QFileInfo(b).absoluteFilePath();
}

} // namespace

void SaveTextAndResult(frmEditor1 *window, const QString &path)
{
    if (!window)
        return;
    const Settings &s = Globals::settings();
    const QString text = toCrLf(window->RichTextBox1->toPlainText());
    const QString result = s.gAnlydSaveType ? resultRowsText(*window->ListItems, s.gCSVSet1)
                                            : toCrLf(window->RichTextBox2->toPlainText());
    QString lastFailure;
    bool complete = true;
    QString error;

    ui::setBusy(true);
    if (!s.gSaveType) {
        if (writeWithFinalLineEnd(path, oneFileText(text, s.gSepareter, result), &error))
            window->setWindowTitle(path);
        else
            lastFailure = error;
    } else {
        if (writeWithFinalLineEnd(path, text, &error, FinalLineEnd::IfMissing))
            window->setWindowTitle(path);
        else
            lastFailure = error;
        QString resultPath = derivedResultPath(path, s.gCSVSet0);
        // A result path that is the text path itself would write the result over the text.
        if (resultPath.isEmpty() || samePath(resultPath, path)) {
            ui::setBusy(false);
            resultPath = askResultPath(path);
            ui::setBusy(true);
        }
        if (resultPath.isEmpty()) {
            complete = false; // no result file was written
        } else if (samePath(resultPath, path)) {
            lastFailure = resultPath + QStringLiteral("\r\n結果を原文と同じﾌｧｲﾙには保存できません。");
        } else if (!writeWithFinalLineEnd(resultPath, result, &error)) {
            lastFailure = error;
        }
    }
    ui::setBusy(false);

    if (!lastFailure.isEmpty()) {
        ui::MsgBox(lastFailure, ui::Buttons::OK, ui::Icon::Exclamation);
        return;
    }
    const qint16 slot = window->slot();
    if (complete && slot > 0 && std::size_t(slot) < gDocs.size()) {
        gDocs[std::size_t(slot)].TextChanged = false;
        gDocs[std::size_t(slot)].ResultChanged = false;
    }
}
