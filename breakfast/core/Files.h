// Reading the tools' inputs and writing their products.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace bf {

// The bytes of a file or of standard input ("-"); throws ToolError when it cannot be read.
std::string readBytes(const std::string &path);

// How messages name an input: the path, or for standard input ("-") the file it was
// redirected from ("nkj2tsv ... < Noun.dic" names Noun.dic), else "standard input".
std::string inputName(const std::string &path);
// The same for standard output: the file it is redirected to, else "standard output".
std::string outputName();

// A rule file or dictionary as UTF-8: taken as it is when it is valid UTF-8 (a byte-order
// mark passed over), else decoded from Shift-JIS or EUC-JP (EucJp.h; bytes valid as both are
// EUC-JP when read as Shift-JIS they would hold half-width katakana). Throws ToolError when
// none of the three readings fits, and when the text is UTF-8 cut short in the middle of its
// last character (read otherwise it would give wrong names without a word of warning).
std::string readText(const std::string &path);
// The same for bytes already in memory: the bytes themselves when they are UTF-8, else their
// decoding, kept in `decoded`. `name` names them in the error.
std::string_view asUtf8(std::string_view bytes, std::string &decoded, const std::string &name);

// Writes a product whole: to a temporary file beside it, then renamed to its name, so that
// a failure never leaves a half-made file under the final name. A path that names a device
// or a pipe is written straight into. A failure says why (ディスクに空きがありません).
void writeFileAtomically(const std::string &path, const std::string &bytes);
// The same for a product made of pieces, written one after the other.
void writeFileAtomically(const std::string &path, const std::vector<std::string_view> &pieces);

// Writes everything to standard output at once (the caller has built it completely first).
void writeStdout(const std::string &bytes);
void writeStdout(const std::vector<std::string_view> &pieces);

// UTF-8 text to Shift-JIS. When a character has no CP932 form, throws ToolError naming
// `what` (the product), the line, the character and a short excerpt around it.
std::string toSjis(const std::string &utf8, const std::string &what = "the text");
std::string fromSjis(const std::string &sjis);

} // namespace bf
