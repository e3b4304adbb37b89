#include "model/text_format.hpp"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

namespace tav {
namespace {

// std::to_chars never looks at the locale: the windowing toolkit sets the user's locale, and a
// Spanish one would otherwise put a comma in every number of the report and the trace.
std::string_view ToChars(char* first, char* last, double value, std::chars_format format,
                         int precision) {
  const auto result = std::to_chars(first, last, value, format, precision);
  return {first, static_cast<std::size_t>(result.ptr - first)};
}

}  // namespace

std::string FormatFixed(double value, int width, int decimals) {
  char buffer[400];  // the largest double with up to 80 decimals
  return PadLeft(ToChars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed,
                         decimals < 0 ? 0 : (decimals > 80 ? 80 : decimals)),
                 width);
}

std::string PadLeft(std::string_view text, int width) {
  std::string out;
  if (static_cast<int>(text.size()) < width)
    out.assign(static_cast<std::size_t>(width) - text.size(), ' ');
  out += text;
  return out;
}

std::string FormatScientific(double value, int width) {
  const int digits = width - 9 < 0 ? 0 : (width - 9 > 100 ? 100 : width - 9);
  if (!std::isfinite(value))
    return PadLeft(std::isnan(value) ? "NAN" : (value > 0 ? "INF" : "-INF"), width);
  char buffer[128];  // up to 100 digits after the point
  // e.g. -1.234567e+03
  const std::string_view text =
      ToChars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, digits);
  const auto e = text.find('e');
  int exponent = 0;
  const char* exponentStart = text.data() + e + 1;
  if (*exponentStart == '+') ++exponentStart;
  std::from_chars(exponentStart, text.data() + text.size(), exponent);
  char tail[16];
  const auto tailEnd = std::to_chars(tail, tail + sizeof tail, std::abs(exponent)).ptr;
  const std::string_view exponentText(tail, static_cast<std::size_t>(tailEnd - tail));
  std::string out;
  if (text[0] != '-') out += ' ';
  out += text.substr(0, e);
  out += exponent < 0 ? "E-" : "E+";
  out.append(4 - (exponentText.size() < 4 ? exponentText.size() : 4), '0');
  out += exponentText;
  return out;
}

}  // namespace tav
