// One word as a dictionary holds it, written in the dialect's own format, with the checks a
// word must pass before it is written: text that Shift-JIS can hold and the dictionary can
// carry, and a cost within the analyzer's bounds.
#pragma once

#include "ParserCatalogue.h"

#include <QString>
#include <QStringList>
#include <optional>

struct DictionaryEntry {
    QString headword;      // in the basic form for a conjugating word
    QString reading;
    QString pron;          // empty: as read (JUMAN has none)
    QStringList posNames;  // 名詞, 一般
    QString type;          // empty for a word that does not conjugate
    QString form;          // empty or "*": every form of the type
    qint64 cost = 0;       // ChaSen: a cost; JUMAN: a weight in tenths
};

// The entry's line without its line end:
// ChaSen (品詞 (名詞 一般)) ((見出し語 (朝食 100)) (読み チョウショク) (発音 チョーショク) )
// JUMAN  (名詞 (普通名詞 ((読み ちょうしょく) (見出し語 (朝食 1.6)))))
QString entryText(DictionaryDialect dialect, const DictionaryEntry &entry);

// The cost as the form shows it and as it is typed: a whole number, a weight with at most
// one decimal.
QString costText(DictionaryDialect dialect, qint64 cost);
std::optional<qint64> parseCost(DictionaryDialect dialect, const QString &text);

// What is wrong with the entry's text, for the user; empty when it may be written.
QString entryProblem(const DictionaryEntry &entry);
// What is wrong with a typed cost, for the user; empty when it is within the bounds.
QString costProblem(DictionaryDialect dialect, const QString &text);
