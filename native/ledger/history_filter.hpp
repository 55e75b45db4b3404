#pragma once
// Which movements the history panel shows, as the page decides it from the
// movement list: of one of the open mode's tabs, containing the text filter,
// of the filter date.

#include <string>
#include <string_view>
#include <vector>

#include "ledger/page_movement.hpp"

namespace vora::ledger {

class HistoryFilter {
 public:
  // `types`: the open mode's tab ids; `text` (used as given, not trimmed) and
  // `date` filter nothing when empty.
  HistoryFilter(std::vector<std::string> types, std::string_view text, std::string date);

  // Whether a movement of that rental_type can show at all.
  bool belongs_to_mode(std::optional<std::string_view> rental_type) const;
  // Whether a movement that belongs to the mode shows.
  bool shows_in_mode(const PageMovement& movement);

 private:
  bool matches_text(const PageMovement& movement);
  bool matches_date(const PageMovement& movement) const;

  std::vector<std::string> types_;
  std::string lowered_text_;
  bool has_text_;
  std::string date_;
  std::string searchable_;  // reused for every movement
  std::string scratch_;
};

// Client name, amount, dossier id, tab id and note joined by single blanks,
// numbers written as JavaScript writes them, null as "", then lower-cased.
void searchable_text(const PageMovement& movement, std::string& out, std::string& scratch);

}  // namespace vora::ledger
