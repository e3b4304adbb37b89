#include "model/trace_line.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>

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
  for (int i = static_cast<int>(text.size()); i < width; ++i) Append(" ", 1);
  return Text(text);
}

FixedLine& FixedLine::Fixed(double value, int width, int decimals) {
  // std::to_chars never looks at the locale, which the windowing toolkit sets to the user's: a
  // Spanish one would put a decimal comma into the trace.
  char number[400];  // the largest double with up to 80 decimals
  const int places = decimals < 0 ? 0 : (decimals > 80 ? 80 : decimals);
  const auto result =
      std::to_chars(number, number + sizeof number, value, std::chars_format::fixed, places);
  if (result.ec != std::errc{}) return *this;
  return Padded(std::string_view(number, static_cast<std::size_t>(result.ptr - number)), width);
}

FixedLine& FixedLine::Integer(long long value, int width) {
  char number[32];
  const auto result = std::to_chars(number, number + sizeof number, value);
  return Padded(std::string_view(number, static_cast<std::size_t>(result.ptr - number)), width);
}

FixedLine& FixedLine::Scientific(double value, int width) {
  if (!std::isfinite(value))
    return Padded(std::isnan(value) ? "NAN" : (value > 0 ? "INF" : "-INF"), width);
  const int digits = width - 9 < 0 ? 0 : (width - 9 > 100 ? 100 : width - 9);
  char mantissa[128];  // e.g. -1.234567e+03, up to 100 digits after the point
  const auto result = std::to_chars(mantissa, mantissa + sizeof mantissa, value,
                                    std::chars_format::scientific, digits);
  if (result.ec != std::errc{}) return *this;
  const char* e = std::find(mantissa, result.ptr, 'e');
  if (e == result.ptr) return *this;
  int exponent = 0;
  const char* exponentStart = e + 1;
  if (*exponentStart == '+') ++exponentStart;
  std::from_chars(exponentStart, result.ptr, exponent);
  if (mantissa[0] != '-') Append(" ", 1);
  Append(mantissa, static_cast<std::size_t>(e - mantissa));
  // "E", the sign and at least four digits.
  char tail[16] = {'E', exponent < 0 ? '-' : '+', '0', '0', '0', '0'};
  char figures[8];
  const auto end = std::to_chars(figures, figures + sizeof figures, std::abs(exponent)).ptr;
  const auto count = static_cast<std::size_t>(end - figures);
  const std::size_t length = count < 4 ? 6 : 2 + count;
  std::memcpy(tail + length - count, figures, count);
  Append(tail, length);
  return *this;
}

}  // namespace tav
