#pragma once
// The machine's local time now, broken down, as the platform's C library
// gives it (localtime_r on Linux, localtime_s on Windows).

#include <ctime>

namespace vora::store {

std::tm system_local_time();

}  // namespace vora::store
