/*
 * Writes the sample file from the same table and key lists the reader uses: for each table its
 * comment, its heading, then its keys with the values of a default Config.
 */
#include "platform/config/Config.h"

#include "platform/config/ConfigKeys.h"

namespace kb {

std::string defaultConfigToml() {
  const Config defaults;
  std::string out =
      "# Khiaban configuration.\n"
      "# Every key is optional: a missing key keeps the default written here.\n"
      "# Unknown keys and values out of range are refused with a message naming the key.\n";
  for (const auto& table : config::tables()) {
    out += '\n';
    std::string_view comment = table.comment;
    while (!comment.empty()) {
      const auto end = comment.find('\n');
      // On the last line end is npos: substr then takes the rest, and the loop ends with an empty
      // comment.
      out += "# " + std::string(comment.substr(0, end)) + '\n';
      comment = end == std::string_view::npos ? std::string_view() : comment.substr(end + 1);
    }
    out += "[" + std::string(table.name) + "]\n";
    for (const auto& key : config::keys()) {
      if (key.table != table.name) continue;
      out += "# " + std::string(key.comment) + '\n';
      out += std::string(key.key) + " = " + key.write(defaults) + '\n';
    }
  }
  return out;
}

}  // namespace kb
