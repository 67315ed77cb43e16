#pragma once
// Web addresses: the configured base address joined with a request path, and form fields
// written the way an HTML form posts them (application/x-www-form-urlencoded).
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kb::net {

using FormFields = std::vector<std::pair<std::string, std::string>>;  // name, value; order kept

// "https://host/api/" + "/gift" and "https://host/api" + "gift" both give "https://host/api/gift":
// exactly one "/" between them, whatever each side brings. An empty path gives the base as is.
std::string joinUrl(std::string_view base, std::string_view path);

// Every byte but A-Z a-z 0-9 - . _ ~ as %XX (UTF-8 text byte by byte); spaces too, as %20.
std::string percentEncode(std::string_view text);
// "name=value&name2=value2", names and values percent-encoded.
std::string formEncode(const FormFields& fields);

// The path part of an address, without the query: "https://h:1/api/gift?x=1" → "/api/gift";
// "/" when there is none.
std::string urlPath(std::string_view url);
// The host of an address, lower-case, brackets kept for IPv6: "https://Host:8443/x" → "host".
std::string urlHost(std::string_view url);
// The scheme in lower case: "HTTPS://h/" → "https"; empty when there is none.
std::string urlScheme(std::string_view url);

}  // namespace kb::net
