#include "SourceText.h"

#include "DocumentTable.h"
#include "SourceFiller.h"
#include "common/TextFile.h"
#include "frmEditor1.h"
#include "ui/Toolkit.h"

#include <QPlainTextEdit>
#include <QPointer>

QString toPaneText(const QString &fileText)
{
    // One pass: QString::replace moves the rest of the text again for every run of matches,
    // which takes seconds on a corpus.
    QString text(fileText.size(), Qt::Uninitialized);
    const QChar *in = fileText.constData();
    const qsizetype n = fileText.size();
    QChar *out = text.data();
    qsizetype w = 0;
    for (qsizetype i = 0; i < n; ++i) {
        if (in[i] == u'\r' && i + 1 < n && in[i + 1] == u'\n')
            continue; // the LF that follows stands for both
        out[w++] = in[i];
    }
    text.truncate(w);
    return text;
}

bool loadSourceText(frmEditor1 *window, const QString &path)
{
    TextFileContent content;
    QString error;
    if (!readTextFile(path, content, &error)) {
        ui::MsgBox(path + QStringLiteral(" ﾌｧｲﾙを開けません。\r\n") + error, ui::Buttons::OK, ui::Icon::Exclamation);
        return false;
    }
    // A corpus goes in piece by piece; the document is unchanged once it is all in.
    const QPointer<frmEditor1> w = window;
    SourceFiller::start(window->RichTextBox1, toPaneText(content.text), [w] {
        const qint16 slot = w ? w->slot() : qint16(0);
        if (slot > 0 && std::size_t(slot) < gDocs.size())
            gDocs[std::size_t(slot)].TextChanged = false;
    });
    if (content.encoding == TextEncoding::Utf8) {
        ui::MsgBox(path + QStringLiteral("\r\nこのファイルは UTF-8 で書かれています。保存するときは Shift-JIS で書き込みます。"),
                   ui::Buttons::OK, ui::Icon::Information);
    } else if (!content.invalid.ok()) {
        ui::MsgBox(path +
                       QStringLiteral("\r\nShift-JIS として読めないバイトが %1 個あります（最初は %2 バイト目）。"
                                      "読めないバイトは保存するときにそのまま書き戻します。")
                           .arg(content.invalid.invalidBytes)
                           .arg(content.invalid.firstInvalid + 1),
                   ui::Buttons::OK, ui::Icon::Exclamation);
    }
    return true;
}
