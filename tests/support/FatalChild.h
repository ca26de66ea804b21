#pragma once
// Expecting a fatal error: the code runs in a child, which must exit with
// code 255 and print the message.

#include <functional>
#include <string>

#include "tests/support/ChildProcess.h"

void ExpectFatalExit(const ChildResult& r, const std::string& message);
// Runs body in a child whose log goes to standard output, then expects that.
void ExpectFatalRun(const std::function<void()>& body, const std::string& message);
