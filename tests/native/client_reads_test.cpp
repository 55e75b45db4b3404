// The client register read without its photographs (the page's lists) and one
// client read whole (the form, the viewer, the printed documents).
#include <gtest/gtest.h>

#include <string>

#include "store/client_listing_index.hpp"
#include "support/temp_store.hpp"

namespace vora::testing {
namespace {

// Checks the client register through the routes of a temporary store: clients are posted, then
// read back as a full list, as a list with pieces=count, and one by one. The full list serves as
// the reference, and the other reads are compared with it member by member. Some rows go in by
// SQL, to hold attachment texts the tests do not send through the route, and one test asks SQLite
// for the plan of the listing query. The last test carries large attachments through a backup into
// a second store.
const std::string photo = "data:image/jpeg;base64," + std::string(300000, 'A');

// The attachments travel as a text holding a JSON array, not as an array: dump() turns
// pieces({"a"}) into the string ["a"].
json pieces(std::initializer_list<std::string> attached) { return json(json::array_t(attached.begin(), attached.end())).dump(); }

class ClientReads : public ::testing::Test {
 protected:
  // The status check does not stop the test, so a refused creation is reported here and gives id 0
  // when the answer carries none.
  std::int64_t create(const json& body) const {
    const json answer = store_.post("/api/rental-clients", body);
    EXPECT_EQ(answer["status"], 200) << answer.dump();
    return answer["body"].value("id", std::int64_t{0});
  }
  json body_of(std::string_view path) const {
    const json answer = expect_answer(store_.get(path));
    EXPECT_EQ(answer["status"], 200) << answer.dump();
    return answer["body"];
  }

