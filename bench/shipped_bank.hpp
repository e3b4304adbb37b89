#pragma once
// The shipped data bank, loaded once for every benchmark of a program.

#include "model/data_bank.hpp"

namespace tav::bench {

inline const DataBank& ShippedBank() {
  static const DataBank bank = [] {
    DataBank loaded{};
    LoadDataBank(loaded, TAV_BANK_FILE);
    return loaded;
  }();
  return bank;
}

}  // namespace tav::bench
