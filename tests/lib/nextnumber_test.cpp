#include "nextnumber.h"
#include "qtprint.h"

#include <gtest/gtest.h>

namespace {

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

}  // namespace
