#include "registry/client_reads.hpp"

#include <array>

#include "router/request_readers.hpp"
#include "router/route_table.hpp"
#include "store/client_listing_index.hpp"
#include "store/record_forms.hpp"

namespace vora::registry {

namespace {

using enum store::ColumnKind;
using enum store::WhenNull;

// The client record's columns but `pieces_json`, and the number of attachments.
constexpr std::array<store::ColumnForm, 15> listed_client_columns = {{
    {"id", integer, fails},
    {"rental_type", text, fails},
    {"nom", text, fails},
    {"prenoms", text, fails},
    {"birth_date", text, gives_null},
    {"birth_place", text, gives_null},
    {"cin", text, gives_null},
    {"cin_date", text, gives_null},
    {"cin_place", text, gives_null},
    {"duplicata_date", text, gives_null},
    {"duplicata_place", text, gives_null},
    {"address", text, gives_null},
    {"phone", text, gives_null},
    {"created_at", text, gives_null},
    {"pieces_count", integer, gives_zero},
}};

}  // namespace

CommandOutcome list_clients_without_pieces(const RouteContext& context) {
  auto list = store::record_list_text(context.db, store::client_listing_query, listed_client_columns);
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
  if (client->is_null()) return error_answer(404, client_not_found);
  return success(std::move(*client));
}

}  // namespace vora::registry
