// Leaks on purpose where our own code runs: in a test slot, which QtTest calls through
// QtCore, and in an event handler, which the event loop calls. expect-leaks.sh runs it
// under the tests' suppressions and wants LeakSanitizer to report both leaks.

#include <QCoreApplication>
#include <QEvent>
#include <QTest>

namespace {

// Keeps the compiler from dropping an allocation whose pointer is lost at once.
void Lose(void* pointer) {
    asm volatile("" : : "g"(pointer) : "memory");
}

} // namespace

class LeakProbeHandler : public QObject {
public:
    bool event(QEvent* event) override {
        if (event->type() == QEvent::User) {
            Lose(new char[800]);
            return true;
        }
        return QObject::event(event);
    }
};

class LeakProbe : public QObject {
    Q_OBJECT

private slots:
    void leaks() { Lose(new int[100]); }
    void leaksInAnEventHandler() {
        LeakProbeHandler handler;
        QCoreApplication::postEvent(&handler, new QEvent(QEvent::User));
        QCoreApplication::sendPostedEvents(&handler, QEvent::User);
    }
};

QTEST_GUILESS_MAIN(LeakProbe)
#include "leak_probe.moc"
