/*
 * Resolves the mode and type cells of a sheet to an ImportMode and one of the agency's tabs. The
 * tabs are built from fixed lists plus the custom sale tabs in the settings, then searched within
 * one mode. Comparison goes through folded text and slugs, so spelling differences in case,
 * accents and separators do not matter.
 */
#include "import/import_tabs.hpp"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "import/sheet_values.hpp"
#include "ledger/stored_dossier.hpp"
#include "store/json_text_reader.hpp"

namespace vora::import {

namespace {

using json = nlohmann::json;

// The order matters: find_tab takes the first tab for a blank type, so a sale line without one
// goes to "moto".
const std::vector<ImportTab>& base_sale_tabs() {
  static const std::vector<ImportTab> tabs = {{"moto", "MOTO"}, {"bicyclette", "BICYCLETTE"}};
  return tabs;
}

std::vector<ImportTab> daily_tabs() { return {{"daily_simple", "LOCATION JOURNALIÈRE"}}; }

std::vector<ImportTab> one_time_tabs() {
  return {{"one_time_voiture", "VOITURE"},
          {"one_time_moto", "MOTO"},
          {"one_time_tuctuc", "TUCTUC"},
          {"one_time_bicyclette", "BICYCLETTE"},
          {"one_time_autres", "AUTRES"}};
}

// A custom tab as the settings screen reads it back: its stored id, or the
// slug of its label; none without a label or with a base tab's id.
std::optional<ImportTab> custom_tab_of(const json& element) {
  if (!element.is_object()) return std::nullopt;
  std::string label = ledger::text_member(element, "label");
  // A label made only of blanks counts as no label.
  if (folded(label).empty()) return std::nullopt;
  std::string id = ledger::text_member(element, "id");
  // An element with the label "Tuk Tuk" and no id becomes tuk_tuk.
  if (id.empty()) id = tab_slug(label);
  if (id == "moto" || id == "bicyclette") return std::nullopt;
  return ImportTab{std::move(id), std::move(label)};
}

// The label is compared as a slug because an id can differ from it: "Moto" gives moto, which is
// not the id one_time_moto but is the slug of its label.
bool names_tab(const ImportTab& tab, std::string_view text) {
  const std::string slug = tab_slug(text);
  return text == tab.id || slug == tab.id || slug == tab_slug(tab.label);
}

}  // namespace

std::optional<ImportMode> read_import_mode(std::string_view text) {
  // Folding removes blanks as well as accents, so "Location journalière" is compared as
  // "locationjournaliere". Hyphens stay, so a hyphenated spelling is not recognised unless it is
  // added to the lists.
  const std::string word = folded(text);
  if (word.empty() || word == "vente" || word == "ventelocation" || word == "sale") return ImportMode::sale;
  if (word == "journaliere" || word == "locationjournaliere" || word == "daily") return ImportMode::daily;
  if (word == "ponctuelle" || word == "onetime") return ImportMode::onetime;
  return std::nullopt;
}

const std::vector<ImportTab>& AgencyTabs::of(ImportMode mode) const {
  if (mode == ImportMode::daily) return daily;
  if (mode == ImportMode::onetime) return onetime;
  return sale;
}

AgencyTabs agency_tabs_from(std::string_view custom_tabs_text) {
  // The base tabs go in first and custom ones are appended, so each mode has at least one tab and
  // a custom tab never becomes the default.
  AgencyTabs tabs{base_sale_tabs(), daily_tabs(), one_time_tabs()};
  const auto custom = store::parse_json_text(custom_tabs_text);
  if (!custom || !custom->is_array()) return tabs;
  for (const json& element : *custom) {
    if (auto tab = custom_tab_of(element)) tabs.sale.push_back(std::move(*tab));
  }
  return tabs;
}

std::expected<AgencyTabs, store::Failure> read_agency_tabs(const store::Database& db) {
  auto statement = db.prepare("SELECT value FROM settings WHERE key = 'rental_custom_tabs'");
  if (!statement) return std::unexpected(statement.error());
  auto row = statement->step();
  if (!row) return std::unexpected(row.error());
  // An agency that has not saved the setting has no row; the empty list then leaves only the base
  // tabs.
  return agency_tabs_from(*row ? statement->column_text(0) : std::string("[]"));
}

std::optional<ImportTab> find_tab(const AgencyTabs& tabs, ImportMode mode, std::string_view text) {
  const std::vector<ImportTab>& of_mode = tabs.of(mode);
  // front() needs a list that is not empty, which agency_tabs_from ensures for the three modes.
  if (folded(text).empty()) return of_mode.front();
  // When two tabs answer to the same text, the first in the list wins, so a base tab comes before
  // a custom one.
  const auto found = std::ranges::find_if(of_mode, [&](const ImportTab& tab) { return names_tab(tab, text); });
  if (found == of_mode.end()) return std::nullopt;
  return *found;
}

std::string tab_slug(std::string_view label) {
  // folded() takes the blanks away; they separate words here, so each blank
  // becomes a separator first.
  std::string spaced;
  for (const char c : label) spaced += (c == ' ' || c == '\t') ? '-' : c;
  const std::string plain = folded(spaced);
  std::string slug;
  for (const char c : plain) {
    // Only plain letters and digits stay. A run of other characters gives one underscore, and none
    // at the start: "Tuk - Tuk" becomes "tuk---tuk", then tuk_tuk.
    const bool kept = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    if (kept) {
      slug += c;
    } else if (!slug.empty() && slug.back() != '_') {
      slug += '_';
    }
  }
  while (!slug.empty() && slug.back() == '_') slug.pop_back();
  return slug;
}

}  // namespace vora::import
