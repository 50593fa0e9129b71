// Reading and writing the workbench's files: Shift-JIS (CP932) with CR LF.
//
// Every file the workbench writes goes through writeFileBytes (a QSaveFile: a failed write
// leaves the old file whole). Text is encoded by encodeForFile, which refuses a character
// CP932 cannot hold and names it and its line, so nothing is replaced silently.
#pragma once

#include "Cp932.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

enum class TextEncoding { ShiftJis, Utf8 };

struct TextFileContent {
    QString text;                          // line ends as they stand in the file
    TextEncoding encoding = TextEncoding::ShiftJis;
    cp932::DecodeStats invalid;            // bytes CP932 could not decode (carried as escapes)
};

// A size in megabytes for a message: one decimal below 10 MB, none above.
QString megabytesText(qint64 bytes);

// The system's own words for an error number (errno), for a message.
QString systemReason(int error);

// Reads a plain file whole. Anything else (a folder, a FIFO, a device, a link to one) is
// refused at once, never waited on; so is a file of more than `limit` bytes (a negative
// limit: none). `error` gets the reason.
bool readFileBytes(const QString &path, QByteArray &bytes, QString *error, qint64 limit = -1);

// Decodes bytes as CP932, or as UTF-8 when they are valid UTF-8 with non-ASCII text that is
// not plausible CP932.
TextFileContent decodeFileText(const QByteArray &bytes);
bool readTextFile(const QString &path, TextFileContent &content, QString *error, qint64 limit = -1);

// The lines of a text: CR LF, a lone CR and a lone LF each end one; no empty line follows a
// final line end.
QStringList splitTextLines(const QString &text);

// "\n" not preceded by "\r" becomes CR LF; other line ends stay as they are.
QString toCrLf(const QString &text);

// The CP932 bytes of `text` as it stands. On a character CP932 lacks, returns false with a
// message naming the character and its line.
bool encodeText(const QString &text, QByteArray &bytes, QString *error);

// The CP932 bytes of `text` with CR LF line ends. On a character CP932 lacks, returns false
// with a message naming the character and its line.
bool encodeForFile(const QString &text, QByteArray &bytes, QString *error);

bool writeFileBytes(const QString &path, const QByteArray &bytes, QString *error);

// Writes the pieces one after another as one CP932 file, encoding a megabyte at a time, so
// that no encoded copy of a corpus is ever made whole. On a character CP932 lacks nothing is
// written, and the message names the character and its line.
bool writeEncodedText(const QString &path, const QList<QStringView> &pieces, QString *error);
