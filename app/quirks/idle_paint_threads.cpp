// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/quirks/idle_paint_threads.h"

#include "app/quirks/quirk_log.h"

#include <QDir>
#include <QFile>
#include <QThreadPool>
#include <QTimer>

namespace spadorn {

namespace {

// The pool's threads name themselves so; the kernel keeps the first 15 bytes of a thread's name,
// which this is whole.
constexpr QByteArrayView kPooledThreadName = "Thread (pooled)";
// Long after start-up's paints, whose threads have ended by then.
constexpr std::chrono::milliseconds kFirstLook { 3000 };

} // namespace

void endIdlePaintThreads()
{
    QThreadPool::globalInstance()->setExpiryTimeout(static_cast<int>(kIdlePaintThreadTime.count()));
    QTimer::singleShot(kFirstLook, [] { checkPooledThreadsEnd(); });
}

QList<int> pooledThreads()
{
    QList<int> found;
    const QStringList tasks = QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& task : tasks) {
        QFile name(QStringLiteral("/proc/self/task/%1/comm").arg(task));
        if (name.open(QIODevice::ReadOnly) && name.readAll().trimmed() == kPooledThreadName)
            found.append(task.toInt());
    }
    return found;
}

void checkPooledThreadsEnd(std::chrono::milliseconds later)
{
    const QList<int> before = pooledThreads();
    if (before.isEmpty())
        return;
    QTimer::singleShot(later, [before, later] {
        qsizetype stayed = 0;
        for (int thread : pooledThreads())
            stayed += before.contains(thread);
        if (stayed > 0)
            qCWarning(lcQuirks, "%lld pooled thread(s) still run %lld ms after they were seen: the painter's idle threads are not ended",
                static_cast<long long>(stayed), static_cast<long long>(later.count()));
    });
}

} // namespace spadorn
