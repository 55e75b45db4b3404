/*
 * Turns one row of the request into a checked client and, where it holds contract values, a
 * dossier, then turns that dossier into a request body. One LineReader passes through the client
 * and dossier steps; a refusal is added to its list and reading goes on, so a single pass can
 * report several errors of a line. At the end, a list that is not empty discards the line. Within
 * a dossier the mode and tab come first, then the rate and dates, then the days, which depend on
 * the mode and the dates.
 */
#include "import/import_line.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>

#include "import/sheet_values.hpp"
#include "ledger/body_numbers.hpp"
#include "ledger/working_days.hpp"
#include "router/request_readers.hpp"
#include "store/notes_flags.hpp"

namespace vora::import {

namespace {

using json = nlohmann::json;

// The dossier form keeps a daily rental open this many days.
constexpr std::int64_t daily_contract_days = 36500;

// The members that make a line a contract; a line of client members only
// makes a client.
constexpr std::array<std::string_view, 7> dossier_members = {
    "brand", "daily_rate", "start_date", "end_date", "contract_days", "remaining_days", "due_from"};

// « value » in the messages.
std::string in_guillemets(std::string_view value) { return "« " + std::string(value) + " »"; }

// The text of a cell: a JSON string trimmed, a number written as a sheet shows it.
std::string cell_text(const json& row, std::string_view name) {
  // A row that is not an object reads as blank cells, so check_line treats it as an empty line of
  // the sheet.
  if (!row.is_object()) return "";
  const auto member = row.find(name);
  if (member == row.end()) return "";
  if (member->is_number_integer() || member->is_number_unsigned()) return member->dump();
  if (member->is_number_float()) {
    const double value = member->get<double>();
    // A whole number sent as a float loses its decimals: 8000.0 gives "8000", which the digit
    // readers accept. The bound keeps the conversion to a 64-bit integer exact.
    if (std::isfinite(value) && value == std::floor(value) && std::fabs(value) < 1e15)
      return std::to_string(static_cast<std::int64_t>(value));
    return member->dump();
  }
  return body_text_field(row, name);
}

class LineReader {
 public:
  LineReader(const json& row, std::int64_t line) : row_(row), line_(line) {}

  std::string text(std::string_view name) const { return cell_text(row_, name); }

  void refuse(std::string_view column, std::string message) {
    errors_.push_back({line_, std::string(column), std::move(message)});
  }

  // Three results: a date, an empty string for a blank cell, and nothing for an unreadable one,
  // which is already refused here. read_dates relies on the difference.
  std::optional<std::string> date(std::string_view name) {
    const std::string value = text(name);
    if (value.empty()) return std::string();
    auto date = read_sheet_date(value);
    if (!date) refuse(name, "Date illisible : " + in_guillemets(value) + ".");
    return date;
  }

  // A blank cell and an unreadable one both give nothing, but only the second records an error. A
  // caller that must tell them apart looks at the text again.
  std::optional<std::int64_t> days(std::string_view name) {
    const std::string value = text(name);
    if (value.empty()) return std::nullopt;
    auto days = read_sheet_days(value);
    if (!days) refuse(name, "Nombre de jours illisible : " + in_guillemets(value) + ".");
    return days;
  }

  bool has_any_of(std::span<const std::string_view> names) const {
    return std::ranges::any_of(names, [&](std::string_view name) { return !text(name).empty(); });
  }

  std::vector<LineError> take_errors() { return std::move(errors_); }
  bool failed() const { return !errors_.empty(); }

