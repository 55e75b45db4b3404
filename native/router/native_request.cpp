#include "router/native_request.hpp"

namespace vora {

std::expected<NativeRequest, std::string> read_native_request(const json& value) {
  if (!value.is_object()) return std::unexpected("requête invalide : un objet JSON est attendu");
  const auto path = value.find("path");
  if (path == value.end()) return std::unexpected("requête invalide : le champ « path » est obligatoire");
  if (!path->is_string()) return std::unexpected("requête invalide : « path » doit être un texte");
  NativeRequest request;
  request.path = path->get<std::string>();
  if (const auto method = value.find("method"); method != value.end() && !method->is_null()) {
    if (!method->is_string()) return std::unexpected("requête invalide : « method » doit être un texte");
    request.method = method->get<std::string>();
  }
  if (const auto body = value.find("body"); body != value.end()) request.body = *body;
  return request;
}

json response_json(const NativeResponse& response) {
  return json{{"status", response.status}, {"body", response.body}};
}

}  // namespace vora
