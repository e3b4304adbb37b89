// Reader of NASA Glenn 9-term coefficient records (fixed columns, Fortran "D" exponents).

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <fstream>
#include <istream>
#include <string>

#include "bankgen/bankgen.hpp"
#include "model/errors.hpp"
#include "model/safe_files.hpp"

namespace tav::bankgen {
namespace {

// Each line is padded to this width, so the fixed-column substr calls below, whose fields reach at
// most column 80 (b2 at 64 plus 16), never start past the end of the string.
constexpr std::size_t kLineWidth = 80;
// The exponents of the 9-term form; the polynomials below are written for exactly these.
constexpr std::array<double, 8> kExponents{-2.0, -1.0, 0.0, 1.0, 2.0, 3.0, 4.0, 0.0};

// Keeps the line number for error messages. It holds the source name by reference, so that string
// must outlive the reader; in ParseNasaGlenn it is the caller's argument.
class LineReader {
 public:
  LineReader(std::istream& in, const std::string& source) : in_(in), source_(source) {}

  // The next line, without its end, padded with blanks to 80 columns; false at end of input.
  bool Next(std::string& line) {
    if (!std::getline(in_, line)) return false;
    ++number_;
    // Dropping a trailing carriage return lets files with CRLF line ends parse the same as LF
    // files, because the stream is opened in binary mode.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.size() < kLineWidth) line.resize(kLineWidth, ' ');
    return true;
  }
  // The next line of a record, which must exist.
  std::string Require(const char* what) {
    std::string line;
    if (!Next(line)) {
      throw BadInput(source_ + ": input ends after line " + std::to_string(number_) + ", where " +
                     what + " was expected");
    }
    return line;
  }
  // The reported number is that of the last line read, which is the line being parsed.
  [[noreturn]] void Fail(const std::string& why) const {
    throw BadInput(source_ + ":" + std::to_string(number_) + ": " + why);
  }
  int Number() const { return number_; }

