// Normalisation of method and path, the route table's matching order, and the
// unknown-route answer.
#include <gtest/gtest.h>

#include <string>

#include "ledger/dossier_routes.hpp"
#include "ledger/report_routes.hpp"
#include "registry/client_reads.hpp"
#include "registry/client_routes.hpp"
#include "registry/settings_routes.hpp"
#include "router/normalisation.hpp"
#include "router/route_table.hpp"
#include "store/backup_routes.hpp"
#include "store/reduction_copy.hpp"
#include "support/temp_store.hpp"

namespace vora::testing {
namespace {

struct TextCase {
  std::string input;
  std::string expected;
};

TEST(Normalisation, MethodIsUpperCasedWithFullUnicodeMapping) {
  // Upper-casing may change the length, as when one sharp s gives two letters, so a mapping
  // character by character would not do. The long s matters for routing: it turns the method into
  // a plain POST.
  const TextCase cases[] = {
      {"get", "GET"},
      {"Post", "POST"},
      {"DELETE", "DELETE"},
      {"po\u017Ft", "POST"},           // long s
      {"\u00DF", "SS"},                // sharp s becomes two letters
      {"\uFB00", "FF"},                // ligature ff
      {"\u1FB3", "\u0391\u0399"},      // alpha with ypogegrammeni
      {"\u0131", "I"},                 // dotless i
      {"\u01C5", "\u01C4"},            // title-case digraph
      {"\u00E9t\u00E9", "\u00C9T\u00C9"},
      {"\u0434\u0430", "\u0414\u0410"},  // Cyrillic
      {"\U00010428", "\U00010400"},    // Deseret, outside the basic plane
      {"\u4E2D 1-x", "\u4E2D 1-X"},    // no case: unchanged
      {"", ""},
  };
  for (const auto& [input, expected] : cases) EXPECT_EQ(normalise_method(input), expected) << input;
}

TEST(Normalisation, PathReplacesEveryNativeAndDropsTheQuery) {
  // The replacement is textual and ignores segment limits: "/native/settings/a/native/b" changes
  // in two places and "nativeish" becomes "apiish". The query goes as a whole, so "?only" leaves
  // an empty path. Case, doubled slashes, a final slash and percent escapes stay as sent.
  const TextCase cases[] = {
      {"/native/rentals", "/api/rentals"},
      {"/api/rentals?x=1", "/api/rentals"},
      {"/native/settings/a/native/b", "/api/settings/a/api/b"},
      {"/x/nativeish", "/x/apiish"},
      {"/native/rentals?next=/native/x", "/api/rentals"},
      {"/api/rentals/", "/api/rentals/"},
      {"//api//rentals", "//api//rentals"},
      {"/api/rental%2Dclients", "/api/rental%2Dclients"},
      {"/NATIVE/rentals", "/NATIVE/rentals"},
      {"?only", ""},
      {"/native", "/api"},
  };
  for (const auto& [input, expected] : cases) EXPECT_EQ(normalise_path(input), expected) << input;
}

struct MatchCase {
  std::string method;
  std::string path;
  // Handlers are compared as function pointers, so a case names the very function that must
  // answer.
  RouteHandler expected;  // nullptr: no route
};

TEST(RouteTable, FirstMatchingRowWins) {
  // Several rows pin edges of the patterns. An empty last segment still reaches read_setting,
  // read_client and update_client, but "/api/rentals/" has no route. "/api/rentals/5" answers PUT
  // and DELETE, not GET or POST. Where "payment" and "undo-last-change" both occur, the last
  // segment decides, and the other is taken as the dossier's segment.
  const MatchCase cases[] = {
      {"GET", "/api/settings/rental_moto_rates", registry::read_setting},
      {"GET", "/api/settings/", registry::read_setting},
      {"GET", "/api/settings", nullptr},
      {"POST", "/api/settings", registry::write_setting},
      {"POST", "/api/settings/", nullptr},
      {"GET", "/api/rental-clients", registry::list_clients},
      {"GET", "/api/rental-clients/3", registry::read_client},
      {"GET", "/api/rental-clients/", registry::read_client},
      {"POST", "/api/rental-clients", registry::create_client},
      {"PUT", "/api/rental-clients/3", registry::update_client},
      {"PUT", "/api/rental-clients/", registry::update_client},
      {"PUT", "/api/rental-clients", nullptr},
      {"DELETE", "/api/rental-clients/3", registry::delete_client},
      {"DELETE", "/api/rental-clients", nullptr},
      {"GET", "/api/rental-movements", ledger::list_movements},
      {"DELETE", "/api/rental-movements/9", ledger::delete_movement},
      {"GET", "/api/rentals", ledger::list_dossiers},
      {"GET", "/api/rentals/", nullptr},
      {"GET", "/api/rentals/5", nullptr},
      {"POST", "/api/rentals", ledger::create_dossier},
      {"PUT", "/api/rentals/5", ledger::modify_dossier},
      {"DELETE", "/api/rentals/5", ledger::delete_dossier},
      {"POST", "/api/rentals/5", nullptr},
      {"POST", "/api/rentals/5/payment", ledger::record_payment},
      {"POST", "/api/rentals/5/undo-last-change", ledger::undo_last_change},
      {"POST", "/api/rentals/payment/undo-last-change", ledger::undo_last_change},
      {"POST", "/api/rentals/undo-last-change/payment", ledger::record_payment},
      {"GET", "/api/backup/rentals", store::backup_document},
      {"POST", "/api/reset/all", store::reset_all},
      {"POST", "/api/restore/rentals", store::restore_store},
      {"GET", "/api/reset/all", nullptr},
      {"GET", "/api/reports/cash", ledger::cash_report},
      {"GET", "/api/reports/cash/", nullptr},
      {"POST", "/api/reports/cash", nullptr},
      {"POST", "/api/copies/before-photo-reduction", store::copy_before_photo_reduction},
      {"GET", "/api/copies/before-photo-reduction", nullptr},
      {"PATCH", "/api/rentals", nullptr},
      {"get", "/api/rentals", nullptr},  // the table sees normalised methods only
  };
  for (const auto& [method, path, expected] : cases) {
    const Route* route = match_route(method, path);
    // match_route gives a null pointer when no row fits; the conditional turns that into the null
    // handler that such cases expect, without reading through the pointer.
    EXPECT_EQ(route ? route->handler : nullptr, expected) << method << " " << path;
  }
}

// Adding or dropping a route changes this count, so the change is noticed even when no case above
// names that route.
TEST(RouteTable, HoldsTheFortyFiveRoutes) { EXPECT_EQ(route_table().size(), 45U); }

TEST(RequestCycle, NormalisesBeforeRouting) {
  const TempStore store;
  const json rates = {{"status", 200}, {"body", {{"value", "7000,8000,10000,12000,13000,32000"}}}};
  EXPECT_EQ(store.request("get", "/native/settings/rental_moto_rates"), rates);
  EXPECT_EQ(store.request("g\u00C9t", "/api/settings/rental_moto_rates")["status"], 404);
  // The query is dropped before matching; otherwise it would be taken as part of the setting's key
  // and the answer would differ.
  EXPECT_EQ(store.get("/api/settings/rental_moto_rates?fresh=1"), rates);

  // With the long s upper-cased the method is POST, and the "/native" path becomes
  // "/api/settings". The read that follows shows that the setting was really written.
  EXPECT_EQ(store.request("po\u017Ft", "/native/settings", {{"key", "k"}, {"value", "v"}})["status"], 200);
  EXPECT_EQ(store.get("/api/settings/k")["body"], (json{{"value", "v"}}));
}

TEST(RequestCycle, RequestWithoutMethodIsAGet) {
  // A missing method is allowed and means GET, and a missing body is null. The next test shows
  // that a method of the wrong type is refused instead.
  const auto request = read_native_request(json{{"path", "/api/settings/rental_bike_rates"}});
  ASSERT_TRUE(request.has_value());
  EXPECT_EQ(request->method, "GET");
  EXPECT_TRUE(request->body.is_null());
}

TEST(RequestCycle, UnreadableRequestsAreRefused) {
  // The path is required and must be a string; null does not count as one. A method may be left
  // out, but if present it must be a string too.
  const json refused[] = {
      json::array(), json("text"), json{{"method", "GET"}}, json{{"path", 5}},
      json{{"path", nullptr}}, json{{"path", "/api/rentals"}, {"method", 1}},
      json{{"path", "/api/rentals"}, {"method", json::array({"GET"})}},
  };
  for (const json& value : refused) EXPECT_FALSE(read_native_request(value).has_value()) << value.dump();
  // A member that the request does not know, such as "other", is ignored rather than refused.
  const auto extra = read_native_request(json{{"path", "/x"}, {"method", "PUT"}, {"body", {1}}, {"other", 2}});
  ASSERT_TRUE(extra.has_value());
  EXPECT_EQ(extra->method, "PUT");
  EXPECT_EQ(extra->body, json({1}));
}

TEST(RequestCycle, UnknownRoutesAnswer404WithNormalisedMethodAndPath) {
  const TempStore store;
  const std::pair<std::string, std::string> unknown[] = {
      {"patch", "/native/rentals?x=1"}, {"GET", "/api/rentals/"}, {"GET", "/api/settings"},
      {"DELETE", "/native/rental-clients"}, {"POST", "/api/rentals/5"}, {"\u00DF", "/"},
  };
  for (const auto& [method, path] : unknown) {
    // The message repeats the request after normalisation, so the sharp s appears as SS. Since
    // this expectation calls the same normalising functions as the code under test, the literal
    // check after the loop is needed to pin the actual text.
    const json expected = {
        {"status", 404},
        {"body", {{"error", "Route native inconnue: " + normalise_method(method) + " " + normalise_path(path)}}}};
    EXPECT_EQ(store.request(method, path), expected) << method << " " << path;
  }
  EXPECT_EQ(store.request("patch", "/native/rentals?x=1")["body"]["error"], "Route native inconnue: PATCH /api/rentals");
}

TEST(RequestCycle, GetIgnoresTheBody) {
  const TempStore store;
  // The body names another key, "x", but the answer is the value of the key in the path.
  EXPECT_EQ(store.request("GET", "/api/settings/rental_bike_rates", {{"key", "x"}})["body"],
            (json{{"value", "4000"}}));
}

}  // namespace
}  // namespace vora::testing
