#pragma once
// Reading one stored dossier, as the dossier routes need it.

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "store/database.hpp"

namespace vora::ledger {

// The dossier record of that id, or null when no row has it.
std::expected<nlohmann::json, store::Failure> load_dossier(const store::Database& db, std::int64_t id);

// A text member of a record; "" when it is null or absent.
std::string text_member(const nlohmann::json& record, std::string_view name);

}  // namespace vora::ledger
