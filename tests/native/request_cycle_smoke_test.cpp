/*
 * Sends one unknown request through a temporary store and checks that the 404 text shows the
 * upper-cased method and rewritten path.
 */
#include <gtest/gtest.h>

#include "support/temp_store.hpp"

namespace vora::testing {
namespace {

TEST(RequestCycle, UnknownRouteAnswers404WithNormalisedMethodAndPath) {
  const TempStore store;
  const json answer = store.request("patch", "/native/rentals?x=1");
  EXPECT_EQ(answer["status"], 404);
  EXPECT_EQ(answer["body"], (json{{"error", "Route native inconnue: PATCH /api/rentals"}}));
}

}  // namespace
}  // namespace vora::testing
