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
// The shortest text that reads back to the same double, with a point whatever the locale
// ("0.1", "1e-07", "212.3535"); "nan", "inf" and "-inf" for values that are not finite.
std::string FormatShortest(double value);

}  // namespace tav
