#pragma once
// Fixed when the program is built; shown in the first log line.

#ifndef ZINTARO_BUILD_NUMBER
#define ZINTARO_BUILD_NUMBER 1
#endif

constexpr int kBuildNumber = ZINTARO_BUILD_NUMBER;
constexpr const char* kBuildDate = __DATE__;
constexpr const char* kBuildTime = __TIME__;
