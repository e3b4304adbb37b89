#pragma once
// NASA Glenn 9-term polynomials of a few species, copied from data/nasa-glenn-*.inp and evaluated
// here on their own, so that the tests check the program's enthalpies against the records rather
// than against the fit that made the data bank.

#include <array>
#include <cmath>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace tav::testing {

struct NasaSpecies {
  // Two intervals, 200/300-1000 K and 1000-6000 K: a1..a7, b1.
  std::array<double, 8> low, high;
};

// H2S, SO2, H2O, CO2, N2, O2, CH4 and nC5H12 (the records' first two intervals).
inline constexpr NasaSpecies kNasaH2S{
    {9.543808810e+03, -6.875175080e+01, 4.054921960e+00, -3.014557336e-04, 3.768497750e-06,
     -2.239358925e-09, 3.086859108e-13, -3.278457280e+03},
    {1.430040220e+06, -5.284028650e+03, 1.016182124e+01, -9.703849960e-04, 2.154003405e-07,
     -2.169695700e-11, 9.318163070e-16, 2.908696214e+04}};
inline constexpr NasaSpecies kNasaSO2{
    {-5.310842140e+04, 9.090311670e+02, -2.356891244e+00, 2.204449885e-02, -2.510781471e-05,
     1.446300484e-08, -3.369070940e-12, -4.113752080e+04},
    {-1.127640116e+05, -8.252261380e+02, 7.616178630e+00, -1.999327610e-04, 5.655631430e-08,
     -5.454316610e-12, 2.918294102e-16, -3.351308690e+04}};
inline constexpr NasaSpecies kNasaH2O{
    {-3.947960830e+04, 5.755731020e+02, 9.317826530e-01, 7.222712860e-03, -7.342557370e-06,
     4.955043490e-09, -1.336933246e-12, -3.303974310e+04},
    {1.034972096e+06, -2.412698562e+03, 4.646110780e+00, 2.291998307e-03, -6.836830480e-07,
     9.426468930e-11, -4.822380530e-15, -1.384286509e+04}};
inline constexpr NasaSpecies kNasaCO2{
    {4.943650540e+04, -6.264116010e+02, 5.301725240e+00, 2.503813816e-03, -2.127308728e-07,
     -7.689988780e-10, 2.849677801e-13, -4.528198460e+04},
    {1.176962419e+05, -1.788791477e+03, 8.291523190e+00, -9.223156780e-05, 4.863676880e-09,
     -1.891053312e-12, 6.330036590e-16, -3.908350590e+04}};
inline constexpr NasaSpecies kNasaN2{
    {2.210371497e+04, -3.818461820e+02, 6.082738360e+00, -8.530914410e-03, 1.384646189e-05,
     -9.625793620e-09, 2.519705809e-12, 7.108460860e+02},
    {5.877124060e+05, -2.239249073e+03, 6.066949220e+00, -6.139685500e-04, 1.491806679e-07,
     -1.923105485e-11, 1.061954386e-15, 1.283210415e+04}};
inline constexpr NasaSpecies kNasaO2{
    {-3.425563420e+04, 4.847000970e+02, 1.119010961e+00, 4.293889240e-03, -6.836300520e-07,
     -2.023372700e-09, 1.039040018e-12, -3.391454870e+03},
    {-1.037939022e+06, 2.344830282e+03, 1.819732036e+00, 1.267847582e-03, -2.188067988e-07,
     2.053719572e-11, -8.193467050e-16, -1.689010929e+04}};
inline constexpr NasaSpecies kNasaCH4{
    {-1.766850998e+05, 2.786181020e+03, -1.202577850e+01, 3.917619290e-02, -3.619054430e-05,
     2.026853043e-08, -4.976705490e-12, -2.331314360e+04},
    {3.730042760e+06, -1.383501485e+04, 2.049107091e+01, -1.961974759e-03, 4.727313040e-07,
     -3.728814690e-11, 1.623737207e-15, 7.532066910e+04}};
inline constexpr NasaSpecies kNasaNC5H12{
    {-2.768894625e+05, 5.834283470e+03, -3.617541480e+01, 1.533339707e-01, -1.528395882e-04,
     8.191092000e-08, -1.792327902e-11, -4.665375250e+04},
    {-2.530779286e+06, -8.972593260e+03, 4.536223260e+01, -2.626989916e-03, 3.135136419e-06,
     -5.318728940e-10, 2.886896868e-14, 1.484616529e+04}};

// H(T) in kJ/mol on the records' scale (the enthalpy of formation at 298.15 K):
// H/RT = -a1/T^2 + a2 ln T / T + a3 + a4 T/2 + a5 T^2/3 + a6 T^3/4 + a7 T^4/5 + b1/T.
inline double NasaEnthalpyKJ(const NasaSpecies& species, double t) {
  const auto& a = t <= 1000.0 ? species.low : species.high;
  const double hOverRT = -a[0] / (t * t) + a[1] * std::log(t) / t + a[2] + a[3] * t / 2 +
                         a[4] * t * t / 3 + a[5] * t * t * t / 4 + a[6] * t * t * t * t / 5 +
                         a[7] / t;
  return 8.31451e-3 * t * hOverRT;
}

// Every interval of one record of a NASA Glenn coefficient file, read here from its fixed
// columns: the records themselves, whatever the bank's fits made of them.
struct NasaRecordIntervals {
  struct Interval {
    double lowK, highK;
    std::array<double, 8> a;  // a1..a7, b1
  };
  std::vector<Interval> intervals;

  // H(T) in kJ/mol from the interval holding T (the nearest at either end).
  double EnthalpyKJ(double t) const {
    const Interval* in = &intervals.front();
    for (const Interval& i : intervals)
      if (t >= i.lowK) in = &i;
    const auto& a = in->a;
    const double hOverRT = -a[0] / (t * t) + a[1] * std::log(t) / t + a[2] + a[3] * t / 2 +
                           a[4] * t * t / 3 + a[5] * t * t * t / 4 + a[6] * t * t * t * t / 5 +
                           a[7] / t;
    return 8.31451e-3 * t * hOverRT;
  }
};

inline NasaRecordIntervals ReadNasaRecord(const std::string& path, const std::string& name) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error(path + " missing");
  const auto number = [](std::string field) {
    for (char& c : field)
      if (c == 'D') c = 'E';
    return std::stod(field);
  };
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.compare(0, name.size() + 1, name + " ") != 0) continue;
    std::getline(in, line);
    const int count = std::stoi(line.substr(0, 2));
    NasaRecordIntervals record;
    for (int k = 0; k < count; ++k) {
      std::string range, first, second;
      std::getline(in, range);
      std::getline(in, first);
      std::getline(in, second);
      NasaRecordIntervals::Interval interval{
          number(range.substr(0, 11)), number(range.substr(11, 11)), {}};
      for (std::size_t i = 0; i < 5; ++i) interval.a[i] = number(first.substr(16 * i, 16));
      interval.a[5] = number(second.substr(0, 16));
      interval.a[6] = number(second.substr(16, 16));
      interval.a[7] = number(second.substr(48, 16));
      record.intervals.push_back(interval);
    }
    return record;
  }
  throw std::runtime_error(name + ": no such record in " + path);
}

}  // namespace tav::testing
