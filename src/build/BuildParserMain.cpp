// sorvanta-build-parser ROOT: builds the parser of the analyzer root ROOT from the project in
// ROOT/lib/Dictionaries.ini, through the same stages as the build form, with the category
// boxes at their first texts. Prints each step and, on failure, why; exits 0 when built.
#include "build/ParserBuild.h"
#include "project/ProjectFile.h"
#include "settings/RootLock.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>

namespace {

class PrintingObserver : public BuildObserver {
public:
    void step(const QString &caption) override { QTextStream(stdout) << caption << Qt::endl; }
};

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream err(stderr);
    const QStringList args = app.arguments();
    if (args.size() != 2) {
        err << "usage: sorvanta-build-parser ROOT" << Qt::endl;
        return 2;
    }
    QString root = QFileInfo(args[1]).absoluteFilePath();
    if (!root.endsWith(u'/'))
        root += u'/';
    // A build cut short may have left lib without its project file: put right first.
    const QString putRight = putRightUnfinishedBuildIfIdle(root);
    if (!putRight.isEmpty())
        err << putRight << Qt::endl;
    const QString projectFile = root + QStringLiteral("lib/") + kProjectFileName;
    const ParserProject project = readParserProject(projectFile);
    if (!project.unreadable.isEmpty()) {
        err << project.unreadable << Qt::endl;
        return 1;
    }
    if (project.tooManyDictionaries) {
        err << tooManyDictionariesMessage() << Qt::endl;
        return 1;
    }
    if (!project.complete) {
        err << QDir::toNativeSeparators(projectFile) << QStringLiteral(" を最後まで読めませんでした。") << Qt::endl;
        return 1;
    }
    PrintingObserver observer;
    // Without a person to ask, a backup that cannot go to the trash is not deleted.
    const BuildOutcome outcome = runParserBuild(root, project, QStringLiteral("名詞"), QStringLiteral("数詞"), observer,
                                                [&err](const QString &reason) {
                                                    err << reason << Qt::endl;
                                                    return false;
                                                });
    if (!outcome.notice.isEmpty())
        err << outcome.notice << Qt::endl;
    if (outcome.result == BuildResult::Built)
        return 0;
    err << outcome.message << Qt::endl;
    return 1;
}
