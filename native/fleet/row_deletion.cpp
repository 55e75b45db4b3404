#include "fleet/row_deletion.hpp"

#include <string>

namespace vora::fleet {

CommandOutcome delete_existing_row(const store::Database& db, std::string_view table, std::int64_t id,
                                   std::string_view missing) {
  const std::string name(table);
  return store::in_transaction(db, [&]() -> CommandOutcome {
    auto found = store::query_integer(db, "SELECT id FROM " + name + " WHERE id=?1", id);
    if (!found) return command_failure(found.error());
    if (!found->has_value()) return error_answer(404, missing);
    auto statement = db.prepare("DELETE FROM " + name + " WHERE id=?1");
    if (!statement) return command_failure(statement.error());
    if (auto deleted = statement->bind(1, id).run(); !deleted) return command_failure(deleted.error());
    return success_true();
  });
}

}  // namespace vora::fleet
