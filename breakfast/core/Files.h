// Reading the tools' inputs and writing their products.
#pragma once

#include <string>
#include <vector>

namespace bf {

// The bytes of a file or of standard input ("-"); throws ToolError when it cannot be read.
std::string readBytes(const std::string &path);

// A rule file or dictionary as UTF-8: taken as it is when it is valid UTF-8, else decoded
// from Shift-JIS. Throws ToolError when neither reading fits.
std::string readText(const std::string &path);

// Writes a product whole: to a temporary file beside it, then renamed to its name, so that
// a failure never leaves a half-made file under the final name.
void writeFileAtomically(const std::string &path, const std::string &bytes);
// The same for a product made of pieces, written one after the other.
void writeFileAtomically(const std::string &path, const std::vector<std::string> &pieces);

// Writes everything to standard output at once (the caller has built it completely first).
void writeStdout(const std::string &bytes);
void writeStdout(const std::vector<std::string> &pieces);

// UTF-8 text to Shift-JIS; throws ToolError naming the text when it has no CP932 form.
std::string toSjis(const std::string &utf8);
std::string fromSjis(const std::string &sjis);

} // namespace bf
