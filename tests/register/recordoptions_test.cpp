// Which rows of the record editor may change, for the option texts the program uses.
#include "recordoptions.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

// One parameter row: an option text, the number of fixed rows, the row asked about and whether
// that row should be editable.
struct TEditableCase {
  const char* Options;
  int FixedRows;
  int Row;
  bool Editable;
  // Lets gtest name the failing parameter by its text, fixed rows and row, since the struct has no
  // readable default form.
  friend std::ostream& operator<<(std::ostream& os, const TEditableCase& c) {
    return os << c.Options << " fixed=" << c.FixedRows << " row=" << c.Row;
  }
};

class RowEditableTest : public ::testing::TestWithParam<TEditableCase> {};

// With "abCdEFGHIJklmno" and two fixed rows, row 2 reads 'C', which is upper case, so it is
// editable, and row 3 reads 'd', so it is not. With "aBCDEFGHIJ", row 1 reads 'B' but lies below
// the two fixed rows, so it stays read-only. Row 10 is past the ten letters and is false.
TEST_P(RowEditableTest, FollowsLetterAndFixedRows) {
  const TEditableCase& c = GetParam();
  EXPECT_EQ(RowEditable(QString::fromLatin1(c.Options), c.FixedRows, c.Row), c.Editable);
}

INSTANTIATE_TEST_SUITE_P(
    OptionTexts, RowEditableTest,
    ::testing::Values(
        // A drawing: fase, p, s, onderw, schaal, formaat, tekdat; never prnr, aut or tnr.
        TEditableCase{"abCdEFGHIJklmno", 2, 0, false}, TEditableCase{"abCdEFGHIJklmno", 2, 1, false},
        TEditableCase{"abCdEFGHIJklmno", 2, 2, true}, TEditableCase{"abCdEFGHIJklmno", 2, 3, false},
        TEditableCase{"abCdEFGHIJklmno", 2, 4, true}, TEditableCase{"abCdEFGHIJklmno", 2, 9, true},
        TEditableCase{"abCdEFGHIJklmno", 2, 10, false}, TEditableCase{"abCdEFGHIJklmno", 2, 12, false},
        // A new drawing row: tnr too.
        TEditableCase{"abCDEFGHIJklmno", 2, 3, true},
        // A drawing without revisions: fase and tnr, but aut stays a fixed row despite "B".
        TEditableCase{"aBCDEFGHIJ", 2, 1, false}, TEditableCase{"aBCDEFGHIJ", 2, 3, true},
        TEditableCase{"aBCDEFGHIJ", 2, 9, true},
        // Beyond the end of the text a field is read-only.
        TEditableCase{"aBCDEFGHIJ", 2, 10, false}, TEditableCase{"aBCDEFGHIJ", 2, 13, false},
        // A revision: wijz, wijzdat, wijzinit, ontv, s.
        TEditableCase{"abcDEFGHIjklmno", 3, 2, false}, TEditableCase{"abcDEFGHIjklmno", 3, 3, true},
        TEditableCase{"abcDEFGHIjklmno", 3, 7, true}, TEditableCase{"abcDEFGHIjklmno", 3, 9, false},
        // Projects: only the second field; "A" of a fixed first row changes nothing.
        TEditableCase{"aB", 1, 0, false}, TEditableCase{"aB", 1, 1, true},
        TEditableCase{"AB", 1, 0, false}, TEditableCase{"AB", 1, 1, true},
        TEditableCase{"AB", 1, 2, false},
        // Letters outside a..z are editable; only lower-case a..z are not.
        TEditableCase{"a1-", 0, 1, true}, TEditableCase{"a1-", 0, 2, true}, TEditableCase{"a1-", 0, 0, false}));

// Expected window height, fixed rows, hidden fields, current row and option text for one grid,
// given text and remembered row.
struct TSetupCase {
  TRecordGrid Grid;
  const char* Given;
  int Remembered;
  int Height, Fixed, Hidden, Row;
  const char* Options;
};

