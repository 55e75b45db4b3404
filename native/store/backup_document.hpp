#pragma once
// The backup document: the whole store as one JSON object, the application's
// only exchange format.
//
//   {"module": "rentals", "rental_clients": [...], "rental_movements": [...],
//    "rentals": [...], "settings": [{"key": ..., "value": ...}], "version": 1}
//
// Records are in id order, settings in key order. The settings carried are the
// keys "rental_%", "agency_%" (SQLite LIKE patterns) and master_password; the
// PIN settings travel as their stored records.

#include <expected>
#include <string>

#include <nlohmann/json.hpp>

#include "store/database.hpp"

namespace vora::store {

// Reads every part of the document; the first failing read fails it whole.
std::expected<nlohmann::json, Failure> read_backup_document(const Database& db);

// The same document written straight to JSON text: byte for byte the text
// nlohmann dumps for read_backup_document's value, with the same failures.
std::expected<std::string, Failure> backup_document_text(const Database& db);

}  // namespace vora::store
