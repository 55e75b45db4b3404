// The page's origin on each web view: which addresses are the application's
// pages, where a view may go, and which page file an address asks for.
#include "host/page_origin.hpp"

#include <gtest/gtest.h>

#include <string>

#include "host/asset_table.hpp"
#include "host/window_shell.hpp"

namespace vora::host {
namespace {

TEST(PageOrigin, WebView2NavigationStaysOnTheApplicationsOwnHost) {
  // The origin has to match up to and including the slash after the host. Without that slash, a
  // longer host name, a port or an "@" could follow the same leading text and lead elsewhere. A
  // blob: address is judged by the origin inside it, so the same scheme appears with both answers.
  // The empty address and about:blank are allowed although they name no host.
  const std::pair<const char*, bool> cases[] = {
      {"https://app.vora.invalid/index.html", true},
      {"https://app.vora.invalid/", true},
      {"https://app.vora.invalid/assets/index-x.js?v=1", true},
      {"about:blank", true},
      {"", true},
      {"blob:https://app.vora.invalid/5b1c-uuid", true},
      {"https://app.vora.invalid", false},
      {"https://app.vora.invalid.example.com/index.html", false},
      {"https://app.vora.invalid:8443/index.html", false},
      {"https://app.vora.invalid@example.com/", false},
      {"http://app.vora.invalid/index.html", false},
      {"https://other.vora.invalid/index.html", false},
      {"vora://app/index.html", false},
      {"file:///C:/Windows/win.ini", false},
      {"blob:https://example.com/uuid", false},
      {"data:text/html,<script>1</script>", false},
      {"javascript:alert(1)", false},
      {"edge://settings", false},
  };
  for (const auto& [uri, allowed] : cases) {
    EXPECT_EQ(is_allowed_navigation(webview2_page_origin, uri), allowed) << uri;
  }
}

TEST(PageOrigin, TheGtkOriginKeepsItsOwnRules) {
  EXPECT_TRUE(is_allowed_navigation(gtk_page_origin, "vora://app/index.html"));
  EXPECT_FALSE(is_allowed_navigation(gtk_page_origin, "https://app.vora.invalid/index.html"));
  // app_origin is the GTK origin, so code for WebView2 has to pass webview2_page_origin
  // explicitly.
  EXPECT_EQ(app_origin, gtk_page_origin);
}

TEST(PageOrigin, AnAddressOfTheOriginAsksForItsPathAndNothingElseIsServed) {
  EXPECT_EQ(page_request_path(webview2_page_origin, "https://app.vora.invalid/index.html"), "/index.html");
  // The query and fragment stay in the returned path; answer_page_path is what copes with a query,
  // as the next test shows.
  EXPECT_EQ(page_request_path(webview2_page_origin, "https://app.vora.invalid/?x=1#top"), "/?x=1#top");
  // Foreign addresses give no path at all, which callers must tell apart from a path whose file is
  // absent. "invalidx" checks that the host is matched to its end.
  for (const char* foreign : {"https://app.vora.invalid", "https://app.vora.invalidx/index.html",
                              "https://example.com/index.html", "about:blank"}) {
    EXPECT_EQ(page_request_path(webview2_page_origin, foreign), std::nullopt) << foreign;
  }
}

// What WebView2 is answered for the entry: the embedded entry page, whatever
// decorates the address, and 404 for a file the page does not have.
TEST(PageOrigin, TheEntryAddressesOfWebView2ReachTheEmbeddedIndex) {
  // Serves as the reference for the loop below. Its status is asserted first, as otherwise two
  // identical error pages could pass for the entry page.
  const PageAnswer index = answer_page_path("/index.html");
  ASSERT_EQ(index.status, 200);
  for (const char* uri : {"https://app.vora.invalid/index.html", "https://app.vora.invalid/",
                          "https://app.vora.invalid/index.html?x=1"}) {
    const auto path = page_request_path(webview2_page_origin, uri);
    ASSERT_TRUE(path) << uri;
    const PageAnswer answer = answer_page_path(*path);
    EXPECT_EQ(answer.status, 200) << uri;
    EXPECT_EQ(answer.media_type, "text/html; charset=utf-8") << uri;
    EXPECT_EQ(answer.content, index.content) << uri;
  }
  // The address belongs to the origin, so a path is still returned; the absence of the file shows
  // up only when that path is answered.
  const auto missing = page_request_path(webview2_page_origin, "https://app.vora.invalid/assets/absent.js");
  ASSERT_TRUE(missing);
  EXPECT_EQ(answer_page_path(*missing).status, 404);
}

}  // namespace
}  // namespace vora::host
