// The version box: the version from the build, the system-information button only where the
// machine has such a tool, and a box wide enough for its caption.
#include "ScriptedToolkit.h"
#include "app/AboutInfo.h"
#include "app/frmAbout.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Puts `folder` alone on the PATH while it lives.
class SearchPath {
public:
    explicit SearchPath(const QString &folder) : m_saved(qgetenv("PATH")) { qputenv("PATH", folder.toLocal8Bit()); }
    ~SearchPath() { qputenv("PATH", m_saved); }

private:
    QByteArray m_saved;
};

void writeProgram(const QString &path, const QByteArray &content, bool executable)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(content);
    f.close();
    QFile::Permissions p = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    if (executable)
        p |= QFileDevice::ExeOwner;
    QVERIFY(f.setPermissions(p));
}

} // namespace

class tst_About : public QObject {
    Q_OBJECT
private slots:
    // A box a failed test left open would be shown again to the next one.
    void cleanup()
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (qobject_cast<frmAbout *>(w))
                w->close();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void versionText_data();
    void versionText();
    void showsTheBuildsVersion();
    void systemInfoButtonOnlyWithATool_data();
    void systemInfoButtonOnlyWithATool();
    void captionIsNotCutOff();

private:
    ScriptedToolkit m_ui;
};

void tst_About::versionText_data()
{
    QTest::addColumn<QString>("build");
    QTest::addColumn<QString>("shown");
    QTest::newRow("three numbers") << QStringLiteral("0.1.0") << QStringLiteral("バージョン 0.1.0");
    QTest::newRow("no revision") << QStringLiteral("2.5") << QStringLiteral("バージョン 2.5.0");
    QTest::newRow("major alone") << QStringLiteral("3") << QStringLiteral("バージョン 3.0.0");
    QTest::newRow("a fourth number") << QStringLiteral("1.2.3.4") << QStringLiteral("バージョン 1.2.3");
}

void tst_About::versionText()
{
    QFETCH(QString, build);
    QFETCH(QString, shown);
    QCOMPARE(::versionText(build), shown);
}

void tst_About::showsTheBuildsVersion()
{
    frmAbout *box = frmAbout::showBox();
    QCOMPARE(box->lblTitle->text(), QStringLiteral("Sorvanta"));
    QCOMPARE(box->lblVersion->text(), ::versionText(QStringLiteral(SORVANTA_VERSION)));
    const QRegularExpression threeNumbers(QStringLiteral("^バージョン \\d+\\.\\d+\\.\\d+$"));
    QVERIFY(threeNumbers.match(box->lblVersion->text()).hasMatch());
    // The one box: shown again, it is the same window.
    QCOMPARE(frmAbout::showBox(), box);
}

// Each row lays out a folder that is the whole PATH, with or without a program of a
// system tool's name, and says what the box offers and what its button does.
void tst_About::systemInfoButtonOnlyWithATool_data()
{
    QTest::addColumn<QByteArray>("program"); // empty: no file at all
    QTest::addColumn<bool>("executable");
    QTest::addColumn<bool>("button");
    QTest::addColumn<bool>("starts");
    const QByteArray tool = "#!/bin/sh\n: > \"$0.started\"\n";
    QTest::newRow("no tool on the path") << QByteArray() << false << false << false;
    QTest::newRow("a tool on the path") << tool << true << true << true;
    QTest::newRow("a file of that name that is no program") << tool << false << false << false;
    QTest::newRow("a tool that cannot start") << QByteArray("#!/nonexistent/interpreter\n") << true << true << false;
}

void tst_About::systemInfoButtonOnlyWithATool()
{
    QFETCH(QByteArray, program);
    QFETCH(bool, executable);
    QFETCH(bool, button);
    QFETCH(bool, starts);
    QTemporaryDir bin;
    const QString path = bin.filePath(QStringLiteral("gnome-system-monitor"));
    if (!program.isEmpty())
        writeProgram(path, program, executable);
    SearchPath only(bin.path());
    QCOMPARE(systemInfoTool(), button ? path : QString());

    frmAbout *box = frmAbout::showBox();
    QCOMPARE(box->cmdSysInfo->isVisible(), button);
    if (button) {
        m_ui.messages.clear();
        QTest::mouseClick(box->cmdSysInfo, Qt::LeftButton);
        if (starts) {
            QTRY_VERIFY(QFile::exists(path + QStringLiteral(".started")));
            QVERIFY(m_ui.messages.isEmpty());
        } else {
            QCOMPARE(m_ui.messages.size(), 1);
            QCOMPARE(m_ui.messages[0].icon, ui::Icon::Exclamation);
            QVERIFY(m_ui.messages[0].text.contains(path));
        }
    }
}

// The window manager writes the caption in a bold face of about the application's font, with
// the window's icon and its three buttons beside it.
void tst_About::captionIsNotCutOff()
{
    frmAbout *box = frmAbout::showBox();
    QFont bold = QApplication::font();
    bold.setBold(true);
    QVERIFY(box->width() >= QFontMetrics(bold).horizontalAdvance(box->windowTitle()) + 120);
}

QTEST_MAIN(tst_About)
#include "tst_about.moc"
