// SPDX-License-Identifier: GPL-3.0-or-later
// The threads that the painter shares a large fill out to end once the paint is done.
#include "app_test_support.h"

#include "app/quirks/idle_paint_threads.h"

#include <QSemaphore>
#include <QThreadPool>

using namespace spadorn;
using spadorn::test::showLaidOut;
using spadorn::test::WindowUnderTest;

namespace {

// What the answers warn in their category (on the main thread), caught as it comes.
class QuirkWarnings {
public:
    QuirkWarnings() { s_previous = qInstallMessageHandler(&QuirkWarnings::handle); }
    ~QuirkWarnings() { qInstallMessageHandler(s_previous); }

    static inline QStringList caught;

private:
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        if (type == QtWarningMsg && qstrcmp(context.category, "spadorn.quirks") == 0)
            caught.append(message);
        else
            s_previous(type, context, message);
    }

    static inline QtMessageHandler s_previous = nullptr;
};

} // namespace

class IdlePaintThreadsTest : public QObject {
    Q_OBJECT

private slots:
    // The background's smooth stretch of the first picture.
    void the_first_picture_keeps_no_idle_thread()
    {
        WindowUnderTest w;
        QVERIFY(showLaidOut(w, { 1024, 768 }));
        w.window.paintPendingNow();
        // What the answer leans on: the painter shared the paint out to the pool's threads.
        QVERIFY(!pooledThreads().isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(pooledThreads().isEmpty(), 3 * kIdlePaintThreadTime.count());
    }

    // Threads of a pool that keeps them, as if the painter used one out of the answer's reach.
    void pooled_threads_that_stay_are_reported()
    {
        QThreadPool keeping;
        keeping.setExpiryTimeout(-1);
        QSemaphore ran;
        keeping.start([&ran] { ran.release(); });
        // Not waitForDone(): it ends the pool's threads.
        QVERIFY(ran.tryAcquire(1, 5000));
        QuirkWarnings warnings;
        checkPooledThreadsEnd(std::chrono::milliseconds(20));
        QTRY_COMPARE(QuirkWarnings::caught,
            QStringList { QStringLiteral(
                "1 pooled thread(s) still run 20 ms after they were seen: the painter's idle threads are not ended") });
    }
};

SPADORN_TEST_MAIN(IdlePaintThreadsTest)
#include "idle_paint_threads_test.moc"
