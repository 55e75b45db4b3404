// The client register: list, create, update and delete, with their errors.
#include <gtest/gtest.h>

#include <string>

#include "support/temp_store.hpp"

namespace vora::testing {
namespace {

// Sends create, update, list and delete requests for rental clients to a temporary store, then
// compares the answers and what the table holds afterwards. Many tests read the list again after
// acting, since update and delete answer success even when no row was touched. An answer takes one
// of two forms: a status with a body, or a failure text when the store cannot do the work.
const json names_required = {{"status", 400}, {"body", {{"error", "Nom et prénoms obligatoires."}}}};
const json client_in_use = {
    {"status", 409},
    {"body", {{"error", "Impossible de supprimer : ce client possède encore un dossier location actif."}}}};

// The blanks around the names, type and cin, a no-break space among them, must be trimmed, while
// the one inside Jean Aimé stays. The members id, created_at, pieces and extra must be ignored:
// the client gets id 1 and the time of the clock.
const json full_client = {
    {"rental_type", " velo "}, {"nom", "  Rakoto "}, {"prenoms", "\u00A0Jean Aimé\t"},
    {"birth_date", "1990-05-04"}, {"birth_place", "Antsirabe"}, {"cin", " 101202303404 "},
    {"cin_date", "2010-01-02"}, {"cin_place", "Antananarivo"}, {"duplicata_date", ""},
    {"duplicata_place", ""}, {"address", "Lot II A 12"}, {"phone", "034 00 000 00"},
    {"pieces_json", "[{\"name\":\"recto.jpg\"}]"}, {"id", 77}, {"created_at", "1999-01-01 00:00:00"},
    {"pieces", json::array()}, {"extra", "ignored"}};

class ClientRoutes : public ::testing::Test {
 protected:
  json clients() const {
    const json answer = store_.get("/api/rental-clients");
    EXPECT_EQ(answer["status"], 200) << answer.dump();
    return answer["body"];
  }
  std::int64_t create(const json& body) const {
    const json answer = store_.post("/api/rental-clients", body);
    EXPECT_EQ(answer["status"], 200) << answer.dump();
    return answer["body"].value("id", std::int64_t{0});
  }
  // Writes the dossier straight into the table, closed for 1 and open for 0. The name is Rakoto
  // whatever the client, and the test of closed dossiers counts by it.
  void add_dossier(std::int64_t client_id, int is_completed) const {
    store_.execute("INSERT INTO rentals (client_id, name, brand, daily_rate, type, start_date, is_completed) VALUES (" +
                   std::to_string(client_id) + ", 'Rakoto', 'Honda', 7000, 'moto', '2025-03-01', " +
                   std::to_string(is_completed) + ")");
  }

