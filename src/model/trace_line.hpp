#pragma once
// A trace line built in a fixed buffer, so that writing the solver's trace allocates nothing of
// its own (a sink may still copy the line). FormatFixed and FormatScientific (text_format.hpp)
// are made with it, so the report, the fields and the traces share one number layout.

#include <cstddef>
#include <string_view>

namespace tav {

class FixedLine {
 public:
  // Room for the longest line the solver writes: a species name, ten integers, and three or
  // four numbers of up to 309 digits each.
  static constexpr std::size_t kCapacity = 1600;

  FixedLine& Text(std::string_view text);
  // `text` right-aligned in `width` characters, never cut.
  FixedLine& Padded(std::string_view text, int width);
  // Fixed point, `decimals` decimals, right-aligned in `width` characters, never cut.
  FixedLine& Fixed(double value, int width, int decimals);
  // Scientific form in a field of `width` (>= 10): sign or blank, one digit, a point,
  // width - 9 digits, "E", the exponent's sign and 4 exponent digits.
  FixedLine& Scientific(double value, int width);
  // A signed integer right-aligned in `width` characters (0: no padding).
  FixedLine& Integer(long long value, int width);

  std::string_view View() const { return {buffer_, length_}; }
  void Clear() { length_ = 0; }

 private:
  void Append(const char* text, std::size_t count);

  char buffer_[kCapacity];  // only the first length_ characters are ever read
  std::size_t length_ = 0;
};

}  // namespace tav
