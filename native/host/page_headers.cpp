/*
 * Builds the response headers of a page answer and flattens a header list into text.
 */
#include "host/page_headers.hpp"

namespace vora::host {

std::vector<HeaderLine> page_answer_headers(const PageAnswer& answer) {
  return {{"Content-Type", answer.media_type},
          {"Content-Security-Policy", std::string(content_security_policy)},
          {"X-Content-Type-Options", "nosniff"},
          {"Cache-Control", "no-store"}};
}

std::string header_block(std::span<const HeaderLine> headers) {
  std::string block;
  for (const HeaderLine& header : headers) {
    // No blank line closes the block, and an empty list gives an empty string.
    block.append(header.name).append(": ").append(header.value).append("\r\n");
  }
  return block;
}

}  // namespace vora::host
