#pragma once

#include "SlowBuild.h"

#include <QByteArray>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>

#include <unistd.h>

// The time bound of a case that a window must keep answering through. While it lives, a
// timer on the event loop of the thread that made it beats every 20 ms, and a watchdog
// thread ends the test program, naming the case, as soon as no beat has come for longer than
// the bound: a handler that keeps the loop from answering fails the case then, not when it
// is done. A modal dialog's loop and ProcessMessages beat too, as they answer the user.
class EventLoopWatch {
public:
    // The bound is the one for the program as it is shipped, optimised, and SlowBuildFactor times
    // longer in a slow build.
    explicit EventLoopWatch(int milliseconds)
        : FBound(milliseconds * SlowBuildFactor),
          FName(QByteArray(QTest::currentTestFunction()) + '(' + QTest::currentDataTag() + ')') {
        Beat();
        QObject::connect(&FTimer, &QTimer::timeout, [this] { Beat(); });
        FTimer.start(20);
        FWatchdog = std::thread([this] { Watch(); });
    }
    ~EventLoopWatch() {
        FDone = true;
        FWatchdog.join();
    }
    EventLoopWatch(const EventLoopWatch&) = delete;
    EventLoopWatch& operator=(const EventLoopWatch&) = delete;

private:
    using Clock = std::chrono::steady_clock;

    void Beat() { FLastBeat = Clock::now().time_since_epoch().count(); }

    void Watch() {
        while (!FDone) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            const auto since = Clock::now() - Clock::time_point(Clock::duration(FLastBeat));
            if (since > std::chrono::milliseconds(FBound)) {
                std::fprintf(stderr, "FAIL!  : %s the window did not answer for more than %d ms\n",
                             FName.constData(), FBound);
                std::fflush(stderr);
                _exit(1);
            }
        }
    }

    const int FBound;
    const QByteArray FName;
    QTimer FTimer;
    std::atomic<Clock::rep> FLastBeat{0};
    std::atomic<bool> FDone{false};
    std::thread FWatchdog;
};
