// The headers of a served page file, and the form WebView2 takes them in.
#include "host/page_headers.hpp"

#include <gtest/gtest.h>

namespace vora::host {
namespace {

TEST(PageHeaders, EveryFileCarriesItsTypeThePolicyAndNoCaching) {
  const PageAnswer answer{200, "text/javascript; charset=utf-8", "x"};
  const std::string block = header_block(page_answer_headers(answer));
  // The whole block is compared, which fixes the order of the headers and the CRLF after each, the
  // last included. The status is not part of it.
  EXPECT_EQ(block,
            "Content-Type: text/javascript; charset=utf-8\r\n"
            "Content-Security-Policy: " + std::string(content_security_policy) + "\r\n"
            "X-Content-Type-Options: nosniff\r\n"
            "Cache-Control: no-store\r\n");
}

TEST(PageHeaders, ThePolicyLetsThePageReachNothingButItsOwnOrigin) {
  const std::string_view policy = content_security_policy;
  // The semicolon after 'self' matters: it proves that no further source follows in script-src or
  // connect-src.
  for (const char* directive : {"default-src 'none'", "script-src 'self';", "connect-src 'self';",
                                "frame-ancestors 'none'", "object-src 'none'", "form-action 'none'"}) {
    EXPECT_NE(policy.find(directive), std::string_view::npos) << directive;
  }
  EXPECT_EQ(policy.find("unsafe-eval"), std::string_view::npos);
  // Searching for "http" rules out both http: and https: sources.
  EXPECT_EQ(policy.find("http"), std::string_view::npos);
}

}  // namespace
}  // namespace vora::host
