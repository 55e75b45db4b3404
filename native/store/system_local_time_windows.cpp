/*
 * Breaks the current time into local calendar fields through Microsoft's localtime_s, destination
 * argument first.
 */
#include <ctime>

#include "store/system_local_time.hpp"

namespace vora::store {

std::tm system_local_time() {
  const std::time_t seconds = std::time(nullptr);
  std::tm moment{};
  localtime_s(&moment, &seconds);
  return moment;
}

}  // namespace vora::store
