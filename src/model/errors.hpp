#pragma once
// The three kinds of failure the program knows. Each front end turns them into what the user
// sees in one place.

#include <stdexcept>
#include <string>
#include <utility>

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
  // The same failure with a remark after its message (where the run's files were left, ...).
  NumericFailure WithNote(const std::string& note) const {
    NumericFailure noted = *this;
    noted.message_ += " (" + note + ")";
    return noted;
  }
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

// A file could not be created, opened, read, written or closed, or holds what it must not. what()
// is the English text of the command line; Spanish() the same for the windows (empty when the
// raiser gave none).
class IoError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
  IoError(const std::string& english, std::string spanish)
      : std::runtime_error(english), spanish_(std::move(spanish)) {}
  const std::string& Spanish() const { return spanish_; }

 private:
  std::string spanish_;
};

// Input that the program cannot take (a malformed problem file, an unknown species name, ...).
class BadInput : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace tav
