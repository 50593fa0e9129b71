// Steps a test takes on the real widgets offscreen, as a user's actions end up.
#pragma once

#include <QApplication>
#include <QEvent>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QString>
#include <QTest>

// Lets the windows closed or dismissed meanwhile go, as the event loop would.
inline void closeDeferred()
{
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Replaces what a line edit holds, typed as an input method commits Japanese text.
inline void typeInto(QLineEdit *edit, const QString &text)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QInputMethodEvent commit;
    commit.setCommitString(text);
    QApplication::sendEvent(edit, &commit);
}
