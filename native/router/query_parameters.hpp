#pragma once
// The parameters of a request's query string: what follows the first "?" of
// the request path, percent-decoded. Routes are matched on the path alone;
// the handlers that take optional parameters read them here.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vora {

// Every "%" followed by two hexadecimal digits becomes that byte; a "%" that is
// not (as in "%zz" or a trailing "%4") stays as it is, and so does "+". The
// bytes are kept as decoded: UTF-8 when the sender encoded UTF-8.
std::string percent_decode(std::string_view text);

class QueryParameters {
 public:
  QueryParameters() = default;

  // The parameters of a request path such as "/api/x?a=1&b=%C3%A9": pieces
  // split at "&", each at its first "=" (a piece without "=" has an empty
  // value), name and value percent-decoded. Empty pieces are skipped; when a
  // name comes twice the first counts. No "?" means no parameter.
  static QueryParameters of_path(std::string_view path);

  // The decoded value of the parameter, or nullopt when it is absent.
  std::optional<std::string_view> find(std::string_view name) const;
  // The decoded value, "" when the parameter is absent.
  std::string_view value(std::string_view name) const { return find(name).value_or(std::string_view()); }

 private:
  std::vector<std::pair<std::string, std::string>> entries_;
};

}  // namespace vora
