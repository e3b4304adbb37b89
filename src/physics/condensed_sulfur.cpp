// The enthalpy of condensed sulfur from the NASA Glenn records S(a), S(b) and S(L) (Gurvich 1989,
// data/nasa-glenn-subset.inp): their 9-term polynomials, interval by interval.

#include <array>
#include <cmath>

#include "physics/enthalpy.hpp"

namespace tav {
namespace {

// The records' gas constant, J/(mol K).
constexpr double kRecordGasConstant = 8.314510;

// One temperature interval of a record: from `lowK` up, a1..a7 and b1 of
// H/RT = -a1/T^2 + a2 ln T / T + a3 + a4 T/2 + a5 T^2/3 + a6 T^3/4 + a7 T^4/5 + b1/T.
struct Interval {
  double lowK;
  std::array<double, 8> a;
};

// Alpha (orthorhombic) below 368.3 K, beta (monoclinic) to the melting point at 388.36 K, then the
// liquid's five intervals; the record's lowest interval starts at 300 K and is used below it too.
constexpr std::array<Interval, 7> kCondensedSulfur{{
    {0.0,
     {-1.035710779e+04, 0.0, 1.866766938e+00, 4.256140250e-03, -3.265252270e-06, 0.0, 0.0,
      -7.516389580e+02}},
    {368.3, {0.0, 0.0, 2.080514131e+00, 2.440879557e-03, 0.0, 0.0, 0.0, -6.852714730e+02}},
    {388.36,
     {-6.366550765e+07, 0.0, 2.376860693e+03, -7.888076026e+00, 7.376076522e-03, 0.0, 0.0,
      -6.356594920e+05}},
    {428.15,
     {0.0, 0.0, 6.928522306e+03, -3.254655981e+01, 3.824448176e-02, 0.0, 0.0, -9.832222680e+05}},
    {432.25,
     {0.0, 0.0, 1.649945697e+02, -6.843534977e-01, 7.315907973e-04, 0.0, 0.0, -2.638846929e+04}},
    {453.15,
     {1.972984578e+06, 0.0, -2.441009753e+01, 6.090352889e-02, -3.744069103e-05, 0.0, 0.0,
      1.113013440e+04}},
    {717.0, {0.0, 0.0, 3.848693429e+00, 0.0, 0.0, 0.0, 0.0, -8.284589830e+02}},
}};

}  // namespace

double CondensedSulfurEnthalpy(double temperatureK) {
  std::size_t k = 0;
  while (k + 1 < kCondensedSulfur.size() && temperatureK >= kCondensedSulfur[k + 1].lowK) ++k;
  const auto& a = kCondensedSulfur[k].a;
  const double t = temperatureK;
  const double hOverRT = -a[0] / (t * t) + a[1] * std::log(t) / t + a[2] + a[3] * t / 2 +
                         a[4] * t * t / 3 + a[5] * t * t * t / 4 + a[6] * t * t * t * t / 5 +
                         a[7] / t;
  return kRecordGasConstant * 1e-3 * t * hOverRT;
}

}  // namespace tav
