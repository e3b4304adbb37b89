#include "model/problem_state.hpp"

namespace tav {

Composition DefaultFeed() {
  Composition feed{};
  feed[sp::H2S] = 212.3535;
  feed[sp::SO2] = 58.2965;
  feed[sp::H2O] = 249.061;
  feed[sp::CO] = 0.0005;
  feed[sp::CO2] = 6.946;
  feed[sp::NH3] = 0.418;
  feed[sp::H2] = 0.88;
  feed[sp::N2] = 719.941;
  feed[sp::O2] = 47.6518;
  return feed;
}

void ProblemState::SetDefaults() {
  Feed = DefaultFeed();
  Restrictions.Fill(0.0);
  SpecifiedPressure = 1.0;
  SpecifiedTemperature = 1273.15;  // 1000 °C
}

}  // namespace tav
