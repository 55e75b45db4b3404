#pragma once
// Which client an imported line names: one already in the register (same
// card number, blanks removed; or same surname, first names and phone, case
// and blanks ignored), one that an earlier line of the same sheet brings, or a
// new one.

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "import/import_line.hpp"
#include "store/database.hpp"

namespace vora::import {

struct ClientChoice {
  std::optional<std::int64_t> existing_id;  // a client of the register
  std::size_t new_client = 0;               // else: the index among the sheet's new clients
  std::string name;                         // the client's full name, as a dossier shows it
};

// "Rakoto Jean": surname and first names, one blank between words.
std::string full_name(std::string_view nom, std::string_view prenoms);

class ClientMatcher {
 public:
  static std::expected<ClientMatcher, store::Failure> of_register(const store::Database& db);

  // The client of the line; a person not yet known becomes a new client.
  ClientChoice choose(const ImportedClient& client);

  const std::vector<ImportedClient>& new_clients() const { return new_clients_; }
  std::size_t matched_count() const { return matched_.size(); }

 private:
  struct Known {
    std::optional<std::int64_t> existing_id;
    std::size_t new_client = 0;
    std::string card;  // blanks removed
    std::string name;
  };
  void remember(const ImportedClient& client, const Known& known);
  std::optional<Known> find(const ImportedClient& client) const;

  std::unordered_map<std::string, Known> by_card_;
  std::unordered_map<std::string, Known> by_name_and_phone_;
  std::vector<ImportedClient> new_clients_;
  std::unordered_set<std::int64_t> matched_;
};

}  // namespace vora::import
