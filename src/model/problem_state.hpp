#pragma once
// The problem a calculation starts from and the figures it leaves.

#include "model/catalogue.hpp"

namespace tav {

// The problem of a front end: what the main window keeps between calculation runs (one instance,
// shared by reference with the editor and the run), or what a problem file holds.
struct ProblemState {
  Composition Feed{};
  RestrictionAmounts Restrictions{};
  double SpecifiedPressure = 0.0;     // atm
  double SpecifiedTemperature = 0.0;  // K
  double MinimumTemperature = 0.0;    // K; 0 when the last search did not converge
  Composition MinimumComposition{};
  Composition FinalComposition{};

  // The defaults set when the main window is created: Feed, Restrictions, pressure, temperature.
  void SetDefaults();
};

// The default furnace feed (moles).
Composition DefaultFeed();

}  // namespace tav
