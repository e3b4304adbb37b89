#pragma once
// The language a front end speaks to its user. The core writes its report and messages in Spanish,
// the language the program was written in; a front end that speaks English passes this value to
// the parts that have an English form.

namespace tav {

enum class Language { Spanish, English };

}  // namespace tav
