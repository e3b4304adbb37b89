#pragma once
// Public header of the physics folder. Hydrocarbon combustion, the sulfur dew point and
// enthalpies.

#include <cstdint>

#include "model/catalogue.hpp"
#include "model/trace_log.hpp"
#include "numerics/UNumera.hpp"
#include "physics/enthalpy.hpp"
#include "physics/water_steam.hpp"

namespace tav {

// Moles of O2 needed to burn the hydrocarbons (species 15..24) completely.
double OxygenDemand(Composition composition);

// Burns the hydrocarbons of `feed` to CO2 and H2O with its O2. Status 1 burnt; -1 when the O2 is
// short of the demand (entry written to the message log, `burnt` an unchanged copy of the feed).
void BurnHydrocarbons(Composition feed, Composition& burnt, int32_t& status, LineSink& messageLog);

// Vapour pressure of liquid sulfur in atm at T in K.
double SulfurVaporPressure(double temperatureK);
double DewPointResidual(double temperatureK, double pressureAtm, double ratio);

// Sulfur dew point in K, or 0 when the secant search does not converge. `sulfurRatio` is set
// before the search starts. A composition whose non-sulfur part sums to 0 is a division by zero
// (NumericFailure).
double SulfurDewPoint(Composition composition, double& sulfurRatio, double pressureAtm);

}  // namespace tav
