#include "model/text_format.hpp"

#include "model/trace_line.hpp"

#include <charconv>

namespace tav {

// One layout for the report, the fields and the traces: FixedLine builds it without allocating
// and without looking at the locale.
std::string FormatFixed(double value, int width, int decimals) {
  FixedLine line;
  line.Fixed(value, width, decimals);
  return std::string(line.View());
}

std::string PadLeft(std::string_view text, int width) {
  std::string out;
  if (static_cast<int>(text.size()) < width)
    out.assign(static_cast<std::size_t>(width) - text.size(), ' ');
  out += text;
  return out;
}

std::string FormatScientific(double value, int width) {
  FixedLine line;
  line.Scientific(value, width);
  return std::string(line.View());
}

std::string FormatShortest(double value) {
  char buffer[32];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
  return {buffer, end};
}

}  // namespace tav
