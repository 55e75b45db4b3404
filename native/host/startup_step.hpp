#pragma once
// The start-up step: locate the data folder, open credits.db, initialise the
// store, close it. Failures are single diagnostic lines; the step itself never
// fails, so the window opens whatever happened.

#include <ostream>
#include <string_view>

#include "router/request_cycle.hpp"

namespace vora::host {

void run_startup_step(const DatabaseLocator& locate, std::string_view initial_pin, std::ostream& diagnostics);

}  // namespace vora::host
