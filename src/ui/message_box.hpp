#pragma once
// Message boxes of the desktop program: the error box of invalid field text and of the failed
// solve, and the one place that turns a failure nothing else handled into an error box.

#include <QString>

#include <functional>
#include <string_view>

#include "model/field_text.hpp"

class QWidget;

namespace tav {

// Modal error box: caption "Error", critical icon, one OK button. Returns once it is closed.
void ShowErrorBox(QWidget* parent, const QString& text);

// The messenger ValidateRealText reports through.
class MessageBoxMessenger final : public ErrorMessenger {
 public:
  explicit MessageBoxMessenger(QWidget* parent) : parent_(parent) {}
  void ShowErrorMessage(std::string_view message) override;

 private:
  QWidget* parent_;
};

// Runs the work of an event handler. A failure it lets through (IoError, NumericFailure,
// BadInput or anything else) ends that work and is shown in an error box naming the cause; the
// window stays usable. Returns false when the work failed.
bool RunGuarded(QWidget* parent, const std::function<void()>& work);

// The text the error box shows for the exception being handled (call inside a catch block).
QString DescribeCurrentFailure();

}  // namespace tav