 private:
  // Held by reference: the row must outlive the reader.
  const json& row_;
  std::int64_t line_;
  std::vector<LineError> errors_;
};

// A missing name is refused without stopping. rental_type stays empty here, and read_dossier fills
// it once the tab is known.
ImportedClient read_client(LineReader& reader) {
  ImportedClient client{reader.text("nom"),   reader.text("prenoms"), reader.text("cin"),
                        reader.text("phone"), reader.text("address"), ""};
  if (client.nom.empty()) reader.refuse("nom", "Nom obligatoire.");
  if (client.prenoms.empty()) reader.refuse("prenoms", "Prénoms obligatoires.");
  return client;
}

// Both ends count: 2024-01-01 to 2024-01-03 gives 3. A missing or unreadable day, or an end before
// the start, gives 0.
std::int64_t inclusive_days(std::string_view start, std::string_view end) {
  const auto first = ledger::read_calendar_day(start), last = ledger::read_calendar_day(end);
  if (!first || !last || *last < *first) return 0;
  return *last - *first + 1;
}

void read_rate(LineReader& reader, ImportedDossier& dossier) {
  const std::string rate = reader.text("daily_rate");
  if (rate.empty()) return reader.refuse("daily_rate", "Tarif obligatoire.");
  const auto amount = read_sheet_amount(rate);
  if (!amount) return reader.refuse("daily_rate", "Tarif illisible : " + in_guillemets(rate) + ".");
  dossier.daily_rate = *amount;
}

void read_dates(LineReader& reader, ImportedDossier& dossier) {
  const auto start = reader.date("start_date");
  const auto end = reader.date("end_date");
  const auto due = reader.date("due_from");
  if (start) dossier.start_date = *start;
  if (end) dossier.end_date = *end;
  if (due) dossier.due_from = *due;
  // Only a blank start is reported as missing; an unreadable one has its own error from
  // reader.date and would otherwise be reported twice.
  if (start && start->empty()) reader.refuse("start_date", "Date début obligatoire.");
  // The dates are compared as text, which follows the calendar because year, month and day come in
  // that order and are padded with zeros: "2024-02-01" sorts before "2024-10-01".
  if (start && end && !start->empty() && !end->empty() && *end < *start)
    reader.refuse("end_date", "Date fin avant la date début : " + in_guillemets(reader.text("end_date")) + ".");
}

// The contract days as the dossier form counts them in each mode.
void read_contract_days(LineReader& reader, ImportedDossier& dossier) {
  // Both day cells are read before the mode is looked at, so an unreadable count is refused in
  // each mode, even where the value is not used.
  const auto given = reader.days("contract_days");
  dossier.remaining_days = reader.days("remaining_days");
  if (dossier.remaining_days && dossier.mode != ImportMode::sale)
    reader.refuse("remaining_days", "Reste (jours) possible seulement pour un contrat de vente.");
  if (dossier.mode == ImportMode::daily) {
    // A daily rental ignores the sheet's end date and day count and takes the fixed length.
    dossier.end_date.clear();
    dossier.contract_days = daily_contract_days;
  } else if (dossier.mode == ImportMode::onetime) {
    // A given count wins over the dates. With neither a count nor an end date, inclusive_days
    // gives 0 and the next line makes it one day.
    const std::int64_t days = given ? *given : inclusive_days(dossier.start_date, dossier.end_date);
    dossier.contract_days = days == 0 ? 1 : days;
  } else if (dossier.remaining_days) {
    // For a contract taken over, the days left become the whole contract: with 120 days left and
    // 300 in the contract days cell, contract_days is 120.
    dossier.contract_days = *dossier.remaining_days;
  } else {
    dossier.contract_days = given ? *given : ledger::working_days(dossier.start_date, dossier.end_date);
    // The texts are tested instead of the values read, so an unreadable count or end date does not
    // also get this message.
    if (reader.text("contract_days").empty() && reader.text("end_date").empty()) reader.refuse("contract_days", "Jours ou date fin obligatoire.");
  }
}

std::optional<ImportedDossier> read_dossier(LineReader& reader, const AgencyTabs& tabs, ImportedClient& client) {
  ImportedDossier dossier;
  const std::string mode_text = reader.text("mode");
  const auto mode = read_import_mode(mode_text);
  if (!mode) reader.refuse("mode", "Mode inconnu : " + in_guillemets(mode_text) + ".");
  // An unknown mode is already refused; going on as a sale lets the other cells of the line be
  // checked too.
  dossier.mode = mode.value_or(ImportMode::sale);
  const std::string type_text = reader.text("type");
  const auto tab = find_tab(tabs, dossier.mode, type_text);
  // The tab is judged only when the mode was read, since the tabs searched depend on it.
  if (mode && !tab) reader.refuse("type", "Onglet inconnu : " + in_guillemets(type_text) + ".");
  if (tab) dossier.type = tab->id;
  // Set before the return below, so a line that only makes a client still records its tab as the
  // rental type.
  client.rental_type = dossier.type;
  if (!reader.has_any_of(dossier_members)) return std::nullopt;
  dossier.brand = reader.text("brand");
  read_rate(reader, dossier);
  read_dates(reader, dossier);
  read_contract_days(reader, dossier);
  return dossier;
}

// Every member of the row is blank: an empty line of the sheet.
bool blank_row(const LineReader& reader) {
  static constexpr std::array<std::string_view, 14> all_members = {
      "nom",      "prenoms",    "cin",        "phone",    "address",       "mode",           "type",
      "brand",    "daily_rate", "start_date", "end_date", "contract_days", "remaining_days", "due_from"};
  return !reader.has_any_of(all_members);
}

}  // namespace

CheckedLine check_line(const json& row, std::int64_t position, const AgencyTabs& tabs, const std::string& today) {
  const std::int64_t line = ledger::integer_value(row, "line", position);
  LineReader reader(row, line);
  // Neither a line nor an error: the caller passes over it silently.
  if (blank_row(reader)) return {};
  ImportLine imported{line, read_client(reader), std::nullopt};
  // The client must be in place first, because read_dossier also writes its rental_type.
  imported.dossier = read_dossier(reader, tabs, imported.client);
  // Only a contract taken over gets the import date; in other contracts a blank due_from stays
  // blank.
  if (imported.dossier && imported.dossier->remaining_days && imported.dossier->due_from.empty())
    imported.dossier->due_from = today;
  // One error is enough to drop the client and dossier of this line together.
  if (reader.failed()) return {std::nullopt, reader.take_errors()};
  return {std::move(imported), {}};
}

json dossier_form_body(const ImportedDossier& dossier, std::int64_t client_id, const std::string& name) {
  // remaining_days alone marks a contract taken over. check_line refuses it outside the sale mode,
  // so for a checked line the takeover notes below never replace a daily or one-time flag.
  const bool takeover = dossier.remaining_days.has_value();
  std::string notes;
  if (dossier.mode == ImportMode::daily) notes = store::daily_mode_flag;
  if (dossier.mode == ImportMode::onetime) notes = store::one_time_mode_flag;
  if (takeover) notes = store::takeover_notes(dossier.due_from);
  return json{{"client_id", client_id},
              {"name", name},
              {"brand", dossier.brand},
              {"daily_rate", dossier.daily_rate},
              {"type", dossier.type},
              {"start_date", dossier.start_date},
              {"end_date", dossier.end_date},
              {"contract_days", dossier.contract_days},
              {"initial_remaining_days", takeover ? json(*dossier.remaining_days) : json(nullptr)},
              {"old_real_start_date", takeover ? json(dossier.due_from) : json(nullptr)},
              {"notes", notes}};
}

}  // namespace vora::import