  // New for each test, with a clock that stands at 2025-03-01 14:05:09 until set_now moves it.
  TempStore store_;
};

TEST_F(ClientRoutes, CreateStoresTrimmedFieldsAndAnswersTheNames) {
  const json answer = store_.post("/api/rental-clients", full_client);
  EXPECT_EQ(answer, (json{{"status", 200},
                          {"body", {{"id", 1}, {"nom", "Rakoto"}, {"prenoms", "Jean Aimé"}, {"rental_type", "velo"}}}}));
  const json expected = {{"address", "Lot II A 12"}, {"birth_date", "1990-05-04"}, {"birth_place", "Antsirabe"},
                         {"cin", "101202303404"}, {"cin_date", "2010-01-02"}, {"cin_place", "Antananarivo"},
                         {"created_at", "2025-03-01 14:05:09"}, {"duplicata_date", ""}, {"duplicata_place", ""},
                         {"id", 1}, {"nom", "Rakoto"}, {"phone", "034 00 000 00"},
                         {"pieces_json", "[{\"name\":\"recto.jpg\"}]"}, {"prenoms", "Jean Aimé"},
                         {"rental_type", "velo"}};
  EXPECT_EQ(clients(), json::array({expected}));
}

TEST_F(ClientRoutes, CreateFillsDefaultsAndIgnoresNonTextMembers) {
  // Three ways of giving no usable text: a number for phone and null for cin end as empty text,
  // while a blank rental_type falls back to moto.
  const json answer = store_.post("/api/rental-clients", {{"nom", "Rabe"}, {"prenoms", "Paul"}, {"phone", 341234567},
                                                          {"rental_type", "   "}, {"cin", nullptr}});
  EXPECT_EQ(answer["body"]["rental_type"], "moto");
  const json client = clients().at(0);
  EXPECT_EQ(client["rental_type"], "moto");
  EXPECT_EQ(client["phone"], "");
  EXPECT_EQ(client["cin"], "");
  EXPECT_EQ(client["address"], "") << "a missing member is stored as empty text, not NULL";
}

TEST_F(ClientRoutes, CreateAndUpdateRequireBothNames) {
  const std::int64_t id = create({{"nom", "Rabe"}, {"prenoms", "Paul"}, {"address", "Tana"}});
  const json before = clients();
  // A name can be absent, blank once the wide space U+3000 is trimmed, or a number, and the body
  // may not be an object at all. The update is sent to an existing id, so that a wrong write would
  // show in the list.
  const json missing[] = {
      json{{"prenoms", "Paul"}},
      json{{"nom", "Rabe"}},
      json{{"nom", " \u3000"}, {"prenoms", "Paul"}},
      json{{"nom", "Rabe"}, {"prenoms", 12}},
      json::object(),
      json(nullptr),
      json::array({"Rabe", "Paul"}),
  };
  for (const json& body : missing) {
    EXPECT_EQ(store_.post("/api/rental-clients", body), names_required) << body.dump();
    EXPECT_EQ(store_.put("/api/rental-clients/" + std::to_string(id), body), names_required) << body.dump();
  }
  EXPECT_EQ(clients(), before);
}

TEST_F(ClientRoutes, UpdateOverwritesEveryFieldButKeepsIdAndCreationTime) {
  const std::int64_t id = create(full_client);
  store_.set_now("2025-04-02 08:00:00");
  // The plus sign before the id is accepted, and the id of the path wins over the 99 in the body.
  const json answer = store_.put("/native/rental-clients/+" + std::to_string(id),
                                 {{"nom", " Rasoa "}, {"prenoms", "Marie"}, {"id", 99}, {"created_at", "x"}});
  EXPECT_EQ(answer, (json{{"status", 200}, {"body", {{"id", id}, {"success", true}}}}));
  const json client = clients().at(0);
  EXPECT_EQ(client["id"], id);
  EXPECT_EQ(client["created_at"], "2025-03-01 14:05:09");
  EXPECT_EQ(client["nom"], "Rasoa");
  EXPECT_EQ(client["rental_type"], "moto");
  EXPECT_EQ(client["address"], "") << "a member missing from the body empties its column";
  EXPECT_EQ(client["pieces_json"], "");
}

TEST_F(ClientRoutes, UpdateOfAMissingOrUnreadableIdChangesNothing) {
  create({{"nom", "Rabe"}, {"prenoms", "Paul"}});
  const json before = clients();
  // No row has id 999, yet the update answers success with that id. An id that is not wholly a
  // number is read as 0, so 12x is not taken for 12.
  EXPECT_EQ(store_.put("/api/rental-clients/999", {{"nom", "X"}, {"prenoms", "Y"}}),
            (json{{"status", 200}, {"body", {{"id", 999}, {"success", true}}}}));
  for (const char* path : {"/api/rental-clients/abc", "/api/rental-clients/12x", "/api/rental-clients/"})
    EXPECT_EQ(store_.put(path, {{"nom", "X"}, {"prenoms", "Y"}}),
              (json{{"status", 200}, {"body", {{"id", 0}, {"success", true}}}}))
        << path;
  EXPECT_EQ(clients(), before);
}

TEST_F(ClientRoutes, ListIsNewestFirstThenHighestId) {
  // The clock goes back after A, so creation times and ids give different orders. B and C share a
  // time and the higher id, C, goes first: DACB.
  store_.set_now("2025-03-02 09:00:00");
  create({{"nom", "A"}, {"prenoms", "a"}});
  store_.set_now("2025-03-01 09:00:00");
  create({{"nom", "B"}, {"prenoms", "b"}});
  create({{"nom", "C"}, {"prenoms", "c"}});
  store_.set_now("2025-03-03 09:00:00");
  create({{"nom", "D"}, {"prenoms", "d"}});
  std::string order;
  for (const json& client : clients()) order += client["nom"].get<std::string>();
  EXPECT_EQ(order, "DACB");
}

TEST_F(ClientRoutes, ListOfAnEmptyRegisterIsAnEmptyArray) {
  EXPECT_EQ(store_.get("/api/rental-clients"), (json{{"status", 200}, {"body", json::array()}}));
}

TEST_F(ClientRoutes, AnUnreadableRowFailsTheWholeList) {
  create({{"nom", "A"}, {"prenoms", "a"}});
  // A blob where text is expected. The good row created before is not answered either, and the
  // failure names the column.
  store_.execute("INSERT INTO rental_clients (rental_type, nom, prenoms) VALUES ('moto', X'4142', 'b')");
  const json answer = store_.get("/api/rental-clients");
  ASSERT_TRUE(answer.contains("failure")) << answer.dump();
  EXPECT_NE(answer["failure"].get<std::string>().find("nom"), std::string::npos);
}

TEST_F(ClientRoutes, DeleteRefusesAClientWithAnOpenDossier) {
  const std::int64_t id = create({{"nom", "Rakoto"}, {"prenoms", "Jean"}});
  add_dossier(id, 1);
  add_dossier(id, 0);
  EXPECT_EQ(store_.del("/api/rental-clients/" + std::to_string(id)), client_in_use);
  EXPECT_EQ(clients().size(), 1U);
}

TEST_F(ClientRoutes, DeleteRemovesAClientWhoseDossiersAreClosed) {
  const std::int64_t id = create({{"nom", "Rakoto"}, {"prenoms", "Jean"}});
  const std::int64_t other = create({{"nom", "Rabe"}, {"prenoms", "Paul"}});
  add_dossier(id, 1);
  add_dossier(other, 0);  // another client's open dossier does not count
  EXPECT_EQ(store_.del("/api/rental-clients/" + std::to_string(id)),
            (json{{"status", 200}, {"body", {{"success", true}}}}));
  ASSERT_EQ(clients().size(), 1U);
  EXPECT_EQ(clients()[0]["id"], other);
  // Read from the table itself, as the client routes do not list dossiers.
  const auto db = store_.open();
  const auto kept = store::query_integer(db, "SELECT COUNT(*) FROM rentals WHERE client_id = ?1 AND name = 'Rakoto'", id);
  ASSERT_TRUE(kept.has_value());
  EXPECT_EQ(kept->value_or(0), 1) << "the closed dossier keeps the client's id and name";
}

TEST_F(ClientRoutes, DeleteOfAMissingClientSucceeds) {
  create({{"nom", "Rakoto"}, {"prenoms", "Jean"}});
  // An unreadable id also answers success, so the answer does not tell whether a client was there.
  for (const char* path : {"/api/rental-clients/999", "/api/rental-clients/abc"})
    EXPECT_EQ(store_.del(path), (json{{"status", 200}, {"body", {{"success", true}}}})) << path;
  EXPECT_EQ(clients().size(), 1U);
}

TEST_F(ClientRoutes, DeleteStopsWhenOpenDossiersCannotBeCounted) {
  const std::int64_t id = create({{"nom", "Rakoto"}, {"prenoms", "Jean"}});
  // The new table lacks client_id and is_completed, so the query for open dossiers fails. Taking
  // that for zero open dossiers would let the deletion through.
  store_.execute("DROP TABLE rentals; CREATE TABLE rentals (id INTEGER PRIMARY KEY, name TEXT);");
  const json answer = store_.del("/api/rental-clients/" + std::to_string(id));
  ASSERT_TRUE(answer.contains("failure")) << answer.dump();
  EXPECT_NE(answer["failure"].get<std::string>().find("no such column"), std::string::npos);
  EXPECT_EQ(clients().size(), 1U) << "nothing is deleted when the count fails";
}

TEST_F(ClientRoutes, StoreFailuresAreCommandFailures) {
  // The table exists but lacks most columns. The names sent are valid, so create and update get
  // past the names check and fail in the store.
  store_.execute("DROP TABLE rental_clients; CREATE TABLE rental_clients (id INTEGER PRIMARY KEY, nom TEXT);");
  for (const json& answer : {store_.post("/api/rental-clients", {{"nom", "A"}, {"prenoms", "B"}}),
                             store_.put("/api/rental-clients/1", {{"nom", "A"}, {"prenoms", "B"}}),
                             store_.get("/api/rental-clients")}) {
    EXPECT_TRUE(answer.contains("failure")) << answer.dump();
  }
}

}  // namespace
}  // namespace vora::testing