// An empty given text takes the grid's default options. A non-empty one, such as "AB" or
// "aBCDEFGHIJ", comes back unchanged.
TEST(RecordEditorSetup, PerGrid) {
  const TSetupCase cases[] = {
      {TRecordGrid::Projects, "", 5, 330, 1, 0, 5, "aB"},
      {TRecordGrid::Projects, "AB", 0, 330, 1, 0, 0, "AB"},
      {TRecordGrid::Drawings, "", 6, 330, 2, 2, 6, "abCdEFGHIJklmno"},
      {TRecordGrid::Drawings, "aBCDEFGHIJ", 0, 330, 2, 2, 0, "aBCDEFGHIJ"},
      {TRecordGrid::Revisions, "", 7, 250, 3, 2, 3, "abcDEFGHIjklmno"},
  };
  for (const TSetupCase& c : cases) {
    SCOPED_TRACE(c.Options);
    const TRecordEditorSetup s = RecordEditorSetup(c.Grid, QString::fromLatin1(c.Given), c.Remembered);
    EXPECT_EQ(s.WindowHeight, c.Height);
    EXPECT_EQ(s.FixedRows, c.Fixed);
    EXPECT_EQ(s.HiddenFields, c.Hidden);
    EXPECT_EQ(s.CurrentRow, c.Row);
    EXPECT_EQ(s.Options, QString::fromLatin1(c.Options));
  }
}

// Rows below the fixed ones and rows at or past the row count fall back to the first row after the
// fixed ones. For example, (12, 2, 12) gives 2 and (-1, 3, 8) gives 3, while 5 with 2 fixed rows
// in 12 stays 5.
TEST(RecordEditorSetup, SelectableRowSkipsFixedRowsAndTheEnd) {
  EXPECT_EQ(FirstSelectableRow(0, 2, 12), 2);
  EXPECT_EQ(FirstSelectableRow(1, 2, 12), 2);
  EXPECT_EQ(FirstSelectableRow(5, 2, 12), 5);
  EXPECT_EQ(FirstSelectableRow(12, 2, 12), 2);
  EXPECT_EQ(FirstSelectableRow(-1, 3, 8), 3);
}

// For drawings, a true first argument gives the same text as having no children.
TEST(EditRecordOptions, ChoosesByGridAndChildren) {
  EXPECT_EQ(EditRecordOptions(TRecordGrid::Projects, false, true), QStringLiteral("aB"));
  EXPECT_EQ(EditRecordOptions(TRecordGrid::Projects, false, false), QStringLiteral("AB"));
  EXPECT_EQ(EditRecordOptions(TRecordGrid::Drawings, false, true), QStringLiteral("abCdEFGHIJklmno"));
  EXPECT_EQ(EditRecordOptions(TRecordGrid::Drawings, false, false), QStringLiteral("aBCDEFGHIJ"));
  EXPECT_EQ(EditRecordOptions(TRecordGrid::Drawings, true, true), QStringLiteral("aBCDEFGHIJ"));
  EXPECT_EQ(EditRecordOptions(TRecordGrid::Revisions, false, false), QStringLiteral("abcDEFGHIjklmno"));
}

// Index 3 of DrawingOptions, 'd', becomes 'D'. A text too short is padded, so "ab" grows to "abzZ"
// with 'Z' at index 3. The status names the row's letter when the row falls inside the text ('E'
// for row 4) and adds nothing past its end (row 5 of "aB").
TEST(RecordOptionsText, NewDrawingRowMakesTnrEditableAndStatusNamesTheLetter) {
  EXPECT_EQ(WithEditableField(DrawingOptions, 3), QStringLiteral("abCDEFGHIJklmno"));
  EXPECT_EQ(WithEditableField(QStringLiteral("ab"), 3), QStringLiteral("abzZ"));
  EXPECT_EQ(SelectCellStatus(DrawingOptions, 4), QStringLiteral("StringGridDBSelectCell Arow=4E"));
  EXPECT_EQ(SelectCellStatus(QStringLiteral("aB"), 5), QStringLiteral("StringGridDBSelectCell Arow=5"));
}

// With two fixed rows the callback sees only rows whose letter is upper case: indices 2 and 4 to
// 9. Row 3 'd' and rows 10 and 11 ('k', 'l') are skipped, as are 0 and 1.
TEST(PostRecordValues, WritesOnlyEditableRows) {
  QStringList written;
  PostRecordValues(DrawingOptions, 2,
                   {"p", "a", "f", "t", "P", "S", "o", "sch", "for", "dat", "wak", "akt"},
                   [&](int i, const QString& v) { written.append(QString::number(i) + u'=' + v); });
  EXPECT_EQ(written, (QStringList{"2=f", "4=P", "5=S", "6=o", "7=sch", "8=for", "9=dat"}));
}

}  // namespace
