#pragma once
// The four tables and the store initialisation that every start and every
// request runs before anything else.

#include <string_view>

#include "store/database.hpp"

namespace vora::store {

// Creates missing tables, inserts missing default settings (the two PIN
// settings as records of the initial PIN) and turns plain PINs into records.
// Stops at the first failing statement with SQLite's message.
Done initialise_store(const Database& db, std::string_view initial_pin);

}  // namespace vora::store
