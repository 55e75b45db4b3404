// GET /api/arrears: the late open dossiers as of a day, most days late first,
// then by name in French order, and the portfolio summary: the late dossiers
// per ageing bucket, the outstanding balance of the open contracts, and the
// part of it held by dossiers late by more than 7 and more than 30 days.
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "arrears/arrears_figures.hpp"
#include "arrears/arrears_routes.hpp"
#include "arrears/dated_payments.hpp"
#include "arrears/follow_up_rows.hpp"
#include "ledger/french_collation.hpp"
#include "ledger/working_days.hpp"
#include "router/unicode_text.hpp"
#include "store/json_text_writer.hpp"
#include "store/notes_flags.hpp"

namespace vora::arrears {

namespace {

using json = nlohmann::json;

// Portfolio keeps its counts and amounts by position in this list, so the order ties the names to
// the two four-entry arrays. The strings must equal the ones bucket_of returns: add_late looks the
// bucket up here and uses the position as an index with no check for a miss.
constexpr std::array<std::string_view, 4> bucket_names = {"1-7", "8-30", "31-60", "61+"};
// The values accepted for the mode parameter. They must match what mode_of returns, since
// arrears_answer compares the two as text.
constexpr std::array<std::string_view, 3> mode_names = {"sale", "daily", "onetime"};

// The left join keeps a dossier that has no client row; its phone is then NULL and reads as "".
// open_dossiers reads the columns by position, so a change to this list must be made there too. No
// order is asked for because sort_late_rows sets it.
constexpr std::string_view open_dossiers_query =
    "SELECT r.id, r.client_id, r.name, r.brand, r.daily_rate, r.type, r.start_date, r.end_date, r.contract_days, "
    "r.notes, c.phone FROM rentals r LEFT JOIN rental_clients c ON c.id = r.client_id WHERE r.is_completed = 0";

// An open dossier as the arrears read it.
struct OpenDossier {
  std::int64_t id = 0;
  std::optional<std::int64_t> client_id;
  std::string name;
  std::string brand;
  std::int64_t daily_rate = 0;
  std::string type;
  std::string start_date;
  std::string end_date;
  std::int64_t contract_days = 0;
  std::string notes;
  std::string phone;

