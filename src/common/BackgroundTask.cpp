/*
 * Runs the job on a new thread and handles the caller's events until the thread's finished signal
 * ends the loop.
 */
#include "BackgroundTask.h"

#include <QEventLoop>
#include <QThread>
#include <memory>

void runInBackground(const std::function<void()> &job)
{
    std::unique_ptr<QThread> thread(QThread::create(job));
    QEventLoop loop;
    QObject::connect(thread.get(), &QThread::finished, &loop, &QEventLoop::quit);
    thread->start();
    if (!thread->isFinished())
        loop.exec();
    thread->wait();
}
