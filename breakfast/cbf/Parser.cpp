#include "Parser.h"

#include "VerifiedStamp.h"
#include "core/Errors.h"
#include "core/Files.h"
#include "core/SealedFile.h"

namespace bf {
namespace {

std::string folderOf(const std::string &path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash == 0 ? 1 : slash);
}

} // namespace

Parser::Parser(const std::string &profilePath) : m_profile(Profile::read(profilePath))
{
    // The table is read whole, so it is checked whole at every start.
    const std::string pctPath = m_profile.find(m_profile.value("品詞接続情報対応表ファイル名", "pct"));
    std::uint64_t pctSum = 0;
    {
        const MappedFile pct(pctPath);
        m_table = PosTable::parse(pct.bytes(), pctPath, false, &pctSum);
    }
    if (!m_table.hasCosts)
        throw ToolError(pctPath + ": 品詞接続情報対応表にコストがありません（nkrc2pct が実行されていません）");

    const std::string ctbPath = m_profile.find(m_profile.value("接続表ファイル名", "ctb"));
    const std::string dic = m_profile.value("辞書ファイル名", "sys.dic");
    const std::string rcdPath = m_profile.find(dic + ".rcd"), idxPath = m_profile.find(dic + ".idx");
    // The connection table is read into a smaller form of its own: its mapping ends with the load.
    const MappedFile ctb(ctbPath);
    m_rcd = std::make_unique<MappedFile>(rcdPath);
    m_idx = std::make_unique<MappedFile>(idxPath);

    // The large files are checked in full unless the stamp of an earlier full check still
    // matches them, as their headers and the folder give them now.
    const VerifiedStamp stamp({
        {pctPath, pctSum},
        {ctbPath, openSealedFile(ctb.bytes(), SealKind::ConnectionTable, ctbPath, false).checksum},
        {rcdPath, openSealedFile(m_rcd->bytes(), SealKind::Records, rcdPath, false).checksum},
        {idxPath, openSealedFile(m_idx->bytes(), SealKind::Index, idxPath, false).checksum},
    });
    const std::string stampPath = folderOf(profilePath) + "/parser.verified";
    const bool verify = !stamp.matches(stampPath);
    m_connections = ConnectionMatrix::load(ctb.bytes(), ctbPath, m_table.classCount, m_table.defaultConnectionCost,
                                           m_table.connectionWeight, verify);
    m_records = DictionaryRecords::load(m_rcd->bytes(), rcdPath, verify);
    m_index = DictionaryIndex::load(m_idx->bytes(), idxPath, m_table, m_table.classCount, m_records, verify);
    if (verify) {
        stamp.write(stampPath);
    } else {
        // The tokens were all read to be checked: only those an analysis meets stay in memory.
        const std::string_view tokens = m_index.tokenBytes();
        const std::size_t at = std::size_t(tokens.data() - m_idx->bytes().data());
        m_idx->release(at, at + tokens.size());
    }

    const Grammar &g = m_table.grammar;
    for (const PartOfSpeech &p : g.pos)
        m_posLabels.push_back(" (" + toSjis(p.name()));
    for (const ConjugationType &c : g.ctypes) {
        const std::string type = ":" + toSjis(c.name) + ":";
        std::vector<std::string> forms;
        for (const ConjugationForm &f : c.forms)
            forms.push_back(type + toSjis(f.name) + ") ");
        m_inflectionLabels.push_back(forms);
    }
    delimiters = toSjis(m_profile.value("区切り文字", m_table.delimiters));
}

} // namespace bf
