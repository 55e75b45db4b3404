#pragma once
// How a request's method and path are normalised before routing.

#include <string>
#include <string_view>

namespace vora {

// Full Unicode upper-casing: "post" and "Post" act as "POST".
std::string normalise_method(std::string_view method);

// Every "/native" becomes "/api" (anywhere in the path), then everything from
// the first "?" on is dropped. Nothing else changes.
std::string normalise_path(std::string_view path);

}  // namespace vora
