/*
 * Answers the two reads of the client table: the whole list with a count in place of the
 * attachments, and one client complete. Both pair a query with a record form and pass a store
 * failure on as a command failure.
 */
#include "registry/client_reads.hpp"

#include <vector>

#include "router/request_readers.hpp"
#include "router/route_table.hpp"
#include "store/client_listing_index.hpp"
#include "store/record_forms.hpp"

namespace vora::registry {

namespace {

// The client record's form without `pieces_json`, with the number of attachments.
store::RecordForm listed_client_form() {
  // Static, so the columns are filtered once, on the first call, and reused afterwards.
  static const std::vector<store::ColumnForm> columns = [] {
    std::vector<store::ColumnForm> kept;
    for (const store::ColumnForm& column : store::client_form())
      if (column.name != "pieces_json") kept.push_back(column);
    kept.push_back({"pieces_count", store::ColumnKind::integer, store::WhenNull::gives_zero});
    return kept;
  }();
  return columns;
}

}  // namespace

CommandOutcome list_clients_without_pieces(const RouteContext& context) {
  auto list = store::record_list_text(context.db, store::client_listing_query, listed_client_form());
  if (!list) return command_failure(list.error());
  return success(ResponseBody::written(std::move(*list)));
}

CommandOutcome read_client(const RouteContext& context) {
  auto statement = context.db.prepare(
      "SELECT id, rental_type, nom, prenoms, birth_date, birth_place, cin, cin_date, cin_place, duplicata_date, "
      "duplicata_place, address, phone, pieces_json, created_at FROM rental_clients WHERE id = ?1");
  if (!statement) return command_failure(statement.error());
  statement->bind(1, path_id(context.path, route_prefix::clients));
  auto client = store::read_optional_record(*statement, store::client_form());
  if (!client) return command_failure(client.error());
  // A null record means that no row matched, which is an answer to the caller and not a store
  // failure. An id that is not a decimal was read as 0 and is looked up like any other.
  if (client->is_null()) return error_answer(404, client_not_found);
  return success(std::move(*client));
}

}  // namespace vora::registry
