/*
 * Puts the core's Spanish messages into English. A message is matched against a table of phrases,
 * each made of fixed words around "{}" holes. The text a hole takes is translated in turn, a few
 * levels deep, so a unit's name, a verb such as "enfría" or a message nested in another comes out
 * in English too, while figures no phrase matches stay as given. The first phrase in table order
 * that matches is used, and a message matching no phrase is kept unchanged. Say picks between the
 * message as it is and its English form, and the SayIn overloads rewrite every message field of a
 * furnace, train or sulfur-recovery-unit result in place.
 */
#include "run/voice.hpp"

#include <array>
#include <optional>
#include <vector>

namespace tav {
namespace {

// One message of the core: its Spanish fixed words with "{}" where the message carries a figure,
// a name or another message, and the English form with its "{}" in the same order.
struct Phrase {
  // Both views point at string literals in the table, so they stay valid for the whole run.
  std::string_view Spanish;
  std::string_view English;
};

// The pieces a message shares with `pattern`, in order; nothing when it is not that message.
// Each "{}" takes the shortest text that lets the next fixed words follow.
std::optional<std::vector<std::string_view>> Match(std::string_view pattern,
                                                   std::string_view message) {
  // The pieces are views into the message, so they are valid only while the message's text is.
  std::vector<std::string_view> pieces;
  std::size_t hole = pattern.find("{}");
  // A pattern without holes must equal the message exactly. An empty list of pieces then still
  // counts as a match, unlike std::nullopt.
  if (hole == std::string_view::npos) {
    if (pattern != message) return std::nullopt;
    return pieces;
  }
  // The words before the first hole must open the message. substr from 0 clamps to the message's
  // length, so a shorter message just fails the comparison.
  if (message.substr(0, hole) != pattern.substr(0, hole)) return std::nullopt;
  std::size_t at = hole;        // in the message
  // The "{}" just passed is two characters, hence the + 2.
  std::size_t next = hole + 2;  // in the pattern, after the hole
  for (;;) {
    // The fixed words run from after this hole up to the next hole, or to the pattern's end when
    // there is none.
    const std::size_t nextHole = pattern.find("{}", next);
    const std::string_view words = pattern.substr(
        next, nextHole == std::string_view::npos ? std::string_view::npos : nextHole - next);
    // After the last hole the remaining words must end the message, and the hole takes everything
    // between at and them. "Convertidor {}" on "Convertidor 2" leaves empty end words and gives
    // one piece, "2".
    if (nextHole == std::string_view::npos) {
      // The last fixed words end the message.
      if (message.size() < at + words.size() ||
          message.substr(message.size() - words.size()) != words)
        return std::nullopt;
      // The size test above keeps the end words from overlapping text already matched, so this
      // length never goes below 0.
      pieces.push_back(message.substr(at, message.size() - words.size() - at));
      return pieces;
    }
    // The first place at or after at where the next fixed words appear gives the hole the shortest
    // text. "{}: {}" on "Convertidor 2: El horno no tiene solución." splits at the first ": ",
    // giving "Convertidor 2" and the sentence.
    const std::size_t found = message.find(words, at);
    // Two holes with no words between them leave no place to split, so such a pattern never
    // matches.
    if (words.empty() || found == std::string_view::npos) return std::nullopt;
    pieces.push_back(message.substr(at, found - at));
    // Matching goes on after these fixed words, in the message and in the pattern alike.
    at = found + words.size();
    next = nextHole + 2;
  }
}

// The core's messages. Longer, more particular phrases come before those whose words they hold.
constexpr std::array kPhrases{
    // A field's text that is not a number.
    Phrase{" Se esperaba un número real... ", " A real number was expected... "},
    // The calculation run.
    Phrase{"No se resolvió la minimización de la energía libre de Gibbs.",
           "The minimization of the Gibbs free energy was not solved."},
    // The solver's error entries.
    Phrase{"Se ha encontrado una matriz singular.", "A singular matrix was found."},
    Phrase{"El oxígeno es insuficiente para oxidar a los hidrocarburos.",
           "There is not enough oxygen to oxidize the hydrocarbons."},
    Phrase{"No se ha calculado la redistribución de azufre.",
           "The redistribution of sulfur was not calculated."},
    Phrase{"Los valores iniciales no se han podido estimar.",
           "The initial values could not be estimated."},
    Phrase{"No se ha podido resolver el sistema lineal.", "The linear system could not be solved."},
    Phrase{"Se sobrepasó el número máximo de iteraciones.",
           "The maximum number of iterations was exceeded."},
    Phrase{"La temperatura está fuera del intervalo válido.",
           "The temperature is outside the valid range."},
    Phrase{"El equilibrio químico no se resolvió.", "The chemical equilibrium was not solved."},
    Phrase{"No de ha calculado la temperatura mínima.",
           "The minimum temperature was not calculated."},
    // The train's units.
    Phrase{"Horno", "Furnace"},
    Phrase{"Caldera", "Boiler"},
    Phrase{"Condensador {}", "Condenser {}"},
    Phrase{"Recalentador {}", "Reheater {}"},
    Phrase{"Convertidor {}", "Converter {}"},
    Phrase{"Mezclador", "Mixer"},
    Phrase{"La caldera {} el gas, de {} a {}.", "The boiler {} the gas, from {} to {}."},
    Phrase{"El condensador {} el gas, de {} a {}.", "The condenser {} the gas, from {} to {}."},
    Phrase{"El recalentador {} el gas, de {} a {}.", "The reheater {} the gas, from {} to {}."},
    Phrase{"enfría", "cools"},
    Phrase{"calienta", "heats"},
    Phrase{"La temperatura de salida de la caldera debe estar entre 200 y 2500 K (-73.15 y "
           "2226.85 °C).",
           "The boiler outlet temperature must be between 200 and 2500 K (-73.15 and 2226.85 °C)."},
    Phrase{"La temperatura de un condensador debe estar entre 200 y 2500 K (-73.15 y 2226.85 °C).",
           "A condenser temperature must be between 200 and 2500 K (-73.15 and 2226.85 °C)."},
    Phrase{"La temperatura de un recalentador debe estar entre 200 y 2500 K (-73.15 y 2226.85 °C).",
           "A reheater temperature must be between 200 and 2500 K (-73.15 and 2226.85 °C)."},
    Phrase{"No se resolvió el equilibrio de la caldera a {}.",
           "The boiler's equilibrium at {} was not solved."},
    Phrase{"No se produce vapor: a {} bar a hierve a {} °C, más caliente que el gas que sale a "
           "{} °C.",
           "No steam is raised: at {} bar a it boils at {} °C, hotter than the gas leaving at "
           "{} °C."},
    Phrase{"El balance de entalpía de la mezcla con el gas desviado no se cierra.",
           "The enthalpy balance of the mixing with the bypassed gas does not close."},
    Phrase{"No hay H2O bastante para la hidrólisis de COS y CS2 pedida.",
           "There is not enough H2O for the hydrolysis of COS and CS2 asked for."},
    Phrase{"La temperatura de equilibrio del convertidor ({}) supera 2500 K.",
           "The converter's equilibrium temperature ({}) is above 2500 K."},
    Phrase{"No se resolvió el equilibrio del convertidor a {}.",
           "The converter's equilibrium at {} was not solved."},
    Phrase{"El balance de entalpía del convertidor no se cierra entre 200 y 2500 K.",
           "The converter's enthalpy balance does not close between 200 and 2500 K."},
    Phrase{"La aproximación al equilibrio debe estar entre 0 y {} K.",
           "The approach to equilibrium must be between 0 and {} K."},
    Phrase{"La temperatura de entrada del convertidor debe estar entre 200 y 2500 K.",
           "The converter inlet temperature must be between 200 and 2500 K."},
    // The train's settings.
    Phrase{"El número de convertidores debe ser 1, 2 o 3.",
           "The number of converters must be 1, 2 or 3."},
    Phrase{"La temperatura de salida de la caldera debe estar entre 200 y 2500 K.",
           "The boiler outlet temperature must be between 200 and 2500 K."},
    Phrase{"La temperatura del condensador {} debe estar entre 200 y 2500 K.",
           "The temperature of condenser {} must be between 200 and 2500 K."},
    Phrase{"La temperatura de entrada del convertidor {} debe estar entre 200 y 2500 K.",
           "The inlet temperature of converter {} must be between 200 and 2500 K."},
    Phrase{"La fracción hidrolizada de COS y CS2 debe estar entre 0 y 1 (sin llegar a 1).",
           "The hydrolysed share of COS and CS2 must be between 0 and 1 (below 1)."},
    Phrase{"La temperatura del horno debe estar entre 200 y 2500 K.",
           "The furnace temperature must be between 200 and 2500 K."},
    Phrase{"La presión del vapor debe estar entre 0.1 y 220 bar a.",
           "The steam pressure must be between 0.1 and 220 bar a."},
    Phrase{
        "El agua de alimentación debe estar entre 0 °C y la temperatura de saturación del vapor "
        "de menor presión.",
        "The feedwater must be between 0 °C and the saturation temperature of the lower-pressure "
        "steam."},
    Phrase{"La temperatura del incinerador debe estar entre 200 y 2500 K.",
           "The incinerator temperature must be between 200 and 2500 K."},
    Phrase{"El O2 de los gases de chimenea debe estar entre 0 y 20 % (sin llegar a 20).",
           "The O2 of the flue gas must be between 0 and 20 % (below 20)."},
    Phrase{"El oxidante para una relación H2S/SO2 se busca solo en el horno adiabático, sin "
           "temperatura fijada.",
           "The oxidant for an H2S/SO2 ratio is searched for only in the adiabatic furnace, "
           "without a set temperature."},
    Phrase{"La fracción del gas ácido que va al horno debe estar entre 1/3 y 1.",
           "The share of the acid gas fed to the furnace must be between 1/3 and 1."},
    Phrase{"Las temperaturas de llama estable y de destrucción del amoníaco deben estar entre 200 "
           "y 2500 K.",
           "The stable-flame and ammonia-destruction temperatures must be between 200 and 2500 K."},
    Phrase{"El NH3 admitido a la salida del horno debe ser un número no negativo (ppmv).",
           "The NH3 allowed at the furnace outlet must be a number not below 0 (ppmv)."},
    Phrase{"El margen sobre el punto de rocío debe estar entre 0 y 500 K.",
           "The margin over the dew point must be between 0 and 500 K."},
    Phrase{"La tolerancia de la relación del gas de cola debe ser mayor que 0.",
           "The tolerance of the tail gas's ratio must be above 0."},
    Phrase{"El O2 añadido con el oxidante debe ser un número no negativo.",
           "The O2 added with the oxidant must be a number not below 0."},
    Phrase{"No se resolvió el equilibrio del horno a {}.",
           "The furnace's equilibrium at {} was not solved."},
    Phrase{"El horno no tiene solución.", "The furnace has no solution."},
    Phrase{"La alimentación no contiene azufre.", "The feed holds no sulfur."},
    // The furnace.
    Phrase{"No se resolvió el equilibrio químico a {}.",
           "The chemical equilibrium at {} was not solved."},
    Phrase{"El gas no alcanza 298.15 K: la entalpía de la alimentación no basta para el gas en "
           "equilibrio a esa temperatura.",
           "The gas does not reach 298.15 K: the feed's enthalpy is not enough for the gas at "
           "equilibrium at that temperature."},
    Phrase{"El gas supera 2500 K: la temperatura adiabática queda por encima del intervalo de "
           "cálculo (298.15 a 2500 K).",
           "The gas goes above 2500 K: the adiabatic temperature lies above the range of the "
           "calculation (298.15 to 2500 K)."},
    Phrase{"La temperatura de entrada debe estar entre 200 y 2500 K (-73.15 y 2226.85 °C).",
           "The inlet temperature must be between 200 and 2500 K (-73.15 and 2226.85 °C)."},
    Phrase{"La pérdida de calor debe estar entre 0 y 100 % del calor liberado (sin llegar a 100).",
           "The heat loss must be between 0 and 100 % of the heat released (below 100)."},
    Phrase{"La presión debe ser mayor que 0 atm.", "The pressure must be above 0 atm."},
    Phrase{"La temperatura de entrada del aire debe estar entre 200 y 2500 K (-73.15 y 2226.85 "
           "°C).",
           "The air inlet temperature must be between 200 and 2500 K (-73.15 and 2226.85 °C)."},
    Phrase{"La aproximación al equilibrio del horno debe estar entre 0 y 500 K.",
           "The furnace's approach to equilibrium must be between 0 and 500 K."},
    Phrase{"La cantidad de {} en la alimentación debe ser un número no negativo.",
           "The amount of {} in the feed must be a number not below 0."},
    Phrase{"La alimentación está vacía.", "The feed is empty."},
    Phrase{"La fracción de O2 del oxidante debe estar entre 0.21 (aire) y 1 (oxígeno puro).",
           "The O2 fraction of the oxidant must be between 0.21 (air) and 1 (pure oxygen)."},
    Phrase{"La relación H2S/SO2 buscada debe ser mayor que 0 y no pasar de 1000.",
           "The H2S/SO2 ratio sought must be above 0 and at most 1000."},
    Phrase{"La alimentación no contiene H2S ni otro azufre que el oxidante lleve a SO2.",
           "The feed holds no H2S nor other sulfur the oxidant would take to SO2."},
    Phrase{"Ni con el oxidante de la combustión completa baja la relación H2S/SO2 del gas de cola "
           "a {}.",
           "Not even the oxidant of complete combustion brings the tail gas's H2S/SO2 ratio down "
           "to {}."},
    Phrase{"Sin oxidante añadido la relación H2S/SO2 del gas de cola ya es menor que {}.",
           "Without oxidant added the tail gas's H2S/SO2 ratio is already below {}."},
    Phrase{"No se halló el oxidante que lleva la relación H2S/SO2 del gas de cola a {}.",
           "The oxidant that brings the tail gas's H2S/SO2 ratio to {} was not found."},
    Phrase{"Ni con el oxidante de la combustión completa baja la relación H2S/SO2 a {}.",
           "Not even the oxidant of complete combustion brings the H2S/SO2 ratio down to {}."},
    Phrase{"Con solo el oxidante que queman los hidrocarburos ({} mol de O2) el gas ya supera "
           "2500 K; no se busca la relación {}.",
           "With only the oxidant the hydrocarbons burn ({} mol of O2) the gas is already above "
           "2500 K; the ratio {} is not searched for."},
    Phrase{"Sin oxidante añadido el gas ya supera 2500 K; no se busca la relación {}.",
           "Without oxidant added the gas is already above 2500 K; the ratio {} is not searched "
           "for."},
    Phrase{"Con solo el oxidante que queman los hidrocarburos ({} mol de O2) la relación H2S/SO2 "
           "ya es {}, menor que {}.",
           "With only the oxidant the hydrocarbons burn ({} mol of O2) the H2S/SO2 ratio is "
           "already {}, below {}."},
    Phrase{"Sin oxidante añadido la relación H2S/SO2 ya es {}, menor que {}.",
           "Without oxidant added the H2S/SO2 ratio is already {}, below {}."},
    Phrase{
        "Con este oxidante el gas supera 2500 K antes de que la relación H2S/SO2 baje a {}.",
        "With this oxidant the gas goes above 2500 K before the H2S/SO2 ratio comes down to {}."},
    Phrase{"La relación H2S/SO2 no llega a {}: con menos oxidante el gas no alcanza 298.15 K.",
           "The H2S/SO2 ratio does not reach {}: with less oxidant the gas does not reach "
           "298.15 K."},
    // The incinerator.
    Phrase{"El gas de cola no alcanza {} con {} % de O2 quemando metano: la temperatura supera la "
           "de su llama.",
           "The tail gas does not reach {} with {} % of O2 burning methane: the temperature is "
           "above that of its flame."},
    Phrase{"El gas de cola quemado con aire supera {} con {} % de O2 sin combustible: la "
           "temperatura del incinerador es baja.",
           "The tail gas burnt with air goes above {} with {} % of O2 without fuel: the "
           "incinerator temperature is low."},
    // The tail-gas unit.
    Phrase{"La temperatura de entrada del reactor de hidrogenación debe estar entre 200 y 2500 K.",
           "The hydrogenation reactor inlet temperature must be between 200 and 2500 K."},
    Phrase{"El H2 mínimo a la salida del reactor de hidrogenación debe estar entre 0 y 50 % (base "
           "seca).",
           "The least H2 at the hydrogenation reactor outlet must be between 0 and 50 % (dry "
           "basis)."},
    Phrase{"La temperatura de salida del enfriador debe estar entre 0.01 y 100 °C.",
           "The quench outlet temperature must be between 0.01 and 100 °C."},
    Phrase{"El H2S que deja el absorbedor debe estar entre 0 y 100000 ppmv.",
           "The H2S the absorber leaves must be between 0 and 100000 ppmv."},
    Phrase{"La fracción de CO2 absorbida debe estar entre 0 y 1.",
           "The share of CO2 absorbed must be between 0 and 1."},
    Phrase{"La temperatura del acumulador de reflujo debe estar entre 0.01 y 150 °C.",
           "The reflux drum temperature must be between 0.01 and 150 °C."},
    Phrase{
        "La presión del acumulador de reflujo debe estar sobre la presión de vapor del agua a su "
        "temperatura (y no pasar de 50 atm).",
        "The reflux drum pressure must be above the vapour pressure of water at its temperature "
        "(and at most 50 atm)."},
    Phrase{"La tolerancia del reciclo debe estar entre 0 y 1, con una pasada al menos.",
           "The recycle tolerance must be between 0 and 1, with one pass at least."},
    Phrase{"No se resolvió el equilibrio del reactor de hidrogenación.",
           "The hydrogenation reactor's equilibrium was not solved."},
    Phrase{"No se halló el H2 que mantiene el mínimo a la salida del reactor de hidrogenación.",
           "The H2 that keeps the least at the hydrogenation reactor outlet was not found."},
    Phrase{"El agua hierve a la salida del enfriador a {} y la presión del gas.",
           "The water boils at the quench outlet at {} and the gas's pressure."},
    Phrase{"El gas no trae el agua que el gas ácido se lleva del acumulador de reflujo.",
           "The gas does not bring the water the acid gas takes from the reflux drum."},
    Phrase{"El lazo del reciclo no se cerró en {} pasadas: último cambio relativo {}.",
           "The recycle loop did not close in {} passes: last relative change {}."},
    Phrase{"La temperatura de saturación del agua debe estar entre 273.15 y 647.096 K.",
           "The saturation temperature of water must be between 273.15 and 647.096 K."},
    // The train's warnings.
    Phrase{"El horno está a {}, por debajo de la llama estable ({}): lleve parte del gas ácido al "
           "primer convertidor (flujo dividido), precaliente el gas ácido y el aire o enriquezca "
           "el aire con oxígeno.",
           "The furnace is at {}, below the stable flame ({}): take part of the acid gas to the "
           "first converter (split flow), preheat the acid gas and the air, or enrich the air "
           "with oxygen."},
    Phrase{"El gas ácido lleva NH3 y el horno está a {}, por debajo de la temperatura de "
           "destrucción del amoníaco ({}).",
           "The acid gas holds NH3 and the furnace is at {}, below the ammonia destruction "
           "temperature ({})."},
    Phrase{"El gas del horno conserva {} ppmv de NH3 (húmedo), más de {}: las sales de amonio "
           "taparían el condensador.",
           "The furnace gas keeps {} ppmv of NH3 (wet), more than {}: ammonium salts would plug "
           "the condenser."},
    Phrase{"El condensador {} sale a {}, por debajo de la solidificación del azufre ({}): el "
           "azufre se solidificaría en los tubos.",
           "Condenser {} leaves at {}, below the freezing point of sulfur ({}): the sulfur would "
           "freeze in its tubes."},
    Phrase{"Con flujo dividido el NH3 del gas desviado no pasa por el horno y llega al primer "
           "convertidor sin destruir.",
           "With split flow the NH3 of the bypassed gas does not pass the furnace and reaches the "
           "first converter undestroyed."},
    Phrase{
        "La salida del convertidor {} ({}) está por debajo de su punto de rocío del azufre ({}): "
        "el azufre líquido llenaría el catalizador.",
        "The outlet of converter {} ({}) is below its sulfur dew point ({}): liquid sulfur "
        "would fill the catalyst."},
    Phrase{"La salida del convertidor {} ({}) está a menos de {} K de su punto de rocío del azufre "
           "({}).",
           "The outlet of converter {} ({}) is less than {} K from its sulfur dew point ({})."},
    Phrase{"No se halló el punto de rocío del azufre a la salida del convertidor {}.",
           "The sulfur dew point at the outlet of converter {} was not found."},
    Phrase{"La relación H2S/SO2 del gas de cola ({}) está lejos de su objetivo ({}): ajuste el "
           "aire con el analizador del gas de cola.",
           "The tail gas's H2S/SO2 ratio ({}) is far from its target ({}): trim the air with the "
           "tail-gas analyser."},
    Phrase{"sin SO2", "no SO2"},
    // A unit's name before what it says ("Convertidor 2: ..."): last, as any message holds ": ".
    Phrase{"{}: {}", "{}: {}"},
};

std::string English(std::string_view message, int depth) {
  // A piece is put into English in turn, a message within a message at most a few deep.
  if (depth > 3) return std::string(message);
  // The loop returns at the first phrase that matches, so where several phrases would match, table
  // order alone picks one.
  for (const Phrase& phrase : kPhrases) {
    // For example, "La caldera enfría el gas, de 600 K a 450 K." gives the pieces "enfría", "600
    // K" and "450 K". The first comes back as "cools" and the figures match nothing and stay, so
    // the result is "The boiler cools the gas, from 600 K to 450 K."
    const auto pieces = Match(phrase.Spanish, message);
    if (!pieces) continue;
    std::string said;
    std::string_view english = phrase.English;
    // Each piece fills the next "{}" of the English form in the order the pieces came, which is
    // why each English form keeps its holes in the Spanish order.
    for (const std::string_view piece : *pieces) {
      const std::size_t hole = english.find("{}");
      said += english.substr(0, hole);
      // A piece is matched against the whole table again, so a hole can hold a unit's name, a verb
      // or a full message of its own.
      said += English(piece, depth + 1);
      english.remove_prefix(hole + 2);
    }
    // The English words after the last hole close the sentence.
    return said += english;
  }
  // No phrase matched, whether it is a figure, a name or an unknown message, so the text is kept
  // as given.
  return std::string(message);
}

}  // namespace

std::string Say(std::string_view message, Language language) {
  // The core's messages are already Spanish, so they pass unchanged. Any other language gets the
  // English form.
  if (language == Language::Spanish) return std::string(message);
  return English(message, 0);
}

void SayIn(FurnaceResult& result, Language language) {
  result.Message = Say(result.Message, language);
}

void SayIn(TrainResult& result, Language language) {
  // The train's result holds its own message, the furnace's, each stage's warnings, the train's
  // warnings and the stack's message. Every one is rewritten in place.
  result.Message = Say(result.Message, language);
  SayIn(result.Furnace, language);
  for (TrainStage& stage : result.Stages)
    for (std::string& warning : stage.Warnings) warning = Say(warning, language);
  // Warnings keep their codes; only their messages are translated.
  for (TrainWarning& warning : result.Warnings) warning.Message = Say(warning.Message, language);
  result.Stack.Message = Say(result.Stack.Message, language);
}

void SayIn(SulfurRecoveryUnitResult& result, Language language) {
  result.Message = Say(result.Message, language);
  // The train's overload also translates the furnace and the train's own stack. The tail-gas
  // unit's messages and this unit's stack are done here.
  SayIn(result.Train, language);
  result.TailGas.Message = Say(result.TailGas.Message, language);
  result.TailGas.Hydrogenation.Message = Say(result.TailGas.Hydrogenation.Message, language);
  result.TailGas.Absorber.Message = Say(result.TailGas.Absorber.Message, language);
  result.Stack.Message = Say(result.Stack.Message, language);
}

}  // namespace tav
