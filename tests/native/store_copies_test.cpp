// Automatic copies on disk: a copy holds the store whole and leaves nothing
// else behind, restores and resets copy the store first (and that copy undoes
// them), and a damaged store is recovered from the copies that pass the check.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>

#include "store/copy_shelf.hpp"
#include "store/daily_copy.hpp"
#include "store/store_check.hpp"
#include "store/store_copy.hpp"
#include "store/utf8_path.hpp"
#include "support/temp_store.hpp"

namespace vora::testing {
namespace {

// Three clients, two dossiers and enough movements for the tables to spread
// over many pages (so that overwritten or missing pages hit rows).
void arrange_ledger(const TempStore& store, std::string_view surname = "Rakoto") {
  // Ids come from insertion order: in a store without clients these three become 1, 2 and 3, and
  // the dossiers below refer to 1 and 2. The surname is pasted into the SQL text, so it must hold
  // no single quote.
  store.execute("INSERT INTO rental_clients (rental_type, nom, prenoms) VALUES ('moto', '" + std::string(surname) +
                "', 'Jean'), ('moto', 'Rabe', 'Marie'), ('velo', 'Randria', 'Paul')");
  // The recursive query counts i from 1 to 600. Each i divisible by 3 gives a 'creation' row (200
  // of them), the others a 'versement' (400); even i go to dossier 1 and odd i to dossier 2. The
  // 200-digit notes alone take 120,000 bytes, which is what spreads the table over many pages.
  store.execute(R"sql(
    INSERT INTO rentals (client_id, name, brand, daily_rate, type, start_date) VALUES
      (1, 'Rakoto Jean', 'Honda', 8000, 'moto', '2025-01-06'), (2, 'Rabe Marie', 'Yamaha', 7000, 'moto', '2025-01-07');
    WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 600)
    INSERT INTO rental_movements (rental_id, client_name, movement_date, type, amount, note)
      SELECT 1 + i % 2, 'Rakoto Jean', '2025-02-01', CASE WHEN i % 3 = 0 THEN 'creation' ELSE 'versement' END,
             8000, printf('%0200d', i) FROM n;
  )sql");
}

// Clients, dossiers and payments as arrange_ledger leaves them. Only the 400 'versement' rows
// count as payments: 600 movements less the 200 'creation' rows.
constexpr store::StoreCounts arranged{3, 2, 400};

// The ASSERT keeps the lines below from reading a value that is not there. It leaves only this
// helper: the calling test goes on, marked as failed.
void expect_counts(const std::expected<store::StoreCounts, store::StoreDamage>& counts, store::StoreCounts expected) {
  ASSERT_TRUE(counts.has_value()) << counts.error().description;
  EXPECT_EQ(counts->clients, expected.clients);
  EXPECT_EQ(counts->dossiers, expected.dossiers);
  EXPECT_EQ(counts->payments, expected.payments);
}

// A set, because directory_iterator gives entries in no fixed order. Subfolders are named but not
// entered, and a missing folder throws.
std::set<std::string> files_in(const std::filesystem::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.insert(store::utf8_of(entry.path().filename()));
  return names;
}

// Binary mode and raw stream iterators keep line ends and blanks, so two files can be compared
// byte for byte. A file that cannot be opened gives an empty string.
std::string bytes_of(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The temporary stream is closed at the end of the statement, so the bytes are in the file before
// the caller's next line. It replaces the whole content and creates no folder: the parent must
// exist.
void write_bytes(const std::filesystem::path& file, std::string_view bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

std::filesystem::path copies_of(const TempStore& store) { return store::copies_folder_of(store.path()); }

// The query is appended as it stands and must bring its own '?'. The status check is an EXPECT
// because ASSERT cannot be used in a function that returns a value.
json copies_listed(const TempStore& store, std::string_view query = "") {
  const json answer = expect_answer(store.get("/api/copies" + std::string(query)));
  EXPECT_EQ(answer["status"], 200) << answer.dump();
  return answer["body"]["copies"];
}

TEST(StoreCopies, ACopyHoldsTheWholeStoreAndLeavesNothingElse) {
  TempStore store;
  arrange_ledger(store);
  const std::filesystem::path folder = copies_of(store);
  // No copy has been made yet, so the folder has to exist before the two leftovers are planted in
  // it.
  std::filesystem::create_directories(folder);
  write_bytes(folder / "en-cours-credits-2027-03-14_0700-quotidienne.db", "killed half-way");
  write_bytes(folder / "en-cours-credits-2027-03-14_0700-quotidienne.db-journal", "killed half-way");
  EXPECT_EQ(copies_listed(store), json::array()) << "an unfinished copy is never listed";

  const auto db = store.open();
  // Both copies have the same minute and the same reason, so they compete for one name: the second
  // must take the suffix -2 and leave the first in place. Only the first passes copy_paced; the
  // second uses the default for that argument.
  const auto first = store::write_store_copy(db, folder, {2027, 3, 14, 8, 15}, store::CopyReason::daily, store::copy_paced);
  const auto second = store::write_store_copy(db, folder, {2027, 3, 14, 8, 15}, store::CopyReason::daily);
  ASSERT_TRUE(first.has_value()) << first.error();
  ASSERT_TRUE(second.has_value()) << second.error();

  // Comparing the exact set also proves that the planted en-cours files were removed and that no
  // journal stays beside the new copies.
  EXPECT_EQ(files_in(folder), (std::set<std::string>{"credits-2027-03-14_0815-quotidienne.db",
                                                     "credits-2027-03-14_0815-quotidienne-2.db"}));
  expect_counts(store::check_store_file(*first, true), arranged);
  const json listed = copies_listed(store);
  ASSERT_EQ(listed.size(), 2u);
  // The list runs from the latest copy to the earliest, and within one minute the higher suffix
  // comes first. Index 1 below is therefore the first copy.
  EXPECT_EQ(listed[0]["name"], "credits-2027-03-14_0815-quotidienne-2.db");
  EXPECT_EQ(listed[1]["made_at"], "2027-03-14 08:15");
  EXPECT_EQ(listed[1]["reason"], "quotidienne");
  EXPECT_EQ(listed[1]["counts"], json({{"clients", 3}, {"dossiers", 2}, {"payments", 400}}));
  EXPECT_EQ(listed[1]["size"], std::filesystem::file_size(*first));
}

// The day is counted as 24 hours from the last copy, not by calendar date. After a copy on the
// 14th at 08:15:00, the 15th at 08:14:59 is one second short and makes none, while 08:15:00 is
// due.
TEST(StoreCopies, TheDailyCopyIsMadeOnceADay) {
  TempStore store;
  arrange_ledger(store);
  // The result of fixed_at is dereferenced unchecked, so the text must be a time that it accepts.
  const auto clock = [](const char* now) { return *store::LocalClock::fixed_at(now); };
  const auto made = store::make_daily_copy_if_due(store.path(), clock("2027-03-14 08:15:00"));
  // There are two levels to test: the outer value says that the call did not fail, the inner one
  // that a copy was due and made. On the same day the outer holds and the inner is empty.
  ASSERT_TRUE(made.has_value() && made->has_value());
  EXPECT_EQ((*made)->filename(), "credits-2027-03-14_0815-quotidienne.db");
  const auto same_day = store::make_daily_copy_if_due(store.path(), clock("2027-03-15 08:14:59"));
  ASSERT_TRUE(same_day.has_value());
  EXPECT_FALSE(same_day->has_value());
  const auto next_day = store::make_daily_copy_if_due(store.path(), clock("2027-03-15 08:15:00"));
  ASSERT_TRUE(next_day.has_value() && next_day->has_value());
  EXPECT_EQ(files_in(copies_of(store)).size(), 2u);
}

TEST(StoreCopies, ACopyMadeBeforeARestoreUndoesIt) {
  // The clock is fixed, so the names of the copies are known in advance and two copies made in
  // this test fall in the same minute.
  TempStore store("2027-03-14 08:15:00");
  arrange_ledger(store);
  // One client and two empty tables, so the restored store counts 1, 0 and 0. Nothing in it can be
  // confused with the 3, 2 and 400 of the arranged ledger.
  const json document = {{"rental_clients", json::array({{{"id", 40}, {"nom", "Nouveau"}, {"prenoms", "Seul"}}})},
                         {"rentals", json::array()},
                         {"rental_movements", json::array()}};
  ASSERT_EQ(expect_answer(store.post("/api/restore/rentals", document))["status"], 200);
  json listed = copies_listed(store);
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_EQ(listed[0]["name"], "credits-2027-03-14_0815-avant-restauration.db");
  // The 400 payments prove that the copy was taken before the document replaced the rows; taken
  // afterwards, it would hold none.
  EXPECT_EQ(listed[0]["counts"]["payments"], 400);

  const json undone = expect_answer(store.post("/api/copies/restore", {{"name", listed[0]["name"]}}));
  ASSERT_EQ(undone["status"], 200) << undone.dump();
  const json clients = expect_answer(store.get("/api/rental-clients"))["body"];
  ASSERT_EQ(clients.size(), 3u);
  expect_counts(store::count_store_rows(store.open()), arranged);
  // The restored-over state was copied in turn: the undo can itself be undone.
  listed = copies_listed(store);
  ASSERT_EQ(listed.size(), 2u);
  EXPECT_EQ(listed[0]["name"], "credits-2027-03-14_0815-avant-restauration-2.db");
  // These are the counts of the posted document, the state that the undo replaced.
  EXPECT_EQ(listed[0]["counts"], json({{"clients", 1}, {"dossiers", 0}, {"payments", 0}}));
}

// From 14 March to 1 May is 48 days, past the thirty that a copy is kept. The restore itself makes
// a new copy, and the rotation then removes the old one, so the old one must have been read by
// that time.
TEST(StoreCopies, ACopyPastKeepingIsRestoredBeforeTheRotationTakesIt) {
  TempStore store("2027-03-14 08:15:00");
  arrange_ledger(store);
  ASSERT_EQ(expect_answer(store.post("/api/reset/all", {{"confirm", "ENTDUXLHS IWLN"}}))["status"], 200);
  store.set_now("2027-05-01 09:00:00");  // the copy before the reset is past its thirty days
  const json restored =
      expect_answer(store.post("/api/copies/restore", {{"name", "credits-2027-03-14_0815-avant-reinitialisation.db"}}));
  ASSERT_EQ(restored["status"], 200) << restored.dump();
  expect_counts(store::count_store_rows(store.open()), arranged);
  // One name is left: the expired copy is gone and the state just before this restore has been
  // saved.
  EXPECT_EQ(files_in(copies_of(store)), std::set<std::string>{"credits-2027-05-01_0900-avant-restauration.db"});
}

TEST(StoreCopies, AResetIsCopiedFirstAndARefusedOneCopiesNothing) {
  TempStore store("2027-03-14 08:15:00");
  arrange_ledger(store);
  ASSERT_EQ(expect_answer(store.post("/api/reset/all", {{"confirm", "entduxlhs iwln"}}))["status"], 400);
  // Even the folder is absent: the confirmation is compared with its case, and the refusal comes
  // before any work on disk.
  EXPECT_FALSE(std::filesystem::exists(copies_of(store)));
  ASSERT_EQ(expect_answer(store.post("/api/reset/all", {{"confirm", "ENTDUXLHS IWLN"}}))["status"], 200);
  const json listed = copies_listed(store);
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_EQ(listed[0]["reason"], "avant-reinitialisation");
  ASSERT_EQ(expect_answer(store.post("/api/copies/restore", {{"name", listed[0]["name"]}}))["status"], 200);
  expect_counts(store::count_store_rows(store.open()), arranged);
}

TEST(StoreCopies, OnlyASoundCopyOfTheFolderIsRestored) {
  TempStore store("2027-03-14 08:15:00");
  arrange_ledger(store);
  std::filesystem::create_directories(copies_of(store));
  // The name has the right form and only the content is wrong, so the request gets as far as the
  // check and answers 409 instead of 404.
  write_bytes(copies_of(store) / "credits-2027-03-13_0815-quotidienne.db", "pas une base");
  const json damaged = expect_answer(store.post("/api/copies/restore", {{"name", "credits-2027-03-13_0815-quotidienne.db"}}));
  EXPECT_EQ(damaged["status"], 409);
  EXPECT_TRUE(damaged["body"]["error"].get<std::string>().starts_with("Cette copie est endommagée")) << damaged.dump();
  // Three ways for a name to match no copy: the right form without a file, a path that climbs out
  // of the folder, and a name without date or reason. All answer 404.
  for (const char* name : {"credits-2027-03-12_0815-quotidienne.db", "../credits.db", "credits.db"}) {
    EXPECT_EQ(expect_answer(store.post("/api/copies/restore", {{"name", name}}))["status"], 404) << name;
  }
  expect_counts(store::count_store_rows(store.open()), arranged);
  EXPECT_EQ(files_in(copies_of(store)).size(), 1u) << "no copy is made for a restore that is refused";
}

// One way to spoil a store file. The action is a plain function pointer, so the lambdas in the
// table below must capture nothing. The text in what also becomes the test's name.
struct Damage {
  const char* what;
  void (*apply)(const std::filesystem::path& store);
  const char* store_message;  // what every request on the damaged file fails with
};

const Damage damages[] = {
    {"overwritten bytes",
     [](const std::filesystem::path& file) {
       std::string bytes = bytes_of(file);
       // The first 4096 bytes stay whole because SQLite's file header is there: the file is still
       // taken for a database and fails as malformed. In a file of 16384 bytes the loop stops
       // before 12288 and overwrites 4104 to 4167 and 8200 to 8263. The subtraction is unsigned,
       // so the file must hold at least 4096 bytes.
       for (std::size_t at = 4096; at < bytes.size() - 4096; at += 4096) bytes.replace(at + 8, 64, 64, '\x5a');
       write_bytes(file, bytes);
     },
     "database disk image is malformed"},
    {"truncated",
     [](const std::filesystem::path& file) { std::filesystem::resize_file(file, std::filesystem::file_size(file) / 2); },
     "database disk image is malformed"},
    {"not SQLite", [](const std::filesystem::path& file) { write_bytes(file, "Liste des clients\nRakoto;Jean\n"); },
     "file is not a database"},
};

// Used by the TEST_P only. Its instances are registered as Damages/DamagedStore, so they stay
// apart from the plain TESTs that are also called DamagedStore.
class DamagedStore : public ::testing::TestWithParam<Damage> {};

TEST_P(DamagedStore, IsNeverWrittenAgainAndASoundCopyBringsItsDataBack) {
  TempStore store("2027-03-14 08:15:00");
  arrange_ledger(store);
  // The sound copy has to be made before the damage is applied, as it is the only source of the
  // data later on.
  ASSERT_TRUE(store::make_daily_copy_if_due(store.path(), *store::LocalClock::fixed_at("2027-03-13 07:00:00")));
  // This bad copy is dated two hours after the sound one, so choosing the latest copy without
  // checking it would fail here.
  write_bytes(copies_of(store) / "credits-2027-03-13_0900-quotidienne.db", "copie abîmée");
  GetParam().apply(store.path());
  const std::string damaged_bytes = bytes_of(store.path());

  // The test and the requests hold the same object: what the start check records makes the
  // requests refuse, and what the recovery clears is seen here without a restart.
  auto condition = std::make_shared<store::StoreCondition>();
  store.share_condition(condition);
  store::check_store_at_start(store.path(), *condition);
  ASSERT_TRUE(condition->is_damaged());
  const json state = expect_answer(store.get("/api/store/condition"))["body"];
  EXPECT_EQ(state["state"], "damaged");
  EXPECT_FALSE(state["damage"].get<std::string>().empty());
  // The first element is spelled out as a pair to give the list its type. The ordinary restore is
  // refused like the rest, which leaves /api/store/recover as the way back.
  for (const auto& [method, path] : {std::pair{"GET", "/api/rentals"}, {"POST", "/api/rental-clients"},
                                     {"POST", "/api/copies/restore"}}) {
    const json refused = store.request(method, path, {{"nom", "X"}, {"prenoms", "Y"}});
    EXPECT_EQ(refused, json({{"failure", GetParam().store_message}})) << path;
  }
  // Neither the start check nor the refused requests have touched the file, so whatever can still
  // be read in it is kept.
  EXPECT_EQ(bytes_of(store.path()), damaged_bytes);

  const json offered = copies_listed(store, "?checked=1");
  ASSERT_EQ(offered.size(), 1u) << "only the copy that passes the check is offered";
  EXPECT_EQ(offered[0]["name"], "credits-2027-03-13_0700-quotidienne.db");
  EXPECT_EQ(offered[0]["counts"]["clients"], 3);

  const json recovered = expect_answer(store.post("/api/store/recover", {{"name", offered[0]["name"]}}));
  ASSERT_EQ(recovered["status"], 200) << recovered.dump();
  EXPECT_EQ(recovered["body"]["damaged_file"], "credits-endommage-2027-03-14_0815.db");
  // The damaged file is moved aside under a name made from the clock, with its bytes unchanged,
  // and is not thrown away by the recovery.
  EXPECT_EQ(bytes_of(copies_of(store) / "credits-endommage-2027-03-14_0815.db"), damaged_bytes);
  EXPECT_FALSE(condition->is_damaged());
  expect_counts(store::check_store_file(store.path(), true), arranged);
  EXPECT_EQ(expect_answer(store.get("/api/rental-clients"))["body"].size(), 3u);
  EXPECT_EQ(expect_answer(store.post("/api/store/recover", {{"name", offered[0]["name"]}}))["status"], 409)
      << "a sound store is not replaced by the recovery";
}

TEST(DamagedStore, ReplacedFromOutsideItIsNoLongerRefused) {
  TempStore store("2027-03-14 08:15:00");
  write_bytes(store.path(), "Liste des clients\n");
  auto condition = std::make_shared<store::StoreCondition>();
  store.share_condition(condition);
  store::check_store_at_start(store.path(), *condition);
  ASSERT_EQ(store.get("/api/rentals"), json({{"failure", "file is not a database"}}));
  // The condition still says damaged at this point, and the start check is not run again. The next
  // request has to notice by itself that the file has changed.
  std::filesystem::remove(store.path());
  EXPECT_EQ(expect_answer(store.get("/api/rentals")), json({{"body", json::array()}, {"status", 200}}))
      << "a new store is made in its place, as for a store deleted while the application runs";
  EXPECT_FALSE(condition->is_damaged());
}

TEST(DamagedStore, NoFileOrAFolderInItsPlaceIsLeftToTheRequests) {
  TempStore store;
  auto condition = std::make_shared<store::StoreCondition>();
  std::filesystem::remove(store.path());
  // A folder at the store's path cannot be opened as a database. The start check does not report
  // this as damage, so the condition stays sound and no recovery is called for.
  std::filesystem::create_directory(store.path());
  store::check_store_at_start(store.path(), *condition);
  EXPECT_EQ(condition->state(), store::StoreCondition::State::sound);
}

INSTANTIATE_TEST_SUITE_P(Damages, DamagedStore, ::testing::ValuesIn(damages),
                         [](const auto& info) {
                           // Test names may hold only letters, digits and underscores, so "not
                           // SQLite" becomes not_SQLite. The names must also differ from one
                           // another.
                           std::string name = info.param.what;
                           for (char& c : name) {
                             if (c == ' ') c = '_';
                           }
                           return name;
                         });

}  // namespace
}  // namespace vora::testing
