// GET /api/rentals: every dossier with its figures, computed for today from
// the payment totals of all dossiers, read in one grouped pass. The list is
// written straight to JSON text: each dossier is its record's members and the
// ten figure members (the figures' contract_days and paid_days in place of the
// stored ones), all in ascending name order, as a JSON object holds them.
// With ?paid_today=1 each dossier has one more member, paid_today: what its
// payments dated today add up to, read in the same grouped pass.
// With ?ids=I1,I2,… (at most 1000) the list holds only the dossiers with
// these ids, each exactly as the full list writes it, in the full list's
// order: what a page that changed a few dossiers reads back.
// Every dossier also carries deposit_held: the amount of its deposits not yet
// given back (0 when none), which no figure counts.
#include <algorithm>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "deposits/held_deposits.hpp"
#include "ledger/dossier_figures.hpp"
#include "ledger/dossier_routes.hpp"
#include "ledger/id_list.hpp"
#include "ledger/payment_totals.hpp"
#include "store/json_text_writer.hpp"
#include "store/record_forms.hpp"

namespace vora::ledger {

namespace {

using store::ColumnValue;

constexpr std::string_view listing_query = "SELECT * FROM rentals ORDER BY is_completed ASC, created_at DESC, id DESC";
constexpr std::string_view chosen_listing_query =
    "SELECT * FROM rentals WHERE id IN (SELECT value FROM json_each(?1)) "
    "ORDER BY is_completed ASC, created_at DESC, id DESC";

// The query parameter that asks for the member of the same name.
constexpr std::string_view paid_today_name = "paid_today";

// A member of a listed dossier: a record column, a figure, or the day's payments.
struct ListedMember {
  enum class Source { column, figure, paid_today, deposit_held };
  std::string_view name;
  Source source = Source::column;
  std::size_t position = 0;  // in the record form or among the figures
};

std::vector<ListedMember> listed_members(bool with_paid_today) {
  using enum ListedMember::Source;
  const store::RecordForm form = store::dossier_form();
  const auto figures = figure_members(DossierFigures{});
  std::vector<ListedMember> members;
  for (std::size_t i = 0; i < figures.size(); ++i) members.push_back({figures[i].name, figure, i});
  for (std::size_t i = 0; i < form.size(); ++i) {
    const bool replaced = std::ranges::any_of(members, [&](const ListedMember& m) { return m.name == form[i].name; });
    if (!replaced) members.push_back({form[i].name, column, i});
  }
  if (with_paid_today) members.push_back({paid_today_name, paid_today, 0});
  members.push_back({"deposit_held", deposit_held, 0});
  std::ranges::sort(members, {}, &ListedMember::name);
  return members;
}

// The members of a listed dossier, with or without paid_today.
const std::vector<ListedMember>& members_listed(bool with_paid_today) {
  static const std::vector<ListedMember> plain = listed_members(false);
  static const std::vector<ListedMember> with_day = listed_members(true);
  return with_paid_today ? with_day : plain;
}

std::size_t form_position(std::string_view name) {
  const store::RecordForm form = store::dossier_form();
  for (std::size_t i = 0; i < form.size(); ++i)
    if (form[i].name == name) return i;
  return form.size();
}

// The positions, in the dossier form, of the columns the figures are computed from.
struct TermColumns {
  std::size_t id = form_position("id");
  std::size_t start_date = form_position("start_date");
  std::size_t end_date = form_position("end_date");
  std::size_t notes = form_position("notes");
  std::size_t contract_days = form_position("contract_days");
  std::size_t daily_rate = form_position("daily_rate");
};

// A text column as the figures read it: a text, or "" for anything else.
std::string_view text_or_empty(const ColumnValue& value) {
  return value.kind == ColumnValue::Kind::text ? value.text : std::string_view();
}

// An integer column as the figures read it: its value, or 0 for anything else.
std::int64_t integer_or_zero(const ColumnValue& value) {
  return value.kind == ColumnValue::Kind::integer ? value.integer : 0;
}

DossierTerms terms_of(const std::vector<ColumnValue>& values, const TermColumns& at) {
  return {text_or_empty(values[at.start_date]), text_or_empty(values[at.end_date]), text_or_empty(values[at.notes]),
          integer_or_zero(values[at.contract_days]), integer_or_zero(values[at.daily_rate])};
}

void append_figure(std::string& out, const FigureMember& figure) {
  if (figure.is_amount) {
    store::append_json_real(out, figure.amount);
  } else {
    store::append_json_integer(out, figure.days);
  }
}

void append_listed_dossier(std::string& out, const std::vector<ListedMember>& members,
                           const std::vector<ColumnValue>& values, const std::array<FigureMember, 10>& figures,
                           double paid_today, std::int64_t deposit_held) {
  out += '{';
  for (std::size_t i = 0; i < members.size(); ++i) {
    if (i > 0) out += ',';
    store::append_json_member_name(out, members[i].name);
    switch (members[i].source) {
      case ListedMember::Source::figure: append_figure(out, figures[members[i].position]); break;
      case ListedMember::Source::column: store::append_json(out, values[members[i].position]); break;
      case ListedMember::Source::paid_today: store::append_json_real(out, paid_today); break;
      case ListedMember::Source::deposit_held: store::append_json_integer(out, deposit_held); break;
    }
  }
  out += '}';
}

// Every dossier's payment total, and with paid_today what it was paid today;
// only the chosen dossiers' when there is a choice.
std::unordered_map<std::int64_t, PaymentSums> payment_sums(const RouteContext& context, bool with_paid_today,
                                                           const std::string& today, const IdList* chosen) {
  if (chosen) return chosen_payment_sums(context.db, today, *chosen);
  if (with_paid_today) return all_payment_sums(context.db, today);
  std::unordered_map<std::int64_t, PaymentSums> sums;
  for (const auto& [dossier, total] : all_payment_totals(context.db)) sums[dossier].total = total;
  return sums;
}

std::expected<std::string, store::Failure> listed_dossiers_text(const RouteContext& context, const IdList* chosen) {
  auto statement = context.db.prepare(chosen ? chosen_listing_query : listing_query);
  if (!statement) return std::unexpected(statement.error());
  if (chosen) statement->bind(1, chosen->json);
  const store::RecordForm form = store::dossier_form();
  const std::vector<int> columns = store::record_columns(*statement, form);
  const bool with_paid_today = context.query.value(paid_today_name) == "1";
  const std::vector<ListedMember>& members = members_listed(with_paid_today);
  static const TermColumns at;
  const std::string today = context.clock.local_date();
  const auto sums = payment_sums(context, with_paid_today, today, chosen);
  const auto held = deposits::held_amounts(context.db);
  if (!held) return std::unexpected(held.error());

  std::string out = "[";
  std::vector<ColumnValue> values;
  values.reserve(form.size());
  for (bool first = true;; first = false) {
    auto row = statement->step();
    if (!row) return std::unexpected(row.error());
    if (!*row) break;
    if (auto read = store::read_row_values(*statement, form, columns, values); !read)
      return std::unexpected(read.error());
    const auto found = sums.find(integer_or_zero(values[at.id]));
    const PaymentSums paid = found == sums.end() ? PaymentSums{} : found->second;
    const DossierFigures figures = dossier_figures(terms_of(values, at), paid.total, today);
    if (!first) out += ',';
    const auto holding = held->find(integer_or_zero(values[at.id]));
    append_listed_dossier(out, members, values, figure_members(figures), paid.on_day,
                          holding == held->end() ? 0 : holding->second);
  }
  out += ']';
  return out;
}

}  // namespace

CommandOutcome list_dossiers(const RouteContext& context) {
  std::optional<IdList> chosen;
  if (const std::string_view ids = context.query.value("ids"); !ids.empty()) {
    chosen = read_id_list(ids);
    if (!chosen) return error_answer(400, "Paramètre ids invalide.");
  }
  auto text = listed_dossiers_text(context, chosen ? &*chosen : nullptr);
  if (!text) return command_failure(text.error());
  return success(ResponseBody::written(std::move(*text)));
}

}  // namespace vora::ledger
