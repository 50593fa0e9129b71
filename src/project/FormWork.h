// Work of a project form on a large set (reading a dictionary index or project file of many
// thousand lines, checking it for copies, sorting, building the tree): done step by step on
// another thread while the form takes no input and the window stays live, with the progress
// in the main window's status bar once it has taken half a second and a 中止 that stops it
// between two steps.
#pragma once

#include "common/BackgroundTask.h"
#include "ui/StatusProgress.h"

#include <QPointer>
#include <QWidget>
#include <atomic>
#include <functional>

class FormWork {
public:
    // `busy` is the form's flag that refuses its closing while the work lasts.
    FormWork(QWidget *form, bool &busy, const QString &text, int steps)
        : m_form(form), m_busy(busy), m_steps(steps),
          m_progress(text, [this] { m_cancelled = true; })
    {
        m_busy = true;
        m_form->setEnabled(false);
        m_progress.follow([this] { return double(m_done) / double(m_steps); });
    }
    ~FormWork()
    {
        m_busy = false;
        if (m_form)
            m_form->setEnabled(true);
    }
    FormWork(const FormWork &) = delete;
    FormWork &operator=(const FormWork &) = delete;

    // Runs one step on another thread; false when 中止 was pressed, before it or during it.
    // The job must touch no widget.
    bool step(const std::function<void()> &job)
    {
        if (m_cancelled)
            return false;
        runInBackground(job);
        ++m_done;
        return !m_cancelled;
    }

private:
    QPointer<QWidget> m_form;
    bool &m_busy;
    const int m_steps;
    std::atomic<int> m_done{0};
    std::atomic<bool> m_cancelled{false};
    ui::ProgressScope m_progress;
};
