// The follow-up log of a dossier: each call, visit or message to a late client,
// with what the client promised to pay and by when.
#include <algorithm>
#include <array>
#include <optional>
#include <string>

#include "arrears/arrears_routes.hpp"
#include "arrears/follow_up_rows.hpp"
#include "arrears/promise_state.hpp"
#include "ledger/body_numbers.hpp"
#include "ledger/stored_dossier.hpp"
#include "ledger/working_days.hpp"
#include "router/request_readers.hpp"
#include "router/route_table.hpp"

namespace vora::arrears {

namespace {

constexpr std::array<std::string_view, 4> channels = {"appel", "visite", "sms", "autre"};

// A body that passed the checks of read_follow_up; the two promise fields are either both set or
// both empty.
struct FollowUpRequest {
  std::string date;
  std::string channel;
  std::string note;
  std::optional<std::string> promise_date;
  std::optional<double> promise_amount;
};

bool is_calendar_day(std::string_view text) { return ledger::read_calendar_day(text).has_value(); }

// Missing, null and text that body_text_field reads as empty all count as not given, so blank
// promise fields record no promise. A number counts as given even when it is 0, and so has to pass
// the amount check.
bool member_given(const json& body, std::string_view name) {
  if (!body.is_object()) return false;
  const auto found = body.find(name);
  if (found == body.end() || found->is_null()) return false;
  return !found->is_string() || !body_text_field(body, name).empty();
}

// The promise of the body: both its day and its amount, or neither.
std::expected<void, std::string_view> read_promise(const json& body, FollowUpRequest& request) {
  const bool dated = member_given(body, "promise_date");
  const bool priced = member_given(body, "promise_amount");
  if (!dated && !priced) return {};
  const std::string day = body_text_field(body, "promise_date");
  // The comparison is on text, which follows the calendar for YYYY-MM-DD, and needs request.date
  // to be filled in already. For a follow-up of 2024-05-10, a promise for 2024-05-09 is refused
  // and one for 2024-05-10 is accepted.
  if (!is_calendar_day(day) || day < request.date) return std::unexpected("Date de promesse invalide.");
  const double amount = ledger::number_value(body, "promise_amount");
  // Written as a negation so that NaN is refused along with zero and negative amounts.
  if (!(amount > 0)) return std::unexpected("Montant promis invalide.");
  request.promise_date = day;
  request.promise_amount = amount;
  return {};
}

// Stops at the first invalid field and returns its message, a view of a string literal that stays
// valid after the return. The date is read before the promise, which is compared with it.
std::expected<FollowUpRequest, std::string_view> read_follow_up(const json& body) {
  FollowUpRequest request;
  request.date = body_text_field(body, "date");
  if (!is_calendar_day(request.date)) return std::unexpected("Date invalide.");
  request.channel = body_text_field(body, "channel");
  if (std::ranges::find(channels, request.channel) == channels.end()) return std::unexpected("Canal inconnu.");
  request.note = body_text_field(body, "note");
  if (auto promise = read_promise(body, request); !promise) return std::unexpected(promise.error());
  return request;
}

std::int64_t dossier_id_of(const RouteContext& context) {
  return path_id(context.path, route_prefix::rentals, follow_ups_suffix);
}

}  // namespace

// The dossier is looked up before the body is read, so an unknown dossier answers 404 even when
// the body is invalid too. Nothing is written until both have passed.
CommandOutcome record_follow_up(const RouteContext& context) {
  const std::int64_t id = dossier_id_of(context);
  const auto dossier = ledger::load_dossier(context.db, id);
  if (!dossier) return command_failure(dossier.error());
  if (dossier->is_null()) return error_answer(404, "Location introuvable.");
  const auto request = read_follow_up(context.body);
  if (!request) return error_answer(400, request.error());
  auto statement = context.db.prepare(
      "INSERT INTO rental_follow_ups (rental_id, date, channel, note, promise_date, promise_amount, created_at) "
      "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)");
  if (!statement) return command_failure(statement.error());
  statement->bind(1, id).bind(2, request->date).bind(3, request->channel).bind(4, request->note);
  statement->bind(5, request->promise_date);
  // A follow-up without a promise stores NULL here, not 0, so that an absent amount stays distinct
  // from a number.
  if (request->promise_amount) {
    statement->bind(6, *request->promise_amount);
  } else {
    statement->bind_null(6);
  }
  statement->bind(7, context.clock.local_timestamp());
  if (auto written = statement->run(); !written) return command_failure(written.error());
  // The id belongs to the connection's latest insert, so it is read before anything else is
  // inserted.
  return success(json{{"id", context.db.last_insert_id()}});
}

CommandOutcome list_follow_ups(const RouteContext& context) {
  const std::int64_t id = dossier_id_of(context);
  const auto dossier = ledger::load_dossier(context.db, id);
  if (!dossier) return command_failure(dossier.error());
  if (dossier->is_null()) return error_answer(404, "Location introuvable.");
  auto follow_ups = follow_ups_of(context.db, id);
  if (!follow_ups) return command_failure(follow_ups.error());
  const std::string today = context.clock.local_date();
  for (json& follow_up : *follow_ups) {
    // The promise holds views into follow_up, so its state is worked out before the record
    // receives its new member. Each record that holds a promise costs one payment sum.
    auto state = promise_state(context.db, promise_of(follow_up), today);
    if (!state) return command_failure(state.error());
    follow_up["promise_state"] = std::move(*state);
  }
  return success(std::move(*follow_ups));
}

CommandOutcome delete_follow_up(const RouteContext& context) {
  const std::int64_t id = path_id(context.path, follow_ups_prefix);
  auto statement = context.db.prepare("DELETE FROM rental_follow_ups WHERE id = ?1");
  if (!statement) return command_failure(statement.error());
  statement->bind(1, id);
  if (auto deleted = statement->run(); !deleted) return command_failure(deleted.error());
  // Deleting an id that has no row still succeeds in SQLite; only the count of changed rows
  // reveals it, and another write on this connection would replace that count.
  if (sqlite3_changes(context.db.handle()) == 0) return error_answer(404, "Relance introuvable.");
  return success_true();
}

}  // namespace vora::arrears
