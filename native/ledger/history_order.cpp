#include "ledger/history_order.hpp"

#include <algorithm>
#include <numeric>
#include <span>

#include "ledger/name_collation.hpp"

namespace vora::ledger {

namespace {

// A byte's weight in UTF-16 order at the first byte where two texts differ:
// lead bytes of U+E000–U+FFFF (0xEE, 0xEF) come after those of the characters
// past U+FFFF (0xF0–0xF4), which UTF-16 writes with surrogates (0xD800–0xDFFF).
unsigned utf16_weight(char byte) {
  const auto value = static_cast<unsigned char>(byte);
  return value == 0xEE || value == 0xEF ? value + 0x10u : value;
}

// Ranks of distinct texts under an order: 0 for the first.
template <typename Less>
std::vector<std::uint32_t> ranks_of(std::span<const std::string> texts, Less less) {
  std::vector<std::uint32_t> order(texts.size());
  std::iota(order.begin(), order.end(), 0u);
  std::ranges::sort(order, [&](std::uint32_t a, std::uint32_t b) { return less(texts[a], texts[b]); });
  std::vector<std::uint32_t> ranks(texts.size());
  for (std::uint32_t rank = 0; rank < order.size(); ++rank) ranks[order[rank]] = rank;
  return ranks;
}

}  // namespace

HistorySort read_history_sort(std::string_view name) {
  if (name == "client_asc") return HistorySort::client_asc;
  if (name == "remaining_days_desc") return HistorySort::remaining_days_desc;
  if (name == "remaining_amount_desc") return HistorySort::remaining_amount_desc;
  return HistorySort::date_desc;
}

bool utf16_less(std::string_view a, std::string_view b) {
  const auto [in_a, in_b] = std::ranges::mismatch(a, b);
  if (in_b == b.end()) return false;
  if (in_a == a.end()) return true;
  return utf16_weight(*in_a) < utf16_weight(*in_b);
}

std::uint32_t HistoryOrder::TextTable::index_of(std::string_view text) {
  if (last_ < texts_.size() && texts_[last_] == text) return last_;
  const auto found = indexes_.find(text);
  if (found != indexes_.end()) return last_ = found->second;
  last_ = static_cast<std::uint32_t>(texts_.size());
  texts_.emplace_back(text);
  indexes_.emplace(texts_.back(), last_);
  return last_;
}

void HistoryOrder::add(const PageMovement& movement) {
  Entry entry{movement.id, dates_.index_of(movement.movement_date), 0, 0.0};
  switch (sort_) {
    case HistorySort::client_asc: entry.name = names_.index_of(movement.client_name); break;
    case HistorySort::remaining_days_desc: entry.key = movement.remaining_days; break;
    case HistorySort::remaining_amount_desc: entry.key = movement.remaining_amount; break;
    case HistorySort::date_desc: break;
  }
  entries_.push_back(entry);
}

// Entries stably grouped by rank, lowest first (a counting sort). Returns where
// each rank's group starts, and where the last ends.
template <typename Entries, typename Rank>
std::vector<std::size_t> group_by_rank(Entries& entries, std::size_t rank_count, Rank rank) {
  std::vector<std::size_t> starts(rank_count + 1, 0);
  for (const auto& entry : entries) ++starts[rank(entry) + 1];
  std::partial_sum(starts.begin(), starts.end(), starts.begin());
  std::vector<std::size_t> next(starts.begin(), starts.end() - 1);
  Entries grouped(entries.size());
  for (const auto& entry : entries) grouped[next[rank(entry)]++] = entry;
  entries.swap(grouped);
  return starts;
}

void HistoryOrder::order_by_date(std::span<const std::uint32_t> date_ranks) {
  const auto starts = group_by_rank(entries_, date_ranks.size(), [&](const Entry& e) { return date_ranks[e.date]; });
  const auto higher_id_first = [](const Entry& a, const Entry& b) { return a.id > b.id; };
  for (std::size_t group = 0; group + 1 < starts.size(); ++group) {
    const auto first = entries_.begin() + static_cast<std::ptrdiff_t>(starts[group]);
    const auto last = entries_.begin() + static_cast<std::ptrdiff_t>(starts[group + 1]);
    // Rows mostly come in the order they were written: reversing is then enough.
    std::reverse(first, last);
    if (!std::is_sorted(first, last, higher_id_first)) std::sort(first, last, higher_id_first);
  }
}

std::vector<std::int64_t> HistoryOrder::sorted_ids() {
  // Dates newest first: in JavaScript's order for date_desc, else in the
  // listing's byte order, which orders the movements that the sort finds equal.
  const auto newest_first = [&](auto less) {
    return ranks_of(dates_.texts(), [&](const std::string& a, const std::string& b) { return less(b, a); });
  };
  order_by_date(sort_ == HistorySort::date_desc ? newest_first(utf16_less)
                                                : newest_first(std::less<std::string_view>()));
  switch (sort_) {
    case HistorySort::client_asc: {
      const std::vector<std::uint32_t> names = french_name_ranks(names_.texts());
      group_by_rank(entries_, names.size(), [&](const Entry& e) { return names[e.name]; });
      break;
    }
    case HistorySort::remaining_days_desc:
    case HistorySort::remaining_amount_desc:
      std::ranges::stable_sort(entries_, std::ranges::greater{}, &Entry::key);
      break;
    case HistorySort::date_desc: break;
  }
  std::vector<std::int64_t> ids;
  ids.reserve(entries_.size());
  for (const Entry& entry : entries_) ids.push_back(entry.id);
  return ids;
}

}  // namespace vora::ledger
