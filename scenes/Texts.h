#pragma once
// The texts the scenes show come from the texts table (content/texts.json) by name: tx("garage.Ok").
// A name the table does not hold throws content::TextsError naming it and the file.
#include <string>
#include <string_view>

namespace kb::build {

const std::string& tx(std::string_view name);

}  // namespace kb::build
