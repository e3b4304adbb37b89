#include <gtest/gtest.h>

#include <random>
#include <string>

#include "model/text_encoding.hpp"

namespace tav {
namespace {

constexpr unsigned kRandomStart = 1252;

bool IsUndefinedIn1252(unsigned byte) {
  return byte == 0x81 || byte == 0x8D || byte == 0x8F || byte == 0x90 || byte == 0x9D;
}

TEST(TextEncoding, SpanishLettersHaveTheirBytes) {
  const struct {
    const char* utf8;
    const char* bytes;
  } cases[] = {
      {"ox\u00edgeno", "ox\xedgeno"},
      {"Vac\u00edo", "Vac\xedo"},
      {"n\u00famero", "n\xfamero"},
      {"redistribuci\u00f3n", "redistribuci\xf3n"},
      {"\u00f1\u00d1\u00e1\u00e9\u00fc\u00bf\u00a1", "\xf1\xd1\xe1\xe9\xfc\xbf\xa1"},
      {"20 \u00b0C",
       "20 \xb0"
       "C"},
      {"\u20ac\u2026\u2014\u0152\u0178", "\x80\x85\x97\x8c\x9f"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Utf8ToWindows1252(c.utf8), c.bytes) << c.utf8;
    EXPECT_EQ(Windows1252ToUtf8(c.bytes), c.utf8) << c.utf8;
  }
}

// Every byte the code page defines comes back unchanged; the five it leaves undefined do not
// turn into something else silently.
TEST(TextEncoding, RoundTripOfEveryDefinedByte) {
  std::string all;
  for (unsigned b = 0x20; b <= 0xFF; ++b)
    if (b != 0x7F && !IsUndefinedIn1252(b)) all += static_cast<char>(b);
  EXPECT_EQ(Utf8ToWindows1252(Windows1252ToUtf8(all)), all);
  for (unsigned b : {0x81u, 0x8Du, 0x8Fu, 0x90u, 0x9Du}) {
    const std::string one(1, static_cast<char>(b));
    EXPECT_EQ(Windows1252ToUtf8(one), "\uFFFD") << b;
    EXPECT_EQ(Utf8ToWindows1252(Windows1252ToUtf8(one)), "?") << b;
  }
  // Control bytes and line ends pass unchanged.
  EXPECT_EQ(Utf8ToWindows1252("\t\r\n"), "\t\r\n");
}

TEST(TextEncoding, WhatTheCodePageCannotHoldBecomesAQuestionMark) {
  const struct {
    std::string utf8;
    std::string bytes;
  } cases[] = {
      {"\u0394H", "?H"},      // Greek capital delta
      {"\u2082", "?"},        // subscript two
      {"\U0001F600x", "?x"},  // outside the basic plane
      {"\xc2\x81", "?"},      // C1 control, no byte of its own
      {"a\xffz", "a?z"},      // not UTF-8 at all
      {"a\xc3", "a?"},        // sequence cut at the end
      {"a\xe2\x82", "a??"},   // three-byte sequence cut at the end
      {"\xc3(", "?("},        // lead byte without a continuation
      {"\x80\xbf", "??"},     // stray continuation bytes
      {std::string("a\0b", 3), std::string("a\0b", 3)},
  };
  for (const auto& c : cases) EXPECT_EQ(Utf8ToWindows1252(c.utf8), c.bytes);
}

// Random bytes: never more bytes out than in, and the result reads back as valid UTF-8.
TEST(TextEncoding, RandomBytesAreHandled) {
  std::mt19937 random(kRandomStart);
  std::uniform_int_distribution<int> byte(0, 255);
  std::uniform_int_distribution<int> length(0, 12);
  for (int trial = 0; trial < 20000; ++trial) {
    std::string text(static_cast<std::size_t>(length(random)), '\0');
    for (char& c : text) c = static_cast<char>(byte(random));
    const std::string bytes = Utf8ToWindows1252(text);
    ASSERT_LE(bytes.size(), text.size());
    const std::string back = Windows1252ToUtf8(bytes);
    ASSERT_EQ(Utf8ToWindows1252(back).size(), bytes.size());
  }
}

}  // namespace
}  // namespace tav
