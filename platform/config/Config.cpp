/*
 * Turns TOML text into a Config, or into a one-line refusal. loadConfig() vets the file and passes
 * its text to parseConfig(), which walks the tables and lets checkTable() look up each key's
 * definition, whose read() both checks a value and stores it. Problems are collected during the
 * walk and the one nearest the top of the file is reported. A refusal carries a fresh Config, so
 * values read before the problem was found do not reach the caller.
 */
#include "platform/config/Config.h"

#include "platform/config/ConfigKeys.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <system_error>
#include <vector>

namespace kb {

namespace {

using config::KeyDef;

// [SECTION] Messages

// A control byte as TOML writes it in a string: \u000A.
std::string controlEscape(unsigned char c) {
  // Holds the backslash, the u, four hex digits and the terminator: seven bytes.
  char buf[8];
  std::snprintf(buf, sizeof buf, "\\u%04X", c);
  return buf;
}

// How a refused value is shown after "got": strings quoted (shortened, controls escaped), other
// values as written or by their kind.
std::string describe(const toml::node& node) {
  if (const auto* s = node.as_string()) {
    std::string_view text = s->get();
    bool cut = false;
    if (text.size() > 60) {
      // If byte 60 continues a UTF-8 character, the cut moves back to that character's first byte
      // so it isn't split: a three-byte character at bytes 59 to 61 is left out whole and end
      // becomes 59.
      std::size_t end = 60;
      while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
      text = text.substr(0, end);
      cut = true;
    }
    std::string out = "\"";
    for (char c : text) {
      // Where char is signed, UTF-8 bytes from 0x80 up are negative and would pass for control
      // bytes below 0x20.
      const auto u = static_cast<unsigned char>(c);
      if (c == '"' || c == '\\') {
        out += '\\';
        out += c;
      } else if (u < 0x20 || u == 0x7F) {
        out += controlEscape(u);
      } else {
        out += c;
      }
    }
    return out + (cut ? "...\"" : "\"");
  }
  if (const auto* i = node.as_integer()) return std::to_string(i->get());
  if (const auto* f = node.as_floating_point()) {
    char buf[64];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, f->get());
    if (ec != std::errc{}) return "a number";
    // Exponents, nan and inf already read as floating point, hence the letters in the search
    // below: 1e+20 stays as it is, while 1280 gains its ".0".
    std::string out(buf, end);
    // 1280.0 must not read as the integer the message asked for.
    if (out.find_first_of(".eEni") == std::string::npos) out += ".0";
    return out;
  }
  if (const auto* b = node.as_boolean()) return b->get() ? "true" : "false";
  if (node.is_table()) return "a table";
  if (node.is_array()) return "an array";
  if (node.is_date()) return "a date";
  if (node.is_time()) return "a time";
  return "a date-time";
}

char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Edit distance with adjacent swaps counting as one edit ("widht" → "width"), ignoring ASCII case.
std::size_t editDistance(std::string_view a, std::string_view b) {
  // d[i][j] is the distance between the first i characters of a and the first j of b. Row and
  // column 0 are the cost of building a prefix from nothing, so an empty string gives the other
  // one's length.
  std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
  for (std::size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
  for (std::size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t cost = lowerAscii(a[i - 1]) == lowerAscii(b[j - 1]) ? 0 : 1;
      d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + cost});
      // The last two characters are each other's swap: for "widht" and "width", d[3][3] is 0 after
      // "wid", so d[5][5] becomes 1 instead of the 2 that two replacements cost.
      if (i > 1 && j > 1 && lowerAscii(a[i - 1]) == lowerAscii(b[j - 2]) &&
          lowerAscii(a[i - 2]) == lowerAscii(b[j - 1]))
        d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
    }
  }
  return d[a.size()][b.size()];
}

// The closest of the candidates, if it is close enough to be what was meant.
std::string_view nearest(std::string_view word, const std::vector<std::string_view>& candidates) {
  // Longer words may differ more: 5 letters allow 2 edits, 12 letters allow 4. Starting
  // bestDistance one above the limit rejects anything farther, and the result is then empty. On a
  // tie the earlier candidate stays.
  const std::size_t limit = std::max<std::size_t>(2, word.size() / 3);
  std::string_view best;
  std::size_t bestDistance = limit + 1;
  for (std::string_view c : candidates) {
    const std::size_t d = editDistance(word, c);
    if (d < bestDistance) {
      best = c;
      bestDistance = d;
    }
  }
  return best;
}

std::string joinNames(const std::vector<std::string_view>& names) {
  std::string out;
  for (std::string_view n : names) {
    if (!out.empty()) out += ", ";
    out += n;
  }
  return out;
}

std::string unknownMessage(bool isTable, std::string_view known, const std::string& suggestion,
                           const std::vector<std::string_view>& expected) {
  std::string out = isTable ? "unknown table" : "unknown key";
  // A suggestion replaces the list of expected names, which appears only when nothing was close
  // enough.
  if (!suggestion.empty()) return out + " (did you mean \"" + suggestion + "\"?)";
  return out + "; expected " + std::string(known) + " " + joinNames(expected);
}

// A key that belongs to another table ("volume" under [media]) points there; otherwise the
// closest key of the same table.
std::string suggestKey(std::string_view table, std::string_view key) {
  std::vector<std::string_view> sameTable;
  for (const KeyDef& def : config::keys()) {
    // An exact match in another table returns at once, before any near spelling in this table is
    // considered. The caller has already found that this table lacks the key.
    if (def.key == key && def.table != table) return std::string(def.table) + "." + std::string(key);
    if (def.table == table) sameTable.push_back(def.key);
  }
  const std::string_view best = nearest(key, sameTable);
  return best.empty() ? std::string() : std::string(table) + "." + std::string(best);
}

