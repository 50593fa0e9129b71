#include "Files.h"

#include "Errors.h"
#include "EucJp.h"
#include "MappedFile.h"
#include "common/Cp932.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <iostream>
#include <sys/stat.h>
#include <unistd.h>

namespace bf {

ToolError errorAt(const std::string &file, int line, const std::string &message)
{
    return ToolError(file + ":" + std::to_string(line) + ": " + message);
}

std::string systemReason(int err)
{
    switch (err) {
    case ENOENT: return "ファイルまたはフォルダがありません";
    case EACCES:
    case EPERM: return "許可がありません";
    case ENOSPC: return "ディスクに空きがありません";
    case EDQUOT: return "ディスクの割り当てを超えました";
    case EROFS: return "読み取り専用の場所です";
    case EISDIR: return "フォルダです";
    case ENOTDIR: return "パスの途中にフォルダでないものがあります";
    case EIO: return "入出力エラーが起きました";
    case ENOMEM: return "メモリが足りません";
    case EMFILE:
    case ENFILE: return "開いているファイルが多すぎます";
    case ENAMETOOLONG: return "名前が長すぎます";
    case EFBIG: return "ファイルが大きすぎます";
    case EPIPE: return "受け取る側が閉じられました";
    case ELOOP: return "シンボリックリンクがループしています";
    case EBUSY:
    case ETXTBSY: return "使用中です";
    case EAGAIN: return "システムの資源が一時的に足りません";
    default: return std::strerror(err);
    }
}

std::string cannotRead(int err)
{
    return "読めません（" + systemReason(err) + "）";
}

std::string cannotWrite(int err)
{
    return "書き込めません（" + systemReason(err) + "）";
}

namespace {
bool continuation(unsigned char b)
{
    return (b & 0xC0) == 0x80;
}

// The length of a UTF-8 sequence from its lead byte; 0 for a byte no sequence starts with.
std::size_t sequenceLength(unsigned char b)
{
    if (b < 0x80)
        return 1;
    if ((b >> 5) == 0x6)
        return 2;
    if ((b >> 4) == 0xE)
        return 3;
    if ((b >> 3) == 0x1E)
        return 4;
    return 0;
}

// How far `s` is UTF-8 from its start; `multibyte` tells whether that part holds a character
// beyond ASCII.
std::size_t utf8Prefix(std::string_view s, bool &multibyte)
{
    const auto *p = reinterpret_cast<const unsigned char *>(s.data());
    const std::size_t n = s.size();
    multibyte = false;
    std::size_t i = 0;
    while (i < n) {
        if (p[i] < 0x80) { // most of a rule file
            ++i;
            continue;
        }
        const std::size_t len = sequenceLength(p[i]);
        if (len == 0 || n - i < len)
            return i;
        for (std::size_t k = 1; k < len; ++k)
            if (!continuation(p[i + k]))
                return i;
        multibyte = true;
        i += len;
    }
    return n;
}

// True when `tail` is the start of a UTF-8 character without its end.
bool cutCharacter(std::string_view tail)
{
    if (tail.empty())
        return false;
    const std::size_t len = sequenceLength(static_cast<unsigned char>(tail[0]));
    if (len < 2 || tail.size() >= len)
        return false;
    for (std::size_t k = 1; k < tail.size(); ++k)
        if (!continuation(static_cast<unsigned char>(tail[k])))
            return false;
    return true;
}

// Writes every piece to `fd`; false with errno set when the system refuses.
bool writeAll(int fd, const std::vector<std::string_view> &pieces)
{
    for (const std::string_view bytes : pieces) {
        std::size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                if (n == 0)
                    errno = EIO;
                return false;
            }
            done += static_cast<std::size_t>(n);
        }
    }
    return true;
}
} // namespace

std::string excerpt(std::string_view text, std::size_t most)
{
    std::size_t end = text.size();
    if (end > most) {
        end = most;
        while (end > 0 && continuation(static_cast<unsigned char>(text[end])))
            --end;
    }
    std::string out(text.substr(0, end));
    for (char &c : out)
        if (c == '\n' || c == '\r' || c == '\t')
            c = ' ';
    if (end < text.size())
        out += "...";
    return out;
}

std::string readBytes(const std::string &path)
{
    return std::string(MappedFile(path).bytes());
}

namespace {
// The file a standard stream is redirected to; `otherwise` when it is none (a pipe, a terminal).
std::string redirectedFile(int fd, const char *otherwise)
{
    struct stat st {};
    char target[PATH_MAX];
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        const std::string link = "/proc/self/fd/" + std::to_string(fd);
        const ssize_t n = ::readlink(link.c_str(), target, sizeof target - 1);
        if (n > 0)
            return std::string(target, static_cast<std::size_t>(n));
    }
    return otherwise;
}
} // namespace

std::string inputName(const std::string &path)
{
    return path == "-" ? redirectedFile(STDIN_FILENO, "standard input") : path;
}

std::string outputName()
{
    return redirectedFile(STDOUT_FILENO, "standard output");
}

