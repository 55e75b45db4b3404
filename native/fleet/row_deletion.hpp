#pragma once
// Deleting one row of a fleet table by its id, 404 when there is none.

#include <cstdint>
#include <string_view>

#include "router/native_request.hpp"
#include "store/database.hpp"

namespace vora::fleet {

// `table` is one of the register's own table names, never request text.
CommandOutcome delete_existing_row(const store::Database& db, std::string_view table, std::int64_t id,
                                   std::string_view missing);

}  // namespace vora::fleet
