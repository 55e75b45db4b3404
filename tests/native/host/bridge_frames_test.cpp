// The frames of the WebView2 command bridge: calls read from the page's
// "<id>:<message>" texts, outcomes written as one JSON object per call.
#include "host/bridge_frames.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace vora::host {
namespace {

TEST(BridgeFrames, ACallCarriesItsIdAndItsMessageUntouched) {
  // The message holds more colons, in its JSON and in "/api/a:b", so the frame must be split at
  // the first one. substr(3) drops "42:".
  const std::string frame = R"(42:{"name":"native_data_request","args":{"request":{"path":"/api/a:b"}}})";
  const auto call = read_bridge_call(frame);
  ASSERT_TRUE(call) << call.error();
  EXPECT_EQ(call->id, 42u);
  EXPECT_EQ(call->message, frame.substr(3));

  // The largest unsigned 64-bit id is accepted, and so is a message with no text after the colon.
  const auto empty_message = read_bridge_call("18446744073709551615:");
  ASSERT_TRUE(empty_message);
  EXPECT_EQ(empty_message->id, 18446744073709551615u);
  EXPECT_EQ(empty_message->message, "");
}

TEST(BridgeFrames, FramesWithoutAReadableIdAreRefused) {
  // An id is plain decimal digits up to the colon, with no sign, blank or hexadecimal prefix.
  // 18446744073709551616 is one past the largest id and must be refused, not wrapped round to 0.
  for (const char* frame : {"", "{\"name\":\"x\"}", ":{}", "x1:{}", "-1:{}", "+1:{}", " 1:{}", "1 :{}",
                            "18446744073709551616:{}", "0x10:{}"}) {
    EXPECT_FALSE(read_bridge_call(frame)) << frame;
  }
}

TEST(BridgeFrames, AnAnswerGoesBackAsTheCommandWroteIt) {
  const std::string answer = R"({"body":{"nom":"Rakoto","note":"a \"b\" é"},"status":200})";
  const std::string json = bridge_outcome_json(7, ShellCallOutcome(answer));
  // The answer is placed in the frame as raw JSON, so it has to be valid JSON already. Comparing
  // texts before parsing also catches a re-encoding that would reorder members or change escapes.
  EXPECT_EQ(json, R"({"id":7,"answer":)" + answer + "}");
  const auto parsed = nlohmann::json::parse(json);
  EXPECT_EQ(parsed.at("answer").at("body").at("note"), "a \"b\" é");
}

TEST(BridgeFrames, AFailureGoesBackAsText) {
  const auto parsed =
      nlohmann::json::parse(bridge_outcome_json(3, std::unexpected(std::string("disque plein : \"credits.db\"\n"))));
  EXPECT_EQ(parsed, nlohmann::json::parse(R"({"id":3,"failure":"disque plein : \"credits.db\"\n"})"));

  // A failure text from the system in another encoding still makes valid JSON.
  const std::string broken = bridge_outcome_json(4, std::unexpected(std::string("acc\xE8s refus\xE9")));
  // With exceptions turned off, invalid JSON comes back as a discarded value, so the assertion can
  // print the broken text.
  const auto read = nlohmann::json::parse(broken, nullptr, false);
  ASSERT_FALSE(read.is_discarded()) << broken;
  // The bytes E8 and E9 are not valid UTF-8 where they stand, so each becomes U+FFFD, written EF
  // BF BD.
  EXPECT_EQ(read.at("failure"), "acc\xEF\xBF\xBDs refus\xEF\xBF\xBD");
}

}  // namespace
}  // namespace vora::host
