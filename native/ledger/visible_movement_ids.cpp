// GET /api/rental-movements?view=ids&types=…&text=…&date=…&sort=…: the ids of
// the movements the history panel shows, in the order it shows them,
// {"ids": [...]}, decided as the page decides it from the full list:
//   types  the open mode's tab ids, comma-separated; none (missing or empty) shows nothing
//   text   the text filter, as typed; date  the date filter; both filter nothing when empty
//   sort   date_desc (also for a missing or unknown name), client_asc,
//          remaining_days_desc, remaining_amount_desc
//   first  optional: only the first N ids, with the count of all of them,
//          {"ids": [...], "total": T}, so that the panel draws its first rows
//          without waiting for a list of hundreds of thousands of ids
// The first ids of the default view (newest first, no text or date) are read
// in the index's order where it gives the page's (ledger/newest_first_ids.hpp);
// otherwise movements are read in one pass, only the columns the filter and the sort
// need, in whatever order SQLite gives them, and sorted here.
#include <algorithm>
#include <charconv>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "ledger/history_filter.hpp"
#include "ledger/history_order.hpp"
#include "ledger/movement_views.hpp"
#include "ledger/newest_first_ids.hpp"
#include "ledger/page_movement.hpp"
#include "router/request_readers.hpp"
#include "store/json_text_writer.hpp"

namespace vora::ledger {

namespace {

// {"ids":[...]}, or with `first`, {"ids":[the first ones],"total":N}; `total`
// when `ids` holds only the first ones, else their count.
CommandOutcome ids_answer(const std::vector<std::int64_t>& ids, std::optional<std::size_t> first = std::nullopt,
                          std::optional<std::size_t> total = std::nullopt) {
  constexpr std::string_view opening = "{\"ids\":[";
  constexpr std::string_view total_member = ",\"total\":";
  constexpr std::size_t widest_id = 21;  // "-9223372036854775808,"
  const std::size_t written = first ? std::min(*first, ids.size()) : ids.size();
  std::string text(opening.size() + (written + 1) * widest_id + total_member.size() + 2, '\0');
  char* end = std::ranges::copy(opening, text.data()).out;
  for (std::size_t i = 0; i < written; ++i) {
    if (i > 0) *end++ = ',';
    end = std::to_chars(end, text.data() + text.size(), ids[i]).ptr;
  }
  *end++ = ']';
  if (first) {
    end = std::ranges::copy(total_member, end).out;
    end = std::to_chars(end, text.data() + text.size(), total.value_or(ids.size())).ptr;
  }
  *end++ = '}';
  text.resize(static_cast<std::size_t>(end - text.data()));
  return success(ResponseBody::written(std::move(text)));
}

// The `first` parameter: a count of ids (digits only), or nullopt for all of them.
std::optional<std::size_t> first_count(const QueryParameters& query) {
  const std::string_view text = query.value("first");
  std::size_t count = 0;
  const auto [end, failed] = std::from_chars(text.data(), text.data() + text.size(), count);
  if (text.empty() || failed != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return count;
}

// A parameter as the page's own string: invalid UTF-8 replaced, as in the records.
std::string page_string(std::string_view parameter) {
  std::string scratch;
  return std::string(store::text_as_written(parameter, scratch));
}

std::vector<std::string> mode_types(std::string_view types) {
  std::vector<std::string> ids;
  for (const std::string_view piece : comma_pieces(types)) ids.push_back(page_string(piece));
  return ids;
}

// The members that the filter and the sort read.
PageMembers members_read(const QueryParameters& query, HistorySort sort) {
  return {.searched = !query.value("text").empty(),
          .created_at = !query.value("date").empty(),
          .client_name = sort == HistorySort::client_asc,
          .remaining_days = sort == HistorySort::remaining_days_desc,
          .remaining_amount = sort == HistorySort::remaining_amount_desc};
}

// Whether the tab ids can be matched by SQLite itself: a list no longer than
// any mode's, without a replaced byte (the table may hold the bytes that the
// page sees replaced).
bool tabs_fit_a_query(const std::vector<std::string>& types) {
  constexpr std::size_t most_tabs_in_query = 64;
  return types.size() <= most_tabs_in_query &&
         std::ranges::none_of(types, [](const std::string& type) { return type.find("\uFFFD") != std::string::npos; });
}

// The movements to read. When only id, rental_type and movement_date are
// needed and the query names the tabs, SQLite reads them from the tab index,
// a fraction of the table; any other member needs the table, read straight
// through (fetching most rows through the index would cost more). Tab ids
// with a replaced byte are left to the filter (the table may hold the bytes
// that the page sees replaced), and so are lists longer than any mode's.
std::expected<store::Statement, store::Failure> movements_read(const RouteContext& context, const PageMembers& members,
                                                               const std::vector<std::string>& types) {
  std::string sql = page_movement_query(members);
  const bool tabs_in_query = members == PageMembers{} && tabs_fit_a_query(types);
  if (tabs_in_query) {
    sql += " WHERE rental_type IN (?";
    for (std::size_t i = 1; i < types.size(); ++i) sql += ",?";
    sql += ')';
  }
  auto statement = context.db.prepare(sql);
  if (!statement || !tabs_in_query) return statement;
  for (std::size_t i = 0; i < types.size(); ++i) statement->bind(static_cast<int>(i + 1), types[i]);
  return statement;
}

std::expected<std::vector<std::int64_t>, store::Failure> shown_ids(const RouteContext& context, HistoryFilter& filter,
                                                                   const std::vector<std::string>& types,
                                                                   HistorySort sort) {
  const PageMembers members = members_read(context.query, sort);
  auto statement = movements_read(context, members, types);
  if (!statement) return std::unexpected(statement.error());
  PageMovementReader reader(*statement, members);
  HistoryOrder order(sort);
  while (true) {
    auto row = statement->step();
    if (!row) return std::unexpected(row.error());
    if (!*row) return order.sorted_ids();
    auto rental_type = reader.rental_type();
    if (!rental_type) return std::unexpected(rental_type.error());
    if (!filter.belongs_to_mode(*rental_type)) continue;
    auto movement = reader.movement(*rental_type);
    if (!movement) return std::unexpected(movement.error());
    if (filter.shows_in_mode(*movement)) order.add(*movement);
  }
}

}  // namespace

CommandOutcome list_visible_movement_ids(const RouteContext& context) {
  const QueryParameters& query = context.query;
  const std::string_view types = query.value("types");
  const std::optional<std::size_t> first = first_count(query);
  if (types.empty()) return ids_answer({}, first);
  const std::vector<std::string> tabs = mode_types(types);
  const HistorySort sort = read_history_sort(query.value("sort"));
  const bool default_view = sort == HistorySort::date_desc && query.value("text").empty() && query.value("date").empty();
  // The first rows of the default view come from the index; the whole list is
  // read and sorted here, which is faster than merging the tabs row by row.
  if (first && default_view && tabs_fit_a_query(tabs)) {
    auto from_index = newest_first_ids(context.db, tabs, *first);
    if (!from_index) return command_failure(from_index.error());
    if (*from_index) return ids_answer((*from_index)->ids, first, (*from_index)->total);
  }
  HistoryFilter filter(tabs, page_string(query.value("text")), page_string(query.value("date")));
  auto ids = shown_ids(context, filter, tabs, sort);
  if (!ids) return command_failure(ids.error());
  return ids_answer(*ids, first);
}

}  // namespace vora::ledger
