#pragma once
// The order of the history panel, as the page sorts the movements it shows:
//   date_desc              newest movement_date first (JavaScript's string
//                          order), then the higher id
//   client_asc             client_name in French order, case and accents ignored
//   remaining_days_desc    most remaining days first
//   remaining_amount_desc  largest remaining amount first
// The page's sort is stable and its list comes in the listing order (newest
// date first in byte order, then the higher id), so movements that a sort
// finds equal keep that order.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "ledger/page_movement.hpp"

namespace vora::ledger {

enum class HistorySort { date_desc, client_asc, remaining_days_desc, remaining_amount_desc };

// The sort named by the page; date_desc for anything else.
HistorySort read_history_sort(std::string_view name);

// Whether a < b in UTF-16 code unit order (JavaScript's string order), both
// well-formed UTF-8. It differs from byte order only between characters
// U+E000–U+FFFF and those past U+FFFF.
bool utf16_less(std::string_view a, std::string_view b);

// Collects the shown movements in any order and gives their ids sorted.
class HistoryOrder {
 public:
  explicit HistoryOrder(HistorySort sort) : sort_(sort) {}
  void add(const PageMovement& movement);
  std::vector<std::int64_t> sorted_ids();

 private:
  // Distinct texts, each with its index, so that the sort compares integers.
  class TextTable {
   public:
    std::uint32_t index_of(std::string_view text);
    const std::vector<std::string>& texts() const { return texts_; }

   private:
    struct Hash {
      using is_transparent = void;
      std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };
    std::unordered_map<std::string, std::uint32_t, Hash, std::equal_to<>> indexes_;
    std::vector<std::string> texts_;
    std::uint32_t last_ = 0;  // the index found last: rows often repeat the text before
  };

  struct Entry {
    std::int64_t id = 0;
    std::uint32_t date = 0;  // index in dates_
    std::uint32_t name = 0;  // index in names_ (client_asc)
    double key = 0;          // remaining days or amount
  };

  // The entries in date order (by these ranks of dates_), within a date the higher id first.
  void order_by_date(std::span<const std::uint32_t> date_ranks);

  HistorySort sort_;
  std::vector<Entry> entries_;
  TextTable dates_;
  TextTable names_;
};

}  // namespace vora::ledger
