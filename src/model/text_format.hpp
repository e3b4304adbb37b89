#pragma once
// Number layouts of the program's files and fields.

#include <string>
#include <string_view>

namespace tav {

// Fixed-point with `decimals` decimals, right-aligned in `width` characters, never cut.
std::string FormatFixed(double value, int width, int decimals);
// Right-aligned text in `width` characters, never cut.
std::string PadLeft(std::string_view text, int width);
// Scientific form in a field of `width` (>= 10): sign or blank, one digit, a point, width - 9
// digits, "E", the exponent's sign and 4 exponent digits. Example (15): " 1.234567E+0003".
std::string FormatScientific(double value, int width);

}  // namespace tav
