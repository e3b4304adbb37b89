#pragma once
// The three kinds of failure the program knows. Each front end turns them into what the user
// sees in one place.

#include <stdexcept>
#include <string>

namespace tav {

// Overflow, division by zero or an invalid operation (0/0, the logarithm of 0 or of a negative
// number, a not-a-number operand). Underflow and inexact results are not failures.
class NumericFailure : public std::exception {
 public:
  enum class Kind { Overflow, DivisionByZero, InvalidOperation };
  NumericFailure(Kind kind, std::string where)
      : kind_(kind), where_(std::move(where)), message_(where_ + ": " + KindText(kind)) {}
  Kind kind() const { return kind_; }
  const std::string& where() const { return where_; }
  const char* what() const noexcept override { return message_.c_str(); }
  // The same failure with the routine that let it through named in front.
  NumericFailure In(const std::string& routine) const { return {kind_, routine + ": " + where_}; }
  static const char* KindText(Kind kind) {
    switch (kind) {
      case Kind::Overflow:
        return "floating-point overflow";
      case Kind::DivisionByZero:
        return "division by zero";
      case Kind::InvalidOperation:
        return "invalid floating-point operation";
    }
    return "floating-point failure";
  }

 private:
  Kind kind_;
  std::string where_;
  std::string message_;
};

// A file could not be created, opened, read, written or closed.
class IoError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Input that the program cannot take (a malformed problem file, an unknown species name, ...).
class BadInput : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace tav
