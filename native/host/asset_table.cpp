/*
 * Looks up a request path among the embedded files and inflates the match on each request, nothing
 * being cached. An unknown path becomes a 404 answer and a file that cannot be inflated a 500.
 */
#include "host/asset_table.hpp"

#include <zlib.h>

#include "host/media_types.hpp"

namespace vora::host {

const EmbeddedAsset* find_asset(std::string_view path) {
  for (const EmbeddedAsset& asset : embedded_assets()) {
    if (asset.path == path) return &asset;
  }
  return nullptr;
}

std::expected<std::string, std::string> inflate_asset(const EmbeddedAsset& asset) {
  std::string content(asset.size, '\0');
  uLongf inflated_size = static_cast<uLongf>(asset.size);
  const int status = uncompress(reinterpret_cast<Bytef*>(content.data()), &inflated_size, asset.compressed,
                                static_cast<uLong>(asset.compressed_size));
  // zlib sets inflated_size to the bytes really written. A stream shorter than the declared size
  // still returns Z_OK, so the sizes are compared too.
  if (status != Z_OK || inflated_size != asset.size) {
    return std::unexpected("fichier de la page illisible : " + std::string(asset.path));
  }
  return content;
}

namespace {

std::string_view table_path(std::string_view request_path) {
  // Cut before the slashes are removed: "/?v=2" becomes "/", then empty, and so the entry page.
  // With neither mark, find_first_of gives npos and the whole path is kept.
  request_path = request_path.substr(0, request_path.find_first_of("?#"));
  while (request_path.starts_with('/')) request_path.remove_prefix(1);
  if (request_path.empty()) return "index.html";
  return request_path;
}

PageAnswer not_found() { return {404, "text/plain; charset=utf-8", "Introuvable"}; }

}  // namespace

PageAnswer answer_page_path(std::string_view request_path) {
  const EmbeddedAsset* asset = find_asset(table_path(request_path));
  if (!asset) return not_found();
  auto content = inflate_asset(*asset);
  if (!content) return {500, "text/plain; charset=utf-8", content.error()};
  return {200, std::string(media_type_for(asset->path)), std::move(*content)};
}

}  // namespace vora::host
