/*
 * Drives one progress indicator through a task's life: begin, any number of setDone calls, then
 * end. begin only arms a timer, and the widget becomes visible when that timer fires with the task
 * still active. ProgressScope ties begin and end to a C++ scope and does nothing when no indicator
 * exists. The indicator holds the state of a single task, so a second begin replaces the first
 * one's text and cancel action.
 */
#include "StatusProgress.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>

namespace ui {
namespace {
// Turns null by itself when the widget is destroyed, so instance() does not hand out a dead
// pointer.
QPointer<StatusProgress> s_instance;
constexpr int kAppearAfterMs = 500;
} // namespace

StatusProgress::StatusProgress(QWidget *window, QWidget *parent) : QWidget(parent)
{
    s_instance = this;
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_label = new QLabel(this);
    m_bar = new QProgressBar(this);
    m_bar->setRange(0, 1000);
    m_bar->setTextVisible(false);
    m_bar->setFixedWidth(160);
    m_cancelButton = new QPushButton(QStringLiteral("中止"), this);
    layout->addWidget(m_label);
    layout->addWidget(m_bar);
    layout->addWidget(m_cancelButton);
    connect(m_cancelButton, &QPushButton::clicked, this, &StatusProgress::cancel);
    m_escape = new QShortcut(QKeySequence(Qt::Key_Escape), window);
    // Esc works from any window of the application. The shortcut is enabled only during a task
    // that can be cancelled, since it would otherwise take Esc from dialogs.
    m_escape->setContext(Qt::ApplicationShortcut);
    m_escape->setEnabled(false);
    connect(m_escape, &QShortcut::activated, this, &StatusProgress::cancel);
    m_delay = new QTimer(this);
    m_delay->setSingleShot(true);
    connect(m_delay, &QTimer::timeout, this, &StatusProgress::appear);
    setVisible(false);
}

StatusProgress::~StatusProgress() = default;

StatusProgress *StatusProgress::instance()
{
    return s_instance;
}

void StatusProgress::begin(const QString &text, std::function<void()> cancel)
{
    m_active = true;
    m_cancel = std::move(cancel);
    m_label->setText(text);
    // An empty range makes Qt show a busy bar until the first measured setDone.
    m_bar->setRange(0, 0);
    m_cancelButton->setVisible(bool(m_cancel));
    m_cancelButton->setEnabled(true);
    m_escape->setEnabled(bool(m_cancel));
    m_delay->start(kAppearAfterMs);
}

void StatusProgress::setDone(double fraction)
{
    if (fraction < 0) {
        m_bar->setRange(0, 0);
        return;
    }
    m_bar->setRange(0, 1000);
    // The bar counts in thousandths: 0.25 gives 250, and 1.2 is capped at 1000.
    m_bar->setValue(int(std::min(fraction, 1.0) * 1000));
}

void StatusProgress::end()
{
    m_active = false;
    m_cancel = nullptr;
    // Without this, a task that ends within the delay would leave a timer running into the next
    // one.
    m_delay->stop();
    m_escape->setEnabled(false);
    setVisible(false);
}

void StatusProgress::cancel()
{
    if (!m_active || !m_cancel)
        return;
    m_cancelButton->setEnabled(false); // once is enough
    m_escape->setEnabled(false);
    m_label->setText(m_label->text() + QStringLiteral(" 中止しています…"));
    // Calls a copy, because the action may lead to end(), which clears m_cancel while the function
    // is still running.
    const std::function<void()> cancel = m_cancel;
    cancel();
}

QString StatusProgress::text() const
{
    return m_label->text();
}

void StatusProgress::appear()
{
    if (m_active)
        setVisible(true);
}

ProgressScope::ProgressScope(const QString &text, std::function<void()> cancel) : m_progress(StatusProgress::instance())
{
    if (m_progress)
        m_progress->begin(text, std::move(cancel));
}

ProgressScope::~ProgressScope()
{
    // Polling stops before the task ends, so no late tick can touch the bar.
    m_poll.reset();
    if (m_progress)
        m_progress->end();
}

void ProgressScope::follow(std::function<double()> fraction)
{
    m_poll = std::make_unique<QTimer>();
    // The timer belongs to the scope, so the captured `this` stays valid while it can fire. Ticks
    // need an event loop in the thread that called follow, and `fraction` runs there, so progress
    // written by another thread must be readable from it.
    QObject::connect(m_poll.get(), &QTimer::timeout, [this, fraction] { setDone(fraction()); });
    m_poll->start(100);
}

void ProgressScope::setDone(double fraction)
{
    if (m_progress)
        m_progress->setDone(fraction);
}

} // namespace ui
