/*
 * Tests the three date parsers and the short date format they share. Each parser returns midnight
 * of the date it reads, or NullDate when it cannot read one, and leaves its own format and a '.'
 * separator as the application's short date format. FormatShortDate and ParseShortDate then follow
 * whichever format was left last, until ResetApplicationShortDateFormat restores the dashed
 * default. The state persists between calls, so the order of calls matters. Also covered: the
 * two-digit-year window, the value of NullDate, and the stopwatch's elapsed-time text.
 */
#include "taldate.h"
#include "qtprint.h"

#include "stopwatch.h"

#include <QRegularExpression>
#include <QThread>

#include <gtest/gtest.h>

namespace {
using TParser = QDateTime (*)(const QString&);

// Parser selects one of the three functions. FormatLeft is the format expected afterwards, and it
// is the same whether or not parsing succeeded.
struct TDateCase {
  const char* Name;
  TParser Parser;
  QString Text;
  QDate Expected;  // null: NullDate
  QString FormatLeft;
};

class DateParsing : public ::testing::TestWithParam<TDateCase> {};

TEST_P(DateParsing, ParsesAndLeavesItsFormat) {
  const TDateCase& c = GetParam();
  // All cases share one process, so the format an earlier case left behind is reset before each
  // parse.
  ResetApplicationShortDateFormat();
  const QDateTime result = c.Parser(c.Text);
  if (c.Expected.isNull())
    EXPECT_EQ(result, NullDate());
  else
    EXPECT_EQ(result, QDateTime(c.Expected, QTime(0, 0)));
  EXPECT_EQ(ApplicationShortDateFormat(), c.FormatLeft);
  // Every parser leaves '.' as the separator, even when the text used dashes or slashes.
  EXPECT_EQ(ApplicationDateSeparator(), u'.');
}

const QString DMY = QStringLiteral("dd.MM.yyyy");
const QString YMD = QStringLiteral("yyyy.MM.dd");
const QString DMYShort = QStringLiteral("dd.MM.yy");

// Day-first input accepts dashes, slashes and dots, and single-digit fields. "2020-12-31" is read
// day-first and fails, and signed fields fail. Year-first input accepts eight digits or dots but
// not dashes. The short parser also takes a four-digit year.
INSTANTIATE_TEST_SUITE_P(
    Table, DateParsing,
    ::testing::Values(
        TDateCase{"DmyDashes", StrDMYToDate, QStringLiteral("31-12-2020"), QDate(2020, 12, 31), DMY},
        TDateCase{"DmySlashes", StrDMYToDate, QStringLiteral("31/12/2020"), QDate(2020, 12, 31), DMY},
        TDateCase{"DmyDots", StrDMYToDate, QStringLiteral("01.02.2021"), QDate(2021, 2, 1), DMY},
        TDateCase{"DmyIsoIsNull", StrDMYToDate, QStringLiteral("2020-12-31"), QDate(), DMY},
        TDateCase{"DmyShortDigits", StrDMYToDate, QStringLiteral("1.2.2021"), QDate(2021, 2, 1), DMY},
        TDateCase{"DmyBadDay", StrDMYToDate, QStringLiteral("31-02-2020"), QDate(), DMY},
        TDateCase{"DmyLeapDay", StrDMYToDate, QStringLiteral("29-02-2024"), QDate(2024, 2, 29), DMY},
        TDateCase{"DmyEmpty", StrDMYToDate, QString(), QDate(), DMY},
        TDateCase{"DmyLetters", StrDMYToDate, QStringLiteral("aa-bb-cccc"), QDate(), DMY},
        TDateCase{"DmySignsAreNotDigits", StrDMYToDate, QStringLiteral("+1-+2-2020"), QDate(), DMY},
        TDateCase{"YmdEightDigits", StrYMDToDate, QStringLiteral("20240131"), QDate(2024, 1, 31), YMD},
        TDateCase{"YmdDots", StrYMDToDate, QStringLiteral("2024.01.31"), QDate(2024, 1, 31), YMD},
        TDateCase{"YmdDashesAreNotRewritten", StrYMDToDate, QStringLiteral("2024-01-31"), QDate(), YMD},
        TDateCase{"YmdMonth13", StrYMDToDate, QStringLiteral("20241301"), QDate(), YMD},
        TDateCase{"ShortDashes", StrDMYShortToDate, QStringLiteral("31-12-20"), QDate(2020, 12, 31), DMYShort},
        TDateCase{"ShortFourDigitYear", StrDMYShortToDate, QStringLiteral("31.12.2020"), QDate(2020, 12, 31), DMYShort},
        TDateCase{"ShortGarbage", StrDMYShortToDate, QStringLiteral("xx-yy-zz"), QDate(), DMYShort}),
    [](const auto& param) { return std::string(param.param.Name); });

// Each parser call changes how later dates are formatted and read, even though its own result is
// thrown away.
TEST(DateFormat, LaterFormattingAndParsingFollowTheLastParser) {
  const QDate d(2024, 1, 31);
  StrDMYToDate(QStringLiteral("01-01-2000"));
  EXPECT_EQ(FormatShortDate(d), QStringLiteral("31.01.2024"));
  EXPECT_EQ(ParseShortDate(QStringLiteral("31.01.2024")), d);
  // After the day-first parser only dots are read, so the dashed form is no longer accepted.
  EXPECT_TRUE(ParseShortDate(QStringLiteral("31-01-2024")).isNull());

  StrYMDToDate(QStringLiteral("20000101"));
  EXPECT_EQ(FormatShortDate(d), QStringLiteral("2024.01.31"));
  // Year-first reading accepts a one-digit month, "2024.1.31".
  EXPECT_EQ(ParseShortDate(QStringLiteral("2024.1.31")), d);
  EXPECT_TRUE(ParseShortDate(QStringLiteral("31.01.2024")).isNull());

  StrDMYShortToDate(QStringLiteral("01-01-00"));
  EXPECT_EQ(FormatShortDate(d), QStringLiteral("31.01.24"));
  // A null date formats as an empty string in any format.
  EXPECT_EQ(FormatShortDate(QDate()), QString());

  ResetApplicationShortDateFormat();
  // After a reset the format is dashed with a four-digit year. Reading also trims surrounding
  // spaces and accepts a one-digit month.
  EXPECT_EQ(FormatShortDate(d), QStringLiteral("31-01-2024"));
  EXPECT_EQ(ParseShortDate(QStringLiteral(" 31-1-2024 ")), d);
  // Without a year the current year is meant.
  EXPECT_EQ(ParseShortDate(QStringLiteral("5-6")), QDate(QDate::currentDate().year(), 6, 5));
  EXPECT_TRUE(ParseShortDate(QStringLiteral("5-6-7-8")).isNull());
  // Four parts, or a three-digit year, are rejected rather than guessed.
  EXPECT_TRUE(ParseShortDate(QStringLiteral("5-6-202")).isNull());
}

// The window runs from current-80 to current+19. In 2025 it is 1945 to 2044, so 44 gives 2044 and
// 45 gives 1945. In 2081 it is 2001 to 2100, so 0 gives 2100.
TEST(DateFormat, TwoDigitYearWindowRunsFromEightyYearsBackToNineteenAhead) {
  const struct { int Yy, Current, Year; } cases[] = {
      {0, 2025, 2000}, {20, 2025, 2020}, {44, 2025, 2044}, {45, 2025, 1945}, {99, 2025, 1999},
      {49, 2030, 2049}, {50, 2030, 1950}, {0, 2081, 2100}, {1, 2081, 2001},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CenturyForTwoDigitYear(c.Yy, c.Current), c.Year) << c.Yy << " in " << c.Current;
}

TEST(DateFormat, NullDateIsFirstOfJanuary1900) {
  EXPECT_EQ(NullDate(), QDateTime(QDate(1900, 1, 1), QTime(0, 0, 0, 0)));
}

// StopwatchReset sets the start time; StopwatchElapsed reports the time since then as
// hh:mm:ss:zzz.
TEST(Stopwatch, MeasuresFromTheLastReset) {
  const QDateTime before = QDateTime::currentDateTime();
  StopwatchReset();
  EXPECT_GE(StopwatchStart(), before);
  EXPECT_LE(StopwatchStart(), QDateTime::currentDateTime());
  QThread::msleep(30);
  const QString elapsed = StopwatchElapsed();
  const QRegularExpression pattern(QStringLiteral("^(\\d\\d):(\\d\\d):(\\d\\d):(\\d\\d\\d)$"));
  const auto m = pattern.match(elapsed);
  ASSERT_TRUE(m.hasMatch()) << elapsed.toStdString();
  // For example, "00:00:01:031" sums to 1000 + 31 = 1031 ms.
  const int ms = m.captured(1).toInt() * 3600000 + m.captured(2).toInt() * 60000 +
                 m.captured(3).toInt() * 1000 + m.captured(4).toInt();
  EXPECT_GE(ms, 30);
  const QDateTime first = StopwatchStart();
  QThread::msleep(5);
  StopwatchReset();
  // Resetting again after the sleep must move the start forward, not leave the first start in
  // place.
  EXPECT_GT(StopwatchStart(), first);
}
}  // namespace
