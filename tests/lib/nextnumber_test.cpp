/*
 * Tests NextNumber, which proposes the drawing number after a given one, and NextFreeNumber, which
 * keeps asking a predicate whether a proposal is taken. NextFreeNumber steps past taken numbers
 * and throws EVrixError once stepping can no longer give a new number. The first table fixes how
 * digits carry and how a trailing non-digit steps. The second table fixes how taken numbers are
 * skipped.
 */
#include "nextnumber.h"
#include "qtprint.h"
#include "talerrors.h"

#include <QSet>

#include <gtest/gtest.h>

namespace {

// Trailing digits count up: "099" gives "100" and "A09" gives "A10", but "A00" gives "A1" and
// "A99" drops the letter to give "100". A trailing non-digit steps to the next character ("101A"
// gives "101B", "-" gives "."). "Z", "z", "~", "{" and "é" stay as they are.
TEST(NextNumberTest, ProposesTheNextDrawingNumber) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"", "1"},           {"9", "10"},          {"101", "102"},     {"A09", "A10"},
      {"099", "100"},      {"A99", "100"},       {"A00", "A1"},      {"K-101", "K-102"},
      {"A", "B"},          {"a", "b"},           {"y", "z"},         {"Y", "Z"},
      {"Z", "Z"},          {"z", "z"},           {"101z", "101z"},   {"101A", "101B"},
      {"-", "."},          {"~", "~"},           {"{", "{"},         {"101-", "101."},
      {"\xC3\xA9", "\xC3\xA9"},  // "é" sorts after "z": unchanged
  };
  for (const auto& c : cases)
    EXPECT_EQ(NextNumber(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

// The proposal skips the numbers that are taken; when the numbers run out first it fails as
// NextNumber does.
TEST(NextNumberTest, NextFreeNumberSkipsTakenNumbers) {
  const struct {
    const char* in;
    QSet<QString> taken;
    const char* out;  // nullptr: fails
  } cases[] = {
      {"K01", {}, "K02"},
      {"K01", {"K01", "K02"}, "K03"},
      {"101", {"102", "103", "105"}, "104"},
      {"9", {"10", "11"}, "12"},
      {"A", {"B", "C"}, "D"},
      {"X", {"Y", "Z"}, nullptr},  // "Z" follows itself
      {"z", {"z"}, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    // The predicate is NextFreeNumber's only view of which numbers are in use; an empty set means
    // the first proposal is returned.
    const auto taken = [&c](const QString& tnr) { return c.taken.contains(tnr); };
    if (c.out) {
      EXPECT_EQ(NextFreeNumber(QString::fromUtf8(c.in), taken), QString::fromUtf8(c.out));
    } else {
      // "X" steps to "Y" and then "Z", and "Z" proposes itself; while it is taken there is nothing
      // left to try, so the call throws instead of looping.
      EXPECT_THROW(NextFreeNumber(QString::fromUtf8(c.in), taken), EVrixError);
    }
  }
}

}  // namespace
