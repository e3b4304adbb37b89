#pragma once
// The program's texts are UTF-8 in memory and single-byte Windows-1252 in its files.

#include <string>
#include <string_view>

namespace tav {

// Letters with no Windows-1252 byte become '?'.
std::string Utf8ToWindows1252(std::string_view utf8);
std::string Windows1252ToUtf8(std::string_view bytes);
// Windows-1252 with CR LF line ends, as the program's files are, to UTF-8 with LF.
std::string Windows1252LinesToUtf8(std::string_view bytes);

}  // namespace tav
