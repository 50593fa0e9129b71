// The characters a text pane holds, exactly as they stand. QPlainTextEdit::toPlainText()
// turns a no-break space into a blank, so text that leaves a pane for a file, the analyzer
// or the clipboard is taken from the document's raw characters instead: a character is then
// either written as it is or refused by name, never changed on the way.
#pragma once

#include <QString>

class QTextCursor;
class QTextDocument;

// Every line break as one "\n". A line separator (U+2028) and a paragraph separator
// (U+2029) are line breaks inside a pane and leave it as such.
QString documentText(const QTextDocument &document);

// The same text with CR LF line breaks, as files carry them; built in one pass.
QString documentFileText(const QTextDocument &document);
// The same from a document's raw text, which a worker thread may convert while the
// document itself stays with the window.
QString fileTextFromRaw(const QString &raw);

// The selected characters of a cursor, with "\n" line breaks.
QString cursorText(const QTextCursor &cursor);
