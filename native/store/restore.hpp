#pragma once
// Restore of a backup document: the clients, dossiers and movements of the
// store are replaced by those of the document and its settings are written,
// all in one transaction, so that either the whole document is in the store
// afterwards or nothing has changed.

#include <expected>

#include <nlohmann/json.hpp>

#include "store/database.hpp"

namespace vora::store {

// The document carried by a restore body: the body itself when it is an
// object, or the object spelled by a JSON string. Anything else is refused
// with a message.
std::expected<nlohmann::json, Failure> document_of_restore_body(const nlohmann::json& body);

// Replaces the store's clients, dossiers and movements by the document's and
// writes its settings (plain PINs become PIN records), in one transaction. A
// document whose rows would not read back under their record forms is
// refused as a whole.
Done restore_document(const Database& db, const nlohmann::json& document);

}  // namespace vora::store
