#include "ui/message_box.hpp"

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QStringList>

#include <exception>
#include <filesystem>
#include <new>

#include "model/data_bank.hpp"
#include "model/errors.hpp"
#include "ui/look.hpp"

namespace tav {

namespace {

QString NumericKind(NumericFailure::Kind kind) {
  switch (kind) {
    case NumericFailure::Kind::Overflow:
      return "desbordamiento (un número excede el mayor valor representable)";
    case NumericFailure::Kind::DivisionByZero:
      return "división por cero";
    case NumericFailure::Kind::InvalidOperation:
      return "operación no válida (0/0, logaritmo de cero o de un número negativo, "
             "o un valor no numérico)";
  }
  return "operación no válida";
}

// The steps and operations a numeric failure names, in the user's language.
QString SpanishStep(const QString& step) {
  static const struct {
    const char* English;
    const char* Spanish;
  } kSteps[] = {
      // Steps of the calculation run.
      {"pressure field", "campo de la presión"},
      {"temperature field", "campo de la temperatura"},
      {"dew point of the feed", "punto de rocío de la alimentación"},
      {"minimum-conversion search", "búsqueda de la temperatura de mínima conversión"},
      {"dew point at the minimum", "punto de rocío en el mínimo"},
      {"equilibrium at the specified conditions",
       "equilibrio a la temperatura y presión especificadas"},
      {"dew point at the specified conditions",
       "punto de rocío a la temperatura y presión especificadas"},
      {"conversion table", "tabla de conversión"},
      {"equilibrium solve", "resolución del equilibrio"},
      // Checked arithmetic and field text.
      {"addition", "suma"},
      {"subtraction", "resta"},
      {"multiplication", "multiplicación"},
      {"division", "división"},
      {"negation", "cambio de signo"},
      {"comparison", "comparación"},
      {"exp", "exponencial"},
      {"ln", "logaritmo natural"},
      {"abs", "valor absoluto"},
      {"store", "paso a doble precisión"},
      {"number text", "texto del número"},
      {"field text", "texto del campo"},
  };
  for (const auto& known : kSteps)
    if (step == QLatin1String(known.English)) return Utf8(known.Spanish);
  return QString("paso interno «%1»").arg(step);
}

// "minimum-conversion search: division" in Spanish, step by step.
QString SpanishWhere(const std::string& where) {
  QStringList steps = Utf8(where).split(": ");
  for (QString& step : steps) step = SpanishStep(step);
  return steps.join(": ");
}

// The data bank is the file a user most often lacks: say where it was looked for.
QString DescribeMissingBank(const DataBankNotFound& failure) {
  QString places;
  for (const std::filesystem::path& place : failure.Places())
    places += "\n    " + QDir::toNativeSeparators(Utf8(place.string()));
  return QString(
             "No se encontró el banco de datos \"%1\". Se buscó en:%2\n\n"
             "Copie el banco de datos que acompaña al programa en la carpeta de trabajo\n%3\n"
             "y vuelva a calcular.")
      .arg(Utf8(kDataBankFileName), places, QDir::toNativeSeparators(QDir::currentPath()));
}

QString DescribeInputOutput(const IoError& failure) {
  const std::string detail = failure.what();
  // The cause in Spanish where the raiser gave it (the core's files all do).
  const QString cause = Utf8(failure.Spanish().empty() ? detail : failure.Spanish());
  const QString folder = QDir::toNativeSeparators(QDir::currentPath());
  if (detail.find(kDataBankFileName) != std::string::npos) {
    return QString("No se pudo leer el banco de datos \"%1\".\n\nCausa: %2")
        .arg(Utf8(kDataBankFileName), cause);
  }
  // A bank that was read but lacks what this calculation needs says so in its own sentence.
  if (failure.Spanish().starts_with("El banco de datos")) return cause;
  return QString(
             "No se pudo completar el cálculo en la carpeta de trabajo\n%1\n\n"
             "Causa: %2")
      .arg(folder, cause);
}

}  // namespace

void ShowErrorBox(QWidget* parent, const QString& text) {
  QMessageBox box(QMessageBox::Critical, "Error", text, QMessageBox::Ok, parent);
  box.setTextFormat(Qt::PlainText);
  box.exec();
}

void MessageBoxMessenger::ShowErrorMessage(std::string_view message) {
  ShowErrorBox(parent_, Utf8(message));
}

QString DescribeCurrentFailure() {
  try {
    throw;
  } catch (const DataBankNotFound& failure) {
    return DescribeMissingBank(failure);
  } catch (const IoError& failure) {
    return DescribeInputOutput(failure);
  } catch (const NumericFailure& failure) {
    return QString("Fallo numérico: %1.\n\nDónde: %2")
        .arg(NumericKind(failure.kind()), SpanishWhere(failure.where()));
  } catch (const BadInput& failure) {
    return QString("Dato no válido: %1").arg(Utf8(failure.what()));
  } catch (const std::bad_alloc&) {
    return "No hay memoria suficiente para terminar la operación.";
  } catch (const std::exception& failure) {
    return QString("Error inesperado: %1").arg(Utf8(failure.what()));
  } catch (...) {
    return "Error inesperado de causa desconocida.";
  }
}

bool RunGuarded(QWidget* parent, const std::function<void()>& work) {
  try {
    work();
    return true;
  } catch (...) {
    ShowErrorBox(parent, DescribeCurrentFailure());
    return false;
  }
}

}  // namespace tav
