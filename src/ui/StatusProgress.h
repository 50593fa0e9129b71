// The progress of a long task in the main window's status bar: what is being done, how far
// it has come, and a button that cancels it (Esc does the same). It appears only once the
// task has taken half a second, so that short tasks do not flicker.
#pragma once

#include <QElapsedTimer>
#include <QWidget>
#include <functional>
#include <memory>

class QLabel;
class QProgressBar;
class QPushButton;
class QShortcut;
class QTimer;

namespace ui {

class StatusProgress : public QWidget {
    Q_OBJECT
public:
    // `window` is where Esc cancels; it owns the shortcut.
    explicit StatusProgress(QWidget *window, QWidget *parent = nullptr);
    ~StatusProgress() override;

    // The one of the main window, or null where there is none.
    static StatusProgress *instance();

    // A task begins; with `cancel`, the cancel button and Esc call it.
    void begin(const QString &text, std::function<void()> cancel = {});
    // How far it has come, 0 to 1; below 0 the bar shows that it is busy without a measure.
    void setDone(double fraction);
    void end();
    bool isActive() const { return m_active; }
    // What the cancel button and Esc do.
    void cancel();

    QString text() const;

private:
    void appear();

    QLabel *m_label = nullptr;
    QProgressBar *m_bar = nullptr;
    QPushButton *m_cancelButton = nullptr;
    QShortcut *m_escape = nullptr;
    QTimer *m_delay = nullptr;
    std::function<void()> m_cancel;
    bool m_active = false;
};

// Shows progress for as long as it lives, on the main window's indicator if there is one.
class ProgressScope {
public:
    explicit ProgressScope(const QString &text, std::function<void()> cancel = {});
    ~ProgressScope();
    void setDone(double fraction);
    // Asks `fraction` how far the task has come, ten times a second (a task on another
    // thread reports through it).
    void follow(std::function<double()> fraction);

private:
    StatusProgress *m_progress;
    std::unique_ptr<QTimer> m_poll;
};

} // namespace ui
