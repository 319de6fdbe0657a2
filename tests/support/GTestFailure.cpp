/*
 * Reports support code's failures to GoogleTest as non-fatal, so the caller runs on.
 */
#include "SupportFailure.h"

#include <gtest/gtest.h>

void FailRunningTest(const std::string& message, const char* file, int line) {
    ADD_FAILURE_AT(file, line) << message;
}
