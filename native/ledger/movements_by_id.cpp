// GET /api/rental-movements?ids=I1,I2,…: the movement records with these ids,
// in the order given; ids that name no movement are left out, an id given
// twice gives its record twice.
#include <string>
#include <vector>

#include "ledger/movement_views.hpp"
#include "router/request_readers.hpp"
#include "store/json_text_writer.hpp"
#include "store/record_forms.hpp"

namespace vora::ledger {

namespace {

constexpr std::size_t most_ids = 1000;

// The ids, in order, as a JSON array joined in SQL by their positions.
constexpr std::string_view movements_by_id_query =
    "SELECT movement.* FROM json_each(?1) AS wanted "
    "JOIN rental_movements AS movement ON movement.id = wanted.value ORDER BY wanted.key";

// The ids as a JSON array, or nullopt when there are too many or one is not a decimal integer.
std::optional<std::string> id_array(std::string_view ids) {
  const std::vector<std::string_view> pieces = comma_pieces(ids);
  if (pieces.size() > most_ids) return std::nullopt;
  std::string array = "[";
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    const std::optional<std::int64_t> id = read_strict_decimal(pieces[i]);
    if (!id) return std::nullopt;
    if (i > 0) array += ',';
    store::append_json_integer(array, *id);
  }
  array += ']';
  return array;
}

}  // namespace

CommandOutcome list_movements_by_id(const RouteContext& context, std::string_view ids) {
  const std::optional<std::string> wanted = id_array(ids);
  if (!wanted) return error_answer(400, "Paramètre ids invalide.");
  auto statement = context.db.prepare(movements_by_id_query);
  if (!statement) return command_failure(statement.error());
  statement->bind(1, *wanted);
  std::string text;
  if (auto written = store::append_record_list(text, *statement, store::movement_form()); !written)
    return command_failure(written.error());
  return success(ResponseBody::written(std::move(text)));
}

}  // namespace vora::ledger
