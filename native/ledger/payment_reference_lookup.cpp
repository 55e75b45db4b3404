// GET /api/payment-references?method=mvola&reference=…: the payment that
// already carries this reference for this mode, asked before a payment is
// saved. One lookup in the index of references within their mode; the same
// reference under another mode is another payment's business.
#include <array>
#include <string>

#include "ledger/payment_method.hpp"
#include "ledger/report_routes.hpp"
#include "router/unicode_text.hpp"
#include "store/record_forms.hpp"

namespace vora::ledger {

namespace {

using enum store::ColumnKind;
using enum store::WhenNull;

// What the warning tells of the earlier payment.
constexpr std::array<store::ColumnForm, 5> earlier_payment_columns = {{
    {"id", integer, fails},
    {"rental_id", integer, gives_null},
    {"client_name", text, fails},
    {"movement_date", text, fails},
    {"amount", number, gives_zero},
}};

constexpr std::string_view earlier_payment_query =
    "SELECT id, rental_id, client_name, movement_date, amount FROM rental_movements "
    "WHERE payment_method = ?1 AND payment_reference = ?2 AND type IN ('versement','paiement_capitaux') "
    "ORDER BY id DESC LIMIT 1";

std::string trimmed_parameter(const QueryParameters& query, std::string_view name) {
  return trim_unicode(query.value(name));
}

}  // namespace

CommandOutcome find_payment_reference(const RouteContext& context) {
  const std::string method = trimmed_parameter(context.query, "method");
  if (!is_payment_method(method)) return error_answer(400, unknown_method_message);
  const std::string reference = trimmed_parameter(context.query, "reference");
  if (reference.empty()) return success(json{{"duplicate", nullptr}});
  auto statement = context.db.prepare(earlier_payment_query);
  if (!statement) return command_failure(statement.error());
  statement->bind(1, method).bind(2, reference);
  auto earlier = store::read_optional_record(*statement, earlier_payment_columns);
  if (!earlier) return command_failure(earlier.error());
  return success(json{{"duplicate", std::move(*earlier)}});
}

}  // namespace vora::ledger
