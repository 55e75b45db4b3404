#pragma once
// The client register as the page's lists read it: every column but the
// attachments, with their number instead. Attachments are photographs of
// several hundred kilobytes each (older stores hold them at full size, some
// megabytes), and `created_at` lies after them in each row: a listing read
// from the table would walk every photograph. This index holds the listed
// columns and the number of attachments, so the listing reads the index alone.
//
// The listing's expression must be written exactly as the index's for SQLite
// to take its value from the index; both are built from the same text below.

#define VORA_CLIENT_PIECES_COUNT \
  "(CASE WHEN json_valid(pieces_json) THEN json_array_length(pieces_json) ELSE 0 END)"

#define VORA_CLIENT_LISTED_COLUMNS                                                                    \
  "rental_type, nom, prenoms, birth_date, birth_place, cin, cin_date, cin_place, duplicata_date, " \
  "duplicata_place, address, phone"

namespace vora::store {

inline constexpr const char* client_listing_index_name = "rental_clients_listing";

inline constexpr const char* client_listing_index_creation =
    "CREATE INDEX IF NOT EXISTS rental_clients_listing ON rental_clients(created_at DESC, id DESC, "
    VORA_CLIENT_LISTED_COLUMNS ", " VORA_CLIENT_PIECES_COUNT ")";

// Newest first, as the full listing; `pieces_count` is 0 for an empty, absent
// or unreadable `pieces_json` and for one that is not an array.
inline constexpr const char* client_listing_query =
    "SELECT id, " VORA_CLIENT_LISTED_COLUMNS ", created_at, " VORA_CLIENT_PIECES_COUNT
    " AS pieces_count FROM rental_clients ORDER BY created_at DESC, id DESC";

}  // namespace vora::store