std::string suggestTopLevel(std::string_view name) {
  std::vector<std::string_view> names;
  for (const auto& t : config::tables()) names.push_back(t.name);
  // A key written outside its table is answered with its full path, and this goes before a similar
  // table name.
  for (const KeyDef& def : config::keys()) {
    if (def.key == name) return std::string(def.table) + "." + std::string(name);
  }
  return std::string(nearest(name, names));
}

// [SECTION] Checking

struct Problem {
  // Used only to order the problems; the reported message doesn't include it.
  toml::source_position where;
  std::string message;  // "KEY: ..."
};

const KeyDef* findKey(std::string_view table, std::string_view key) {
  for (const KeyDef& def : config::keys()) {
    if (def.table == table && def.key == key) return &def;
  }
  return nullptr;
}

bool isTableName(std::string_view name) {
  for (const auto& t : config::tables()) {
    if (t.name == name) return true;
  }
  return false;
}

void checkTable(std::string_view tableName, const toml::table& table, Config& config,
                std::vector<Problem>& problems) {
  // The walk goes on after a problem because the first one met here need not be the first in the
  // file. An unknown key is placed at the key itself, a refused value at the value.
  for (auto&& [key, node] : table) {
    const std::string path = std::string(tableName) + "." + std::string(key.str());
    const KeyDef* def = findKey(tableName, key.str());
    if (def == nullptr) {
      std::vector<std::string_view> expected;
      for (const KeyDef& s : config::keys()) {
        if (s.table == tableName) expected.push_back(s.key);
      }
      problems.push_back({key.source().begin,
                          path + ": " + unknownMessage(node.is_table(), "one of",
                                                       suggestKey(tableName, key.str()), expected)});
    } else if (!def->read(node, config)) {
      problems.push_back({node.source().begin, path + ": expected " + std::string(def->expected) +
                                                   ", got " + describe(node)});
    }
  }
}

// One line for the log: a newline or other control byte the file brought into the message (a
// quoted key, the character the parser saw) is escaped as in a TOML string.
ConfigResult refused(std::string_view file, const std::string& message) {
  std::string line = std::string(file) + ": ";
  for (unsigned char c : message) {
    if (c < 0x20 || c == 0x7f) {
      line += controlEscape(c);
    } else {
      line += static_cast<char>(c);
    }
  }
  return {false, Config{}, line};
}

}  // namespace

ConfigResult parseConfig(std::string_view tomlText, std::string_view fileNameForMessages) {
  // Declared outside the try block because the walk below needs it. A syntax error leaves no
  // document to walk, so it is reported alone, with the parser's line and column.
  toml::table doc;
  try {
    doc = toml::parse(tomlText, std::string(fileNameForMessages));
  } catch (const toml::parse_error& e) {
    const auto& at = e.source().begin;
    return refused(fileNameForMessages, "line " + std::to_string(at.line) + ", column " +
                                            std::to_string(at.column) +
                                            ": TOML syntax error: " + std::string(e.description()));
  }

  // Keys the text doesn't mention keep the values a new Config has, so an empty text is accepted.
  Config config;
  std::vector<Problem> problems;
  std::vector<std::string_view> tableNames;
  for (const auto& t : config::tables()) tableNames.push_back(t.name);
  for (auto&& [key, node] : doc) {
    const std::string name(key.str());
    if (!isTableName(name)) {
      problems.push_back({key.source().begin,
                          name + ": " + unknownMessage(node.is_table(), "one of the tables",
                                                       suggestTopLevel(name), tableNames)});
    } else if (const auto* table = node.as_table()) {
      checkTable(name, *table, config, problems);
    } else {
      // A known table name used as a plain key, such as one set to 3, gives "expected a table, got
      // 3".
      problems.push_back({node.source().begin, name + ": expected a table, got " + describe(node)});
    }
  }
  if (problems.empty()) return {true, config, {}};

  // The table is sorted by key, not by place in the file: report the first problem a reader of
  // the file would meet.
  const auto first = std::min_element(problems.begin(), problems.end(),
                                       [](const Problem& a, const Problem& b) {
                                         return a.where.line != b.where.line
                                                    ? a.where.line < b.where.line
                                                    : a.where.column < b.where.column;
                                       });
  return refused(fileNameForMessages, first->message);
}

ConfigResult loadConfig(const std::filesystem::path& file) {
  const std::string name = file.string();
  // The overloads taking an error_code report file-system failures through it instead of throwing,
  // so these checks end in a refusal rather than an exception.
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) return refused(name, "no such file");
  // Links are followed, so a link to a regular file is accepted.
  if (!std::filesystem::is_regular_file(file, ec))
    return refused(name, "expected a configuration file, found a folder or device");
  // A configuration file is a few hundred bytes; anything huge is not one.
  constexpr std::uintmax_t kMaxBytes = 1 << 20;
  const std::uintmax_t size = std::filesystem::file_size(file, ec);
  // Has to come before the size test: on failure file_size() returns the largest possible value,
  // which would be reported as a file over 1 MiB.
  if (ec) return refused(name, "cannot read the file (" + ec.message() + ")");
  if (size > kMaxBytes) return refused(name, "expected a configuration file of at most 1 MiB");
  // Binary mode keeps line endings as they are in the file, leaving them to the parser.
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  // Catches a file that could not be opened. An empty file passes: copying no characters sets the
  // fail flag on text, not on in, and parseConfig() gets an empty string.
  if (!in && !in.eof()) return refused(name, "cannot read the file");
  return parseConfig(text.str(), name);
}

}  // namespace kb
