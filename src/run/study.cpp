// Uncertainty studies: Python's generator and spreads, the samples, percentiles and one sample's
// train.

#include "run/study.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>

#include "claus/claus_train.hpp"
#include "claus/tail_gas_unit.hpp"
#include "model/errors.hpp"
#include "model/trace_log.hpp"
#include "run/case_file.hpp"
#include "run/plant_flows.hpp"
#include "run/results_csv.hpp"
#include "run/train_settings.hpp"

namespace tav {
namespace {

// kStateSize is the number of state words and kShift the offset that Twist pairs each word with;
// both must stay as they are to reproduce Python's sequence for a given seed.
constexpr std::size_t kStateSize = 624;
constexpr std::size_t kShift = 397;

// The species sections of a case, where a species left out is 0.
constexpr std::string_view kSpeciesSections[] = {"feed", "restrictions"};

// Splits on every dot with no escaping: "feed.H2S" gives {"feed", "H2S"}, "a..b" gives {"a", "",
// "b"} and "" gives one empty key, which CheckPath then rejects.
std::vector<std::string> KeysOf(const std::string& path) {
  std::vector<std::string> keys;
  std::size_t start = 0;
  while (true) {
    const std::size_t dot = path.find('.', start);
    keys.push_back(path.substr(start, dot == std::string::npos ? std::string::npos : dot - start));
    if (dot == std::string::npos) break;
    start = dot + 1;
  }
  return keys;
}

void CheckPath(const std::string& path) {
  bool sound = !path.empty();
  for (const std::string& key : KeysOf(path)) sound = sound && !key.empty();
  if (!sound)
    throw BadInput("a case key path such as \"feed.H2S\" is needed, not " + QuoteName(path));
}

// Formats a number through the same DescribeValue used for JSON values, so error messages show
// numbers and other values alike.
std::string Shown(double value) {
  return DescribeValue(CaseJson(value));
}

// Puts `value` at `path`, adding the objects a path lacks.
void SetAt(CaseJson& problem, const std::vector<std::string>& keys, const std::string& path,
           double value) {
  // Every key but the last must lead to an object: a missing one is created empty and an existing
  // non-object fails. With a single key the value lands directly in problem, which DrawSamples has
  // already checked is an object. For example, "feed.H2S" on a case without "feed" first creates
  // feed as {}.
  CaseJson* node = &problem;
  for (std::size_t i = 0; i + 1 < keys.size(); ++i) {
    if (!node->contains(keys[i])) (*node)[keys[i]] = CaseJson::object();
    node = &(*node)[keys[i]];
    if (!node->is_object())
      throw BadInput(QuoteName(path) + ": " + QuoteName(keys[i]) + " is not an object in the case");
  }
  (*node)[keys.back()] = value;
}

// A missing key, a non-number and a non-finite number all give no value, so a figure is either
// usable or absent, never NaN.
std::optional<double> FigureAt(const PlantJson& document, std::string_view key) {
  const auto found = document.find(key);
  if (found == document.end() || !found->is_number()) return std::nullopt;
  const double value = found->get<double>();
  if (!std::isfinite(value)) return std::nullopt;
  return value;
}

}  // namespace

// ---- Python's random.Random: MT19937 seeded by init_by_array with the seed's 32-bit words.

StudyRandom::StudyRandom(std::uint64_t seed) {
  // The 64-bit seed is split into its low and high 32-bit words. The high word joins the key only
  // when it is non-zero, so a seed below 2^32 gives a one-word key.
  std::uint32_t key[2] = {static_cast<std::uint32_t>(seed), static_cast<std::uint32_t>(seed >> 32)};
  const std::size_t length = (seed >> 32) != 0 ? 2 : 1;
  state_[0] = 19650218U;
  for (std::size_t i = 1; i < kStateSize; ++i)
    state_[i] =
        1812433253U * (state_[i - 1] ^ (state_[i - 1] >> 30)) + static_cast<std::uint32_t>(i);
  std::size_t i = 1, j = 0;
  // Runs max(624, key length) steps, cycling through the key; when i passes the last word it wraps
  // back to 1, and word 0 is copied from the end.
  for (std::size_t k = std::max(kStateSize, length); k > 0; --k) {
    state_[i] = (state_[i] ^ ((state_[i - 1] ^ (state_[i - 1] >> 30)) * 1664525U)) + key[j] +
                static_cast<std::uint32_t>(j);
    ++i;
    ++j;
    if (i >= kStateSize) {
      state_[0] = state_[kStateSize - 1];
      i = 1;
    }
    if (j >= length) j = 0;
  }
  for (std::size_t k = kStateSize - 1; k > 0; --k) {
    state_[i] = (state_[i] ^ ((state_[i - 1] ^ (state_[i - 1] >> 30)) * 1566083941U)) -
                static_cast<std::uint32_t>(i);
    ++i;
    if (i >= kStateSize) {
      state_[0] = state_[kStateSize - 1];
      i = 1;
    }
  }
  // Setting the top bit of word 0 keeps the state from being all zeros. Leaving index_ at
  // kStateSize makes the first Next twist before it reads anything.
  state_[0] = 0x80000000U;
  index_ = kStateSize;
}

// Renews all 624 words in place. Where k + kShift passes the end, the modulo reads words already
// renewed in this pass, as the generator defines.
void StudyRandom::Twist() {
  constexpr std::uint32_t kMatrix = 0x9908b0dfU, kUpper = 0x80000000U, kLower = 0x7fffffffU;
  for (std::size_t k = 0; k < kStateSize; ++k) {
    const std::uint32_t y = (state_[k] & kUpper) | (state_[(k + 1) % kStateSize] & kLower);
    state_[k] = state_[(k + kShift) % kStateSize] ^ (y >> 1) ^ ((y & 1U) != 0 ? kMatrix : 0U);
  }
  index_ = 0;
}

std::uint32_t StudyRandom::Next() {
  // Twists once every 624 outputs, then tempers the raw word with the generator's fixed shifts and
  // masks.
  if (index_ >= kStateSize) Twist();
  std::uint32_t y = state_[index_++];
  y ^= y >> 11;
  y ^= (y << 7) & 0x9d2c5680U;
  y ^= (y << 15) & 0xefc60000U;
  y ^= y >> 18;
  return y;
}

double StudyRandom::Random() {
  // a keeps 27 bits and b keeps 26 bits, so a·67108864 + b stays below 9007199254740992 and the
  // scaled result lies in [0, 1).
  const double a = static_cast<double>(Next() >> 5), b = static_cast<double>(Next() >> 6);
  return (a * 67108864.0 + b) * (1.0 / 9007199254740992.0);
}

// Kinderman and Monahan's ratio method, as normalvariate draws it.
double StudyRandom::Normal(double mean, double sd) {
  static const double kMagic = 4.0 * std::exp(-0.5) / std::sqrt(2.0);
  double z = 0.0;
  while (true) {
    const double u1 = Random();
    // u2 is 1 − Random(), so it lies in (0, 1] and both the division and the log are defined. A
    // pair that fails the test is redrawn, so one call uses a variable, even number of draws.
    const double u2 = 1.0 - Random();
    z = kMagic * (u1 - 0.5) / u2;
    if (z * z / 4.0 <= -std::log(u2)) break;
  }
  // A standard deviation of 0 returns exactly the mean.
  return mean + z * sd;
}

double StudyRandom::Uniform(double low, double high) {
  return low + (high - low) * Random();
}

double StudyRandom::Triangular(double low, double high, double mode) {
  // The draw comes before the check for equal bounds, so a degenerate spread still uses one number
  // and every later spread gets the same draws it would otherwise.
  double u = Random();
  if (high == low) return low;
  double c = (mode - low) / (high - low);
  // Past the mode the draw is mirrored: u and c are reflected and the bounds swapped, sampling
  // from high downward. For example, with low 0, high 10 and mode 5, u = 0.5 is not past c = 0.5
  // and gives 0 + 10·√0.25 = 5.
  if (u > c) {
    u = 1.0 - u;
    c = 1.0 - c;
    std::swap(low, high);
  }
  return low + (high - low) * std::sqrt(u * c);
}

// ---- Spreads and samples

void CheckSpread(const Spread& spread) {
  // Each kind checks only its own fields. Finiteness is tested first, so the ordering comparisons
  // never see NaN. A zero standard deviation and equal bounds are both accepted.
  CheckPath(spread.Path);
  const std::string name = QuoteName(spread.Path);
  switch (spread.Kind) {
    case SpreadKind::Normal:
      if (!std::isfinite(spread.Sd))
        throw BadInput("the standard deviation of " + name + " must be a finite number, not " +
                       Shown(spread.Sd));
      if (spread.Sd < 0.0)
        throw BadInput("the standard deviation of " + name + " must not be negative, not " +
                       Shown(spread.Sd));
      return;
    case SpreadKind::Uniform:
      if (!std::isfinite(spread.Low) || !std::isfinite(spread.High))
        throw BadInput("the uniform spread of " + name + " takes finite bounds");
      if (spread.Low > spread.High)
        throw BadInput("the uniform spread of " + name + " must have its lower bound (" +
                       Shown(spread.Low) + ") at most its upper bound (" + Shown(spread.High) +
                       ")");
      return;
    case SpreadKind::Triangular:
      if (!std::isfinite(spread.Low) || !std::isfinite(spread.Mode) || !std::isfinite(spread.High))
        throw BadInput("the triangular spread of " + name + " takes finite numbers");
      if (!(spread.Low <= spread.Mode && spread.Mode <= spread.High))
        throw BadInput("the triangular spread of " + name + " must be in rising order (lower " +
                       Shown(spread.Low) + ", mode " + Shown(spread.Mode) + ", upper " +
                       Shown(spread.High) + ")");
      return;
  }
}

std::vector<Spread> SpreadsOf(const CaseJson& spreads) {
  if (!spreads.is_object())
    throw BadInput("the spreads must be an object of key paths, not " + DescribeValue(spreads));
  std::vector<Spread> read;
  // Each member maps one path to a one-member object that names the kind, as in {"feed.H2S":
  // {"uniform": [1, 2]}}. Spreads come out in the order items() yields them, and that order sets
  // the order of draws in DrawSamples.
  for (const auto& [path, given] : spreads.items()) {
    CheckPath(path);
    const std::string name = QuoteName(path);
    if (!given.is_object() || given.size() != 1)
      throw BadInput("the spread of " + name +
                     " must be one of {\"normal\": sd}, {\"uniform\": [low, high]}, "
                     "{\"triangular\": [low, mode, high]}, not " +
                     DescribeValue(given));
    const std::string kind = given.begin().key();
    const CaseJson& values = given.begin().value();
    Spread spread;
    spread.Path = path;
    const auto number = [&](const CaseJson& value) {
      if (!value.is_number())
        throw BadInput("the " + kind + " spread of " + name + " takes numbers, not " +
                       DescribeValue(value));
      return value.get<double>();
    };
    const auto numbers = [&](std::size_t size) {
      if (!values.is_array() || values.size() != size)
        throw BadInput("the " + kind + " spread of " + name + " takes " + std::to_string(size) +
                       " numbers, not " + DescribeValue(values));
      std::vector<double> list;
      for (const CaseJson& value : values) list.push_back(number(value));
      return list;
    };
    if (kind == "normal") {
      spread.Kind = SpreadKind::Normal;
      // number() receives the whole value, so a normal spread takes a bare number, not an array.
      spread.Sd = number(values);
    } else if (kind == "uniform") {
      spread.Kind = SpreadKind::Uniform;
      const std::vector<double> bounds = numbers(2);
      spread.Low = bounds[0];
      spread.High = bounds[1];
    } else if (kind == "triangular") {
      spread.Kind = SpreadKind::Triangular;
      const std::vector<double> bounds = numbers(3);
      spread.Low = bounds[0];
      spread.Mode = bounds[1];
      spread.High = bounds[2];
    } else {
      throw BadInput("unknown spread " + QuoteName(kind) + " for " + name +
                     " (normal, uniform or triangular)");
    }
    CheckSpread(spread);
    read.push_back(spread);
  }
  return read;
}

std::optional<double> CaseValueAt(const CaseJson& problem, const std::string& path) {
  const std::vector<std::string> keys = KeysOf(path);
  const CaseJson* node = &problem;
  for (const std::string& key : keys) {
    // A missing key, or a non-object on the way, ends the walk. Only a path of exactly two keys
    // under feed or restrictions counts as 0: an absent "feed.H2S" gives 0, but an absent
    // "pressure" gives no value.
    if (!node->is_object() || !node->contains(key)) {
      const bool species =
          keys.size() == 2 && std::find(std::begin(kSpeciesSections), std::end(kSpeciesSections),
                                        keys[0]) != std::end(kSpeciesSections);
      if (species) return 0.0;  // a species left out is 0
      return std::nullopt;
    }
    node = &node->at(key);
  }
  // A key that exists but holds a non-number or a non-finite number throws instead of returning no
  // value.
  if (!node->is_number() || !std::isfinite(node->get<double>()))
    throw BadInput("the case's " + QuoteName(path) + " must be a finite number, not " +
                   DescribeValue(*node));
  return node->get<double>();
}

std::vector<CaseJson> DrawSamples(const CaseJson& base, std::span<const Spread> spreads, int count,
                                  std::uint64_t seed) {
  if (count < 0)
    throw BadInput("the number of samples must be at least 0, not " + std::to_string(count));
  if (!base.is_object()) throw BadInput("the case must be a JSON object, not " + base.dump());
  struct Draw {
    const Spread* From;
    std::vector<std::string> Keys;
    double Mean = 0.0;
  };
  std::vector<Draw> draws;
  for (const Spread& spread : spreads) {
    CheckSpread(spread);
    // Each Draw keeps a pointer into spreads, which stays valid for the whole call, and splits its
    // keys once here rather than once per sample.
    Draw draw{&spread, KeysOf(spread.Path)};
    // Only normal spreads read the base case, drawing around the value it gives; uniform and
    // triangular values ignore the case's own value.
    if (spread.Kind == SpreadKind::Normal) {
      const std::optional<double> mean = CaseValueAt(base, spread.Path);
      if (!mean)
        throw BadInput("a normal spread on " + QuoteName(spread.Path) +
                       " needs the case to give its value");
      draw.Mean = *mean;
    }
    draws.push_back(std::move(draw));
  }
  // A path through a value that is not an object fails on the first sample, before any is kept.
  StudyRandom random(seed);
  std::vector<CaseJson> samples;
  samples.reserve(static_cast<std::size_t>(count));
  // Draws run in spread order within each sample, so the same seed, base and spreads reproduce the
  // same samples, while reordering the spreads changes the numbers each one gets. A count of 0
  // yields an empty list.
  for (int n = 0; n < count; ++n) {
    // Each sample starts as a full copy of base, so paths without a spread keep their base values.
    CaseJson sample = base;
    for (const Draw& draw : draws) {
      const Spread& spread = *draw.From;
      double value = 0.0;
      switch (spread.Kind) {
        case SpreadKind::Normal:
          value = random.Normal(draw.Mean, spread.Sd);
          break;
        case SpreadKind::Uniform:
          value = random.Uniform(spread.Low, spread.High);
          break;
        case SpreadKind::Triangular:
          value = random.Triangular(spread.Low, spread.High, spread.Mode);
          break;
      }
      SetAt(sample, draw.Keys, spread.Path, value);
    }
    samples.push_back(std::move(sample));
  }
  return samples;
}

// ---- Percentiles and figures

double Percentile(std::span<const double> ascending, double level) {
  if (ascending.empty()) return std::nan("");
  // Interpolates linearly between neighbours of the sorted values. With 10 values, the 5th
  // percentile sits at position 0.45 and gives a[0] + 0.45·(a[1] − a[0]). highIndex is clamped, so
  // level 100 reads the last value.
  const double position = static_cast<double>(ascending.size() - 1) * level / 100.0;
  const double low = std::floor(position);
  const auto lowIndex = static_cast<std::size_t>(low);
  const std::size_t highIndex = std::min(lowIndex + 1, ascending.size() - 1);
  return ascending[lowIndex] + (ascending[highIndex] - ascending[lowIndex]) * (position - low);
}

StudyPercentiles PercentilesOf(std::vector<double> values) {
  // Non-finite values are dropped before sorting, and the count returned covers only the finite
  // values left; if none are left, every percentile is NaN.
  std::erase_if(values, [](double value) { return !std::isfinite(value); });
  std::sort(values.begin(), values.end());
  return {Percentile(values, 5), Percentile(values, 50), Percentile(values, 95),
          static_cast<int>(values.size())};
}

StudyFigures FiguresOf(const PlantJson& result) {
  StudyFigures figures;
  if (!result.is_object()) return figures;
  figures.Recovery = FigureAt(result, "recovery");
  // A stage whose unit is "furnace" overrides the top-level adiabatic temperature, even when that
  // stage lacks temperature_out_K; only the first such stage is read.
  std::optional<double> furnace = FigureAt(result, "adiabatic_temperature_K");
  if (const auto stages = result.find("stages"); stages != result.end() && stages->is_array()) {
    for (const PlantJson& stage : *stages) {
      if (stage.is_object() && stage.value("unit", std::string()) == "furnace") {
        furnace = FigureAt(stage, "temperature_out_K");
        break;
      }
    }
  }
  const auto status = result.find("status");
  // The furnace temperature is kept only when status is the integer 1; recovery and the stack
  // figures are kept whatever the status.
  if (status != result.end() && status->is_number_integer() && status->get<int>() == 1)
    figures.FurnaceTemperatureK = furnace;
  if (const auto stack = result.find("stack"); stack != result.end() && stack->is_object()) {
    figures.StackSO2PpmvDry = FigureAt(*stack, "so2_ppmv_dry");
    figures.StackSO2KgPerH = FigureAt(*stack, "so2_kg_h");
  }
  return figures;
}

// ---- One sample

PlantJson StudyTrain(const DataBank& bank, const CaseJson& sample) {
  // The sample is dumped and parsed back through ParseCase, so it passes the same checks as a case
  // file named "case". Trace output goes to NullSink objects, and a numeric failure is rethrown
  // with "Claus train" attached.
  const Case problem = ParseCase(sample.dump(), "case");
  const FurnaceSettings furnace = FurnaceSettingsOf(problem, "case");
  const TrainConditions conditions =
      TrainConditionsOf(problem, furnace, TrainSettingsOf(problem, "case"));
  const FlowSettings flows = FlowSettingsOf(problem, "case");
  NullSink viewer, messages;
  EquilibriumSolver solver(bank, TraceFiles{viewer, messages});
  TrainResult result;
  try {
    result = ClausTrain(solver, CoreFeed(problem, flows), conditions);
  } catch (const NumericFailure& failure) {
    throw failure.In("Claus train");
  }
  return TrainJson(result, conditions, flows);
}

// Sets up the same conditions as StudyTrain plus the tail-gas conditions, then adds the unit's
// keys on top of the train's JSON.
PlantJson StudyUnit(const DataBank& bank, const CaseJson& sample) {
  const Case problem = ParseCase(sample.dump(), "case");
  const FurnaceSettings furnace = FurnaceSettingsOf(problem, "case");
  const TrainConditions conditions =
      TrainConditionsOf(problem, furnace, TrainSettingsOf(problem, "case"));
  const TailGasConditions tailGas = TailGasConditionsOf(TgtuSettingsOf(problem, "case"));
  const FlowSettings flows = FlowSettingsOf(problem, "case");
  NullSink viewer, messages;
  EquilibriumSolver solver(bank, TraceFiles{viewer, messages});
  SulfurRecoveryUnitResult unit;
  try {
    unit = SulfurRecoveryUnit(solver, CoreFeed(problem, flows), conditions, tailGas);
  } catch (const NumericFailure& failure) {
    throw failure.In("sulfur recovery unit");
  }
  PlantJson document = TrainJson(unit.Train, conditions, flows);
  AddUnitKeys(document, unit, flows.Unit);
  return document;
}

StudyOutcome RunStudySample(const DataBank& bank, const CaseJson& sample, StudyCommand command) {
  StudyOutcome outcome;
  // Input, I/O and numeric failures become exit codes 2, 3 and 4 with their message, so a study
  // can go on past a bad sample; any other exception propagates. When the call fails, Result and
  // Figures are not assigned.
  try {
    outcome.Result =
        command == StudyCommand::Unit ? StudyUnit(bank, sample) : StudyTrain(bank, sample);
    outcome.Figures = FiguresOf(outcome.Result);
  } catch (const BadInput& failure) {
    outcome.Exit = 2;
    outcome.Error = failure.what();
  } catch (const IoError& failure) {
    outcome.Exit = 3;
    outcome.Error = failure.what();
  } catch (const NumericFailure& failure) {
    outcome.Exit = 4;
    outcome.Error = failure.what();
  }
  return outcome;
}

StudyHistogram HistogramOf(std::span<const double> values, int bins) {
  StudyHistogram histogram;
  std::vector<double> finite;
  for (const double value : values)
    if (std::isfinite(value)) finite.push_back(value);
  // Non-finite values are ignored. With none left, or with fewer than 1 bin, the histogram is
  // returned as constructed.
  if (finite.empty() || bins < 1) return histogram;
  const auto [least, greatest] = std::minmax_element(finite.begin(), finite.end());
  histogram.Low = *least;
  // When all values are equal there is a single bin holding them all, and Width is left unset.
  if (*greatest == *least) {
    histogram.Counts = {static_cast<int>(finite.size())};
    return histogram;
  }
  histogram.Width = (*greatest - *least) / bins;
  histogram.Counts.assign(static_cast<std::size_t>(bins), 0);
  for (const double value : finite) {
    // The greatest value falls at index bins and is clamped into the last bin. For example, the
    // range 0 to 10 over 5 bins gives width 2, and 10 maps to 5, then to 4.
    const auto bin = static_cast<int>((value - histogram.Low) / histogram.Width);
    ++histogram.Counts[static_cast<std::size_t>(std::clamp(bin, 0, bins - 1))];
  }
  return histogram;
}

namespace {

// Takes an optional so it serves the figure fields. std::to_chars writes the shortest form that
// reads back to the same double, whatever the locale.
std::string CsvNumber(std::optional<double> value) {
  if (!value || !std::isfinite(*value)) return {};
  char buffer[40];
  const auto written = std::to_chars(buffer, buffer + sizeof buffer, *value);
  return std::string(buffer, written.ptr);
}

}  // namespace

std::string StudyCsv(std::span<const Spread> spreads, std::span<const CaseJson> samples,
                     std::span<const StudyOutcome> outcomes, std::span<const int> rows) {
  std::string csv = "sample";
  for (const Spread& spread : spreads) {
    csv += ',';
    csv += CsvText(spread.Path);
  }
  csv += ",exit,status,recovery,furnace_temperature_K,stack_so2_ppmv_dry,stack_so2_kg_h,error\n";
  // rows lists the sample indices to write, in the order to write them; the sample column shows
  // index + 1, so the first sample reads 1.
  for (const int row : rows) {
    const auto index = static_cast<std::size_t>(row);
    csv += std::to_string(row + 1);
    for (const Spread& spread : spreads) {
      std::optional<double> value;
      try {
        // A sampled path whose value is not a finite number gives an empty field instead of
        // stopping the table.
        value = CaseValueAt(samples[index], spread.Path);
      } catch (const BadInput&) {
        value.reset();
      }
      // Appended piece by piece: g++ 12 warns falsely (-Wrestrict) on "," + std::string at -O3.
      csv += ',';
      csv += CsvNumber(value);
    }
    const StudyOutcome& outcome = outcomes[index];
    std::string status;
    // The status field is filled only for a sample with exit 0 whose result holds an integer
    // status; otherwise it is empty.
    if (const auto found = outcome.Result.find("status");
        outcome.Exit == 0 && found != outcome.Result.end() && found->is_number_integer())
      status = std::to_string(found->get<int>());
    const StudyFigures& figures = outcome.Figures;
    // The error text goes through CsvText because a message may hold commas or quotes; the numeric
    // fields need no quoting.
    for (const std::string& field :
         {std::to_string(outcome.Exit), status, CsvNumber(figures.Recovery),
          CsvNumber(figures.FurnaceTemperatureK), CsvNumber(figures.StackSO2PpmvDry),
          CsvNumber(figures.StackSO2KgPerH), CsvText(outcome.Error)}) {
      csv += ',';
      csv += field;
    }
    csv += '\n';
  }
  return csv;
}

}  // namespace tav
