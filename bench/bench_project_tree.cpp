// The project's dictionary tree at the size of a large set, for N = 20,000 and 100,000: 追加
// of a dictionary index file of N pairs to the project form, 追加 of one dictionary to a
// project of the set, 読込 of the same file into the dictionary set form, the opening of a
// project whose file holds N dictionaries (N + N / 200 + 1 nodes), and the duplicate check
// alone. Each dictionary of the set appears twice, so that half of the entries are copies.
// Target: each linear in N, and none above half a second at 100,000 (what can take longer,
// with a set near the 16 MB a file may hold, shows progress).
#include "common/ShiftJis.h"
#include "common/TextFile.h"
#include "project/DictionaryTree.h"
#include "project/IndexFiles.h"
#include "project/ProjectFile.h"
#include "project/frmProject.h"
#include "project/frmRepository2.h"
#include "settings/Globals.h"
#include "ui/FileDialog.h"
#include "ui/Toolkit.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <benchmark/benchmark.h>

namespace {

// Answers every file dialog with one path and every message with its first button.
class FixedToolkit : public ui::Toolkit {
public:
    QString path;
    ui::Answer showMessage(const ui::Message &) override { return ui::Answer::OK; }
    QString chooseFile(const ui::FileDialog &, ui::FileDialogMode) override { return path; }
    void setBusy(bool) override {}
};

FixedToolkit &toolkit()
{
    static FixedToolkit t;
    return t;
}

QTemporaryDir &folder()
{
    static QTemporaryDir dir;
    return dir;
}

// N dictionaries in folders of 100, each named twice: the second half repeats the first.
QList<IndexFiles::Dictionary> dictionaries(int n)
{
    QList<IndexFiles::Dictionary> list;
    list.reserve(n);
    for (int i = 0; i < n; ++i) {
        const int k = i % (n / 2);
        list.append({QStringLiteral("/home/言語/辞書/%1").arg(k / 100), QStringLiteral("名詞%1.dic").arg(k)});
    }
    return list;
}

QString indexFile(int n)
{
    const QString path = folder().path() + QStringLiteral("/set%1.dif").arg(n);
    if (!QFileInfo::exists(path)) {
        QString error;
        IndexFiles::write(path, IndexFiles::kDictionaryIndexHeader, IndexFiles::today(),
                          IndexFiles::dictionaryLines(dictionaries(n)), &error);
    }
    return path;
}

// The analyzer root of the settings, with a project file of the set's tree, or none.
void layProject(int n)
{
    const QString root = folder().path() + QStringLiteral("/bf/");
    QDir().mkpath(root + QStringLiteral("lib"));
    Globals::settings().gEnginePath[2] = root;
    QFile::remove(projectFilePath());
    if (n == 0)
        return;
    // The tree 追加 of the set makes: each folder with its dictionaries, each followed by its copy.
    ProjectFileContent content;
    content.date = IndexFiles::today();
    content.ruleSource = QStringLiteral("/r/");
    content.nodes << ProjectNode{QStringLiteral("set.dif"), 1};
    const QList<IndexFiles::Dictionary> set = dictionaries(n);
    for (int i = 0; i < n / 2; ++i) {
        if (i % 100 == 0)
            content.nodes << ProjectNode{set[i].folder, 2};
        content.nodes << ProjectNode{set[i].file, 3} << ProjectNode{set[i].file, 4};
    }
    QString error;
    writeProjectFile(projectFilePath(), content, &error);
}

void closeProjectForm()
{
    if (frmProject *form = frmProject::openForm())
        form->cmdOK_Click(1);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The duplicate check as 追加 does it: the set appended to an empty list, levels by copies.
void duplicateCheck(benchmark::State &state)
{
    QList<QPair<QString, QString>> pairs;
    for (const IndexFiles::Dictionary &d : dictionaries(int(state.range(0))))
        pairs << qMakePair(d.folder, d.file);
    for (auto _ : state) {
        DicEntries entries;
        addDictionaryIndex(entries, QStringLiteral("set.dif"), pairs);
        benchmark::DoNotOptimize(entries.size());
    }
}

// 追加 of the index file to a new project: the whole handler, the tree widget filled.
void addIndexToProject(benchmark::State &state)
{
    toolkit().path = indexFile(int(state.range(0)));
    layProject(0);
    for (auto _ : state) {
        frmProject *form = frmProject::showForm();
        form->Command1_Click();
        benchmark::DoNotOptimize(form->TreeView1->topLevelItemCount());
        state.PauseTiming();
        closeProjectForm();
        state.ResumeTiming();
    }
}

// 追加 of one dictionary to a project of the set: checked against all, the tree rebuilt.
void addDictionaryToProject(benchmark::State &state)
{
    layProject(int(state.range(0)));
    toolkit().path = QStringLiteral("/home/言語/辞書/0/名詞0.dic");
    for (auto _ : state) {
        state.PauseTiming();
        frmProject *form = frmProject::showForm();
        state.ResumeTiming();
        form->Command1_Click();
        benchmark::DoNotOptimize(form->TreeView1->topLevelItemCount());
        state.PauseTiming();
        closeProjectForm();
        state.ResumeTiming();
    }
}

// 読込 of the index file into an empty dictionary set form.
void loadIndexIntoSet(benchmark::State &state)
{
    toolkit().path = indexFile(int(state.range(0)));
    for (auto _ : state) {
        frmRepository2 *form = frmRepository2::showForm();
        form->Command7_Click();
        benchmark::DoNotOptimize(form->ListView1->topLevelItemCount());
        state.PauseTiming();
        form->Command6_Click();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}

// The project form opened on a project file of the set.
void openProject(benchmark::State &state)
{
    layProject(int(state.range(0)));
    for (auto _ : state) {
        frmProject *form = frmProject::showForm();
        benchmark::DoNotOptimize(form->TreeView1->topLevelItemCount());
        state.PauseTiming();
        closeProjectForm();
        state.ResumeTiming();
    }
}

} // namespace

BENCHMARK(duplicateCheck)->Arg(20000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(addIndexToProject)->Arg(20000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(addDictionaryToProject)->Arg(20000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(loadIndexIntoSet)->Arg(20000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(openProject)->Arg(20000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ui::install(&toolkit());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    ui::install(nullptr);
    return 0;
}