  // The initialiser goes by position, and the first three values are all text, so two of them
  // swapped would still compile.
  ledger::DossierTerms terms() const { return {start_date, end_date, notes, contract_days, daily_rate}; }
};

// SQLite can hold a value of another type than the column declares. Anything but text, NULL
// included, becomes "" instead of being converted.
std::string text_column(const store::Statement& statement, int column) {
  return statement.column_type(column) == SQLITE_TEXT ? statement.column_text(column) : std::string();
}

// The same rule for numbers: a rate stored as the real 7000.5 reads as 0, not 7000. With a rate of
// 0, arrears_figures leaves days_late at 0 and the dossier is not listed.
std::int64_t integer_column(const store::Statement& statement, int column) {
  return statement.column_type(column) == SQLITE_INTEGER ? statement.column_int(column) : 0;
}

std::expected<std::vector<OpenDossier>, store::Failure> open_dossiers(const store::Database& db) {
  auto statement = db.prepare(open_dossiers_query);
  if (!statement) return std::unexpected(statement.error());
  std::vector<OpenDossier> dossiers;
  while (true) {
    auto row = statement->step();
    if (!row) return std::unexpected(row.error());
    // A step without a row marks the end of the result and is the one successful way out of the
    // loop.
    if (!*row) return dossiers;
    OpenDossier dossier;
    dossier.id = integer_column(*statement, 0);
    if (statement->column_type(1) == SQLITE_INTEGER) dossier.client_id = statement->column_int(1);
    dossier.name = text_column(*statement, 2);
    dossier.brand = text_column(*statement, 3);
    dossier.daily_rate = integer_column(*statement, 4);
    dossier.type = text_column(*statement, 5);
    dossier.start_date = text_column(*statement, 6);
    dossier.end_date = text_column(*statement, 7);
    dossier.contract_days = integer_column(*statement, 8);
    dossier.notes = text_column(*statement, 9);
    dossier.phone = text_column(*statement, 10);
    dossiers.push_back(std::move(dossier));
  }
}

// A late dossier on its way into the answer.
struct LateRow {
  // The first three fields are the sort keys; the text is the finished JSON of the row, so sorting
  // moves rows without rendering anything again.
  std::int64_t days_late = 0;
  std::string name;
  std::int64_t id = 0;
  std::string text;
};

// JSON null for a dossier without a promise, which is not a failure; only promise_state can fail
// here. The promise found is const, so both members read from it by name must exist in it.
std::expected<json, store::Failure> promise_member(const store::Database& db,
                                                   const std::unordered_map<std::int64_t, json>& promises,
                                                   std::int64_t id, std::string_view day) {
  const auto found = promises.find(id);
  if (found == promises.end()) return json(nullptr);
  auto state = promise_state(db, promise_of(found->second), day);
  if (!state) return std::unexpected(state.error());
  return json{{"amount", found->second["promise_amount"]},
              {"date", found->second["promise_date"]},
              {"state", std::move(*state)}};
}

template <typename Value, typename Append>
void append_or_null(std::string& out, const std::optional<Value>& value, Append append) {
  if (value) {
    append(out, *value);
  } else {
    store::append_json_null(out);
  }
}

// The last character tells whether a comma is due: right after the opening brace there is none,
// after a complete value there is one. The text must therefore already hold its opening brace, and
// each value must be written whole before the next call.
void member(std::string& out, std::string_view name) {
  if (out.back() != '{') out += ',';
  store::append_json_member_name(out, name);
}

// One row of the answer, written straight to JSON text (a long list is read
// often), its members in ascending name order.
std::string arrears_row_text(const OpenDossier& dossier, std::string_view mode, const ArrearsFigures& figures,
                             const std::optional<LastPayment>& last, const json& promise) {
  std::string out = "{";
  member(out, "amount_late");
  store::append_json_real(out, figures.amount_late);
  member(out, "brand");
  store::append_json_string(out, dossier.brand);
  member(out, "bucket");
  store::append_json_string(out, bucket_of(figures.days_late));
  member(out, "client_id");
  append_or_null(out, dossier.client_id, store::append_json_integer);
  member(out, "daily_rate");
  store::append_json_integer(out, dossier.daily_rate);
  member(out, "days_late");
  store::append_json_integer(out, figures.days_late);
  // One missing payment becomes two empty optionals, so the amount and the date are both written
  // as null.
  const auto amount = last ? std::optional<double>(last->amount) : std::nullopt;
  const auto date = last ? std::optional<std::string_view>(last->date) : std::nullopt;
  member(out, "last_payment_amount");
  append_or_null(out, amount, store::append_json_real);
  member(out, "last_payment_date");
  append_or_null(out, date, store::append_json_string);
  member(out, "mode");
  store::append_json_string(out, mode);
  member(out, "name");
  store::append_json_string(out, dossier.name);
  member(out, "paid_until");
  store::append_json_string(out, figures.paid_until);
  member(out, "phone");
  store::append_json_string(out, dossier.phone);
  member(out, "promise");
  // Bytes that are not valid UTF-8 are replaced; with the default handler, dump would throw on
  // them.
  out += promise.dump(-1, ' ', false, json::error_handler_t::replace);
  member(out, "remaining_amount");
  store::append_json_real(out, figures.remaining_amount);
  member(out, "rental_id");
  store::append_json_integer(out, dossier.id);
  member(out, "type");
  store::append_json_string(out, dossier.type);
  out += '}';
  return out;
}

// The portfolio figures gathered over the open dossiers.
struct Portfolio {
  std::array<std::int64_t, 4> counts{};
  std::array<double, 4> amounts{};
  double outstanding = 0;
  double beyond_7 = 0;
  double beyond_30 = 0;

  // Called for late and punctual dossiers alike, since the outstanding balance is the denominator
  // of both ratios. Daily dossiers stay out of these sums but still count in the buckets. The
  // thresholds are nested: 35 days late adds the remaining amount to all three sums, exactly 7
  // days only to outstanding.
  void add_open(bool daily, const ArrearsFigures& figures) {
    if (daily) return;
    outstanding += figures.remaining_amount;
    if (figures.days_late > 7) beyond_7 += figures.remaining_amount;
    if (figures.days_late > 30) beyond_30 += figures.remaining_amount;
  }

  // Expects at least one day late, as bucket_of would also put 0 in "1-7". For example, 12 days
  // gives "8-30", position 1.
  void add_late(const ArrearsFigures& figures) {
    const auto at = static_cast<std::size_t>(
        std::ranges::find(bucket_names, bucket_of(figures.days_late)) - bucket_names.begin());
    counts[at] += 1;
    amounts[at] += figures.amount_late;
  }

