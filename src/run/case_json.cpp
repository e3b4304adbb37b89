/*
 * Parses case JSON and builds one-line messages for its faults. CaseReader keeps the source name,
 * and Fail prefixes it and throws BadInput. Parse reads a whole document with a callback that
 * limits nesting and refuses a repeated key within one object. Section parses a stored settings
 * text again with only the nesting limit, and Number accepts only finite numbers.
 */
#include "run/case_json.hpp"

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "model/errors.hpp"

namespace tav {

// The replace error handler keeps invalid UTF-8 in a name from throwing while a message is being
// built.
std::string QuoteName(const std::string& text) {
  return CaseJson(text).dump(-1, ' ', false, CaseJson::error_handler_t::replace);
}

// Numbers come back as their JSON text, such as 5 or 2.5; strings are quoted through QuoteName.
std::string DescribeValue(const CaseJson& value) {
  if (value.is_string()) return "the string " + QuoteName(value.get<std::string>());
  if (value.is_boolean()) return "the value " + value.dump();
  if (value.is_null()) return "null";
  if (value.is_array()) return "an array";
  if (value.is_object()) return "an object";
  return value.dump();
}

void CaseReader::Fail(const std::string& what) const {
  throw BadInput(source_ + ": " + what);
}

namespace {

// Far deeper than any case (its settings nest three levels), far shallower than what the
// recursive writing and copying of a value can take on a thread's stack.
constexpr int kMaxNesting = 64;

bool Opens(CaseJson::parse_event_t event) {
  return event == CaseJson::parse_event_t::object_start ||
         event == CaseJson::parse_event_t::array_start;
}

}  // namespace

CaseJson CaseReader::Parse(std::string_view text) const {
  // One set of keys for each object still open: object_start pushes a set and object_end pops it.
  // Arrays push nothing, so each object inside an array checks its keys in its own set.
  std::vector<std::set<std::string>> keysInObjects;
  auto watch = [&](int depth, CaseJson::parse_event_t event, CaseJson& parsed) {
    // The limit is checked when an object or array opens, before its contents are read.
    if (Opens(event) && depth >= kMaxNesting)
      Fail("values nested deeper than " + std::to_string(kMaxNesting) + " levels");
    if (event == CaseJson::parse_event_t::object_start) keysInObjects.emplace_back();
    if (event == CaseJson::parse_event_t::object_end && !keysInObjects.empty())
      keysInObjects.pop_back();
    if (event == CaseJson::parse_event_t::key && !keysInObjects.empty() &&
        !keysInObjects.back().insert(parsed.get<std::string>()).second)
      Fail("key " + QuoteName(parsed.get<std::string>()) + " appears twice");
    return true;
  };
  try {
    // BadInput thrown by Fail inside the callback is not a CaseJson::exception, so it passes
    // through the catch unchanged.
    return CaseJson::parse(text.begin(), text.end(), watch);
  } catch (const CaseJson::exception& error) {
    std::string what = error.what();
    // "[json.exception.parse_error.101] parse error at line 1, ..." -> "parse error at line 1,
    // ..."
    if (const auto end = what.find("] "); what.starts_with("[json.") && end != std::string::npos)
      what.erase(0, end + 2);
    Fail("not a valid JSON document: " + what);
  }
}

// No duplicate-key check here, only the nesting limit.
CaseJson CaseReader::Section(const std::string& text, const std::string& key) const {
  auto watch = [&](int depth, CaseJson::parse_event_t event, CaseJson&) {
    if (Opens(event) && depth >= kMaxNesting)
      Fail(QuoteName(key) + " holds values nested deeper than " + std::to_string(kMaxNesting) +
           " levels");
    return true;
  };
  try {
    return CaseJson::parse(text.begin(), text.end(), watch);
  } catch (const CaseJson::exception&) {
    Fail(QuoteName(key) + " is not a valid JSON value");
  }
}

double CaseReader::Number(const CaseJson& value, const std::string& key) const {
  if (!value.is_number()) Fail(QuoteName(key) + " must be a number, not " + DescribeValue(value));
  // Integer and floating JSON numbers are both read as double.
  const double number = value.get<double>();
  if (!std::isfinite(number)) Fail(QuoteName(key) + " must be a finite number");
  return number;
}

}  // namespace tav
