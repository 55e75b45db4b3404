// The day's cash close: the agency counts its drawer and records what it
// counted beside the cash the ledger expected at that moment: the day's
// "especes" payments, plus the cash deposits received that day, less the cash
// deposits given back that day (a kept part stays in the drawer). A day may be closed again; the newest close
// counts and the earlier ones stay listed. When the expected cash of a closed
// day no longer matches its newest close (a payment recorded or undone
// afterwards), that close is to be reviewed.
#include <cmath>
#include <string>

#include "deposits/deposit_cash.hpp"
#include "ledger/body_numbers.hpp"
#include "ledger/payment_method.hpp"
#include "ledger/report_period.hpp"
#include "ledger/report_routes.hpp"
#include "router/request_readers.hpp"
#include "router/unicode_text.hpp"
#include "store/record_forms.hpp"

namespace vora::ledger {

namespace {

constexpr std::string_view invalid_date = "Date de clôture invalide.";
constexpr std::string_view invalid_count = "Montant compté invalide.";

// Cash payments of one day, by the first ten characters of their date as in
// the cash report; the range around it lets the date index serve.
constexpr std::string_view day_cash_query =
    "SELECT TOTAL(amount) FROM rental_movements WHERE type IN ('versement','paiement_capitaux') "
    "AND payment_method = ?3 AND movement_date >= ?1 AND movement_date < ?2 AND substr(movement_date, 1, 10) = ?1";

constexpr std::string_view day_closes_query =
    "SELECT * FROM cash_closes WHERE close_date = ?1 ORDER BY id DESC";

// What the day's cash is made of.
struct DayCash {
  double payments = 0;
  deposits::DepositMoney deposit_cash;
  double expected() const {
    return payments + static_cast<double>(deposit_cash.received) - static_cast<double>(deposit_cash.returned);
  }
};

std::expected<DayCash, store::Failure> day_cash(const store::Database& db, const std::string& day) {
  auto statement = db.prepare(day_cash_query);
  if (!statement) return std::unexpected(statement.error());
  statement->bind(1, day).bind(2, after_day(day)).bind(3, cash_method);
  auto row = statement->step();
  if (!row) return std::unexpected(row.error());
  auto deposit_cash = deposits::day_cash_deposits(db, day);
  if (!deposit_cash) return std::unexpected(deposit_cash.error());
  return DayCash{.payments = statement->column_double(0), .deposit_cash = *deposit_cash};
}

// Each close with its difference, counted less expected.
std::expected<json, store::Failure> day_closes(const store::Database& db, const std::string& day) {
  auto statement = db.prepare(day_closes_query);
  if (!statement) return std::unexpected(statement.error());
  statement->bind(1, day);
  auto closes = store::read_record_list(*statement, store::cash_close_form());
  if (!closes) return closes;
  for (json& close : *closes) close["difference"] = close["counted"].get<double>() - close["expected"].get<double>();
  return closes;
}

std::expected<json, store::Failure> day_answer(const store::Database& db, const std::string& day) {
  auto cash = day_cash(db, day);
  if (!cash) return std::unexpected(cash.error());
  const double expected = cash->expected();
  auto closes = day_closes(db, day);
  if (!closes) return std::unexpected(closes.error());
  const bool review = !closes->empty() && closes->front()["expected"].get<double>() != expected;
  return json{{"cash_deposits_received", cash->deposit_cash.received},
              {"cash_deposits_returned", cash->deposit_cash.returned},
              {"cash_payments", cash->payments},
              {"closes", std::move(*closes)},
              {"date", day},
              {"expected", expected},
              {"review", review}};
}

std::optional<std::string> valid_day(std::string day) {
  if (!calendar_day(day)) return std::nullopt;
  return day;
}

// A count must be a finite number, given as a JSON number or as the text of one.
std::optional<double> counted_amount(const json& body) {
  if (!body.is_object()) return std::nullopt;
  const auto member = body.find("counted");
  if (member == body.end() || !(member->is_number() || member->is_string())) return std::nullopt;
  if (member->is_string() && trim_unicode(member->get_ref<const std::string&>()).empty()) return std::nullopt;
  const double counted = number_value(body, "counted");
  if (!std::isfinite(counted)) return std::nullopt;
  return counted;
}

}  // namespace

CommandOutcome list_cash_closes(const RouteContext& context) {
  const auto day = valid_day(trim_unicode(context.query.value("date")));
  if (!day) return error_answer(400, invalid_date);
  auto answer = day_answer(context.db, *day);
  if (!answer) return command_failure(answer.error());
  return success(std::move(*answer));
}

CommandOutcome record_cash_close(const RouteContext& context) {
  const auto day = valid_day(body_text_field(context.body, "date"));
  if (!day) return error_answer(400, invalid_date);
  const auto counted = counted_amount(context.body);
  if (!counted) return error_answer(400, invalid_count);
  auto cash = day_cash(context.db, *day);
  if (!cash) return command_failure(cash.error());
  auto statement = context.db.prepare(
      "INSERT INTO cash_closes (close_date, counted, expected, note, created_at) VALUES (?1, ?2, ?3, ?4, ?5)");
  if (!statement) return command_failure(statement.error());
  statement->bind(1, *day)
      .bind(2, *counted)
      .bind(3, cash->expected())
      .bind(4, body_text_field(context.body, "note"))
      .bind(5, context.clock.local_timestamp());
  if (auto written = statement->run(); !written) return command_failure(written.error());
  auto answer = day_answer(context.db, *day);
  if (!answer) return command_failure(answer.error());
  (*answer)["success"] = true;
  return success(std::move(*answer));
}

}  // namespace vora::ledger
