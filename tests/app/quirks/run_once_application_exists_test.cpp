// SPDX-License-Identifier: GPL-3.0-or-later
// Work started before the application object runs once the object exists, and the object's end
// waits for it. A program of its own: the work is set up once, before any application object.
#include "app/quirks/early_session_bus.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTest>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

using namespace spadorn;

class RunOnceApplicationExistsTest : public QObject {
    Q_OBJECT

private slots:
    void work_runs_once_the_application_exists_and_its_end_waits_for_it()
    {
        using namespace std::chrono_literals;
        std::atomic<int> runs = 0;
        std::atomic<bool> sawApplication = false;
        std::atomic<bool> finished = false;
        runOnceApplicationExists([&] {
            ++runs;
            sawApplication = QCoreApplication::instance() != nullptr;
            // Long enough for the application object to end meanwhile, were nothing to wait.
            std::this_thread::sleep_for(300ms);
            finished = true;
        });
        // The thread looks for the application object five times a millisecond.
        std::this_thread::sleep_for(50ms);
        QCOMPARE(runs.load(), 0);

        int argc = 1;
        char name[] = "run_once_application_exists_test";
        char* argv[] = { name, nullptr };
        auto application = std::make_unique<QCoreApplication>(argc, argv);
        QDeadlineTimer deadline(5000);
        while (runs.load() == 0 && !deadline.hasExpired())
            std::this_thread::sleep_for(1ms);
        QCOMPARE(runs.load(), 1);
        QVERIFY(sawApplication.load());
        QVERIFY(!finished.load());
        application.reset();
        QVERIFY(finished.load());
        QCOMPARE(runs.load(), 1);
    }
};

QTEST_APPLESS_MAIN(RunOnceApplicationExistsTest)
#include "run_once_application_exists_test.moc"
