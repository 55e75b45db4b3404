#pragma once
// The response headers every page file is served with, whatever the web view:
// its media type, the one content security policy, no sniffing, no caching.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "host/asset_table.hpp"

namespace vora::host {

struct HeaderLine {
  std::string_view name;
  std::string value;
};

std::vector<HeaderLine> page_answer_headers(const PageAnswer& answer);

// The headers as one text, "Name: value" lines each ended by CR LF (the form
// WebView2 takes them in).
std::string header_block(std::span<const HeaderLine> headers);

}  // namespace vora::host
