// The lighter views of GET /api/rental-movements: one dossier's movements,
// movements by id, and the ids the history panel shows. The expected ids are
// those the page's history gives for the same movement list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/temp_store.hpp"

namespace vora::testing {
namespace {

// Fills small stores with rental movements written as SQL, asks GET /api/rental-movements for its
// views and compares the JSON with ids and records worked out beforehand. Rows go in through
// insert; requests go through TempStore::get and then body, which checks for status 200 before
// handing the body to the comparison. answer_text takes another path, straight into
// native_data_request, so that whole answer lines can be compared as text. The two fixtures start
// each test with the same rows, while tests that need unusual dates or tables build their own
// store. The stores and the request settings share one fixed time.
constexpr std::string_view now = "2024-01-10 09:30:00";

using Ids = std::vector<std::int64_t>;

// One movement row, every value written as SQL.
struct Row {
  int id;
  // The strings are pasted into the statement as they stand, so a text value carries its own
  // quotes: "'moto'" is text, "NULL" is null and "2024.5" is a number.
  std::string rental_id;
  std::string client_name;
  std::string rental_type;
  std::string movement_date;
  // From here on the defaults let a test give only the first five values, in this order.
  std::string amount = "0";
  std::string remaining_days = "0";
  std::string remaining_amount = "0";
  std::string note = "NULL";
  // Without a created_at, the date filter can match the row only by its movement_date.
  std::string created_at = "NULL";
};

// The values must follow the order of the column list. days_count is not listed, so the table's
// own default applies.
void insert(const TempStore& store, const Row& row) {
  store.execute("INSERT INTO rental_movements (id, rental_id, client_name, rental_type, movement_date, type, amount, "
                "remaining_days, remaining_amount, note, created_at) VALUES (" +
                std::to_string(row.id) + ", " + row.rental_id + ", " + row.client_name + ", " + row.rental_type +
                ", " + row.movement_date + ", 'versement', " + row.amount + ", " + row.remaining_days + ", " +
                row.remaining_amount + ", " + row.note + ", " + row.created_at + ")");
}

// The answer line, byte for byte, as the page receives it.
std::string answer_text(const TempStore& store, std::string_view path) {
  CycleSettings settings;
  settings.clock = *store::LocalClock::fixed_at(now);
  settings.initial_pin = std::string(test_pin);
  // A failure becomes text as well, so two requests that both fail can still be compared instead
  // of reading a value that is not there.
  const auto outcome = native_data_request(database_at(store.path()), NativeRequest{std::string(path)}, settings);
  return outcome ? response_text(*outcome) : "failure: " + outcome.error();
}

json body(const TempStore& store, std::string_view path) {
  const json answer = expect_answer(store.get(path));
  // EXPECT rather than ASSERT, because GoogleTest's fatal assertions need a function that returns
  // void. After a wrong status the body is still returned and the caller's comparison runs too.
  EXPECT_EQ(answer["status"], 200) << path << " " << answer.dump();
  return answer["body"];
}

// Order and repeats are kept, so comparing with an Ids list checks the sequence and not just which
// movements are present.
Ids ids_of(const json& list) {
  Ids ids;
  for (const json& item : list) ids.push_back(item["id"]);
  return ids;
}

// The history's movements: two modes ("moto" with "bicyclette", and "vente"),
// names that differ only by case and accents, notes with capitals and
// accents, amounts with fractions, a movement without rental_type, one
// recorded on another day than its date, and ties of every sort key.
class HistoryStore : public ::testing::Test {
 protected:
  void SetUp() override {
    // Row 5 has no rental_type and row 9 is in "vente", so neither belongs to "moto,bicyclette".
    // Their 99 and 50 remaining days exceed the 25 of row 3, so either would head the
    // remaining_days_desc list if it slipped in. SQLite reads 9e999 in row 4 as infinity.
    const Row rows[] = {
        {1, "1", "'Zoé'", "'moto'", "'2024-01-05'", "14000", "10", "70000", "NULL", "'2024-01-05 10:00:00'"},
        {2, "2", "'élodie'", "'moto'", "'2024-01-07'", "8000.5", "3", "24000.5", "'ÉTÉ promo'", "'2024-01-07 09:00:00'"},
        {3, "3", "'Élodie'", "'bicyclette'", "'2024-01-05'", "4000", "25", "100000", "''", "'2024-01-09 08:00:00'"},
        {4, "NULL", "'Aina'", "'moto'", "'2024-01-06'", "NULL", "10", "9e999", "'Reprise'", "NULL"},
        {5, "1", "'Zoé'", "NULL", "'2024-01-08'", "500", "99", "99", "NULL", "'2024-01-08 10:00:00'"},
        {6, "6", "'elodie'", "'moto'", "'2024-01-08'", "7000", "0", "-5", "NULL", "'2024-01-08 11:00:00'"},
        {7, "5", "'Bob'", "'moto'", "'2024-01-07'", "1e-7", "3", "24000.5", "NULL", "'2024-01-07 12:00:00'"},
        {8, "1", "'Zoé'", "'moto'", "'2024-01-07'", "14000", "10", "70000.25", "NULL", "'2024-01-07 13:00:00'"},
        {9, "9", "'Élodie'", "'vente'", "'2024-01-09'", "8000.5", "50", "500000", "'ÉTÉ'", "'2024-01-09 08:00:00'"},
    };
    for (const Row& row : rows) insert(store, row);
  }

