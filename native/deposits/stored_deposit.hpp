#pragma once
// Reading stored deposits, as the deposit routes need them.

#include <cstdint>
#include <expected>
#include <string_view>

#include <nlohmann/json.hpp>

#include "store/database.hpp"

namespace vora::deposits {

// The deposit record of that id, or null when no row has it.
std::expected<nlohmann::json, store::Failure> load_deposit(const store::Database& db, std::int64_t id);

// The records of a query over rental_deposits (columns of the deposit form,
// then rental_name and rental_type when `with_dossier`), in query order.
std::expected<nlohmann::json, store::Failure> deposit_records(const store::Database& db, std::string_view sql,
                                                              std::int64_t parameter, bool with_dossier);

}  // namespace vora::deposits
