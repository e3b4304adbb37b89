#pragma once
// Numeric field text: every number the user sees or types is right-aligned in 11 characters
// with 4 decimals; an empty field shows " < Vacío >". No Qt here: the windows supply the
// message box through ErrorMessenger.

#include <optional>
#include <string>
#include <string_view>

namespace tav {

inline constexpr std::string_view kEmptyMarker = " < Vacío >";
inline constexpr std::string_view kNotANumberMessage = " Se esperaba un número real... ";

// Shows a modal error box (caption "Error", error icon, one OK button) and returns when it is
// closed.
class ErrorMessenger {
 public:
  virtual ~ErrorMessenger() = default;
  virtual void ShowErrorMessage(std::string_view message) = 0;
};

std::string FormatReal(double value);
// The empty marker gives EmptyValue; any other text that is not a valid number gives EmptyValue
// too. A number beyond the range of a double raises NumericFailure (overflow).
double ParseReal(std::string_view text);
// The value of a field text when it has one: EmptyValue for the empty marker, the number for a
// number text; nothing for any other text. A number beyond the range of a double raises
// NumericFailure.
std::optional<double> TryParseReal(std::string_view text);
// Sets `shown` to the field text of the number, or reports kNotANumberMessage and sets `shown`
// to the empty marker. A number beyond the range of a double raises NumericFailure.
void ValidateRealText(std::string_view text, std::string& shown, ErrorMessenger& messenger);

}  // namespace tav
