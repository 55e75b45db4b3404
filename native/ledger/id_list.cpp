/*
 * Parses the comma-separated ids into integers and a JSON array in one loop, so both hold the same
 * ids in the same order.
 */
#include "ledger/id_list.hpp"

#include "router/request_readers.hpp"
#include "store/json_text_writer.hpp"

namespace vora::ledger {

namespace {

constexpr std::size_t most_ids = 1000;

}  // namespace

std::optional<IdList> read_id_list(std::string_view text) {
  const std::vector<std::string_view> pieces = comma_pieces(text);
  if (pieces.size() > most_ids) return std::nullopt;
  IdList list;
  list.json = "[";
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    const std::optional<std::int64_t> id = read_strict_decimal(pieces[i]);
    // One bad piece refuses the whole list: "3,x" gives nullopt, not 3 alone.
    if (!id) return std::nullopt;
    if (i > 0) list.json += ',';
    store::append_json_integer(list.json, *id);
    list.ids.push_back(*id);
  }
  list.json += ']';
  return list;
}

}  // namespace vora::ledger
