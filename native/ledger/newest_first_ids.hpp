#pragma once
// The history's default view (newest movement_date first, then the higher id,
// no text or date filter) read straight from the tab index (rental_type,
// movement_date, id): each tab's rows come out of it already in that order, so
// merging the tabs gives the first rows without reading or sorting the others.
//
// The index orders dates by their bytes, the page by JavaScript's string
// order, and a date that is not text (bytes, or NULL in a table made without
// the NOT NULL rule) fails the page's list. The two orders agree while every
// date taken is text in plain ASCII and no tab holds a date that is not text:
// otherwise nothing is answered, and the caller reads the whole list itself.

#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "store/database.hpp"

namespace vora::ledger {

struct NewestFirstIds {
  std::vector<std::int64_t> ids;
  std::size_t total = 0;  // the count of all the tabs' movements
};

// The first `first` ids of the tabs' movements in the history's default
// order, with the count of all. nullopt when the index cannot tell the page's
// order for these movements. (The whole list is not read this way: merging the
// tabs row by row is slower than sorting them all at once.)
std::expected<std::optional<NewestFirstIds>, store::Failure> newest_first_ids(const store::Database& db,
                                                                              std::span<const std::string> tabs,
                                                                              std::size_t first);

}  // namespace vora::ledger
