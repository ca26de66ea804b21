/*
 * Checks a child's exit code and searches its standard output; both checks are non-fatal, so one
 * failure does not hide the other.
 */
#include "tests/support/FatalChild.h"

#include <gtest/gtest.h>

#include "engine/platform/os/Log.h"

void ExpectFatalExit(const ChildResult& r, const std::string& message) {
    EXPECT_EQ(r.exitCode, 255) << message << "\n" << r.out << r.err;
    EXPECT_NE(r.out.find(message), std::string::npos) << "expected \"" << message << "\" in:\n" << r.out;
}

void ExpectFatalRun(const std::function<void()>& body, const std::string& message) {
    // A body that returns normally makes the child exit 0, which fails the check for 255.
    ExpectFatalExit(RunInChild([&] {
                        CreateLog(StdoutAndFileSink);
                        body();
                    }),
                    message);
}
