/*
 * Appends two JSON members, the totals per kind and the list of rows, to a string the caller has
 * already opened as an object. The same rows are walked twice: kind_totals sums them into a map,
 * then append_line prints them one by one in the order given. Commas and braces are written by
 * hand, and the helpers end without a comma, so the code around each call must place it.
 */
#include "deposits/deposit_report.hpp"

#include <map>

#include "deposits/deposit_kinds.hpp"
#include "store/json_text_writer.hpp"

namespace vora::deposits {

namespace {

void append_money(std::string& out, const DepositMoney& money) {
  store::append_json_member_name(out, "kept");
  store::append_json_integer(out, money.kept);
  out += ',';
  store::append_json_member_name(out, "received");
  store::append_json_integer(out, money.received);
  out += ',';
  store::append_json_member_name(out, "returned");
  store::append_json_integer(out, money.returned);
}

void append_line(std::string& out, const DayKindDeposits& row) {
  out += '{';
  store::append_json_member_name(out, "date");
  store::append_json_string(out, row.date);
  out += ',';
  // kept < kind < received: the members stay in name order.
  store::append_json_member_name(out, "kept");
  store::append_json_integer(out, row.money.kept);
  out += ',';
  store::append_json_member_name(out, "kind");
  store::append_json_string(out, row.kind);
  out += ',';
  store::append_json_member_name(out, "received");
  store::append_json_integer(out, row.money.received);
  out += ',';
  store::append_json_member_name(out, "returned");
  store::append_json_integer(out, row.money.returned);
  out += '}';
}

// A row whose kind is not in deposit_kinds is left out of these sums but still printed in the
// list, so the totals can differ from the sum of the lines.
std::map<std::string, DepositMoney, std::less<>> kind_totals(const std::vector<DayKindDeposits>& rows) {
  std::map<std::string, DepositMoney, std::less<>> totals;
  // Seeding each kind with zeros makes kinds without rows appear too, and the map gives them in
  // alphabetical order.
  for (const std::string_view kind : deposit_kinds) totals.emplace(kind, DepositMoney{});
  for (const DayKindDeposits& row : rows) {
    const auto kind = totals.find(row.kind);
    if (kind == totals.end()) continue;  // a kind brought by a document of another program
    kind->second.received += row.money.received;
    kind->second.returned += row.money.returned;
    kind->second.kept += row.money.kept;
  }
  return totals;
}

}  // namespace

void append_deposit_report(std::string& out, const std::vector<DayKindDeposits>& rows) {
  store::append_json_member_name(out, "deposit_totals");
  out += '{';
  bool first = true;
  for (const auto& [kind, money] : kind_totals(rows)) {
    if (!first) out += ',';
    first = false;
    store::append_json_member_name(out, kind);
    out += '{';
    append_money(out, money);
    out += '}';
  }
  out += "},";
  store::append_json_member_name(out, "deposits");
  out += '[';
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (i > 0) out += ',';
    append_line(out, rows[i]);
  }
  out += ']';
}

}  // namespace vora::deposits
