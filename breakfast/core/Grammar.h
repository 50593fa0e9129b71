// The grammar of a rule set: the part-of-speech hierarchy, the conjugation types and the
// conjugation forms of each type.
#pragma once

#include "SExpr.h"

#include <map>
#include <string>
#include <vector>

namespace bf {

struct PartOfSpeech {
    std::vector<std::string> path; // from the top level down, e.g. 名詞 / 固有名詞 / 地域
    int parent = -1;
    bool conjugates = false;
    std::string name() const;      // the path joined with "-"
};

struct ConjugationForm {
    std::string name;
    std::string ending;  // "" for "*"
    std::string reading;
    std::string pron;
};

struct ConjugationType {
    std::string name;
    std::vector<ConjugationForm> forms;
    int basicForm = 0; // the form a dictionary headword is written in
};

// The markers of a sentence's start and end, as the connection rules name them.
inline const std::string kSentenceStart = "文頭";
inline const std::string kSentenceEnd = "文末";
// JUMAN's rules name compounds (連語) as a part of speech the grammar does not define, with
// the type and form of their last component and their text as the word. A compound the rules
// name connects as such on the side they name it (a rule's first position: what follows it;
// its second: what precedes it), and as its first or last component elsewhere. The classes
// keep the side in the word: "→はある" for entering はある, "はある→" for leaving it.
inline const std::string kCompoundPosName = "連語";
inline std::string compoundEntering(const std::string &word) { return "→" + word; }
inline std::string compoundLeaving(const std::string &word) { return word + "→"; }

enum class Dialect { ChaSen, Juman };

class Grammar {
public:
    Dialect dialect = Dialect::ChaSen; // JUMAN's grammar writes a node as ((name [%]) (children))
    std::vector<PartOfSpeech> pos;
    std::vector<ConjugationType> ctypes;
    std::map<int, std::vector<int>> ctypesOfPos; // from the ctypes file; absent: all types

    // Each reads one file; throws ToolError with the file and line of a malformed entry.
    void readGrammar(const std::string &file);
    void readCtypes(const std::string &file);
    void readCforms(const std::string &file);
    // Adds 文頭 and 文末 when the grammar does not define them, and for JUMAN 連語.
    void addSentenceMarkers();
    // After pos and ctypes were filled directly (from a part-of-speech table).
    void rebuildIndex();

    // The part of speech with exactly this path, or -1.
    int findPos(const std::vector<std::string> &path) const;
    int findCtype(const std::string &name) const;
    int findForm(int ctype, const std::string &name) const;
    // True when `pos` is `ancestor` or lies below it.
    bool within(int pos, int ancestor) const;
    // The conjugation types a part of speech may take.
    std::vector<int> ctypesFor(int pos) const;

private:
    void addPos(const SExpr &node, int parent, bool conjugates, std::vector<std::string> path, const std::string &file);
    std::map<std::string, int> m_posIndex;
    std::map<std::string, int> m_ctypeIndex;
};

std::vector<std::string> atomsOf(const SExpr &list);

// A name as it reads back from the tables, which are Shift-JIS: U+2212 and U+FF0D, or
// U+301C and U+FF5E, are one name. Names without a Shift-JIS form stay as they are.
std::string canonicalName(std::string_view name);
std::string joinPath(const std::vector<std::string> &path);

} // namespace bf
