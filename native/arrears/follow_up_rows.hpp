#pragma once
// Reading the stored follow-ups.

#include <cstdint>
#include <expected>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "arrears/promise_state.hpp"
#include "store/database.hpp"

namespace vora::arrears {

// One dossier's follow-up records, newest first (latest day, then last recorded).
std::expected<nlohmann::json, store::Failure> follow_ups_of(const store::Database& db, std::int64_t dossier_id);

// Of every dossier, its newest follow-up that holds a promise.
std::expected<std::unordered_map<std::int64_t, nlohmann::json>, store::Failure> newest_promises(
    const store::Database& db);

// The promise of a follow-up record; its texts point into the record.
Promise promise_of(const nlohmann::json& follow_up);

}  // namespace vora::arrears
