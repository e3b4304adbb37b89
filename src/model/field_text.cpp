#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>
#include <system_error>

#include "model/catalogue.hpp"
#include "model/errors.hpp"
#include "model/field_text.hpp"

namespace tav {
namespace {

constexpr int kFieldWidth = 11;
constexpr int kFieldDecimals = 4;

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// The parts of a number text that passed the syntax check.
struct NumberText {
  std::string_view number;  // mantissa and exponent, without leading spaces or sign
  bool negative = false;
  std::string_view integerDigits;
  std::string_view fractionDigits;
  std::string_view exponent;  // sign and digits, empty when there is no exponent part
};

// Leading spaces, an optional sign, digits with an optional "." and more digits (at least one
// digit in all), an optional exponent with at least one digit, and nothing else. "." is the
// separator whatever the locale.
std::optional<NumberText> CheckSyntax(std::string_view text) {
  NumberText parts;
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    parts.negative = text[i] == '-';
    ++i;
  }
  const std::size_t mantissaStart = i;
  while (i < text.size() && IsDigit(text[i])) ++i;
  parts.integerDigits = text.substr(mantissaStart, i - mantissaStart);
  if (i < text.size() && text[i] == '.') {
    const std::size_t fractionStart = ++i;
    while (i < text.size() && IsDigit(text[i])) ++i;
    parts.fractionDigits = text.substr(fractionStart, i - fractionStart);
  }
  if (parts.integerDigits.empty() && parts.fractionDigits.empty()) return std::nullopt;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    const std::size_t exponentStart = ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    const std::size_t digitsStart = i;
    while (i < text.size() && IsDigit(text[i])) ++i;
    if (i == digitsStart) return std::nullopt;
    parts.exponent = text.substr(exponentStart, i - exponentStart);
  }
  if (i != text.size()) return std::nullopt;
  parts.number = text.substr(mantissaStart, i - mantissaStart);
  return parts;
}

// Decimal exponent of the first significant digit, saturated far beyond any double; only its
// sign matters, to tell an overflow from an underflow.
int64_t LeadingDecimalExponent(const NumberText& parts) {
  constexpr int64_t kFar = 1'000'000'000;
  int64_t exponent = 0;
  const bool negativeExponent = !parts.exponent.empty() && parts.exponent.front() == '-';
  for (char c : parts.exponent)
    if (IsDigit(c)) exponent = std::min(kFar, exponent * 10 + (c - '0'));
  if (negativeExponent) exponent = -exponent;
  const auto firstInteger = parts.integerDigits.find_first_not_of('0');
  if (firstInteger != std::string_view::npos)
    return exponent + static_cast<int64_t>(parts.integerDigits.size() - firstInteger) - 1;
  const auto firstFraction = parts.fractionDigits.find_first_not_of('0');
  return exponent - static_cast<int64_t>(firstFraction) - 1;
}

// The value of a text that passed the syntax check. Beyond the range of a double is an
// overflow; a value too small for a double becomes 0.
double ToValue(const NumberText& parts) {
  const std::string_view digits = parts.number;
  double value = 0.0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (error == std::errc::result_out_of_range) {
    if (LeadingDecimalExponent(parts) > 0)
      throw NumericFailure(NumericFailure::Kind::Overflow, "number text");
    return 0.0;
  }
  if (error != std::errc() || end != digits.data() + digits.size())
    throw NumericFailure(NumericFailure::Kind::InvalidOperation, "number text");  // unreachable
  return parts.negative ? -value : value;
}

// Right-aligned in 11 characters with 4 decimals, never cut.
std::string FormatField(double value) {
  if (!std::isfinite(value))
    throw NumericFailure(
        std::isnan(value) ? NumericFailure::Kind::InvalidOperation : NumericFailure::Kind::Overflow,
        "field text");
  // Enough for the largest double in fixed point with 4 decimals.
  char buffer[400];
  const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value,
                                          std::chars_format::fixed, kFieldDecimals);
  std::string_view text(buffer, static_cast<std::size_t>(end - buffer));
  // A negative value that rounds to zero shows as zero, not "-0.0000".
  if (text.front() == '-' && text.find_first_not_of("-0.") == std::string_view::npos)
    text.remove_prefix(1);
  std::string field;
  if (text.size() < static_cast<std::size_t>(kFieldWidth))
    field.assign(static_cast<std::size_t>(kFieldWidth) - text.size(), ' ');
  field += text;
  return field;
}

}  // namespace

std::string FormatReal(double value) {
  if (value == EmptyValue) return std::string(kEmptyMarker);
  return FormatField(value);
}

std::optional<double> TryParseReal(std::string_view text) {
  if (text == kEmptyMarker) return EmptyValue;
  const auto parts = CheckSyntax(text);
  if (!parts) return std::nullopt;
  return ToValue(*parts);
}

double ParseReal(std::string_view text) {
  // Text nobody validated is shown as empty, never invented.
  return TryParseReal(text).value_or(EmptyValue);
}

void ValidateRealText(std::string_view text, std::string& shown, ErrorMessenger& messenger) {
  const auto parts = CheckSyntax(text);
  if (!parts) {
    messenger.ShowErrorMessage(kNotANumberMessage);
    shown = kEmptyMarker;
    return;
  }
  // A typed number equal to EmptyValue is still a number here.
  shown = FormatField(ToValue(*parts));
}

}  // namespace tav
