#pragma once
// The store's tables and the store initialisation that every start and every
// request runs before anything else.

#include <array>
#include <string_view>

#include "store/database.hpp"

namespace vora::store {

// The tables of the agency's records, every one but settings, in the order a
// reset erases them and a restore empties them before filling them again.
inline constexpr std::array<std::string_view, 9> record_tables = {
    "rentals",           "rental_clients", "rental_movements", "cash_closes",     "rental_deposits",
    "rental_follow_ups", "vehicles",       "vehicle_papers",   "vehicle_services"};

// Creates missing tables, inserts missing default settings (the two PIN
// settings as records of the initial PIN) and turns plain PINs into records.
// Stops at the first failing statement with SQLite's message.
Done initialise_store(const Database& db, std::string_view initial_pin);

}  // namespace vora::store
