// libFuzzer target over the reader of the analyzer's profile: any bytes read as a profile,
// and its values and the files it names looked up along its search path.
#include "core/Errors.h"
#include "core/Profile.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const bf::Profile p = bf::Profile::parse(std::string_view(reinterpret_cast<const char *>(data), size));
    std::string seen;
    for (const char *key : {"辞書検索パス", "辞書ファイル名", "接続表ファイル名", "品詞接続情報対応表ファイル名", "区切り文字"})
        seen += p.value(key, "-");
    for (const char *name : {"pct", "ctb", "sys.dic.rcd", "no such file"}) {
        try {
            seen += p.find(name);
        } catch (const bf::ToolError &) {
        }
    }
    return 0;
}
