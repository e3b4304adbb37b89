#pragma once
// Uncertainty studies: cases drawn around a base case from spreads on its values, each run through
// the train, and the percentiles of the figures. The generator and the three spreads draw exactly
// what Python's random.Random(seed) draws (Mersenne Twister, normalvariate, uniform, triangular),
// so that a study in the window, on the command line's module or in a script that draws its own
// samples with Python gives the same cases for the same seed.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "model/data_bank.hpp"
#include "run/case_json.hpp"
#include "run/plant_json.hpp"

namespace tav {

// Python's random.Random seeded with a whole number (its absolute value, below 2^64).
class StudyRandom {
 public:
  explicit StudyRandom(std::uint64_t seed);

  double Random();  // [0, 1), 53 random bits
  double Normal(double mean, double sd);
  double Uniform(double low, double high);
  double Triangular(double low, double high, double mode);

 private:
  std::uint32_t Next();
  void Twist();
  std::array<std::uint32_t, 624> state_{};
  std::size_t index_ = 624;
};

enum class SpreadKind { Normal, Uniform, Triangular };

// A spread on the value at a case key path ("feed.H2S", "inlet_temperature_C",
// "train.boiler_C"): normal with standard deviation Sd around the case's value, uniform from Low
// to High, triangular from Low to High with its mode at Mode.
struct Spread {
  std::string Path;
  SpreadKind Kind = SpreadKind::Normal;
  double Sd = 0.0;
  double Low = 0.0;
  double Mode = 0.0;
  double High = 0.0;
  friend bool operator==(const Spread&, const Spread&) = default;
};

// BadInput naming the path: an empty path or key, a standard deviation negative or not finite,
// bounds not finite or not in rising order (low <= mode <= high).
void CheckSpread(const Spread& spread);

// Spreads as a study's JSON gives them, in order: {"feed.H2S": {"normal": 3.0},
// "feed.CO2": {"uniform": [3.0, 7.0]}, "inlet_temperature_C": {"triangular": [20, 25, 40]}}.
// BadInput naming the path for anything else.
std::vector<Spread> SpreadsOf(const CaseJson& spreads);

// The value at a key path of a case; a feed or restriction species left out is 0. Empty when the
// case does not give it; BadInput when it is not a finite number.
std::optional<double> CaseValueAt(const CaseJson& problem, const std::string& path);

// `count` copies of `base`, each with the value at every spread's path drawn from its spread: one
// generator seeded with `seed`, sample after sample, the spreads in order within a sample. Keys
// missing on a path are added. BadInput (before anything is drawn) for a bad spread, a normal
// spread on a value the case does not give, or a path through a value that is not an object.
std::vector<CaseJson> DrawSamples(const CaseJson& base, std::span<const Spread> spreads, int count,
                                  std::uint64_t seed);

// The percentile `level` (0 to 100) of values in rising order, linear between ranks; NaN for none.
double Percentile(std::span<const double> ascending, double level);

struct StudyPercentiles {
  double P5 = 0.0;
  double P50 = 0.0;
  double P95 = 0.0;
  int Count = 0;  // how many values they are of
};

// The 5th, 50th and 95th percentiles of the finite values (in any order); NaN with Count 0 for
// none.
StudyPercentiles PercentilesOf(std::vector<double> values);

// The figures a study summarises, from a train's result as the train command's JSON gives them:
// recovery, the furnace's outlet temperature (of a train that was computed) and the stack's SO2.
struct StudyFigures {
  std::optional<double> Recovery;
  std::optional<double> FurnaceTemperatureK;
  std::optional<double> StackSO2PpmvDry;
  std::optional<double> StackSO2KgPerH;
};
StudyFigures FiguresOf(const PlantJson& result);

// One sample's train as the train command computes a case given alone (its own train and furnace
// settings, no options): the train's JSON. BadInput for a case the command refuses (a feed drawn
// negative); a train that stops is its status in the result. The bank is only read: several
// threads may run samples on one bank at once.
PlantJson StudyTrain(const DataBank& bank, const CaseJson& sample);

// One sample's closed unit as the unit command computes a case given alone (its train, furnace
// and "tgtu" settings): the train's JSON with the unit's keys, "recovery" the overall one.
PlantJson StudyUnit(const DataBank& bank, const CaseJson& sample);

// What each sample is run through: the train ("train") or the closed unit ("unit").
enum class StudyCommand { Train, Unit };

// What became of one sample: Exit 0 with the train's result (its own status inside), or the exit
// status batch gives a calculation that could not run (2 refused input, 3 input/output, 4 numeric
// failure) with the message.
struct StudyOutcome {
  int Exit = 0;
  std::string Error;
  PlantJson Result;
  StudyFigures Figures;
};
StudyOutcome RunStudySample(const DataBank& bank, const CaseJson& sample,
                            StudyCommand command = StudyCommand::Train);

// Counts of values (the finite ones) in `bins` equal bins from the least to the greatest, the
// greatest in the last bin; a single value or equal values make one bin of width 0.
struct StudyHistogram {
  double Low = 0.0;
  double Width = 0.0;
  std::vector<int> Counts;
};
StudyHistogram HistogramOf(std::span<const double> values, int bins);

// Samples and their results as CSV (UTF-8, LF, point decimals, shortest numbers that read back the
// same): "sample" (from 1), the value at each spread's path, then "exit", "status", "recovery",
// "furnace_temperature_K", "stack_so2_ppmv_dry", "stack_so2_kg_h", "error"; a figure a result
// lacks is empty. One row per index in `rows`.
std::string StudyCsv(std::span<const Spread> spreads, std::span<const CaseJson> samples,
                     std::span<const StudyOutcome> outcomes, std::span<const int> rows);

}  // namespace tav
