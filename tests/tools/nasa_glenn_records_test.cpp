// Reading the NASA Glenn coefficient records: the project's file, and malformed records.

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "bankgen/bankgen.hpp"
#include "model/errors.hpp"

namespace tav::bankgen {
namespace {

// Built from TAV_SOURCE_DIR so that the test finds the data file whatever folder it runs from.
const std::string kCoefficientFile = std::string(TAV_SOURCE_DIR) + "/data/nasa-glenn-subset.inp";

TEST(ReadNasaGlenn, ReadsEveryRecordOfTheProjectsFile) {
  const auto records = ReadNasaGlenn(kCoefficientFile);
  // The table below checks 11 of the records by name, so this count is what shows that every
  // record in the file was kept.
  ASSERT_EQ(records.size(), 18u);
  const struct {
    const char* name;
    int phase;
    std::size_t intervals;
    double firstMinK, lastMaxK;
    const char* formula;  // symbol and count pairs
  } cases[] = {
      {"H2S", 0, 2, 300.0, 6000.0, "H2 S1"},    {"SO2", 0, 2, 300.0, 6000.0, "S1 O2"},
      {"H2O", 0, 2, 200.0, 6000.0, "H2 O1"},    {"CO", 0, 3, 200.0, 20000.0, "C1 O1"},
      {"COS", 0, 2, 300.0, 6000.0, "C1 O1 S1"}, {"NH3", 0, 2, 200.0, 6000.0, "N1 H3"},
      {"S8", 0, 2, 300.0, 6000.0, "S8"},        {"S(a)", 1, 1, 300.0, 368.3, "S1"},
      {"S(b)", 2, 1, 368.3, 388.36, "S1"},      {"S(L)", 3, 5, 388.36, 6000.0, "S1"},
      {"C(gr)", 1, 3, 300.0, 6000.0, "C1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const NasaRecord& record = FindRecord(records, c.name);
    EXPECT_EQ(record.phase, c.phase);
    ASSERT_EQ(record.intervals.size(), c.intervals);
    // Only the outer bounds are checked. The sulfur phases chain through them: S(a) ends at 368.3,
    // where S(b) starts, and S(b) ends at 388.36, where S(L) starts.
    EXPECT_EQ(record.intervals.front().minK, c.firstMinK);
    EXPECT_EQ(record.intervals.back().maxK, c.lastMaxK);
    std::string formula;
    for (const auto& atom : record.formula) {
      // The count is cast to int, so a count of 2.00 prints as "2" and not as "2.000000".
      formula += (formula.empty() ? "" : " ") + atom.symbol + std::to_string(int(atom.count));
    }
    EXPECT_EQ(formula, c.formula);
  }
  // Coefficients in Fortran form, to the last digit.
  const NasaRecord& h2s = FindRecord(records, "H2S");
  // The record writes these values with a D exponent. An exact EXPECT_EQ against the e-form
  // literal requires the parser to round each value to the same double as the compiler does.
  EXPECT_EQ(h2s.intervals[0].a[0], 9.543808810e+03);
  EXPECT_EQ(h2s.intervals[0].a[6], 3.086859108e-13);
  EXPECT_EQ(h2s.intervals[1].b1, 2.908696214e+04);
  EXPECT_EQ(h2s.intervals[1].b2, -4.349160391e+01);
  EXPECT_THROW(FindRecord(records, "Ar"), BadInput);
}

// One valid record; each case spoils one thing and names the line the error must point at.
constexpr const char* kRecord =
    "thermo\n"
    "H2S               Gurvich,1989 pt1 p298 pt2 p181.\n"
    " 1 g 4/01 H   2.00S   1.00    0.00    0.00    0.00 0   34.0808800     -20600.000\n"
    "    300.000   1000.0007 -2.0 -1.0  0.0  1.0  2.0  3.0  4.0  0.0         9958.421\n"
    " 9.543808810D+03-6.875175080D+01 4.054921960D+00-3.014557336D-04 3.768497750D-06\n"
    "-2.239358925D-09 3.086859108D-13                -3.278457280D+03 1.415194691D+00\n"
    "END PRODUCTS\n";

// Only the first occurrence is replaced. If the text to replace is absent, the test is marked
// failed and the message shows which text was missing.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
  const auto at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  return text.replace(at, from.size(), to);
}

TEST(ParseNasaGlenn, MalformedRecordNamesTheLineAndTheFault) {
  {
    std::string crlf;  // lines ended by CR LF read the same
    for (const char* c = kRecord; *c != '\0'; ++c)
      crlf += *c == '\n' ? std::string("\r\n") : std::string(1, *c);
    std::istringstream in(crlf);
    const auto records = ParseNasaGlenn(in, "good.inp");
    ASSERT_EQ(records.size(), 1u);
    // This value sits in the second field of the first coefficient line, so the check shows that
    // the CR LF conversion left the fixed columns aligned.
    EXPECT_EQ(records[0].intervals[0].a[1], -6.875175080e+01);
  }
  const struct {
    std::string text;
    const char* message;
  } cases[] = {
      {Replace(kRecord, "-6.875175080D+01", "-6.875175080X+01"),
       "bad.inp:5: bad coefficient in columns 17-32: \"-6.875175080X+01\""},
      {Replace(kRecord, "    300.000   1000.0007", "    300.000   1000.0008"),
       "bad.inp:4: record H2S does not have 7 coefficients"},
      {Replace(kRecord, " -2.0 -1.0", " -1.0 -1.0"),
       "bad.inp:4: record H2S does not use the exponents"},
      {Replace(kRecord, "    300.000   1000.000", "   1000.000    300.000"),
       "bad.inp:4: temperature interval of H2S is not increasing"},
      {Replace(kRecord, "H   2.00S   1.00", "H   2.00S   x.00"),
       "bad.inp:3: bad atom count in columns 21-26: \"x.00\""},
      {Replace(kRecord, " 1 g 4/01", " 0 g 4/01"), "bad.inp:3: record H2S has no temperature"},
      {Replace(Replace(kRecord, " 1 g 4/01", " 2 g 4/01"), "END PRODUCTS\n", ""),
       "bad.inp: input ends after line 6, where a temperature interval was expected"},
      {Replace(kRecord,
               "-2.239358925D-09 3.086859108D-13                -3.278457280D+03 "
               "1.415194691D+00\nEND PRODUCTS\n",
               ""),
       "bad.inp: input ends after line 5, where coefficients a6, a7, b1, b2 was expected"},
  };
  // Each case spoils a copy of the valid record and expects exactly one BadInput.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    std::istringstream in(c.text);
    try {
      ParseNasaGlenn(in, "bad.inp");
      // This line is reached only when parsing succeeds. An exception of any type other than
      // BadInput escapes the catch and fails the test on its own.
      ADD_FAILURE() << "no error";
    } catch (const BadInput& error) {
      // The expected text only has to appear somewhere in what(), so extra wording before or after
      // it does not fail the check.
      EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
    }
  }
}

TEST(ReadNasaGlenn, MissingFileIsAnInputOutputError) {
  // A file that cannot be opened raises IoError, which is kept apart from the BadInput raised for
  // malformed content.
  EXPECT_THROW(ReadNasaGlenn(std::string(TAV_SOURCE_DIR) + "/data/no-such-file.inp"), IoError);
}

}  // namespace
}  // namespace tav::bankgen
