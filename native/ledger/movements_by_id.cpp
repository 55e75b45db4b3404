// GET /api/rental-movements?ids=I1,I2,…: the movement records with these ids,
// in the order given; ids that name no movement are left out, an id given
// twice gives its record twice.
#include <string>
#include <vector>

#include "ledger/id_list.hpp"
#include "ledger/movement_views.hpp"
#include "store/json_text_writer.hpp"
#include "store/record_forms.hpp"

namespace vora::ledger {

namespace {

// The ids, in order, as a JSON array joined in SQL by their positions.
constexpr std::string_view movements_by_id_query =
    "SELECT movement.* FROM json_each(?1) AS wanted "
    "JOIN rental_movements AS movement ON movement.id = wanted.value ORDER BY wanted.key";

}  // namespace

CommandOutcome list_movements_by_id(const RouteContext& context, std::string_view ids) {
  const std::optional<IdList> wanted = read_id_list(ids);
  if (!wanted) return error_answer(400, "Paramètre ids invalide.");
  auto statement = context.db.prepare(movements_by_id_query);
  if (!statement) return command_failure(statement.error());
  statement->bind(1, wanted->json);
  std::string text;
  if (auto written = store::append_record_list(text, *statement, store::movement_form()); !written)
    return command_failure(written.error());
  return success(ResponseBody::written(std::move(text)));
}

}  // namespace vora::ledger
