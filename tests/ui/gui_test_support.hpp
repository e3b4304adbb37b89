#pragma once
// Helpers of the window tests: a fixture that starts the program's windows, an answerer for
// the modal boxes they open, a guard against boxes nobody answers, and typing into whatever has
// the keyboard focus.

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QObject>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

#include "ui/UForma.hpp"
#include "ui/UMain.hpp"
#include "ui/help_window.hpp"
#include "ui/start_up.hpp"

namespace tav::test {

// Every modal message box that appears while it lives is recorded and answered with OK, as a
// user would (or with the button chosen by AnswerWith, where the box has it); `onBox` sees the
// windows as they are while the box is open. File dialogs are recorded too and cancelled, or
// answered with the file chosen by AnswerFileDialogsWith.
class BoxAnswerer : public QObject {
 public:
  struct Box {
    QString Caption;
    QString Text;
    QMessageBox::Icon Icon = QMessageBox::NoIcon;
    qsizetype ButtonCount = 0;
  };

  explicit BoxAnswerer(std::function<void(const Box&)> onBox = {})
      : QObject(QCoreApplication::instance()), onBox_(std::move(onBox)) {
    setObjectName(kObjectName);
    connect(&timer_, &QTimer::timeout, this, &BoxAnswerer::Answer);
    timer_.start(5);
  }

  struct FileDialog {
    QString Caption;
    QString Folder;
    QFileDialog::AcceptMode Mode = QFileDialog::AcceptOpen;
  };

  void AnswerWith(QMessageBox::StandardButton button) { answer_ = button; }
  void AnswerFileDialogsWith(const QString& path) { filePath_ = path; }

  // Whether an answerer lives at the moment (each one is a child of the application object).
  static bool AnyAlive() {
    return QCoreApplication::instance()->findChild<QObject*>(kObjectName,
                                                             Qt::FindDirectChildrenOnly) != nullptr;
  }

  const QList<Box>& Boxes() const { return boxes_; }
  const QList<FileDialog>& FileDialogs() const { return fileDialogs_; }
  QStringList Texts() const {
    QStringList texts;
    for (const Box& box : boxes_) texts << box.Text;
    return texts;
  }

 private:
  void Answer() {
    if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
      if (!dialog->isVisible()) return;
      fileDialogs_.append(
          {dialog->windowTitle(), dialog->directory().absolutePath(), dialog->acceptMode()});
      if (filePath_.isEmpty()) {
        dialog->reject();
      } else {
        dialog->selectFile(filePath_);
        static_cast<QDialog*>(dialog)->accept();  // QFileDialog's own accept, public in QDialog
      }
      return;
    }
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr || !box->isVisible()) return;
    const Box seen{box->windowTitle(), box->text(), box->icon(),
                   static_cast<qsizetype>(box->buttons().size())};
    boxes_.append(seen);
    if (onBox_) onBox_(seen);
    if (QAbstractButton* chosen = box->button(answer_)) {
      chosen->click();
    } else if (QAbstractButton* ok = box->button(QMessageBox::Ok)) {
      ok->click();
    } else {
      box->reject();
    }
  }

  static constexpr const char* kObjectName = "tav-test-box-answerer";
  QTimer timer_;
  QList<Box> boxes_;
  QList<FileDialog> fileDialogs_;
  QMessageBox::StandardButton answer_ = QMessageBox::Ok;
  QString filePath_;
  std::function<void(const Box&)> onBox_;
};

// Lives through all the window tests. A message box (or file dialog) that appears while no
// BoxAnswerer lives is one the test did not expect: it is closed at once and the running test
// fails, instead of the box waiting for a click until the test's time runs out.
class UnansweredBoxGuard : public QObject {
 public:
  UnansweredBoxGuard() {
    connect(&timer_, &QTimer::timeout, this, &UnansweredBoxGuard::Check);
    timer_.start(20);
  }

 private:
  void Check() {
    // Message boxes and file dialogs alike.
    auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (box == nullptr || !box->isVisible() || BoxAnswerer::AnyAlive()) return;
    const auto* messageBox = qobject_cast<QMessageBox*>(box);
    const QString message = QString("a message box nobody answers: \"%1\" \"%2\"")
                                .arg(box->windowTitle(), messageBox ? messageBox->text() : "");
    box->reject();
    QTest::qFail(qPrintable(message), __FILE__, __LINE__);
  }

  QTimer timer_;
};

// The program's windows as start-up leaves them, the main window shown and active.
class WindowsFixture {
 public:
  WindowsFixture() : windows_(CreateWindows(FindHelpFile(QCoreApplication::applicationDirPath()))) {
    // The tests never reach a data bank installed on the machine that runs them.
    DataBankPlaces places = windows_.Form1->BankPlaces();
    places.InstalledBank.clear();
    windows_.Form1->SetBankPlaces(places);
    windows_.Form1->show();
    ok_ = QTest::qWaitForWindowActive(windows_.Form1.get());
  }
  bool Ready() const { return ok_; }
  TForm1& Main() { return *windows_.Form1; }
  TForm2& Editor() { return *windows_.Form2; }
  // "Tren Claus" (Ctrl+T) and "Horno adiabático" (Ctrl+H), opened as a user opens them.
  TTrainDialog& OpenTrain() {
    QTest::keyClick(&Main(), Qt::Key_T, Qt::ControlModifier);
    if (Main().TrainDialog() == nullptr) qFatal("Ctrl+T opened no dialog");
    return *Main().TrainDialog();
  }
  TFurnaceDialog& OpenFurnace() {
    QTest::keyClick(&Main(), Qt::Key_H, Qt::ControlModifier);
    if (Main().FurnaceDialog() == nullptr) qFatal("Ctrl+H opened no dialog");
    return *Main().FurnaceDialog();
  }

 private:
  ProgramWindows windows_;
  bool ok_ = false;
};

// Types `text` key by key into the widget that has the focus at each key.
inline void TypeText(const QString& text) {
  for (const QChar ch : text) {
    QWidget* target = QApplication::focusWidget();
    if (target == nullptr) return;
    QTest::keyClick(target, ch.toLatin1());
  }
}

inline void PressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  if (QWidget* target = QApplication::focusWidget()) QTest::keyClick(target, key, modifiers);
}

// Waits until `window` is the application's active window. (qWaitForWindowActive counts a tool
// window as active as soon as its parent is, so it cannot tell.)
inline bool WaitActive(QWidget& window) {
  return QTest::qWaitFor([&] { return QApplication::activeWindow() == &window; });
}

// The bytes of a file; empty when it cannot be read.
inline QByteArray FileBytes(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll();
}

inline void WriteBytes(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

// Makes `window` the active window, as a click into it would.
inline bool Activate(QWidget& window) {
  window.activateWindow();
  return WaitActive(window);
}

}  // namespace tav::test
