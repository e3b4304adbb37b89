#pragma once
// The core tells its user what happened in Spanish, the language it was written in. A front end
// that speaks English gives each of those messages through Say(), whose table holds the fixed words
// of every message the core writes, each with its English form: the figures, species and unit
// names between the fixed words are carried over (a unit name or a message within a message put
// into English in turn). A text the table does not know is given back as it is.

#include <string>
#include <string_view>

#include "claus/claus_train.hpp"
#include "claus/furnace.hpp"
#include "claus/tail_gas_unit.hpp"
#include "model/language.hpp"

namespace tav {

// `message` in `language` (Spanish: as it is).
std::string Say(std::string_view message, Language language);

// Every message a result holds, in `language`.
void SayIn(FurnaceResult& result, Language language);
void SayIn(TrainResult& result, Language language);
void SayIn(SulfurRecoveryUnitResult& result, Language language);

}  // namespace tav
