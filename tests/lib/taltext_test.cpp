/*
 * Table tests for the text helpers: incrementing trailing numbers, splitting quoted fields and
 * words, case-insensitive marker search, trimming, file names, character filters and locale number
 * conversion. Many cases pin edge inputs such as empty text, unclosed quotes and digit runs too
 * long for any integer.
 */
#include "taltext.h"
#include "qtprint.h"

#include "talerrors.h"

#include <QLocale>

#include <gtest/gtest.h>

namespace {
// A009 keeps its width as A010; A99 carries into the letter before it and gives 100, and AB999
// gives A1000; a trailing non-digit is replaced by 1, so X12Y gives X121 and empty text gives 1;
// the all-zero run of T000 gives T1.
TEST(IncrementTrailingNumber, Table) {
  const struct { QString In, Out; } cases[] = {
      {QStringLiteral("A009"), QStringLiteral("A010")}, {QStringLiteral("A99"), QStringLiteral("100")},
      {QStringLiteral("9"), QStringLiteral("10")},      {QStringLiteral("T000"), QStringLiteral("T1")},
      {QStringLiteral("X12Y"), QStringLiteral("X121")}, {QString(), QStringLiteral("1")},
      {QStringLiteral("001"), QStringLiteral("002")},   {QStringLiteral("A1B2"), QStringLiteral("A1B3")},
      {QStringLiteral("AB999"), QStringLiteral("A1000")}, {QStringLiteral("-"), QStringLiteral("1")},
      {QStringLiteral("V0"), QStringLiteral("V1")},
      // Longer than any machine integer: counted as decimal text.
      {QStringLiteral("N99999999999999999999"), QStringLiteral("100000000000000000000")},
      {QStringLiteral("N12345678901234567890"), QStringLiteral("N12345678901234567891")},
  };
  for (const auto& c : cases)
    EXPECT_EQ(IncrementTrailingNumber(c.In), c.Out) << c.In.toStdString();
}

// One split case: the input line, the separator, the expected field and the line left behind.
struct TSplitCase {
  QString Line;
  QChar Separator;
  QString Field, Rest;
};

// Leading blanks are skipped, a quoted part keeps its quotes and hides separators, and a quote
// inside a field is just a character; an unclosed quote makes the rest of the line the field.
TEST(SplitFirstField, Table) {
  const TSplitCase cases[] = {
      {QStringLiteral("  \"a;b\";c"), u';', QStringLiteral("\"a;b\""), QStringLiteral("c")},
      {QStringLiteral("x"), u';', QStringLiteral("x"), QString()},
      {QStringLiteral("a\"b;c"), u';', QStringLiteral("a\"b"), QStringLiteral("c")},
      {QStringLiteral(";c"), u';', QString(), QStringLiteral("c")},
      {QStringLiteral("a;b;c"), u';', QStringLiteral("a"), QStringLiteral("b;c")},
      {QStringLiteral("\"a;b\"x;c"), u';', QStringLiteral("\"a;b\"x"), QStringLiteral("c")},
      {QStringLiteral("\"a;b;c"), u';', QStringLiteral("\"a;b;c"), QString()},  // never closed
      {QStringLiteral("\ta\tb"), u'\t', QString(), QStringLiteral("a\tb")},     // tabs are not blanks
      {QString(), u';', QString(), QString()},
  };
  for (const auto& c : cases) {
    // The split changes the line in place, so a copy is split and then compared with the expected
    // rest.
    QString line = c.Line;
    EXPECT_EQ(SplitFirstField(line, c.Separator), c.Field) << c.Line.toStdString();
    EXPECT_EQ(line, c.Rest) << c.Line.toStdString();
  }
}

// The mirror of SplitFirstField from the end: trailing blanks are dropped, and a closing quote
// without an opening one makes the whole line the field.
TEST(SplitLastField, Table) {
  const TSplitCase cases[] = {
      {QStringLiteral("a;b;c"), u';', QStringLiteral("c"), QStringLiteral("a;b")},
      {QStringLiteral("c;\"a;b\"  "), u';', QStringLiteral("\"a;b\""), QStringLiteral("c")},
      {QStringLiteral("x"), u';', QStringLiteral("x"), QString()},
      {QStringLiteral("a;"), u';', QString(), QStringLiteral("a")},
      {QStringLiteral("a;b\"c"), u';', QStringLiteral("b\"c"), QStringLiteral("a")},
      {QStringLiteral("a;b;c\""), u';', QStringLiteral("a;b;c\""), QString()},  // never opened
  };
  for (const auto& c : cases) {
    QString line = c.Line;
    EXPECT_EQ(SplitLastField(line, c.Separator), c.Field) << c.Line.toStdString();
    EXPECT_EQ(line, c.Rest) << c.Line.toStdString();
  }
}

// Leading blanks go, the first blank ends the word and is consumed, and a line without a blank is
// taken whole, which leaves it empty.
TEST(SplitFirstWord, BlankSeparatesAndALoneWordIsTakenWhole) {
  QString line = QStringLiteral("  eerste tweede derde");
  EXPECT_EQ(SplitFirstWord(line), QStringLiteral("eerste"));
  EXPECT_EQ(line, QStringLiteral("tweede derde"));
  line = QStringLiteral("alleen");
  EXPECT_EQ(SplitFirstWord(line), QStringLiteral("alleen"));
  EXPECT_EQ(line, QString());
  EXPECT_EQ(FirstWord(QStringLiteral("A-101 plattegrond")), QStringLiteral("A-101"));
  EXPECT_EQ(FirstWord(QStringLiteral("A-101")), QStringLiteral("A-101"));
}

// TextAfter and TextBefore return the given default when the marker is absent; TextBetween returns
// empty text when either marker is missing.
TEST(Markers, AfterBeforeBetweenIgnoreCase) {
  const QString text = QStringLiteral("Project: 2301 <b>Villa</B> rest");
  EXPECT_EQ(TextAfter(QStringLiteral("PROJECT: "), text, QStringLiteral("-")), QStringLiteral("2301 <b>Villa</B> rest"));
  EXPECT_EQ(TextAfter(QStringLiteral("none"), text, QStringLiteral("-")), QStringLiteral("-"));
  EXPECT_EQ(TextBefore(QStringLiteral(" <B>"), text, QStringLiteral("-")), QStringLiteral("Project: 2301"));
  EXPECT_EQ(TextBefore(QStringLiteral("none"), text, QStringLiteral("-")), QStringLiteral("-"));
  EXPECT_EQ(TextBetween(text, QStringLiteral("<B>"), QStringLiteral("</b>")), QStringLiteral("Villa"));
  EXPECT_EQ(TextBetween(text, QStringLiteral("<i>"), QStringLiteral("</b>")), QString());
  EXPECT_EQ(TextBetween(text, QStringLiteral("<b>"), QStringLiteral("</i>")), QString());
  // The end marker is searched after the start marker.
  EXPECT_EQ(TextBetween(QStringLiteral("]x[a]"), QStringLiteral("["), QStringLiteral("]")), QStringLiteral("a"));
  // PosNoCase counts from 1 and returns 0 when nothing is found: VILLA starts at index 17, so the
  // result is 18.
  EXPECT_EQ(PosNoCase(QStringLiteral("VILLA"), text), 18);
  EXPECT_EQ(PosNoCase(QStringLiteral("P"), text), 1);
  EXPECT_EQ(PosNoCase(QStringLiteral("zz"), text), 0);
  const QStringList list{QStringLiteral("alpha"), QStringLiteral("Beta"), QStringLiteral("betamax")};
  // The match ignores case and gives the first 0-based index, or -1 when none matches; Beta at 1
  // comes before betamax.
  EXPECT_EQ(IndexOfContaining(list, QStringLiteral("ETA")), 1);
  EXPECT_EQ(IndexOfContaining(list, QStringLiteral("gamma")), -1);
}

// The string starts with three backslashes and ends with two. StripLeading removes the whole
// leading run and StripTrailing the whole trailing run, while EnsureTrailing adds one only when it
// is missing, even to empty text.
TEST(Trimming, StripAndEnsure) {
  QString s = QStringLiteral("\\\\\\a\\b\\\\");
  StripLeading(s, u'\\');
  EXPECT_EQ(s, QStringLiteral("a\\b\\\\"));
  StripTrailing(s, u'\\');
  EXPECT_EQ(s, QStringLiteral("a\\b"));
  EnsureTrailing(s, u'\\');
  EXPECT_EQ(s, QStringLiteral("a\\b\\"));
  EnsureTrailing(s, u'\\');
  EXPECT_EQ(s, QStringLiteral("a\\b\\"));
  QString empty;
  EnsureTrailing(empty, u'/');
  EXPECT_EQ(empty, QStringLiteral("/"));
  QString all = QStringLiteral("xxx");
  StripLeading(all, u'x');
  EXPECT_EQ(all, QString());
}

// FileBaseName drops the folders and only the last extension. In SafeFileName, dots, separators
// and the characters ?%*:|"<> become underscores, and underscores at the start are dropped, so
// ../a gives a; blanks and hyphens stay.
TEST(FileNames, BaseNameAndSafeName) {
  EXPECT_EQ(FileBaseName(QStringLiteral("k:\\publ\\A-101.pdf")), QStringLiteral("A-101"));
  EXPECT_EQ(FileBaseName(QStringLiteral("/tmp/x.y/plan.v2.dwg")), QStringLiteral("plan.v2"));
  EXPECT_EQ(FileBaseName(QStringLiteral("/tmp/x.y/README")), QStringLiteral("README"));
  EXPECT_EQ(SafeFileName(QStringLiteral("../a/b\\c?d%e*f:g|h\"i<j>k.l")), QStringLiteral("a_b_c_d_e_f_g_h_i_j_k_l"));
  EXPECT_EQ(SafeFileName(QStringLiteral("__x")), QStringLiteral("x"));
  EXPECT_EQ(SafeFileName(QStringLiteral("A-101 rev B")), QStringLiteral("A-101 rev B"));
}

TEST(Filters, PhoneAndPrintable) {
  // Only digits, plus and hyphen are kept, so +31 (0)20-123 45 67 tel gives +31020-1234567.
  EXPECT_EQ(KeepPhoneChars(QStringLiteral("+31 (0)20-123 45 67 tel")), QStringLiteral("+31020-1234567"));
  // Tab, CR, LF, DEL and a character beyond the ASCII range are dropped; the tilde is kept.
  EXPECT_EQ(KeepPrintable(QStringLiteral("a\tb\r\nc~\x7f") + QChar(0xE9)), QStringLiteral("abc~"));
}

// The value is taken as unsigned 16-bit before its last two digits are taken: -1 wraps to 65535
// and gives 35, and 65536 wraps to 0 and gives 00.
TEST(TwoDigits, LastTwoDigitsOfUnsigned16Bit) {
  const struct { int In; const char* Out; } cases[] = {
      {0, "00"}, {7, "07"}, {42, "42"}, {2024, "24"}, {105, "05"}, {-1, "35"} /* 65535 */, {65536, "00"},
  };
  for (const auto& c : cases) EXPECT_EQ(TwoDigits(c.In), QLatin1String(c.Out)) << c.In;
}

TEST(Numbers, LocaleNotation) {
  // main() sets the Dutch locale: decimal comma.
  EXPECT_EQ(FloatToText(0), QString());
  EXPECT_EQ(FloatToText(1.5), QStringLiteral("1,5"));
  EXPECT_EQ(FloatToText(1234.25), QStringLiteral("1234,25"));
  EXPECT_EQ(FloatToText(-2), QStringLiteral("-2"));
  EXPECT_EQ(TextToFloat(QString()), 0.0);
  EXPECT_EQ(TextToFloat(QStringLiteral("1,5")), 1.5);
  EXPECT_EQ(TextToFloat(QStringLiteral(" -2 ")), -2.0);
  EXPECT_EQ(TextToFloat(FloatToText(0.1)), 0.1);
  // Anything that isn't wholly a locale number throws EVrixError with a message quoting the input;
  // a dot is accepted neither as decimal separator nor as thousands separator.
  for (const char* bad : {"abc", "1.5", "1,5x", "1.000", ","}) {
    try {
      TextToFloat(QLatin1String(bad));
      ADD_FAILURE() << "no error for " << bad;
    } catch (const EVrixError& e) {
      EXPECT_EQ(e.Message(), QStringLiteral("'%1' is geen geldig getal").arg(QLatin1String(bad)));
    }
  }
}

// Each merged character overwrites the first occurrence of the same letter, ignoring case, or is
// appended: A replaces a, c replaces c and X is added.
TEST(MergeChars, OverwritesFirstOccurrenceOrAppends) {
  QString text = QStringLiteral("abcA");
  MergeChars(text, QStringLiteral("AXc"));
  EXPECT_EQ(text, QStringLiteral("AbcAX"));
  QString empty;
  MergeChars(empty, QStringLiteral("RW"));
  EXPECT_EQ(empty, QStringLiteral("RW"));
}

// Positions out of range, -1 and the length 4, give false; a digit and an accented letter count as
// not lower.
TEST(IsNotLowerAt, Table) {
  const QString t = QStringLiteral("aB1\u00e9");
  EXPECT_FALSE(IsNotLowerAt(t, -1));
  EXPECT_FALSE(IsNotLowerAt(t, 0));
  EXPECT_TRUE(IsNotLowerAt(t, 1));
  EXPECT_TRUE(IsNotLowerAt(t, 2));
  EXPECT_TRUE(IsNotLowerAt(t, 3));  // only a to z count as lower case
  EXPECT_FALSE(IsNotLowerAt(t, 4));
}
}  // namespace
