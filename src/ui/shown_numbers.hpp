#pragma once
// Number fields of the settings windows that give back the exact number a case holds: a field
// still showing the text it was given reads as that number, not as its rounded text.

#include <QString>

#include <vector>

#include "model/problem_state.hpp"

class QLineEdit;
class QWidget;

namespace tav {

// A number field of the settings windows, `width` pixels wide.
QLineEdit* MakeNumberField(QWidget* parent, const QString& name, int width);

// Before a calculation of the settings windows: BadInput naming the first value of the feed and
// restrictions the editor left, or of the main window's pressure, that no calculation may start
// from (empty, negative, ...).
void RefuseFaults(const ProblemState& problem, double pressureAtm);

class ShownNumbers {
 public:
  void Clear() { shown_.clear(); }
  // Shows `value` in `field` as the windows show numbers, and remembers both.
  void Show(QLineEdit* field, double value);
  // Whether any field's text differs from what Show gave it.
  bool Edited() const;
  // The field's number: the shown value while the field shows its text, else its text read as a
  // number; an empty or invalid field is bad input named by `what`.
  double Read(const QLineEdit& field, const QString& what) const;
  std::vector<QLineEdit*> Fields() const;

 private:
  struct Shown {
    QLineEdit* Field;
    QString Text;
    double Value;
  };
  std::vector<Shown> shown_;
};

}  // namespace tav
