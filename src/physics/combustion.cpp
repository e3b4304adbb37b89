// Complete combustion of the hydrocarbons of a feed to CO2 and H2O before the equilibrium.

#include <cstdint>

#include "physics/UFisica.hpp"

namespace tav {
namespace {

// CxHy + (x + y/4) O2 -> x CO2 + y/2 H2O, per mole of species 15..24.
struct BurnCoefficients {
  double Oxygen, Water, CarbonDioxide;
};
constexpr Array1<BurnCoefficients, 10> kBurn{{{
    {2.0, 2.0, 1.0},  // CH4
    {3.0, 2.0, 2.0},  // C2H4
    {3.5, 3.0, 2.0},  // C2H6
    {4.5, 3.0, 3.0},  // C3H6
    {5.0, 4.0, 3.0},  // C3H8
    {6.0, 4.0, 4.0},  // C4H8
    {6.5, 5.0, 4.0},  // iC4H10
    {6.5, 5.0, 4.0},  // nC4H10
    {8.0, 6.0, 5.0},  // iC5H12
    {8.0, 6.0, 5.0},  // nC5H12
}}};

const BurnCoefficients& CoefficientsOf(int species) {
  return kBurn[species - kFirstHydrocarbon + 1];
}

}  // namespace

double OxygenDemand(Composition composition) {
  double demand = 0.0;
  for (int s = kFirstHydrocarbon; s <= kSpeciesCount; ++s)
    demand = (XReal(demand) + XReal(composition[s]) * CoefficientsOf(s).Oxygen).ToDouble();
  return demand;
}

void BurnHydrocarbons(Composition feed, Composition& burnt, int32_t& status, LineSink& messageLog) {
  status = 1;
  burnt = feed;
  const double demand = OxygenDemand(feed);
  if (XReal(demand) > XReal(feed[sp::O2])) {
    WriteErrorEntry(messageLog, ErrorEntry::InsufficientOxygen);
    status = -1;
    return;
  }
  double water = 0.0;
  double carbonDioxide = 0.0;
  for (int s = kFirstHydrocarbon; s <= kSpeciesCount; ++s)
    water = (XReal(water) + XReal(feed[s]) * CoefficientsOf(s).Water).ToDouble();
  for (int s = kFirstHydrocarbon; s <= kSpeciesCount; ++s)
    carbonDioxide =
        (XReal(carbonDioxide) + XReal(feed[s]) * CoefficientsOf(s).CarbonDioxide).ToDouble();
  burnt[sp::O2] = (XReal(feed[sp::O2]) - demand).ToDouble();
  burnt[sp::H2O] = (XReal(feed[sp::H2O]) + water).ToDouble();
  burnt[sp::CO2] = (XReal(feed[sp::CO2]) + carbonDioxide).ToDouble();
  for (int s = kFirstHydrocarbon; s <= kSpeciesCount; ++s) burnt[s] = 0.0;
}

}  // namespace tav
