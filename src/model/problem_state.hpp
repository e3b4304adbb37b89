#pragma once

#include "model/catalogue.hpp"

namespace tav {

// The problem the main window keeps between calculation runs. One instance, shared by reference
// between the main window, the editor and the run.
struct ProblemState {
  Composition Feed{};
  RestrictionAmounts Restrictions{};
  double SpecifiedPressure = 0.0;     // atm
  double SpecifiedTemperature = 0.0;  // °C as a default, K during and after a run
  double MinimumTemperature = 0.0;    // K; 0 until a minimum search converges
  Composition MinimumComposition{};
  Composition FinalComposition{};

  // The defaults set when the main window is created: Feed, Restrictions, pressure, temperature.
  void SetDefaults();
};

// The default furnace feed (moles).
Composition DefaultFeed();

}  // namespace tav