  json summary() const {
    json buckets = json::object();
    for (std::size_t i = 0; i < bucket_names.size(); ++i)
      buckets[std::string(bucket_names[i])] = json{{"amount_late", amounts[i]}, {"count", counts[i]}};
    // A fraction, not a percentage: 100000 held out of 400000 gives 0.25. Without an outstanding
    // balance the result is 0, which avoids dividing by zero.
    const auto part = [&](double held) { return outstanding > 0 ? held / outstanding : 0.0; };
    return json{{"buckets", std::move(buckets)},
                {"outstanding", outstanding},
                {"par_30", part(beyond_30)},
                {"par_7", part(beyond_7)}};
  }
};

// The sort is not stable, so the id settles rows with equal days and names that compare equal, and
// the order stays the same from one request to the next.
void sort_late_rows(std::vector<LateRow>& rows) {
  std::ranges::sort(rows, [](const LateRow& a, const LateRow& b) {
    if (a.days_late != b.days_late) return a.days_late > b.days_late;
    if (const int order = ledger::compare_french_base(a.name, b.name); order != 0) return order < 0;
    return a.id < b.id;
  });
}

// The day of the arrears: the one asked, else today; nullopt for a day asked
// that is not a calendar day.
std::optional<std::string> arrears_day(const RouteContext& context) {
  const auto asked = context.query.find("date");
  if (!asked) return context.clock.local_date();
  // The trimmed text is what gets returned, because arrears_figures compares the day with end
  // dates as text and a leading space would sort before any digit.
  std::string day = trim_unicode(*asked);
  if (!ledger::read_calendar_day(day)) return std::nullopt;
  return day;
}

std::expected<std::string, store::Failure> arrears_answer(const store::Database& db, const std::string& day,
                                                   std::string_view only_mode) {
  auto dossiers = open_dossiers(db);
  if (!dossiers) return std::unexpected(dossiers.error());
  auto payments = PaymentsUpTo::prepare(db, day);
  if (!payments) return std::unexpected(payments.error());
  auto promises = newest_promises(db);
  if (!promises) return std::unexpected(promises.error());
  auto last_payments = LastPayments::prepare(db, day);
  if (!last_payments) return std::unexpected(last_payments.error());

  Portfolio portfolio;
  std::vector<LateRow> late;
  for (const OpenDossier& dossier : *dossiers) {
    const std::string_view mode = mode_of(dossier.notes);
    // Filtering comes before the portfolio is fed, so with a mode asked the summary covers that
    // mode alone.
    if (!only_mode.empty() && mode != only_mode) continue;
    const auto paid = payments->of(dossier.id);
    if (!paid) return std::unexpected(paid.error());
    const ArrearsFigures figures = arrears_figures(dossier.terms(), *paid, day);
    portfolio.add_open(store::is_daily_dossier(dossier.notes), figures);
    // This test must follow add_open, or punctual contracts would drop out of the outstanding
    // balance. Days are rounded up, so owing 1 at a rate of 7000 already makes one day late. The
    // promise and the last payment are looked up only past this point.
    if (figures.days_late < 1) continue;
    portfolio.add_late(figures);
    auto promise = promise_member(db, *promises, dossier.id, day);
    if (!promise) return std::unexpected(promise.error());
    auto last = last_payments->of(dossier.id);
    if (!last) return std::unexpected(last.error());
    late.push_back({figures.days_late, dossier.name, dossier.id, arrears_row_text(dossier, mode, figures, *last, *promise)});
  }
  sort_late_rows(late);
  std::string out = "{\"date\":";
  store::append_json_string(out, day);
  out += ",\"rows\":[";
  for (std::size_t i = 0; i < late.size(); ++i) {
    if (i > 0) out += ',';
    out += late[i].text;
  }
  out += "],\"summary\":";
  // The default strict dump is enough here: the summary holds only numbers and fixed names.
  out += portfolio.summary().dump();
  out += '}';
  return out;
}

}  // namespace

// Both parameters are checked before the store is read, so a bad one answers 400 without a query.
// An empty mode means no filter. The whole answer is built in one callback, so that its dossiers,
// payments and promises are read together.
CommandOutcome list_arrears(const RouteContext& context) {
  const auto day = arrears_day(context);
  if (!day) return error_answer(400, "Date invalide.");
  const std::string_view mode = context.query.value("mode");
  if (!mode.empty() && std::ranges::find(mode_names, mode) == mode_names.end())
    return error_answer(400, "Mode inconnu.");
  auto answer = store::in_read_transaction(context.db, [&] { return arrears_answer(context.db, *day, mode); });
  if (!answer) return command_failure(answer.error());
  return success(ResponseBody::written(std::move(*answer)));
}

}  // namespace vora::arrears
