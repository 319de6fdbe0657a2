#pragma once

#include <string>

// A helper of the tests that cannot do its part (a tool missing, a fixture it cannot read)
// fails the running case with the message, in whichever framework the test program is written:
// each program links one definition (GTestFailure.cpp or QtTestFailure.cpp, by gdf_add_gtest and
// gdf_add_test).
void FailRunningTest(const std::string& message, const char* file, int line);

#define GDF_SUPPORT_FAIL(message) FailRunningTest((message), __FILE__, __LINE__)
