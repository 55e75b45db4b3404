#pragma once
// The opening of a dossier, shared by POST /api/rentals and the spreadsheet
// import: the dossier row and its creation movement, read from a request body
// of the dossier form's members.

#include <cstdint>
#include <expected>

#include <nlohmann/json.hpp>

#include "store/database.hpp"
#include "store/local_clock.hpp"

namespace vora::ledger {

// Writes the dossier and its creation movement on the connection, inside the
// caller's transaction; answers the new dossier's id. A `vehicle_id` in the
// body is written as it is: the caller checks first that no open dossier holds
// that vehicle (POST /api/rentals does; the import names no vehicle).
std::expected<std::int64_t, store::Failure> write_new_dossier(const store::Database& db, const store::LocalClock& clock,
                                                              const nlohmann::json& body);

}  // namespace vora::ledger
