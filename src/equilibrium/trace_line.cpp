/*
 * Builds one text line in a fixed buffer through chained calls: each formatter renders its value
 * into a local buffer and hands the characters to Append, which clips at the buffer's capacity,
 * then returns the line for the next call.
 */
#include "equilibrium/trace_line.hpp"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace tav {

void FixedLine::Append(const char* text, std::size_t count) {
  // A line longer than the buffer is cut at the buffer's end rather than overrun it; the
  // capacity covers every line the solver writes.
  const std::size_t room = kCapacity - length_;
  const std::size_t n = count < room ? count : room;
  std::memcpy(buffer_ + length_, text, n);
  length_ += n;
}

FixedLine& FixedLine::Text(std::string_view text) {
  Append(text.data(), text.size());
  return *this;
}

FixedLine& FixedLine::Padded(std::string_view text, int width) {
  // Pads on the left to right-align; a text longer than width is written whole.
  for (int i = static_cast<int>(text.size()); i < width; ++i) Append(" ", 1);
  return Text(text);
}

FixedLine& FixedLine::Fixed(double value, int width, int decimals) {
  char number[400];
  const int n = std::snprintf(number, sizeof number, "%*.*f", width, decimals, value);
  if (n <= 0) return *this;
  const auto length = static_cast<std::size_t>(n);
  // snprintf reports the untruncated length, so a cut result is clipped to what the buffer holds.
  Append(number, length < sizeof number ? length : sizeof number - 1);
  return *this;
}

FixedLine& FixedLine::Integer(long long value, int width) {
  char number[32];
  const int n = std::snprintf(number, sizeof number, "%*lld", width, value);
  if (n > 0) Append(number, static_cast<std::size_t>(n));
  return *this;
}

FixedLine& FixedLine::Scientific(double value, int width) {
  if (!std::isfinite(value))
    return Padded(std::isnan(value) ? "NAN" : (value > 0 ? "INF" : "-INF"), width);
  // Nine characters go to the sign or space, leading digit, point and the six of "E+0000"; width
  // 14 gives " 1.50000E+0000" for 1.5.
  const int digits = width - 9;
  char mantissa[64];
  const int n = std::snprintf(mantissa, sizeof mantissa, "%.*E", digits, value);
  if (n <= 0) return *this;
  const char* e = std::strchr(mantissa, 'E');
  if (e == nullptr) return *this;
  const int exponent = std::atoi(e + 1);
  if (mantissa[0] != '-') Append(" ", 1);
  Append(mantissa, static_cast<std::size_t>(e - mantissa));
  char tail[16];
  // The exponent is rewritten with four digits, wider than printf's own.
  const int t =
      std::snprintf(tail, sizeof tail, "E%c%04d", exponent < 0 ? '-' : '+', std::abs(exponent));
  if (t > 0) Append(tail, static_cast<std::size_t>(t));
  return *this;
}

}  // namespace tav
