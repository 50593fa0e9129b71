// A parser root as a build from the dictionary loop leaves it: Backup holds the tiny rule
// set's parser and lib the same with one word more, 朝食, which the first cuts in two.
#pragma once

#include "BreakfastFixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

inline const QString kNewWord = QStringLiteral("(品詞 (名詞 一般)) ((見出し語 (朝食 100)) (読み チョウショク) (発音 チョーショク) )\n");

class TwoParsers {
public:
    explicit TwoParsers(const QString &root) : m_root(root)
    {
        m_built = breakfast::buildParser(m_root, breakfast::kChaSen) &&
                  QDir(m_root).rename(QStringLiteral("lib"), QStringLiteral("Backup"));
        // The same rule set with the new word in its dictionary.
        const QString rules = m_rules.path() + u'/';
        for (const QString &name : QDir(breakfast::kChaSen.folder).entryList(QDir::Files))
            QFile::copy(breakfast::kChaSen.folder + name, rules + name);
        QFile dic(rules + breakfast::kChaSen.dictionary);
        m_built = m_built && dic.open(QIODevice::Append) && dic.write(kNewWord.toUtf8()) > 0;
        dic.close();
        breakfast::RuleSet withWord = breakfast::kChaSen;
        withWord.folder = rules;
        QFile::remove(m_root + QStringLiteral("bin/cbf"));
        m_built = m_built && breakfast::buildParser(m_root, withWord);
    }
    bool built() const { return m_built; }

private:
    QString m_root;
    QTemporaryDir m_rules;
    bool m_built = false;
};
