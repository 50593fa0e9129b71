// What "辞書に登録…" proposes from a row of the result list: the word in the form a dictionary
// holds it (the basic form of a conjugating word, with the reading and pronunciation of that
// form), its part of speech, type and cost; an unknown word as a common noun.
#pragma once

#include "DictionaryEntry.h"
#include "ParserCatalogue.h"

#include <QString>
#include <array>

using ResultRow = std::array<QString, 5>; // surface, part of speech, reading, base, pronunciation

struct EntryProposal {
    DictionaryEntry entry;
    int pos = -1;  // index into the catalogue's parts of speech; -1 when it names none of them
    int type = -1; // index into the catalogue's types
};

// True when the row is a morpheme or an unknown word (not a cost line or a line of its own).
bool isWordRow(const ResultRow &row);
bool isUnknownWordRow(const ResultRow &row);

EntryProposal proposeEntry(const ParserCatalogue &catalogue, const ResultRow &row);
