#pragma once
// The application mode and vehicle tab of an imported line, read from what
// the sheet says ("vente", "Journalière"; "moto", "Moto", "Tuk-tuk") against
// the tabs the agency has.

#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "store/database.hpp"

namespace vora::import {

enum class ImportMode { sale, daily, onetime };

struct ImportTab {
  std::string id;
  std::string label;
};

// "vente", "journaliere", "ponctuelle" (case, accents and blanks ignored;
// the mode keys "sale", "daily", "onetime" too); empty text is "vente".
std::optional<ImportMode> read_import_mode(std::string_view text);

// The tabs of each mode: the sale tabs with the agency's own (setting
// `rental_custom_tabs`), the daily tab, the one-time tabs.
struct AgencyTabs {
  std::vector<ImportTab> sale;
  std::vector<ImportTab> daily;
  std::vector<ImportTab> onetime;

  const std::vector<ImportTab>& of(ImportMode mode) const;
};

std::expected<AgencyTabs, store::Failure> read_agency_tabs(const store::Database& db);
// The same tabs from the setting's JSON text (unreadable text gives no custom tab).
AgencyTabs agency_tabs_from(std::string_view custom_tabs_text);

// The tab of the mode named by its id or its label ("Tuk-tuk" names the tab
// "TUK TUK" as its id tuk_tuk does); the mode's first tab for empty text.
std::optional<ImportTab> find_tab(const AgencyTabs& tabs, ImportMode mode, std::string_view text);

// A tab id made from a label as the settings make it: "Tuk Tuk 2" gives
// tuk_tuk_2, "VÉLO" gives velo.
std::string tab_slug(std::string_view label);

}  // namespace vora::import
