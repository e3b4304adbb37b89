/*
 * Fixed-size arrays whose valid indices run from 1 to N, stored in a zero-based std::array, so
 * code written with one-based counts can index directly. A matrix is an array of such rows,
 * indexed [row][column]. In debug builds, or when TAV_CHECK_INDEX is defined, every subscript is
 * range-checked and a bad one ends the program.
 */
#pragma once
// Fixed-size arrays indexed from 1, as the furnace algorithms count species, rows and steps.

#include <array>
#include <cstddef>
#include <cstdlib>

#if defined(TAV_CHECK_INDEX) || !defined(NDEBUG)
#include <cstdio>
// Prints the failed condition with its file and line to stderr, then aborts. The do-while(0)
// wrapper makes the macro a single statement, even after an unbraced if.
#define TAV_INDEX_CHECK(cond)                                                              \
  do {                                                                                     \
    if (!(cond)) {                                                                         \
      std::fprintf(stderr, "index out of range: %s (%s:%d)\n", #cond, __FILE__, __LINE__); \
      std::abort();                                                                        \
    }                                                                                      \
  } while (0)
#else
#define TAV_INDEX_CHECK(cond) ((void)0)
#endif

namespace tav {

// Array1<T, N>: entries 1..N.
template <typename T, int N>
class Array1 {
 public:
  static constexpr int kSize = N;

  constexpr T& operator[](int i) {
    TAV_INDEX_CHECK(i >= 1 && i <= N);
    // Index i sits at data_[i - 1]: a[1] is data_[0] and a[N] is data_[N - 1].
    return data_[static_cast<std::size_t>(i - 1)];
  }
  constexpr const T& operator[](int i) const {
    TAV_INDEX_CHECK(i >= 1 && i <= N);
    return data_[static_cast<std::size_t>(i - 1)];
  }
  constexpr void Fill(const T& value) { data_.fill(value); }
  constexpr auto begin() { return data_.begin(); }
  constexpr auto end() { return data_.end(); }
  constexpr auto begin() const { return data_.begin(); }
  constexpr auto end() const { return data_.end(); }
  friend constexpr bool operator==(const Array1&, const Array1&) = default;

  std::array<T, N> data_{};
};

// Matrix1<T, R, C>: entries [1..R][1..C].
template <typename T, int R, int C>
using Matrix1 = Array1<Array1<T, C>, R>;

}  // namespace tav
