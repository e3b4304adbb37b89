#pragma once
// Extended-precision arithmetic that never fails silently.
//
// The furnace calculations work in long double (64-bit mantissa) and store doubles. Every
// operation on an XReal checks its result: an overflow, a division by zero or an invalid
// operation (0/0, ln of 0 or of a negative number, a not-a-number operand, a comparison with
// not-a-number) throws NumericFailure at the operation that caused it. An infinite operand is the
// trace of an earlier overflow and fails as one, also where the result would look harmless
// (x / inf, exp(-inf), a comparison). Underflow is not checked: a tiny result becomes a denormal
// or 0. Storing into a double goes through ToDouble(), which fails when the value overflows a
// double.

#include <cmath>
#include <limits>

#include "model/errors.hpp"
#include "numerics/extended_math.hpp"

namespace tav {

static_assert(std::numeric_limits<long double>::digits == 64,
              "the furnace arithmetic needs long double with a 64-bit mantissa");

[[noreturn]] void RaiseNumericFailure(NumericFailure::Kind kind, const char* where);

// Overflow for an infinity, invalid operation for not-a-number.
[[noreturn]] inline void RaiseNonFinite(long double v, const char* where) {
  RaiseNumericFailure(
      std::isnan(v) ? NumericFailure::Kind::InvalidOperation : NumericFailure::Kind::Overflow,
      where);
}

class XReal {
 public:
  constexpr XReal() = default;
  constexpr XReal(long double v) : v_(v) {}  // NOLINT: implicit widening, as in the formulas
  constexpr XReal(double v) : v_(v) {}       // NOLINT
  constexpr XReal(int v) : v_(v) {}          // NOLINT

  constexpr long double value() const { return v_; }
  // The value stored as a double; a value beyond the range of a double is an overflow.
  double ToDouble() const {
    const double d = static_cast<double>(v_);
    if (!std::isfinite(d)) [[unlikely]]
      RaiseNonFinite(v_, "store");
    return d;
  }

  // A finite result of + - * implies finite operands, so checking the result is enough.
  friend XReal operator+(XReal a, XReal b) { return Checked(a.v_ + b.v_, "addition"); }
  friend XReal operator-(XReal a, XReal b) { return Checked(a.v_ - b.v_, "subtraction"); }
  friend XReal operator*(XReal a, XReal b) { return Checked(a.v_ * b.v_, "multiplication"); }
  friend XReal operator/(XReal a, XReal b) {
    if (b.v_ == 0.0L) [[unlikely]]
      RaiseNumericFailure(a.v_ == 0.0L || std::isnan(a.v_) ? NumericFailure::Kind::InvalidOperation
                                                           : NumericFailure::Kind::DivisionByZero,
                          "division");
    // x / inf would quietly give 0.
    if (!std::isfinite(b.v_)) [[unlikely]]
      RaiseNonFinite(b.v_, "division");
    return Checked(a.v_ / b.v_, "division");
  }
  XReal operator-() const { return Checked(-v_, "negation"); }
  XReal& operator+=(XReal b) { return *this = *this + b; }
  XReal& operator-=(XReal b) { return *this = *this - b; }
  XReal& operator*=(XReal b) { return *this = *this * b; }
  XReal& operator/=(XReal b) { return *this = *this / b; }

  friend bool operator<(XReal a, XReal b) { return Ordered(a, b), a.v_ < b.v_; }
  friend bool operator>(XReal a, XReal b) { return Ordered(a, b), a.v_ > b.v_; }
  friend bool operator<=(XReal a, XReal b) { return Ordered(a, b), a.v_ <= b.v_; }
  friend bool operator>=(XReal a, XReal b) { return Ordered(a, b), a.v_ >= b.v_; }
  friend bool operator==(XReal a, XReal b) { return Ordered(a, b), a.v_ == b.v_; }
  friend bool operator!=(XReal a, XReal b) { return Ordered(a, b), a.v_ != b.v_; }

 private:
  static XReal Checked(long double r, const char* where) {
    if (!std::isfinite(r)) [[unlikely]]
      RaiseNonFinite(r, where);
    return XReal(r);
  }
  static void Ordered(XReal a, XReal b) {
    if (!std::isfinite(a.v_)) [[unlikely]]
      RaiseNonFinite(a.v_, "comparison");
    if (!std::isfinite(b.v_)) [[unlikely]]
      RaiseNonFinite(b.v_, "comparison");
  }

  long double v_ = 0.0L;
};

// e^x; fails on overflow and on a non-finite argument (exp(-inf) would quietly give 0).
inline XReal Exp(XReal x) {
  if (!std::isfinite(x.value())) [[unlikely]]
    RaiseNonFinite(x.value(), "exp");
  const long double r = ExtendedExp(x.value());
  if (std::isinf(r)) [[unlikely]]
    RaiseNumericFailure(NumericFailure::Kind::Overflow, "exp");
  return XReal(r);
}

// Natural logarithm; the logarithm of 0 or of a negative number is an invalid operation.
inline XReal Ln(XReal x) {
  if (std::isinf(x.value())) [[unlikely]]
    RaiseNonFinite(x.value(), "ln");
  if (!(x.value() > 0.0L)) [[unlikely]]
    RaiseNumericFailure(NumericFailure::Kind::InvalidOperation, "ln");
  return XReal(ExtendedLog(x.value()));
}

inline XReal Abs(XReal x) {
  if (!std::isfinite(x.value())) [[unlikely]]
    RaiseNonFinite(x.value(), "abs");
  return XReal(std::fabs(x.value()));
}

// Checks a double that enters a calculation from outside (a table, a caller).
inline double CheckedDouble(double v, const char* where) {
  if (!std::isfinite(v)) [[unlikely]]
    RaiseNonFinite(v, where);
  return v;
}

}  // namespace tav
