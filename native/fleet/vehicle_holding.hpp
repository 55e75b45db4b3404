#pragma once
// What ties a vehicle to the dossiers: the open dossier that holds it, and the
// handover of a vehicle to the client whose sale-rental is paid off.

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "router/native_request.hpp"
#include "store/database.hpp"

namespace vora::fleet {

struct Holder {
  std::int64_t rental_id = 0;
  std::string name;
};

inline constexpr std::string_view unknown_vehicle = "Véhicule introuvable.";

// 404 unknown_vehicle for an id that names no vehicle (or the store's failure).
std::optional<CommandOutcome> refusal_of_unknown_vehicle(const store::Database& db, std::int64_t vehicle_id);

// The open dossier (lowest id) that holds the vehicle, other than `except`.
std::expected<std::optional<Holder>, store::Failure> open_holder(const store::Database& db, std::int64_t vehicle_id,
                                                                 std::optional<std::int64_t> except = std::nullopt);

// 409 "Ce véhicule est déjà loué à {name}." when an open dossier other than
// `except` holds the vehicle (or the store's failure); nullopt when none does.
std::optional<CommandOutcome> refusal_of_holder(const store::Database& db, std::int64_t vehicle_id,
                                                std::optional<std::int64_t> except);

// Why a dossier may not take the vehicle (404 for an unknown vehicle, 409 when
// another open dossier holds it, or the store's failure); nullopt when it may.
std::optional<CommandOutcome> refusal_to_hold(const store::Database& db, std::int64_t vehicle_id,
                                              std::optional<std::int64_t> own_rental_id);

// The vehicle becomes the client's: status "cede", with the dossier and the
// date, its status before kept for an undo. A vehicle already ceded is left.
store::Done cede_vehicle(const store::Database& db, std::int64_t vehicle_id, std::int64_t rental_id,
                         std::string_view date);

// Undoes the handover made by that dossier's closure, if any.
store::Done take_back_cession(const store::Database& db, std::int64_t rental_id);

}  // namespace vora::fleet
