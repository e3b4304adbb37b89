#pragma once
// Reading a case's JSON: every refusal names the file and the key or value at fault, on one line.

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace tav {

// Ordered, so that a settings section such as "train" is written back with its keys as found.
using CaseJson = nlohmann::ordered_json;

// A name from the file as JSON writes it: quoted, with control characters escaped, so that a
// message stays on one line whatever the file holds.
std::string QuoteName(const std::string& text);

// What a value is, for "must be ..., not <this>".
std::string DescribeValue(const CaseJson& value);

class CaseReader {
 public:
  explicit CaseReader(std::string_view source) : source_(source) {}

  [[noreturn]] void Fail(const std::string& what) const;

  // The document; a key repeated within one object is refused (JSON would keep the last one).
  CaseJson Parse(std::string_view text) const;

  // A settings section kept as compact JSON text, read back.
  CaseJson Section(const std::string& text, const std::string& key) const;

  // A finite number.
  double Number(const CaseJson& value, const std::string& key) const;

 private:
  std::string source_;
};

}  // namespace tav
