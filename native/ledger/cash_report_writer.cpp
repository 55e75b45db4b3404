/*
 * Builds the report's JSON by hand in one growing string, from figures already worked out and a
 * payments statement still to be stepped. Small helpers each append one object or array and leave
 * the comma after it to their caller. Payments go from the database row to the text one at a time,
 * so a large period never sits in memory as a tree of JSON values. Member order is simply the
 * order of the append calls, so a new member has to be put in at its place by name.
 */
#include "ledger/cash_report_writer.hpp"

#include <array>
#include <vector>

#include "deposits/deposit_report.hpp"
#include "store/json_text_writer.hpp"
#include "store/record_forms.hpp"

namespace vora::ledger {

namespace {

using enum store::ColumnKind;
using enum store::WhenNull;

// The members of a payment, in name order; the texts that may be NULL come
// from the query as "" already.
constexpr std::array<store::ColumnForm, 13> payment_columns = {{
    {"amount", number, gives_zero},
    {"brand", text, fails},
    {"client_name", text, fails},
    {"created_at", text, fails},
    {"id", integer, fails},
    {"mode", text, fails},
    {"movement_date", text, fails},
    {"note", text, fails},
    {"payment_method", text, gives_null},
    {"payment_reference", text, gives_null},
    {"rental_id", integer, gives_null},
    {"rental_type", text, fails},
    {"type", text, fails},
}};

// Room for the whole text at once, so that a report of many payments is not
// copied again each time the text outgrows its memory: a payment record takes
// about 240 bytes with the usual texts, a day 45.
std::size_t expected_size(const CashFigures& figures) {
  // Estimates, not limits: a longer text only makes the string grow. With 1000 payments over 31
  // days the result is 256000 + 1488 + 256 = 257744 bytes.
  constexpr std::size_t payment_bytes = 256;
  constexpr std::size_t day_bytes = 48;
  constexpr std::size_t rest_bytes = 256;
  // The cast needs a count of 0 or more, as a negative one would wrap around.
  return static_cast<std::size_t>(figures.count) * payment_bytes + figures.days.size() * day_bytes + rest_bytes;
}

// Gives for instance {"count":2,"date":"2024-01-31","total":5000.0}.
void append_day(std::string& out, const DayFigures& day) {
  out += '{';
  store::append_json_member_name(out, "count");
  store::append_json_integer(out, day.count);
  out += ',';
  store::append_json_member_name(out, "date");
  store::append_json_string(out, day.date);
  out += ',';
  store::append_json_member_name(out, "total");
  store::append_json_real(out, day.total);
  out += '}';
}

void append_days(std::string& out, const std::vector<DayFigures>& days) {
  out += '[';
  for (std::size_t i = 0; i < days.size(); ++i) {
    if (i > 0) out += ',';
    append_day(out, days[i]);
  }
  out += ']';
}

// The array's order is the order written, so its entries must stay sorted by name.
void append_totals(std::string& out, const ModeSums& totals) {
  const std::array<std::pair<std::string_view, double>, 4> members = {
      {{"all", totals.all}, {"daily", totals.daily}, {"onetime", totals.onetime}, {"sale", totals.sale}}};
  out += '{';
  for (std::size_t i = 0; i < members.size(); ++i) {
    if (i > 0) out += ',';
    store::append_json_member_name(out, members[i].first);
    store::append_json_real(out, members[i].second);
  }
  out += '}';
}

// The map iterates in ascending key order, so nothing is sorted here; an empty map gives {}.
void append_method_totals(std::string& out, const MethodSums& totals) {
  out += '{';
  bool first = true;
  for (const auto& [method, total] : totals) {
    if (!first) out += ',';
    first = false;
    store::append_json_member_name(out, method);
    store::append_json_real(out, total);
  }
  out += '}';
}

// What comes before each member of a payment record: `{"amount":`, then
// `,"brand":` and so on. Written once, as every record repeats them.
const std::array<std::string, payment_columns.size()>& payment_member_openings() {
  // A function-local static is filled on the first call only, even when several threads arrive
  // together.
  static const auto openings = [] {
    std::array<std::string, payment_columns.size()> texts;
    for (std::size_t i = 0; i < texts.size(); ++i) {
      // The opening brace belongs to the first member's text, so the row loop adds only the
      // closing one.
      texts[i] = i == 0 ? "{" : ",";
      store::append_json_member_name(texts[i], payment_columns[i].name);
    }
    return texts;
  }();
  return openings;
}

// Uses up the statement, which must not have been stepped before or its first rows would be
// missing. On failure, out is left with an unfinished array.
store::Done append_payments(std::string& out, store::Statement& payments) {
  const store::RecordForm form = payment_columns;
  const auto& openings = payment_member_openings();
  const std::vector<int> columns = store::record_columns(payments, form);
  // Kept outside the loop so that one buffer serves all the rows.
  std::vector<store::ColumnValue> values;
  values.reserve(form.size());
  out += '[';
  for (bool first = true;; first = false) {
    auto row = payments.step();
    if (!row) return std::unexpected(row.error());
    // The end is tested before the comma is written, so a period without payments gives [] and no
    // comma trails the last record.
    if (!*row) break;
    if (auto read = store::read_row_values(payments, form, columns, values); !read) return read;
    if (!first) out += ',';
    for (std::size_t i = 0; i < form.size(); ++i) {
      // Openings and values both follow the order of payment_columns, so index i means the same
      // member in each.
      out += openings[i];
      store::append_json(out, values[i]);
    }
    out += '}';
  }
  out += ']';
  return {};
}

}  // namespace

std::expected<std::string, store::Failure> cash_report_text(const ReportPeriod& period, const CashFigures& figures,
                                                            const MethodSums& method_totals,
                                                            store::Statement& payments,
                                                            const std::vector<deposits::DayKindDeposits>& deposit_lines) {
  std::string out;
  out.reserve(expected_size(figures));
  out += '{';
  store::append_json_member_name(out, "count");
  store::append_json_integer(out, figures.count);
  out += ',';
  store::append_json_member_name(out, "days");
  append_days(out, figures.days);
  out += ',';
  // Writes its own member names, "deposit_totals" and "deposits", which sort between "days" and
  // "from".
  deposits::append_deposit_report(out, deposit_lines);
  out += ',';
  store::append_json_member_name(out, "from");
  store::append_json_string(out, period.from);
  out += ',';
  store::append_json_member_name(out, "method_totals");
  append_method_totals(out, method_totals);
  out += ',';
  store::append_json_member_name(out, "payments");
  // A row that fails drops the whole text: the caller gets the failure, never a partial report.
  if (auto written = append_payments(out, payments); !written) return std::unexpected(written.error());
  out += ',';
  store::append_json_member_name(out, "to");
  store::append_json_string(out, period.to);
  out += ',';
  store::append_json_member_name(out, "totals");
  append_totals(out, figures.totals);
  out += '}';
  // The local string is moved into the result, so the large text is not copied.
  return out;
}

}  // namespace vora::ledger