  // GoogleTest builds a new fixture for each test, so each starts with an empty register and its
  // first client gets id 1.
  TempStore store_;
};

TEST_F(ClientReads, ListWithoutPiecesIsTheFullListLessPiecesWithTheirCount) {
  create({{"nom", "Rabe"}, {"prenoms", "Paul"}, {"cin", "101202303404"}, {"pieces_json", pieces({photo, photo})}});
  create({{"nom", "Rakoto"}, {"prenoms", "Jean"}, {"rental_type", "velo"}, {"pieces_json", pieces({photo})}});
  // Stored as the page or an older program may have left them.
  store_.execute("INSERT INTO rental_clients (rental_type, nom, prenoms, pieces_json, created_at) VALUES "
                 "('moto', 'Sans', 'Pièce', NULL, '2025-03-01 14:05:09'), "
                 "('moto', 'Vide', 'Texte', '', '2025-03-01 14:05:09'), "
                 "('moto', 'Pas', 'Tableau', '{\"a\":1}', '2025-03-01 14:05:09'), "
                 "('moto', 'Mal', 'Formé', '[\"data:image/png;base64,AA', '2025-03-01 14:05:09'), "
                 "('moto', 'Zéro', 'Pièce', '[]', '2024-01-01 08:00:00')");

  const json full = body_of("/api/rental-clients");
  const json listed = body_of("/api/rental-clients?pieces=count");
  ASSERT_EQ(full.size(), 7u);
  ASSERT_EQ(listed.size(), full.size());
  // By position: the four rows of March 2025, whose null, empty, non-array or cut-off text counts
  // as 0, then Rakoto with 1, Rabe with 2, and the row of 2024 with its empty array.
  const int expected_counts[] = {0, 0, 0, 0, 1, 2, 0};  // newest first: the inserted ones share one second
  for (std::size_t i = 0; i < full.size(); ++i) {
    // Building the expected entry from the full one makes any other difference between the two
    // lists fail, not just a wrong count.
    json expected = full[i];
    expected.erase("pieces_json");
    expected["pieces_count"] = expected_counts[i];
    EXPECT_EQ(listed[i], expected) << full[i]["nom"];
  }
  EXPECT_EQ(full[5]["pieces_json"], pieces({photo, photo})) << "the list without the parameter keeps the attachments";
  EXPECT_EQ(body_of("/api/rental-clients?pieces=all"), full) << "only pieces=count leaves them out";
}

TEST_F(ClientReads, ListWithoutPiecesWritesItsMembersInNameOrder) {
  create({{"nom", "Rabe"}, {"prenoms", "Paul"}, {"pieces_json", pieces({photo})}});
  const json answer = store_.get("/api/rental-clients?pieces=count");
  const std::string text = answer["body"].dump();
  EXPECT_EQ(text.find("pieces_json"), std::string::npos);
  // find() gives npos, the greatest size, for a missing name, so these two comparisons also fail
  // when phone or pieces_count is absent.
  EXPECT_LT(text.find("\"phone\""), text.find("\"pieces_count\""));
  EXPECT_LT(text.find("\"pieces_count\""), text.find("\"prenoms\""));
}

TEST_F(ClientReads, ListWithoutPiecesIsReadFromTheListingIndex) {
  create({{"nom", "Rabe"}, {"prenoms", "Paul"}, {"pieces_json", pieces({photo})}});
  const store::Database db = store_.open();
  auto plan = db.prepare(std::string("EXPLAIN QUERY PLAN ") + store::client_listing_query);
  ASSERT_TRUE(plan.has_value());
  // Column 3 of EXPLAIN QUERY PLAN is the readable detail of a step. An error ends the loop as the
  // last row does, and the search for the index name then fails on the incomplete text.
  std::string steps;
  while (plan->step().value_or(false)) steps += plan->column_text(3) + "\n";
  EXPECT_NE(steps.find(store::client_listing_index_name), std::string::npos) << steps;
  EXPECT_EQ(steps.find("TEMP B-TREE"), std::string::npos) << "the listing is not sorted again:\n" << steps;
}

TEST_F(ClientReads, OneClientIsReadWithItsAttachments) {
  create({{"nom", "Rabe"}, {"prenoms", "Paul"}});
  const std::int64_t id = create({{"nom", "Rakoto"}, {"prenoms", "Jean"}, {"pieces_json", pieces({photo, photo})}});
  const json full = body_of("/api/rental-clients");
  // The newest client comes first in the list, so the second one created is at 0 and client 1 at
  // 1.
  EXPECT_EQ(body_of("/api/rental-clients/" + std::to_string(id)), full.at(0));
  EXPECT_EQ(body_of("/api/rental-clients/1"), full.at(1));

  const json not_found = {{"status", 404}, {"body", {{"error", "Client introuvable."}}}};
  // An unknown id, a text that is no number and an empty id get the same answer, and so does a
  // deleted client below.
  for (const char* path : {"/api/rental-clients/99", "/api/rental-clients/abc", "/api/rental-clients/"}) {
    EXPECT_EQ(expect_answer(store_.get(path)), not_found) << path;
  }
  store_.del("/api/rental-clients/" + std::to_string(id));
  EXPECT_EQ(expect_answer(store_.get("/api/rental-clients/" + std::to_string(id))), not_found);
}

TEST_F(ClientReads, TheClientRoutesBesideTheReadAnswerAsBefore) {
  const std::int64_t id = create({{"nom", "Rabe"}, {"prenoms", "Paul"}, {"pieces_json", pieces({photo})}});
  const std::string path = "/api/rental-clients/" + std::to_string(id);
  EXPECT_EQ(expect_answer(store_.put(path, {{"nom", "Rabe"}, {"prenoms", "Paul"}, {"pieces_json", "[]"}})),
            (json{{"status", 200}, {"body", {{"id", id}, {"success", true}}}}));
  EXPECT_EQ(body_of(path)["pieces_json"], "[]");
  EXPECT_EQ(body_of("/api/rental-clients?pieces=count").at(0)["pieces_count"], 0) << "the count follows the update";
  EXPECT_EQ(expect_answer(store_.del(path)), (json{{"status", 200}, {"body", {{"success", true}}}}));
}

TEST_F(ClientReads, ABackupOfFullSizePhotosIsRestoredAsItWasAndListedWithoutThem) {
  // A phone's photograph kept whole by an earlier version: some megabytes of Base64.
  const std::string full_size = "data:image/jpeg;base64," + std::string(6'400'000, 'F');
  create({{"nom", "Rabe"}, {"prenoms", "Paul"}, {"pieces_json", pieces({full_size, full_size})}});
  const json document = body_of("/api/backup/rentals");
  ASSERT_EQ(document["rental_clients"].at(0)["pieces_json"], pieces({full_size, full_size}));

  // The second store starts empty, so client 1 can only come from the document; its id must
  // survive the restore.
  const TempStore other;
  ASSERT_EQ(expect_answer(other.post("/api/restore/rentals", document))["status"], 200);
  const json restored = expect_answer(other.get("/api/rental-clients/1"));
  EXPECT_EQ(restored["body"], body_of("/api/rental-clients/1"));
  const json listed = expect_answer(other.get("/api/rental-clients?pieces=count"))["body"];
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_EQ(listed[0]["pieces_count"], 2);
  EXPECT_FALSE(listed[0].contains("pieces_json"));
}

}  // namespace
}  // namespace vora::testing