  // The query is appended to the path unchanged, so blanks and accents must already be
  // percent-encoded.
  Ids history(std::string_view query) {
    const json answer = body(store, "/api/rental-movements?view=ids&" + std::string(query));
    // Without a valid `first`, the body holds "ids" alone; a "total" beside it would make the size
    // 2.
    EXPECT_EQ(answer.size(), 1u) << answer.dump();
    return answer["ids"].get<Ids>();
  }

  // GoogleTest builds a new fixture object for each test, so no test sees rows changed by another.
  TempStore store{now};
};

struct ViewCase {
  std::string query;
  Ids expected;
};

// For "moto,bicyclette" the dates give 6 (8th), then 8, 7, 2 (7th, higher id first), 4 (6th), then
// 3, 1 (5th). Adding "vente" puts 9 (9th) in front. Tab names must match whole and in the same
// case, and an empty name in the list is skipped.
TEST_F(HistoryStore, ModeTypesNewestDateFirstThenHigherId) {
  const ViewCase cases[] = {
      {"types=moto,bicyclette", {6, 8, 7, 2, 4, 3, 1}},
      {"types=moto%2Cbicyclette", {6, 8, 7, 2, 4, 3, 1}},  // an encoded comma separates too
      {"types=bicyclette,moto,vente", {9, 6, 8, 7, 2, 4, 3, 1}},
      {"types=moto", {6, 8, 7, 2, 4, 1}},
      {"types=moto,,bicyclette", {6, 8, 7, 2, 4, 3, 1}},
      {"types=MOTO", {}},
      {"types=mot", {}},
      {"types=", {}},
      {"", {}},
      {"types=moto&types=vente", {6, 8, 7, 2, 4, 1}},      // the first counts
  };
  for (const auto& [query, expected] : cases) EXPECT_EQ(history(query), expected) << query;
  // "bicyclette" is the 102nd name here. Row 3 appears only if a long list is read to its end, and
  // the hundred tabs without rows must add nothing.
  std::string many_tabs = "types=moto";
  for (int i = 0; i < 100; ++i) many_tabs += ",tab" + std::to_string(i);
  EXPECT_EQ(history(many_tabs + ",bicyclette"), (Ids{6, 8, 7, 2, 4, 3, 1}));
}

// The search text and the movement's text are both lower-cased, but accents still count. The
// movement's parts are joined by one blank each, so row 4, with no dossier, reads "aina 0  moto
// reprise" with two blanks after the 0. Row 2 ends in "promo" with nothing after it, which is why
// "promo " finds nothing.
TEST_F(HistoryStore, TextFilterLowerCasedInClientAmountDossierTabAndNote) {
  const ViewCase cases[] = {
      {"text=%C3%A9t%C3%A9", {2}},                 // "été" in the note "ÉTÉ promo"
      {"text=%C3%89T%C3%89", {2}},                 // "ÉTÉ"
      {"text=%C3%89LODIE", {2, 3}},                // "ÉLODIE": élodie and Élodie, not elodie
      {"text=elodie", {6}},
      {"text=8000.5", {2}},
      {"text=8000.50", {}},                        // amounts as JavaScript writes them
      {"text=1e-7", {7}},                          // 0.0000001 is written 1e-7
      {"text=14000%201%20moto", {8, 1}},           // client, amount, dossier, tab: "zoé 14000 1 moto "
      {"text=aina%200%20%20moto%20reprise", {4}},  // no amount reads 0, no dossier reads ""
      {"text=%20promo", {2}},                      // not trimmed
      {"text=promo%20", {}},
      {"text=velo", {}},
      {"text=bicyclette", {3}},
      {"text=", {6, 8, 7, 2, 4, 3, 1}},
      {"text=+", {}},                              // "+" is a plus sign, not a blank
  };
  // The tabs are fixed to two, so row 9 stays out although its note "ÉTÉ" and its amount 8000.5
  // would match some of these searches.
  for (const auto& [query, expected] : cases)
    EXPECT_EQ(history("types=moto,bicyclette&" + query), expected) << query;
}

// A movement matches when its movement_date is the given date or its created_at begins with it.
// Row 3 is therefore found for both the 5th and the 9th. Row 4, dated 2024-01-06, is not found for
// "2024-01", because a prefix does not count on movement_date. With a text filter as well, both
// must match.
TEST_F(HistoryStore, DateFilterOnTheDateOrTheDayOfRecording) {
  const ViewCase cases[] = {
      {"date=2024-01-05", {3, 1}},
      {"date=2024-01-09", {3}},            // recorded on the 9th for the 5th
      {"date=2024-01-07", {8, 7, 2}},
      {"date=2024-01", {6, 8, 7, 2, 3, 1}},  // a prefix of created_at; no created_at: no match
      {"date=2024-01-10", {}},
      {"date=", {6, 8, 7, 2, 4, 3, 1}},
      {"date=2024-01-07&text=zo%C3%A9", {8}},
  };
  for (const auto& [query, expected] : cases)
    EXPECT_EQ(history("types=moto,bicyclette&" + query), expected) << query;
}

// Ties must stay in the default order, so the sort has to be stable. By remaining days: 25 (row
// 3), 10 (8, 4, 1), 3 (7, 2), 0 (6). Row 4's infinite amount counts as 0 and so lands between
// 24000.5 and -5 instead of at the top.
TEST_F(HistoryStore, SortsKeepTheListingOrderBetweenEqualKeys) {
  const ViewCase cases[] = {
      {"sort=date_desc", {6, 8, 7, 2, 4, 3, 1}},
      {"sort=unknown", {6, 8, 7, 2, 4, 3, 1}},
      {"sort=", {6, 8, 7, 2, 4, 3, 1}},
      // Aina, Bob, then élodie = Élodie = elodie in listing order, then Zoé twice.
      {"sort=client_asc", {4, 7, 6, 2, 3, 8, 1}},
      {"sort=remaining_days_desc", {3, 8, 4, 1, 7, 2, 6}},
      // 100000, 70000.25, 70000, 24000.5 twice, a non-finite amount as 0, then -5.
      {"sort=remaining_amount_desc", {3, 8, 1, 7, 2, 4, 6}},
      {"sort=client_asc&text=%C3%A9lodie", {2, 3}},
  };
  for (const auto& [query, expected] : cases)
    EXPECT_EQ(history("types=moto,bicyclette&" + query), expected) << query;
}

// The total is counted after the filters and before the cut: "zoé" matches 8 and 1, so first=1
// gives {8} with total 2. The cut comes after the sort, so client_asc with first=3 gives 4, 7, 6.
TEST_F(HistoryStore, TheFirstIdsComeWithTheCountOfAll) {
  struct FirstCase {
    std::string query;
    // The whole body is compared, so a "total" where none belongs fails the case too.
    json expected;
  };
  // json::array() is written out because empty braces would not make an empty list.
  const FirstCase cases[] = {
      {"types=moto,bicyclette&first=3", {{"ids", {6, 8, 7}}, {"total", 7}}},
      {"types=moto,bicyclette&first=0", {{"ids", json::array()}, {"total", 7}}},
      {"types=moto,bicyclette&first=50", {{"ids", {6, 8, 7, 2, 4, 3, 1}}, {"total", 7}}},
      {"types=moto,bicyclette&sort=client_asc&first=3", {{"ids", {4, 7, 6}}, {"total", 7}}},
      {"types=moto,bicyclette&text=zo%C3%A9&first=1", {{"ids", {8}}, {"total", 2}}},
      {"types=&first=3", {{"ids", json::array()}, {"total", 0}}},
      // Not a count: every id, as without the parameter.
      {"types=moto,bicyclette&first=-1", {{"ids", {6, 8, 7, 2, 4, 3, 1}}}},
      {"types=moto,bicyclette&first=3x", {{"ids", {6, 8, 7, 2, 4, 3, 1}}}},
      {"types=moto,bicyclette&first=", {{"ids", {6, 8, 7, 2, 4, 3, 1}}}},
  };
  for (const auto& [query, expected] : cases)
    EXPECT_EQ(body(store, "/api/rental-movements?view=ids&" + query), expected) << query;
}

TEST(HistoryIds, DateOrderIsJavascriptsStringOrder) {
  const TempStore store(now);
  // UTF-16 puts U+E000 after U+10000 (a surrogate pair), byte order before it.
  insert(store, {1, "1", "'n'", "'moto'", "'2024-\U00010000'"});
  insert(store, {2, "1", "'n'", "'moto'", "'2024-\uE000'"});
  // The listing compares bytes: U+10000 begins with F0 in UTF-8 and U+E000 with EE, so row 1 is
  // the newest.
  EXPECT_EQ(ids_of(body(store, "/api/rental-movements")), (Ids{1, 2}));
  // In UTF-16, U+10000 begins with the surrogate D800, which is below E000, so row 2 is now the
  // newest.
  EXPECT_EQ(body(store, "/api/rental-movements?view=ids&types=moto")["ids"], (Ids{2, 1}));
  // Equal names keep the listing's (byte) order.
  EXPECT_EQ(body(store, "/api/rental-movements?view=ids&types=moto&sort=client_asc")["ids"], (Ids{1, 2}));
}

// The first ids of the default view come from the tab index, which orders
// dates by their bytes: they must be the first of the whole list, in the
// page's order, whatever the dates hold. Each store's whole list is written
// out; every `first` from none to all must be its beginning.
TEST(HistoryIds, TheFirstIdsBeginTheWholeListWhateverTheDatesHold) {
  struct Dated {
    int id;
    std::string tab;
    std::string date;  // as SQL
  };
  struct StoreCase {
    std::string name;
    std::vector<Dated> rows;
    Ids whole;  // types=moto,bicyclette
  };
  // In the second store, "20240109" and "2024.5" rank above "2024-01-07" at the fifth character,
  // since "0" is above "." and "." is above "-". In the last, the byte FF is read as U+FFFD, just
  // below the U+FFFE of row 2, so row 2 comes first; by bytes FF would rank above EF and row 1
  // would lead.
  const StoreCase cases[] = {
      {"one date in two tabs: the higher id first across the tabs",
       {{1, "moto", "'2024-02-01'"}, {2, "bicyclette", "'2024-02-01'"}, {3, "moto", "'2024-02-01'"},
        {4, "bicyclette", "'2024-01-31'"}, {5, "vente", "'2024-03-01'"}},
       {3, 2, 1, 4}},
      {"numbers, which the page reads as text above every date",
       {{1, "moto", "'2024-01-05'"}, {2, "moto", "'2024-01-07'"}, {3, "moto", "20240109"},
        {4, "bicyclette", "'2024-01-06'"}, {5, "moto", "2024.5"}},
       {3, 5, 2, 4, 1}},
      {"a newest date past U+FFFF, which UTF-16 puts below U+E000",
       {{1, "moto", "'2024-\U00010000'"}, {2, "moto", "'2024-\uE000'"}, {3, "bicyclette", "'2024-01-01'"}},
       {2, 1, 3}},
      {"the same below plain dates",
       {{1, "moto", "'2024-01-09'"}, {2, "moto", "'2023-\uE000'"}, {3, "moto", "'2023-\U00010000'"},
        {4, "bicyclette", "'2024-01-08'"}, {5, "bicyclette", "'2022-12-31'"}},
       {1, 4, 2, 3, 5}},
      {"invalid UTF-8, which the page sees replaced",
       {{1, "moto", "'2024-01-0' || CAST(X'FF' AS TEXT)"}, {2, "moto", "'2024-01-0\uFFFE'"},
        {3, "bicyclette", "'2024-01-02'"}},
       {2, 1, 3}},
  };
  for (const auto& [name, rows, whole] : cases) {
    // Each case needs its own store, since the ids start again at 1.
    const TempStore store(now);
    // The tab gets its quotes here, while the date is already SQL and may be a number or an
    // expression.
    for (const Dated& row : rows) insert(store, {row.id, "1", "'n'", "'" + row.tab + "'", row.date});
    const std::string path = "/api/rental-movements?view=ids&types=moto,bicyclette";
    EXPECT_EQ(body(store, path)["ids"], whole) << name;
    // The loop goes one past the size: for a list of four, first=5 must give the same four ids and
    // total 4.
    for (std::size_t first = 0; first <= whole.size() + 1; ++first) {
      // The minimum keeps the end iterator inside the list on that last round.
      const Ids beginning(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(std::min(first, whole.size())));
      EXPECT_EQ(body(store, path + "&first=" + std::to_string(first)),
                (json{{"ids", beginning}, {"total", whole.size()}}))
          << name << ", first=" << first;
    }
  }
}

// The tab is matched whole after decoding, so "velo" does not stand for "vélo électrique".
TEST(HistoryIds, TabIdsAndFiltersArePercentDecodedUtf8) {
  const TempStore store(now);
  insert(store, {1, "1", "'Hery'", "'vélo électrique'", "'2024-01-02'"});
  insert(store, {2, "1", "'Hery'", "'velo'", "'2024-01-03'"});
  EXPECT_EQ(body(store, "/api/rental-movements?view=ids&types=v%C3%A9lo%20%C3%A9lectrique")["ids"], (Ids{1}));
  // "ÉLEC" is lowered to "élec" and found in the tab's name, which is part of the searched text;
  // row 2 has no such text and drops out.
  EXPECT_EQ(body(store, "/api/rental-movements?view=ids&types=velo,v%C3%A9lo%20%C3%A9lectrique&text=%C3%89LEC")["ids"],
            (Ids{1}));
}

TEST(HistoryIds, AMovementThatCannotBeReadFailsTheAnswer) {
  const TempStore store(now);
  insert(store, {1, "1", "'n'", "'moto'", "X'3230'"});  // a date stored as bytes
  insert(store, {2, "1", "'n'", "'bicyclette'", "'2024-01-02'"});
  // One unreadable row fails the whole answer; it is not left out silently.
  EXPECT_TRUE(store.get("/api/rental-movements?view=ids&types=moto").contains("failure"));
  // SQLite ranks bytes above text, so in descending order the unreadable date comes first and even
  // a single id must run into it.
  EXPECT_TRUE(store.get("/api/rental-movements?view=ids&types=moto,bicyclette&first=1").contains("failure"));
  // Only the tabs asked for matter: "vente" has no rows, and the bad date in "moto" does not
  // disturb its answer.
  EXPECT_EQ(body(store, "/api/rental-movements?view=ids&types=vente")["ids"], Ids{});
}

TEST(HistoryIds, ANullDateFailsTheFirstIdsAsItFailsTheList) {
  // A store made elsewhere, whose table lets a date be NULL: it sorts below every text in the index.
  const TempStore store(now);
  // CREATE TABLE AS copies the columns and rows but not the constraints, so a NULL date is
  // accepted afterwards. Dropping the old table drops its indexes, so the tab index must be
  // created again.
  store.execute(
      "CREATE TABLE allowing_null AS SELECT * FROM rental_movements; DROP TABLE rental_movements; "
      "ALTER TABLE allowing_null RENAME TO rental_movements; "
      "CREATE INDEX rental_movements_tab_date ON rental_movements(rental_type, movement_date)");
  insert(store, {1, "1", "'n'", "'moto'", "NULL"});
  insert(store, {2, "1", "'n'", "'bicyclette'", "'2024-01-02'"});
  insert(store, {3, "1", "'n'", "'moto'", "'2024-01-03'"});
  // Newest first, the NULL date comes last, so the one id asked for (3) could be found without
  // reaching it. The short answer must still fail, just as the full list does.
  for (const std::string_view path : {"/api/rental-movements?view=ids&types=moto,bicyclette",
                                      "/api/rental-movements?view=ids&types=moto,bicyclette&first=1"})
    EXPECT_TRUE(store.get(path).contains("failure")) << path;
}

class DossierMovements : public ::testing::Test {
 protected:
  // The ids do not follow the dates, and dossier 1 is mixed with others, so neither the order of
  // insertion nor an unfiltered list can pass for the expected answer.
  void SetUp() override {
    insert(store, {1, "1", "'a'", "'moto'", "'2024-01-03'"});
    insert(store, {2, "2", "'b'", "'moto'", "'2024-01-05'"});
    insert(store, {3, "1", "'a'", "'moto'", "'2024-01-05'", "8000.5", "1", "2.5", "'x'", "'2024-01-05 10:00:00'"});
    insert(store, {4, "NULL", "'c'", "NULL", "'2024-01-04'"});
    insert(store, {5, "1", "'a'", "'moto'", "'2024-01-01'"});
  }
  TempStore store{now};
};

TEST_F(DossierMovements, OneDossiersRecordsInTheListingOrder) {
  const json all = body(store, "/api/rental-movements");
  json expected = json::array();
  // The expected records are picked from the full listing, so the view must give the same fields
  // and values, not just the same ids. Row 4's null dossier does not equal 1 and is passed over.
  for (const json& movement : all)
    if (movement["rental_id"] == 1) expected.push_back(movement);
  // Stops the test if the listing itself is wrong, before it serves as the measure for the view.
  ASSERT_EQ(ids_of(expected), (Ids{3, 1, 5}));
  EXPECT_EQ(body(store, "/api/rental-movements?rental_id=1"), expected);
  EXPECT_EQ(body(store, "/api/rental-movements?rental_id=%2B1"), expected);  // "+1"
  EXPECT_EQ(body(store, "/api/rental-movements?rental_id=7"), json::array());
  EXPECT_EQ(body(store, "/api/rental-movements?rental_id=2")[0]["id"], 2);
  EXPECT_EQ(body(store, "/api/rental-movements?rental_id="), all);  // empty: the whole list
}

TEST_F(DossierMovements, ARentalIdThatIsNotANumberIsRefused) {
  // The whole value must be an integer, with no blank, fraction or trailing character. The last
  // one is too large for 64 bits and must be refused, not wrapped round to another dossier.
  for (const char* value : {"x", "1.0", "%201", "1,2", "-", "1x", "99999999999999999999"}) {
    // expect_answer is used directly because body would report any status other than 200.
    EXPECT_EQ(expect_answer(store.get("/api/rental-movements?rental_id=" + std::string(value))),
              (json{{"status", 400}, {"body", {{"error", "Paramètre rental_id invalide."}}}}))
        << value;
  }
}

TEST_F(DossierMovements, MovementsByIdInTheOrderGiven) {
  const json all = body(store, "/api/rental-movements");
  // An id missing from the listing gives null, which equals no record, so the comparison then
  // fails.
  const auto record = [&](std::int64_t id) {
    for (const json& movement : all)
      if (movement["id"] == id) return movement;
    return json();
  };
  // The order is the one in the query, not by date, which would put 3 first.
  EXPECT_EQ(body(store, "/api/rental-movements?ids=4,1,3"), (json{record(4), record(1), record(3)}));
  EXPECT_EQ(ids_of(body(store, "/api/rental-movements?ids=42,2,0,-1,5")), (Ids{2, 5}));  // unknown ids left out
  // A repeated id gives its record each time it is asked for.
  EXPECT_EQ(ids_of(body(store, "/api/rental-movements?ids=2,2")), (Ids{2, 2}));
  EXPECT_EQ(ids_of(body(store, "/api/rental-movements?ids=%2B3")), (Ids{3}));
  EXPECT_EQ(body(store, "/api/rental-movements?ids=42"), json::array());
  EXPECT_EQ(body(store, "/api/rental-movements?ids="), all);  // empty: the whole list

  // A thousand ids is the most accepted. Only five exist, so the answer has five records.
  std::string thousand;
  for (int i = 1; i <= 1000; ++i) thousand += (i > 1 ? "," : "") + std::to_string(i);
  EXPECT_EQ(ids_of(body(store, "/api/rental-movements?ids=" + thousand)), (Ids{1, 2, 3, 4, 5}));
}

TEST_F(DossierMovements, TooManyIdsOrOneThatIsNotAnIntegerIsRefused) {
  // One id past the limit refuses the request; the list is not cut to a thousand.
  std::string thousand_and_one;
  for (int i = 1; i <= 1001; ++i) thousand_and_one += (i > 1 ? "," : "") + std::to_string(i);
  // An empty item between or after commas is refused here, whereas an empty name in `types` is
  // skipped.
  for (const std::string& value :
       {thousand_and_one, std::string("1,a"), std::string("1,,2"), std::string("1,"), std::string("1.5"),
        std::string("%201"), std::string("0x2"), std::string("99999999999999999999")}) {
    EXPECT_EQ(expect_answer(store.get("/api/rental-movements?ids=" + value)),
              (json{{"status", 400}, {"body", {{"error", "Paramètre ids invalide."}}}}))
        << value.substr(0, 20);
  }
}

// The place in the query does not decide: view=ids wins over ids, and ids over rental_id, even
// when written after them. An unknown view is ignored and leaves the choice to the other
// parameters.
TEST_F(DossierMovements, TheFirstViewAskedForIsAnswered) {
  EXPECT_EQ(body(store, "/api/rental-movements?ids=1&view=ids&types=moto")["ids"], (Ids{3, 2, 1, 5}));
  EXPECT_EQ(ids_of(body(store, "/api/rental-movements?rental_id=2&ids=1")), (Ids{1}));
  EXPECT_EQ(ids_of(body(store, "/api/rental-movements?view=other&rental_id=2")), (Ids{2}));
}

TEST(QueryStrings, UnknownOrEmptyParametersChangeNoAnswer) {
  const TempStore store(now);
  store.execute("INSERT INTO rentals (id, name, brand, daily_rate, type, start_date, contract_days, created_at) "
                "VALUES (1, 'Zoé', 'b', 1000, 'moto', '2024-01-01', 30, '2024-01-01 10:00:00')");
  insert(store, {1, "1", "'Zoé'", "'moto'", "'2024-01-05'", "1000.5"});
  // A path with no route is included too: its answer must also stay the same with a query behind
  // it.
  const std::string paths[] = {"/api/rentals", "/api/rental-movements", "/api/rental-clients",
                               "/api/settings/rental_moto_rates", "/api/backup/rentals", "/api/nothing"};
  // Parameter names are case-sensitive, so VIEW=ids is unknown, and types and text have no effect
  // without view=ids.
  const std::string queries[] = {"?", "?x=1", "?view=", "?view=other", "?ids=", "?rental_id=", "?paid_today=",
                                 "?paid_today=0", "?&&", "?VIEW=ids&types=moto", "?types=moto&text=z"};
  for (const std::string& path : paths) {
    const std::string plain = answer_text(store, path);
    // Whole lines are compared as text, so a change in field order or number format would show as
    // well. Both requests run at the same fixed time.
    for (const std::string& query : queries) EXPECT_EQ(answer_text(store, path + query), plain) << path + query;
  }
}

}  // namespace
}  // namespace vora::testing
