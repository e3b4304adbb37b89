/*
 * Lets settings windows give back the exact number behind a field's rounded text. Show formats a
 * value with FormatReal and records the field, text and value; Read returns that value while the
 * text is unchanged and parses the text otherwise. Edited compares each field's text with the
 * recorded one, and Clear forgets every record.
 */
#include "ui/shown_numbers.hpp"

#include <QCoreApplication>
#include <QLineEdit>

#include <algorithm>
#include <optional>
#include <string>

#include "model/catalogue.hpp"
#include "model/errors.hpp"
#include "model/field_text.hpp"
#include "ui/look.hpp"

namespace tav {

QLineEdit* MakeNumberField(QWidget* parent, const QString& name, int width) {
  auto* field = new QLineEdit(parent);
  field->setObjectName(name);
  field->setFont(FixedFont(11));
  field->setFixedWidth(width);
  return field;
}

void RefuseFaults(const ProblemState& problem, double pressureAtm) {
  // The pressure is checked first, and the feed only when it passes, so at most one fault is
  // thrown.
  std::optional<ProblemFault> fault = FindPressureFault(pressureAtm);
  if (!fault) fault = FindFeedFault(problem.Feed, problem.Restrictions);
  if (fault) throw BadInput(DescribeProblemFault(*fault));
}

void ShownNumbers::Show(QLineEdit* field, double value) {
  const QString text = Utf8(FormatReal(value));
  shown_.push_back({field, text, value});
  field->setText(text);
}

bool ShownNumbers::Edited() const {
  return std::any_of(shown_.begin(), shown_.end(),
                     [](const Shown& shown) { return shown.Field->text() != shown.Text; });
}

double ShownNumbers::Read(const QLineEdit& field, const QString& what) const {
  // The first record matching both the field and its current text wins.
  for (const Shown& shown : shown_)
    if (shown.Field == &field && field.text() == shown.Text) return shown.Value;
  const double value = ParseReal(field.text().toStdString());
  // ParseReal gives EmptyValue for text it cannot read, and that becomes BadInput naming the
  // field.
  if (value == EmptyValue) {
    throw BadInput(QCoreApplication::translate("tav::Messages", "%1: se esperaba un número real.")
                       .arg(what)
                       .toStdString());
  }
  return value;
}

std::vector<QLineEdit*> ShownNumbers::Fields() const {
  std::vector<QLineEdit*> fields;
  for (const Shown& shown : shown_) fields.push_back(shown.Field);
  return fields;
}

}  // namespace tav
