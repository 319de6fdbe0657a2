/*
 * Passes a support helper's failure to QtTest under the caller's line.
 */
#include "SupportFailure.h"

#include <QTest>

void FailRunningTest(const std::string& message, const char* file, int line) {
    QTest::qFail(message.c_str(), file, line);
}