 private:
  std::istream& in_;
  const std::string& source_;
  int number_ = 0;
};

// Only blanks are trimmed; tabs stay part of the text.
std::string_view Trim(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(' ');
  return text.substr(first, last - first + 1);
}

// A real number in Fortran form ("1.2D+03", "-20600.000"), parsed the same way in every locale.
double ParseReal(const std::string& line, std::size_t column, std::size_t width, const char* what,
                 const LineReader& reader) {
  // The Fortran exponent letter D is replaced by E, and a leading '+' is removed, because
  // std::from_chars accepts neither. std::from_chars does not depend on the locale.
  std::string field(Trim(std::string_view(line).substr(column, width)));
  std::replace(field.begin(), field.end(), 'D', 'E');
  std::replace(field.begin(), field.end(), 'd', 'e');
  if (!field.empty() && field.front() == '+') field.erase(field.begin());
  double value = 0.0;
  const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
  // An empty field is an error, so an unused formula slot must still hold a number such as 0.00.
  // The end check rejects trailing text such as "1.5x".
  if (field.empty() || error != std::errc() || end != field.data() + field.size()) {
    reader.Fail(std::string("bad ") + what + " in columns " + std::to_string(column + 1) + "-" +
                std::to_string(column + width) + ": \"" + field + "\"");
  }
  return value;
}

int ParseInteger(const std::string& line, std::size_t column, std::size_t width, const char* what,
                 const LineReader& reader) {
  // A leading '+' is not removed here, so std::from_chars rejects it.
  const std::string_view field = Trim(std::string_view(line).substr(column, width));
  int value = 0;
  const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
  if (field.empty() || error != std::errc() || end != field.data() + field.size()) {
    reader.Fail(std::string("bad ") + what + " in columns " + std::to_string(column + 1) + "-" +
                std::to_string(column + width) + ": \"" + std::string(field) + "\"");
  }
  return value;
}

// Line 2 of a record: intervals (I2), reference code, formula 5(A2,F6.2), phase (I2), molar mass,
// heat of formation.
void ReadHeader(const std::string& line, NasaRecord& record, int& intervals, LineReader& reader) {
  // The interval count is in columns 1-2, and the phase is in columns 51-52. The reference code,
  // molar mass and heat of formation are not read.
  intervals = ParseInteger(line, 0, 2, "number of temperature intervals", reader);
  if (intervals < 1) reader.Fail("record " + record.name + " has no temperature interval");
  for (std::size_t i = 0; i < 5; ++i) {
    // Slot i has a 2-column symbol followed by a 6-column count. Slot 0 takes columns 11-12 and
    // 13-18; slot 4 starts at column 43.
    const std::size_t column = 10 + 8 * i;
    const std::string symbol(Trim(std::string_view(line).substr(column, 2)));
    const double count = ParseReal(line, column + 2, 6, "atom count", reader);
    if (symbol.empty() && count == 0.0) continue;
    if (symbol.empty()) reader.Fail("atom count without element symbol in " + record.name);
    // A symbol with a zero count is left out, so a stored count is never zero and AtomsOf returns
    // 0 only for an absent element.
    if (count != 0.0) record.formula.push_back({symbol, count});
  }
  if (record.formula.empty()) reader.Fail("record " + record.name + " has no formula");
  record.phase = ParseInteger(line, 50, 2, "phase", reader);
}

// The first line of an interval holds Tmin in columns 1-11, Tmax in columns 12-22, the coefficient
// count in column 23 and eight 5-column exponents from column 24. Two coefficient lines follow,
// with 16-column fields. In the second line, columns 33-48 are skipped.
NasaInterval ReadInterval(LineReader& reader, const std::string& name) {
  NasaInterval interval;
  std::string line = reader.Require("a temperature interval");
  interval.minK = ParseReal(line, 0, 11, "lowest temperature", reader);
  interval.maxK = ParseReal(line, 11, 11, "highest temperature", reader);
  // Writing the test in negated form also rejects NaN bounds.
  if (!(interval.minK > 0.0 && interval.maxK > interval.minK)) {
    reader.Fail("temperature interval of " + name + " is not increasing and positive");
  }
  if (ParseInteger(line, 22, 1, "number of coefficients", reader) != 7) {
    reader.Fail("record " + name + " does not have 7 coefficients");
  }
  for (std::size_t i = 0; i < kExponents.size(); ++i) {
    // The exponents are compared exactly; parsing "0.0" or "4.0" gives the exact double.
    if (ParseReal(line, 23 + 5 * i, 5, "exponent", reader) != kExponents[i]) {
      reader.Fail("record " + name + " does not use the exponents -2 -1 0 1 2 3 4");
    }
  }
  line = reader.Require("coefficients a1..a5");
  for (std::size_t i = 0; i < 5; ++i)
    interval.a[i] = ParseReal(line, 16 * i, 16, "coefficient", reader);
  line = reader.Require("coefficients a6, a7, b1, b2");
  interval.a[5] = ParseReal(line, 0, 16, "coefficient", reader);
  interval.a[6] = ParseReal(line, 16, 16, "coefficient", reader);
  interval.b1 = ParseReal(line, 48, 16, "coefficient b1", reader);
  interval.b2 = ParseReal(line, 64, 16, "coefficient b2", reader);
  return interval;
}

bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

}  // namespace

// Returns the count of the first entry with that symbol, or 0 when the symbol is absent.
double NasaRecord::AtomsOf(std::string_view symbol) const {
  for (const auto& entry : formula) {
    if (entry.symbol == symbol) return entry.count;
  }
  return 0.0;
}

// Blank lines and lines starting with '!' are skipped. A "thermo" line, and the blank-led range
// line right after it, are skipped too. The first line starting with END stops the reading. Any
// other line starts a record: its first word is the name, then come a formula line and three lines
// per interval.
std::vector<NasaRecord> ParseNasaGlenn(std::istream& in, const std::string& sourceName) {
  std::vector<NasaRecord> records;
  LineReader reader(in, sourceName);
  std::string line;
  bool afterThermo = false;
  while (reader.Next(line)) {
    const std::string_view text = Trim(line);
    if (text.empty() || text.front() == '!') continue;
    if (StartsWith(text, "thermo")) {
      afterThermo = true;
      continue;
    }
    if (StartsWith(text, "END")) break;
    // The full database follows "thermo" with a line of default temperature ranges.
    if (afterThermo && line.front() == ' ') {
      afterThermo = false;
      continue;
    }
    afterThermo = false;

    NasaRecord record;
    record.name = std::string(text.substr(0, text.find(' ')));
    record.line = reader.Number();
    int intervals = 0;
    const std::string header = reader.Require("the formula line");
    ReadHeader(header, record, intervals, reader);
    for (int i = 0; i < intervals; ++i)
      record.intervals.push_back(ReadInterval(reader, record.name));
    records.push_back(std::move(record));
  }
  // bad() separates a failed read from the normal end of input, which sets only eof and fail.
  if (in.bad()) reader.Fail("read error");
  return records;
}

std::vector<NasaRecord> ReadNasaGlenn(const std::filesystem::path& path) {
  // errno is cleared so that an earlier error is not reported as the cause. If the open fails
  // without setting errno, the message names no cause.
  errno = 0;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    throw IoError(path.string() + ": cannot open the coefficient file" +
                  (errno != 0 ? ": " + SystemCause(errno) : std::string()));
  }
  return ParseNasaGlenn(in, path.string());
}

// A linear search returns the first record with exactly this name, so among duplicates the one
// earliest in the vector wins.
const NasaRecord& FindRecord(const std::vector<NasaRecord>& records, std::string_view name) {
  const auto found = std::find_if(records.begin(), records.end(),
                                  [&](const NasaRecord& r) { return r.name == name; });
  if (found == records.end()) {
    throw BadInput("the coefficient records hold no record " + std::string(name));
  }
  return *found;
}

}  // namespace tav::bankgen
