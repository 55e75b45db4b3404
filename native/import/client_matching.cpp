/*
 * Matches each imported line to a client of the register, to a client brought by an earlier line,
 * or to a new one. The matcher is filled from the register first, then asked line by line in sheet
 * order, since each new client is remembered for the lines after it. Two maps hold the known
 * people, one by card number and one by names and phone.
 */
#include "import/client_matching.hpp"

#include "import/sheet_values.hpp"

namespace vora::import {

namespace {

// The separator character keeps the parts apart: "Ra" with "Bejean" and "RaBe" with "jean" give
// different keys.
std::string name_and_phone_key(std::string_view nom, std::string_view prenoms, std::string_view phone) {
  return folded(nom) + '\x1f' + folded(prenoms) + '\x1f' + without_blanks(phone);
}

}  // namespace

std::string full_name(std::string_view nom, std::string_view prenoms) {
  const std::string name = std::string(nom) + " " + std::string(prenoms);
  std::string single;
  for (const char c : name) {
    // This also absorbs the blank added between the two names: "Rakoto " and " Jean" give "Rakoto
    // Jean".
    if (c == ' ' && (single.empty() || single.back() == ' ')) continue;
    single += c;
  }
  while (!single.empty() && single.back() == ' ') single.pop_back();
  return single;
}

std::expected<ClientMatcher, store::Failure> ClientMatcher::of_register(const store::Database& db) {
  ClientMatcher matcher;
  // Read newest first, so that when two clients of the register share a card
  // or a name, the oldest one, remembered last, takes the sheet's lines.
  auto statement = db.prepare("SELECT id, nom, prenoms, cin, phone FROM rental_clients ORDER BY id DESC");
  if (!statement) return std::unexpected(statement.error());
  while (true) {
    auto row = statement->step();
    if (!row) return std::unexpected(row.error());
    if (!*row) break;
    const ImportedClient client{.nom = statement->column_text(1),
                                .prenoms = statement->column_text(2),
                                .cin = statement->column_text(3),
                                .phone = statement->column_text(4),
                                .address = {},
                                .rental_type = {}};
    matcher.remember(client, Known{statement->column_int(0), 0, without_blanks(client.cin),
                                      full_name(client.nom, client.prenoms)});
  }
  return matcher;
}

void ClientMatcher::remember(const ImportedClient& client, const Known& known) {
  if (!known.card.empty()) by_card_.insert_or_assign(known.card, known);
  by_name_and_phone_.insert_or_assign(name_and_phone_key(client.nom, client.prenoms, client.phone), known);
}

// The card is tried first. Through names and phone, a line without a card can still find a client
// who has one, and the reverse.
std::optional<ClientMatcher::Known> ClientMatcher::find(const ImportedClient& client) const {
  const std::string card = without_blanks(client.cin);
  if (!card.empty()) {
    if (const auto found = by_card_.find(card); found != by_card_.end()) return found->second;
  }
  const auto found = by_name_and_phone_.find(name_and_phone_key(client.nom, client.prenoms, client.phone));
  if (found == by_name_and_phone_.end()) return std::nullopt;
  // Two card numbers that differ are two people, whatever their names.
  if (!card.empty() && !found->second.card.empty() && found->second.card != card) return std::nullopt;
  return found->second;
}

ClientChoice ClientMatcher::choose(const ImportedClient& client) {
  if (const auto known = find(client)) {
    // A set, so a client named by three lines counts once.
    if (known->existing_id) matched_.insert(*known->existing_id);
    return {known->existing_id, known->new_client, known->name};
  }
  // The index is taken before push_back, so it is the place this client gets in new_clients_.
  // Later lines for the same person receive that index, and their own address or other values are
  // not merged in.
  const Known known{std::nullopt, new_clients_.size(), without_blanks(client.cin),
                    full_name(client.nom, client.prenoms)};
  new_clients_.push_back(client);
  remember(client, known);
  return {std::nullopt, known.new_client, known.name};
}

}  // namespace vora::import
