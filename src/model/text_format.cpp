#include "model/text_format.hpp"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace tav {

std::string FormatFixed(double value, int width, int decimals) {
  char buffer[400];
  std::snprintf(buffer, sizeof buffer, "%*.*f", width, decimals, value);
  return buffer;
}

std::string PadLeft(std::string_view text, int width) {
  std::string out;
  if (static_cast<int>(text.size()) < width)
    out.assign(static_cast<std::size_t>(width) - text.size(), ' ');
  out += text;
  return out;
}

std::string FormatScientific(double value, int width) {
  const int digits = width - 9;
  if (!std::isfinite(value))
    return PadLeft(std::isnan(value) ? "NAN" : (value > 0 ? "INF" : "-INF"), width);
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*E", digits, value);  // e.g. -1.234567E+03
  std::string text = buffer;
  const auto e = text.find('E');
  const int exponent = std::atoi(text.c_str() + e + 1);
  char tail[16];
  std::snprintf(tail, sizeof tail, "E%c%04d", exponent < 0 ? '-' : '+', std::abs(exponent));
  std::string mantissa = text.substr(0, e);
  if (mantissa[0] != '-') mantissa.insert(mantissa.begin(), ' ');
  return mantissa + tail;
}

}  // namespace tav
