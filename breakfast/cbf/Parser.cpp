#include "Parser.h"

#include "core/Errors.h"
#include "core/Files.h"

#include <cstring>

namespace bf {
namespace {

std::uint32_t get32(const char *p)
{
    const auto *u = reinterpret_cast<const unsigned char *>(p);
    return u[0] | (u[1] << 8) | (u[2] << 16) | (std::uint32_t(u[3]) << 24);
}

} // namespace

Parser::Parser(const std::string &profilePath) : m_profile(Profile::read(profilePath))
{
    m_table = PosTable::read(m_profile.find(m_profile.value("品詞接続情報対応表ファイル名", "pct")), false);
    if (!m_table.hasCosts)
        throw ToolError("the part-of-speech table has no costs (nkrc2pct was not run)");
    m_defaultConnection = m_table.defaultConnectionCost == 0 ? kForbidden : m_table.defaultConnectionCost;

    const std::string ctbPath = m_profile.find(m_profile.value("接続表ファイル名", "ctb"));
    m_ctb = std::make_unique<MappedFile>(ctbPath);
    const std::string_view ctb = m_ctb->bytes();
    if (ctb.size() < 12 || std::memcmp(ctb.data(), kTableMagic, 8) != 0)
        throw ToolError(ctbPath + ": not a connection table");
    m_classes = static_cast<int>(get32(ctb.data() + 8));
    const std::size_t matrixBytes = 2 * std::size_t(m_classes) * std::size_t(m_classes);
    if (m_classes != m_table.classCount || ctb.size() < 16 + matrixBytes)
        throw ToolError(ctbPath + ": does not fit the part-of-speech table");
    m_matrix = ctb.data() + 12;
    const std::uint32_t triples = get32(ctb.data() + 12 + matrixBytes);
    if (ctb.size() != 16 + matrixBytes + 8 * std::size_t(triples))
        throw ToolError(ctbPath + ": damaged");
    m_middles.assign(std::size_t(m_classes), 0);
    const auto *t = reinterpret_cast<const unsigned char *>(ctb.data() + 16 + matrixBytes);
    for (std::uint32_t i = 0; i < triples; ++i, t += 8) {
        const unsigned a = t[0] | (t[1] << 8), b = t[2] | (t[3] << 8), c = t[4] | (t[5] << 8);
        const auto cost = static_cast<std::int16_t>(t[6] | (t[7] << 8));
        if (a >= unsigned(m_classes) || b >= unsigned(m_classes) || c >= unsigned(m_classes))
            throw ToolError(ctbPath + ": damaged");
        m_triples[(std::uint64_t(a) << 32) | (std::uint64_t(b) << 16) | c] = cost;
        m_middles[b] = true;
        m_pairs.insert((b << 16) | c);
    }

    const std::string dic = m_profile.value("辞書ファイル名", "sys.dic");
    m_rcd = std::make_unique<MappedFile>(m_profile.find(dic + ".rcd"));
    m_records = m_rcd->bytes();
    const std::string idxPath = m_profile.find(dic + ".idx");
    m_idx = std::make_unique<MappedFile>(idxPath);
    const std::string_view idx = m_idx->bytes();
    if (idx.size() < 20 || std::memcmp(idx.data(), kIndexMagic, 8) != 0)
        throw ToolError(idxPath + ": not a dictionary index");
    m_entryCount = get32(idx.data() + 8);
    const std::uint32_t units = get32(idx.data() + 12);
    m_tokenCount = get32(idx.data() + 16);
    const std::size_t tableBytes = std::size_t(m_entryCount) * sizeof(IndexEntry) + std::size_t(m_tokenCount) * sizeof(Token);
    if (idx.size() != 20 + tableBytes + std::size_t(units) * m_trie.unit_size())
        throw ToolError(idxPath + ": damaged (or made by another version of trcrtid)");
    m_entries = reinterpret_cast<const IndexEntry *>(idx.data() + 20);
    m_tokens = reinterpret_cast<const Token *>(idx.data() + 20 + std::size_t(m_entryCount) * sizeof(IndexEntry));
    const auto &ctypes = m_table.grammar.ctypes;
    auto validMorpheme = [&](std::size_t pos, int ctype, int cform) {
        const bool conjugation = ctype >= 0 && std::size_t(ctype) < ctypes.size() && cform >= 0 &&
                                 std::size_t(cform) < ctypes[std::size_t(ctype)].forms.size();
        return pos < m_table.grammar.pos.size() && (ctype == -1 || conjugation);
    };
    for (std::uint32_t i = 0; i < m_tokenCount; ++i) {
        const Token &t = m_tokens[i];
        bool valid = t.cls < std::uint32_t(m_classes) && t.record < m_records.size();
        if (valid && t.pos == kCompoundPos) {
            // A compound: its outward class, and each component it holds.
            int components = 0;
            forEachComponent(t.record, [&](const Record &r) {
                ++components;
                valid = valid && validMorpheme(r.pos, r.ctype, r.cform) && r.cls < std::uint32_t(m_classes);
            });
            valid = valid && std::uint16_t(t.ctype) < std::uint32_t(m_classes) && components == t.cform && components > 0;
        } else {
            valid = valid && validMorpheme(t.pos, t.ctype, t.cform);
        }
        if (!valid)
            throw ToolError(idxPath + ": damaged token " + std::to_string(i));
    }
    if (units > 0) {
        m_trie.set_array(const_cast<char *>(idx.data() + 20 + tableBytes), units);
        m_hasTrie = true;
    }

    const Grammar &g = m_table.grammar;
    for (const PartOfSpeech &p : g.pos)
        m_posNames.push_back(toSjis(p.name()));
    for (const ConjugationType &c : g.ctypes) {
        m_ctypeNames.push_back(toSjis(c.name));
        std::vector<std::string> forms;
        for (const ConjugationForm &f : c.forms)
            forms.push_back(toSjis(f.name));
        m_formNames.push_back(forms);
    }
    delimiters = toSjis(m_profile.value("区切り文字", m_table.delimiters));
}

} // namespace bf
