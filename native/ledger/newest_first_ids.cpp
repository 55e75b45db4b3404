#include "ledger/newest_first_ids.hpp"

#include <sqlite3.h>

#include <algorithm>
#include <cstdint>
#include <string_view>

namespace vora::ledger {

namespace {

using Answer = std::expected<std::optional<NewestFirstIds>, store::Failure>;

bool plain_ascii(std::string_view text) {
  return std::ranges::all_of(text, [](char byte) { return static_cast<unsigned char>(byte) < 0x80; });
}

// How many movements the tab holds.
std::expected<std::optional<std::int64_t>, store::Failure> tab_count(const store::Database& db, const std::string& tab) {
  auto statement = db.prepare("SELECT count(*) FROM rental_movements WHERE rental_type = ?");
  if (!statement) return std::unexpected(statement.error());
  statement->bind(1, tab);
  auto row = statement->step();
  if (!row) return std::unexpected(row.error());
  return *row ? std::optional(statement->column_int(0)) : std::nullopt;
}

// Whether the tab's lowest date in the index is text (or the tab is empty):
// NULL sorts below every text there, bytes above (checked on the newest row).
std::expected<bool, store::Failure> lowest_date_is_text(const store::Database& db, const std::string& tab) {
  auto statement = db.prepare(
      "SELECT movement_date FROM rental_movements WHERE rental_type = ? ORDER BY movement_date LIMIT 1");
  if (!statement) return std::unexpected(statement.error());
  statement->bind(1, tab);
  auto row = statement->step();
  if (!row) return std::unexpected(row.error());
  return !*row || statement->column_type(0) == SQLITE_TEXT;
}

// One tab's movements from the index, newest date first and the higher id
// first within a date, positioned on the next row to take.
class TabCursor {
 public:
  explicit TabCursor(store::Statement statement) : statement_(std::move(statement)) {}

  // Moves to the next row; afterwards ended() or the row's id and date.
  store::Done advance() {
    auto row = statement_.step();
    if (!row) return std::unexpected(row.error());
    ended_ = !*row;
    if (ended_) return {};
    id_ = statement_.column_int(0);
    plain_text_ = statement_.column_type(1) == SQLITE_TEXT;
    if (plain_text_) {
      date_.assign(statement_.column_text_view(1));
      plain_text_ = plain_ascii(date_);
    }
    return {};
  }

  bool ended() const { return ended_; }
  std::int64_t id() const { return id_; }
  // Whether the page sees this row's date as the index orders it.
  bool date_is_plain_text() const { return plain_text_; }
  bool comes_before(const TabCursor& other) const {
    return date_ != other.date_ ? date_ > other.date_ : id_ > other.id_;
  }

 private:
  store::Statement statement_;
  bool ended_ = true;
  bool plain_text_ = false;
  std::int64_t id_ = 0;
  std::string date_;
};

std::expected<TabCursor, store::Failure> open_cursor(const store::Database& db, const std::string& tab,
                                                     std::size_t first) {
  auto statement = db.prepare(
      "SELECT id, movement_date FROM rental_movements WHERE rental_type = ? "
      "ORDER BY movement_date DESC, id DESC LIMIT ?");
  if (!statement) return std::unexpected(statement.error());
  statement->bind(1, tab);
  statement->bind(2, static_cast<std::int64_t>(std::min<std::size_t>(first, INT64_MAX)));
  TabCursor cursor(std::move(*statement));
  if (auto moved = cursor.advance(); !moved) return std::unexpected(moved.error());
  return cursor;
}

// The cursor whose row comes first in the page's order; nullptr when all have ended.
TabCursor* next_in_order(std::vector<TabCursor>& cursors) {
  TabCursor* best = nullptr;
  for (TabCursor& cursor : cursors)
    if (!cursor.ended() && (best == nullptr || cursor.comes_before(*best))) best = &cursor;
  return best;
}

}  // namespace

Answer newest_first_ids(const store::Database& db, std::span<const std::string> tabs,
                        std::size_t first) {
  std::vector<std::string> distinct(tabs.begin(), tabs.end());
  std::ranges::sort(distinct);
  distinct.erase(std::ranges::unique(distinct).begin(), distinct.end());

  NewestFirstIds answer;
  std::vector<TabCursor> cursors;
  for (const std::string& tab : distinct) {
    auto text_only = lowest_date_is_text(db, tab);
    if (!text_only) return std::unexpected(text_only.error());
    if (!*text_only) return std::nullopt;
    auto cursor = open_cursor(db, tab, first);
    if (!cursor) return std::unexpected(cursor.error());
    // A newest date that is not plain text (bytes sort above every text) leaves the order to the page's rules.
    if (!cursor->ended() && !cursor->date_is_plain_text()) return std::nullopt;
    cursors.push_back(std::move(*cursor));
    auto count = tab_count(db, tab);
    if (!count) return std::unexpected(count.error());
    answer.total += static_cast<std::size_t>(count->value_or(0));
  }

  while (answer.ids.size() < first) {
    TabCursor* next = next_in_order(cursors);
    if (next == nullptr) break;
    if (!next->date_is_plain_text()) return std::nullopt;
    answer.ids.push_back(next->id());
    if (auto moved = next->advance(); !moved) return std::unexpected(moved.error());
  }
  return answer;
}

}  // namespace vora::ledger
