#pragma once
// The program's texts are UTF-8 in memory and single-byte Windows-1252 in its files.

#include <string>
#include <string_view>

namespace tav {

// Letters with no Windows-1252 byte become '?'.
std::string Utf8ToWindows1252(std::string_view utf8);
std::string Windows1252ToUtf8(std::string_view bytes);

}  // namespace tav
