#pragma once
// Atoms of hydrogen, sulfur, oxygen, carbon and nitrogen in the equilibrium species 1..14, written
// from their formulas: the element balances of the tests stand apart from the data bank.

#include <array>
#include <cstddef>

namespace tav::testing {

enum class Element { H, S, O, C, N };

inline constexpr std::array<std::array<int, 5>, 14> kAtoms{{{2, 1, 0, 0, 0},    // H2S
                                                            {0, 1, 2, 0, 0},    // SO2
                                                            {2, 0, 1, 0, 0},    // H2O
                                                            {0, 0, 1, 1, 0},    // CO
                                                            {0, 0, 2, 1, 0},    // CO2
                                                            {0, 1, 1, 1, 0},    // COS
                                                            {0, 2, 0, 1, 0},    // CS2
                                                            {0, 2, 0, 0, 0},    // S2
                                                            {0, 6, 0, 0, 0},    // S6
                                                            {0, 8, 0, 0, 0},    // S8
                                                            {3, 0, 0, 0, 1},    // NH3
                                                            {2, 0, 0, 0, 0},    // H2
                                                            {0, 0, 0, 0, 2},    // N2
                                                            {0, 0, 2, 0, 0}}};  // O2

inline int AtomsOf(Element e, int species) {
  return kAtoms[static_cast<std::size_t>(species - 1)][static_cast<std::size_t>(e)];
}

}  // namespace tav::testing
