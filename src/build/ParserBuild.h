// Building the parser from the project: the rule files' tables, the dictionaries compiled into
// the system dictionary, the profile, and the new parser installed in lib. The build form
// drives it and so does the command-line build of the default parser; no widget is involved.
#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <array>
#include <functional>

// What a build is made from, as the build form's lists hold it.
struct ParserProject {
    std::array<QString, 5> rules;                  // RcPath, GrammarPath, ConnectPath, KankeiPath, KatuyouPath (full paths)
    QList<QPair<QString, QString>> dictionaries;   // (file name, folder) of the level-3 dictionaries, in build order
    int ruleRows = 0;                              // rows the rule list got (a path without a separator adds none)
    bool complete = false;                         // the file was read to its end without a fault
    bool tooManyDictionaries = false;              // more than a build takes (101): none were kept
    QString unreadable;                            // why a project file that is there could not be read
};
// What a build says of a project with more dictionaries than it takes.
QString tooManyDictionariesMessage();
// lib/Dictionaries.ini read by position as the build form loads it:
// dictionaries sorted by folder + file name ignoring case, stable; more than 101 gives none.
ParserProject readParserProject(const QString &projectFile);

// What the form shows while a build runs; every method has an empty default.
class BuildObserver {
public:
    virtual ~BuildObserver() = default;
    virtual void step(const QString & /*caption*/) {}                  // the build's captions, in order
    virtual void ruleRowPicture(int /*row*/, int /*picture*/) {}       // row 1..5 of the rule list, picture 1..3
    virtual void dictionaryRowPicture(int /*row*/, int /*picture*/) {} // row 1..n of the dictionary list
    // True once the user has asked this build to stop: no later tool is started, and a tool
    // ended by the cancel (CancelRun) ends the build.
    virtual bool cancelRequested() const { return false; }
};
enum class BuildResult { Built, Cancelled, Failed, Refused };
struct BuildOutcome {
    BuildOutcome() = default;
    BuildOutcome(BuildResult r, const QString &m, const QString &n = {}) : result(r), message(m), notice(n) {}
    BuildResult result = BuildResult::Built;
    QString message; // why it was not built, in Japanese for the user
    QString notice;  // told whatever the result: a working parser the build put back into lib first
};
// The whole build for the analyzer root `root` (ending in "/"). The root's lock is taken for the whole build
// (Refused while another build, of this workbench, another or the command line, or an analysis holds it), and a
// build cut short before is put right first (its notice). Then the checks before anything is touched (Refused:
// fewer than five rule rows, a rule file missing, no dictionary, a dictionary file missing, no lib folder), the
// build's mark set in the root, the backup (a Backup that holds the only working parser, lib holding none, comes
// back into lib instead of going away; else Backup to the trash via QFile::moveToTrash with the data folder made
// first and the new path checked absolute; if trashing is refused or impossible, `confirmDeleteBackup` is asked and
// only on true is Backup deleted for good, on false the build ends Cancelled with nothing touched; lib renamed to
// Backup; a new lib with the project file copied back), the tables, the dictionaries and the profile with exactly
// their command lines (as Commands: no shell) in a folder of the build's own below bin, each tool's exit code (or
// the signal that ended it) and products checked (Failed names the step, the tool and the first lines of its error
// output), and on Cancelled or Failed the previous parser put back from Backup into lib by renaming the folders
// (the stored project file kept) and the message saying what lib holds. The mark goes when lib holds a parser
// again. A cancel is the observer's cancelRequested() with CancelRun() from the form while RunAndWait waits.
// Refused while another run waits; the build holds the runner for its whole length (RunnerHold), so that no
// analysis starts between its tools.
BuildOutcome runParserBuild(const QString &root, const ParserProject &project, const QString &category0,
                            const QString &category1, BuildObserver &observer,
                            const std::function<bool(const QString &reason)> &confirmDeleteBackup);
// Told when a build started from a window (the build form, the dictionary loop) has
// installed a new parser and that window is done with it: the rooms above offer what
// follows, such as scoring the new parser. Nothing is told while none is installed.
void setParserBuiltListener(std::function<void()> listener);
void tellParserBuilt();

// The categories a build names in the profile unless the user types others in the build form.
inline const QString kDefaultCategory0 = QStringLiteral("名詞");
inline const QString kDefaultCategory1 = QStringLiteral("数詞");
// The sixteen lines that open the profile, with the two category texts, each ending in CR LF.
QString profileHead(const QString &category0, const QString &category1);
