#pragma once
// Media type of a page file, from its extension.

#include <string_view>

namespace vora::host {

// "application/octet-stream" for an extension the page does not use.
std::string_view media_type_for(std::string_view path);

}  // namespace vora::host
