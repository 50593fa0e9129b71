#include <QTest>
class tst_AddWord : public QObject { Q_OBJECT };
QTEST_MAIN(tst_AddWord)
#include "tst_addword.moc"
