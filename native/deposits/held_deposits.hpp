#pragma once
// What the agency still holds per dossier: the amounts of its deposits not
// given back, read in one grouped pass over the held deposits' index.

#include <cstdint>
#include <expected>
#include <unordered_map>

#include "store/database.hpp"

namespace vora::deposits {

// Dossier id → the amount of its deposits not yet given back; a dossier
// holding none (or only documents) is absent or 0.
std::expected<std::unordered_map<std::int64_t, std::int64_t>, store::Failure> held_amounts(const store::Database& db);

}  // namespace vora::deposits