std::string_view asUtf8(std::string_view bytes, std::string &decoded, const std::string &name)
{
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    const bool marked = bytes.substr(0, 3) == kByteOrderMark;
    if (marked)
        bytes.remove_prefix(3);
    bool multibyte = false;
    const std::size_t valid = utf8Prefix(bytes, multibyte);
    if (valid == bytes.size())
        return bytes;
    // UTF-8 up to a character cut short at the very end: a copy that stopped early. Read as
    // Shift-JIS it would decode, wrongly, so it is refused as what it is.
    if ((multibyte || marked) && cutCharacter(bytes.substr(valid)))
        throw ToolError(name + ": UTF-8 の文字の途中で終わっています（" + std::to_string(valid + 1) +
                        " バイト目）。ファイルが途中で切れているので、コピーし直してください");
    if (marked)
        throw ToolError(name + ": UTF-8 のバイト順マークで始まっていますが、UTF-8 ではありません（" +
                        std::to_string(valid + 4) + " バイト目）");
    // Shift-JIS, else EUC-JP. Bytes valid as both are EUC-JP when their Shift-JIS reading holds
    // half-width katakana, which is what EUC-JP's kana and kanji turn into when so read.
    cp932::DecodeStats stats;
    decoded = cp932::decodeToUtf8(bytes, &stats);
    if (stats.ok() && !holdsHalfWidthKatakana(bytes))
        return decoded;
    std::string euc;
    std::size_t eucInvalid = 0;
    if (decodeEucJp(bytes, euc, eucInvalid)) {
        decoded.swap(euc);
        return decoded;
    }
    if (stats.ok())
        return decoded;
    throw ToolError(name + ": UTF-8 としても（" + std::to_string(valid + 1) + " バイト目）、Shift-JIS としても（" +
                    std::to_string(stats.firstInvalid + 1) + " バイト目）、EUC-JP としても（" + std::to_string(eucInvalid + 1) +
                    " バイト目）読めません");
}

std::string readText(const std::string &path)
{
    const MappedFile file(path);
    std::string decoded;
    const std::string_view text = asUtf8(file.bytes(), decoded, inputName(path));
    return decoded.empty() ? std::string(text) : decoded;
}

void writeFileAtomically(const std::string &path, const std::string &bytes)
{
    writeFileAtomically(path, std::vector<std::string_view>{bytes});
}

void writeFileAtomically(const std::string &path, const std::vector<std::string_view> &pieces)
{
    // A device or a pipe cannot be replaced by a file renamed onto it: it is written into.
    struct stat st {};
    const bool device = ::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode);
    const std::string temp = device ? path : path + ".part";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        throw ToolError(temp + ": " + cannotWrite(errno));
    // The system's reason (ディスクに空きがありません) is what the user needs to hear.
    const bool written = writeAll(fd, pieces);
    const int writeError = errno;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed) {
        const std::string why = cannotWrite(written ? errno : writeError);
        if (!device)
            std::remove(temp.c_str());
        throw ToolError(path + ": " + why);
    }
    if (!device && std::rename(temp.c_str(), path.c_str()) != 0) {
        const std::string why = cannotWrite(errno);
        std::remove(temp.c_str());
        throw ToolError(path + ": " + why);
    }
}

void writeStdout(const std::string &bytes)
{
    writeStdout(std::vector<std::string_view>{bytes});
}

void writeStdout(const std::vector<std::string_view> &pieces)
{
    std::cout.flush(); // whatever went through the stream stays before the product
    if (!writeAll(STDOUT_FILENO, pieces))
        throw ToolError("standard output: " + cannotWrite(errno));
}

std::string toSjis(const std::string &utf8, const std::string &what)
{
    cp932::EncodeStats stats;
    std::string out = cp932::encodeUtf8(utf8, &stats);
    if (stats.ok())
        return out;
    // The first character without a form, found one character at a time (only on failure).
    std::size_t at = 0, len = 1;
    for (; at < utf8.size(); at += len) {
        len = std::max<std::size_t>(1, sequenceLength(static_cast<unsigned char>(utf8[at])));
        len = std::min(len, utf8.size() - at);
        cp932::EncodeStats one;
        cp932::encodeUtf8(std::string_view(utf8).substr(at, len), &one);
        if (!one.ok())
            break;
    }
    if (at >= utf8.size())
        throw ToolError(what + ": Shift-JIS で表せない文字があります");
    const std::size_t lineStart = utf8.rfind('\n', at) == std::string::npos ? 0 : utf8.rfind('\n', at) + 1;
    const std::size_t lineEnd = std::min(utf8.find('\n', at), utf8.size());
    const int line = 1 + static_cast<int>(std::count(utf8.begin(), utf8.begin() + std::ptrdiff_t(lineStart), '\n'));
    // The excerpt: the character's line, from at most 30 bytes before it.
    std::size_t from = at > lineStart + 30 ? at - 30 : lineStart;
    while (from > lineStart && continuation(static_cast<unsigned char>(utf8[from])))
        --from;
    const std::string around = (from > lineStart ? "..." : "") + excerpt(std::string_view(utf8).substr(from, lineEnd - from), 60);
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(stats.firstUnmappableChar));
    throw errorAt(what, line, "文字「" + utf8.substr(at, len) + "」(" + code + ") は Shift-JIS で表せません（「" + around +
                                  "」）。パーザーの表は Shift-JIS なので、別の書き方にしてください");
}

std::string fromSjis(const std::string &sjis)
{
    return cp932::decodeToUtf8(sjis);
}

} // namespace bf
