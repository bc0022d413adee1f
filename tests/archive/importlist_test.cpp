// The import list without a register: items, adding, sort orders, selection, check boxes,
// search and replace in captions, the matching rule and the list walk, opening files, the
// date recognition of KadrAdd.
#include "archivefixture.h"
#include "importmatch.h"
#include "importopen.h"
#include "importtestfiles.h"
#include "kadradd.h"
#include "taldate.h"
#include "timportactions.h"
#include "timportlist.h"

#include <QFile>
#include <QMimeData>
#include <QUrl>
#include <memory>

namespace {

// Tests the import list model TImportList and the free functions around it. The fixture puts PDFs
// with chosen modification times under the import folder of a temporary drive and feeds their
// paths to a fresh list. Each test then reads back captions, file names, dates, selection, check
// states and drag data, through the list's own accessors and through its Qt model interface. The
// remaining tests check helpers on their own: the caption matching rule, the search walk over the
// list, the guard against opening programs and launchers, the texts used in the import box, and
// date recognition in text.
class ImportListTest : public ArchiveDriveTest {
protected:
  // A PDF under k:\import with the given modification time.
  QString Pdf(const QString& name, const QDateTime& modified = QDateTime(QDate(2024, 3, 1), QTime(12, 0))) {
    // MakeFile writes relative to the drive root and returns the full path. The time is set
    // afterwards because writing gives the file the current time. A failure to set it is reported
    // but does not stop the test.
    const QString path = Drive.MakeFile(QStringLiteral("import/") + name, MinimalPdf(name.toLatin1()));
    EXPECT_TRUE(SetModified(path, modified));
    return path;
  }
  QStringList Captions() const {
    QStringList out;
    // Walks the rows in their current order, so after sort() the result shows the new order.
    for (int i = 0; i < List.Count(); ++i) out.append(List.Item(i).Caption);
    return out;
  }
  // gtest builds a new fixture for each test, so no rows carry over from one test to the next.
  TImportList List;
};

TEST_F(ImportListTest, AddsExistingFilesAndFoldersAndSkipsMissingPaths) {
  const QString a = Pdf(QStringLiteral("A101 Plattegrond.pdf"), QDateTime(QDate(2024, 1, 31), QTime(8, 5, 9)));
  const QString folder = Drive.MakeDir(QStringLiteral("import/Bijlagen"));
  // A path longer than 260 characters is taken whole.
  const QString longName = QString(120, u'x') + QStringLiteral(".pdf");
  // "import/" plus 100 + 1 + 60 + 1 + 124 characters is already 293 before the drive root, so the
  // full path is well past 260.
  const QString deep = Drive.MakeFile(QStringLiteral("import/") + QString(100, u'd') + u'/' + QString(60, u'e') + u'/' +
                                          longName,
                                      MinimalPdf("long"));
  ASSERT_GT(deep.size(), 260);

  int inserted = 0;
  // Counting rowsInserted signals shows whether AddFiles announces its rows one by one or as one
  // block.
  QObject::connect(&List, &QAbstractItemModel::rowsInserted, &List, [&inserted] { ++inserted; });
  // Four paths go in and three are kept. The missing gone.pdf is dropped, the folder counts like a
  // file, and the return value is the number of rows added.
  EXPECT_EQ(List.AddFiles({a, Drive.Path(QStringLiteral("import/gone.pdf")), folder, deep}), 3);
  EXPECT_EQ(inserted, 1);  // one batch
  // A missing path gives false instead of a row.
  EXPECT_FALSE(List.Add1File(Drive.Path(QStringLiteral("import/gone.pdf"))));
  EXPECT_TRUE(List.Add1File(a));  // the same file twice is allowed

  // Three rows from AddFiles plus the repeated A101 make four, with the duplicate last.
  ASSERT_EQ(List.Count(), 4);
  EXPECT_EQ(Captions(), (QStringList{QStringLiteral("A101 Plattegrond.pdf"), QStringLiteral("Bijlagen"), longName,
                                     QStringLiteral("A101 Plattegrond.pdf")}));
  const TFilelistitem& first = List.Item(0);
  EXPECT_EQ(first.Filename, a);
  EXPECT_EQ(first.Size, QFileInfo(a).size());
  // The modification time is written as year, month and day, then the time: 31 January 2024
  // 08:05:09 becomes 20240131 08:05:09.
  EXPECT_EQ(first.DateText(), QStringLiteral("20240131 08:05:09"));
  EXPECT_EQ(List.Item(2).Filename, deep);
  EXPECT_EQ(List.Filename(0), a);
  // ItemDir is the folder that holds the item's file.
  EXPECT_EQ(List.ItemDir(0), Drive.Path(QStringLiteral("import")));
  // An index past the end gives an empty string rather than failing.
  EXPECT_EQ(List.Filename(9), QString());

  // The model: two columns with their titles, the date as the second column's text.
  EXPECT_EQ(List.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Import Files"));
  EXPECT_EQ(List.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Datum"));
  EXPECT_EQ(List.data(List.index(0, 1)).toString(), QStringLiteral("20240131 08:05:09"));
}

TEST_F(ImportListTest, SortsByFilenameIgnoringCaseOrByDateOldestFirstAndKeepsTheSelection) {
  const QString c = Pdf(QStringLiteral("c.pdf"), QDateTime(QDate(2024, 1, 1), QTime(9, 0)));
  const QString a = Pdf(QStringLiteral("A.pdf"), QDateTime(QDate(2024, 3, 1), QTime(9, 0)));
  const QString b = Pdf(QStringLiteral("b.pdf"), QDateTime(QDate(2023, 6, 1), QTime(9, 0)));
  // Added in the order c, A, b, so row 0 is c.pdf, which is the row selected next.
  List.AddFiles({c, a, b});
  List.SelectOnly(0);  // c.pdf

  // Column 0 orders by caption and column 1 by modification time. Ascending by date gives b (June
  // 2023), c (January 2024), A (March 2024), and descending reverses it.
  const struct {
    int column;
    Qt::SortOrder order;
    QStringList captions;
  } cases[] = {
      {0, Qt::AscendingOrder, {QStringLiteral("A.pdf"), QStringLiteral("b.pdf"), QStringLiteral("c.pdf")}},
      {1, Qt::AscendingOrder, {QStringLiteral("b.pdf"), QStringLiteral("c.pdf"), QStringLiteral("A.pdf")}},
      {1, Qt::DescendingOrder, {QStringLiteral("A.pdf"), QStringLiteral("c.pdf"), QStringLiteral("b.pdf")}},
      {0, Qt::DescendingOrder, {QStringLiteral("c.pdf"), QStringLiteral("b.pdf"), QStringLiteral("A.pdf")}},
  };
  for (const auto& t : cases) {
    SCOPED_TRACE(t.column);
    List.sort(t.column, t.order);
    EXPECT_EQ(Captions(), t.captions);
    // After every sort exactly one row is selected, and it is still c.pdf wherever that row moved:
    // the selection follows the item, not the row number.
    ASSERT_EQ(List.SelectedIndexes().size(), 1);
    EXPECT_EQ(List.Item(List.ItemIndex()).Caption, QStringLiteral("c.pdf"));
  }
}

TEST_F(ImportListTest, SelectionCheckBoxesRemovalAndReplaceInSelectedCaptions) {
  const QString a = Pdf(QStringLiteral("A101 rev B.pdf"));
  const QString b = Pdf(QStringLiteral("A102 REV C.pdf"));
  const QString c = Pdf(QStringLiteral("A103 rev D.pdf"));
  List.AddFiles({a, b, c});
  // A freshly filled list has no selection, which ItemIndex reports as -1.
  EXPECT_EQ(List.ItemIndex(), -1);
  List.Select(2);
  List.Select(1);
  EXPECT_EQ(List.ItemIndex(), 1);  // the first selected in list order
  EXPECT_EQ(List.SelectedIndexes(), (QList<int>{1, 2}));

  // Replace ignores case, touches only the selected captions, never the file names.
  EXPECT_EQ(List.ReplaceInSelectedCaptions(QString(), QStringLiteral("x")), 0);
  // " rev " matches both "rev" and "REV", but only rows 1 and 2 are selected, so row 0 keeps its
  // caption and the count is 2.
  EXPECT_EQ(List.ReplaceInSelectedCaptions(QStringLiteral(" rev "), QStringLiteral("_")), 2);
  EXPECT_EQ(Captions(), (QStringList{QStringLiteral("A101 rev B.pdf"), QStringLiteral("A102_C.pdf"),
                                     QStringLiteral("A103_D.pdf")}));
  // The caption is only a label: Filename and the file on disk stay as they were.
  EXPECT_EQ(List.Item(1).Filename, b);
  EXPECT_TRUE(QFileInfo::exists(b));

  // The check box is the one thing a view may set.
  EXPECT_TRUE(List.setData(List.index(0, 0), Qt::Checked, Qt::CheckStateRole));
  EXPECT_TRUE(List.Item(0).Checked);
  EXPECT_EQ(List.data(List.index(0, 0), Qt::CheckStateRole).toInt(), int(Qt::Checked));
  // Any role other than the check state is refused, so editing in a view cannot change a caption.
  EXPECT_FALSE(List.setData(List.index(0, 0), QStringLiteral("other"), Qt::EditRole));

  // Removing the two selected rows leaves nothing selected, so ItemIndex falls back to -1.
  EXPECT_EQ(List.RemoveSelected(), 2);
  EXPECT_EQ(Captions(), QStringList{QStringLiteral("A101 rev B.pdf")});
  EXPECT_EQ(List.ItemIndex(), -1);
  List.Clear();
  EXPECT_TRUE(List.IsEmpty());
}

TEST_F(ImportListTest, DragsCarryThePrivateTypeWithTheRowsAndNoFileUrls) {
  for (const char* name : {"a.pdf", "b.pdf", "c.pdf"}) List.Add1File(Pdf(QString::fromLatin1(name)));
  // Rows 2 and 0 each appear twice, once per column, and out of order. The payload holds each row
  // once, in ascending order.
  const std::unique_ptr<QMimeData> data(
      List.mimeData({List.index(2, 0), List.index(0, 1), List.index(0, 0), List.index(2, 1)}));
  ASSERT_TRUE(data);
  // Only the private format is offered, so dropping the rows outside the list carries no file
  // paths.
  EXPECT_EQ(data->formats(), QStringList{ImportItemsMimeType});
  EXPECT_FALSE(data->hasUrls());
  EXPECT_EQ(ImportItemsFromMimeData(data.get()), (QList<int>{0, 2}));
  QMimeData files;
  files.setUrls({QUrl::fromLocalFile(List.Filename(0))});
  // A drop that carries only file URLs yields no rows, and so does a null pointer.
  EXPECT_TRUE(ImportItemsFromMimeData(&files).isEmpty());
  EXPECT_TRUE(ImportItemsFromMimeData(nullptr).isEmpty());
}

TEST(ImportMatchRule, SubstringIgnoringCaseAndEmptyNeverMatches) {
  const struct {
    const char* caption;
    const char* value;
    bool matches;
  } cases[] = {
      {"Plattegrond A101 rev B.pdf", "A101", true},
      {"A1012.pdf", "A101", true},
      {"plattegrond a101.pdf", "A101", true},  // other case
      {"A101.PDF", "a101.pdf", true},          // the extension takes part
      {"A10.pdf", "A101", false},
      {"A101.pdf", "", false},
      {"", "", false},
  };
  // The value may sit anywhere in the caption, extension included, and case is ignored. An empty
  // value matches nothing, not even an empty caption.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.caption);
    EXPECT_EQ(CaptionMatches(QString::fromUtf8(c.caption), QString::fromUtf8(c.value)), c.matches);
  }
}

TEST_F(ImportListTest, FindsTheNextMatchingItemWithWrapAround) {
  // Rows are 0 x.pdf, 1 A101 plan.pdf, 2 y.pdf and 3 a101 gevel.pdf. Rows 1 and 3 both match A101
  // because case is ignored.
  for (const char* name : {"x.pdf", "A101 plan.pdf", "y.pdf", "a101 gevel.pdf"}) List.Add1File(Pdf(QString::fromLatin1(name)));
  const struct {
    int old;
    const char* value;
    int found;
  } cases[] = {
      {-1, "A101", 1},  // nothing selected: from the first item
      {1, "A101", 3},   // after the selected one
      {3, "A101", 1},   // the last selected: wraps around
      {2, "gevel", 3},
      {3, "gevel", 3},  // the selected item itself, last
      {-1, "B202", -1},
      {0, "", -1},
  };
  // The walk starts just after old, wraps past the end and tests old itself last. From 3 it tries
  // 0 and then 1, which matches. An old value of -1 starts at row 0.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(FindMatchingItem(List, QString::fromLatin1(c.value), c.old), c.found) << c.old;
  }
}

TEST_F(ImportListTest, RefusesToOpenProgramsLaunchersAndScripts) {
  const QString pdf = Pdf(QStringLiteral("A101.pdf"));
  const QString folder = Drive.MakeDir(QStringLiteral("import/map"));
  // Writes a file under import and, when asked, adds the owner and user execute bits.
  const auto make = [this](const QString& name, const QByteArray& content, bool executable) {
    const QString path = Drive.MakeFile(QStringLiteral("import/") + name, content);
    if (executable) QFile(path).setPermissions(QFile(path).permissions() | QFileDevice::ExeOwner | QFileDevice::ExeUser);
    return path;
  };
  // setup.EXE is refused although its suffix is in capitals. The extensionless script and program
  // files are refused, while an executable Gevel.pdf is allowed, so the execute bit alone does not
  // decide.
  const struct {
    QString path;
    bool may;
  } cases[] = {
      {pdf, true},
      {folder, true},
      {make(QStringLiteral("start.desktop"), "[Desktop Entry]\nExec=rm -rf ~\n", false), false},
      {make(QStringLiteral("setup.EXE"), "MZ....", false), false},
      {make(QStringLiteral("run.bat"), "del *.*", false), false},
      {make(QStringLiteral("Tekening.lnk"), "L...", false), false},
      {make(QStringLiteral("script"), "#!/bin/sh\necho\n", true), false},
      {make(QStringLiteral("program"), QByteArray("\x7f" "ELF\x02\x01", 6), true), false},
      // The executable bit alone does not make a document a program (shares mounted from
      // Windows show it on every file).
      {make(QStringLiteral("Gevel.pdf"), MinimalPdf("exec"), true), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path.toStdString());
    EXPECT_EQ(MayOpenImportFile(c.path), c.may);
  }
  // The path follows the sentence after a CR LF.
  EXPECT_EQ(RefusedOpenMessage(QStringLiteral("k:\\x.exe")),
            QStringLiteral("Dit bestand is een programma of snelkoppeling en wordt niet geopend:\r\nk:\\x.exe"));
}

TEST(ImportBoxTexts, FirstAuthorFirstPhaseAndCaptionWithoutExtension) {
  // The text before the first comma is taken and trimmed, and an empty list gives an empty result.
  EXPECT_EQ(FirstAuthorOf(QStringLiteral("ABC1,XYZ2")), QStringLiteral("ABC1"));
  EXPECT_EQ(FirstAuthorOf(QStringLiteral("ABC1,")), QStringLiteral("ABC1"));
  EXPECT_EQ(FirstAuthorOf(QStringLiteral("  BK ")), QStringLiteral("BK"));
  EXPECT_EQ(FirstAuthorOf(QString()), QString());
  // Only the leading code is kept, whether a blank or a comma follows it.
  EXPECT_EQ(FirstPhaseOf(QStringLiteral("04 Voorontwerp (VO) ")), QStringLiteral("04"));
  EXPECT_EQ(FirstPhaseOf(QStringLiteral("04,05")), QStringLiteral("04"));
  // Only the last suffix is removed, in any case. The dot in v1.2 stays, and a name without a dot
  // comes back whole.
  EXPECT_EQ(CaptionWithoutExtension(QStringLiteral("A101 Plattegrond begane grond.pdf")),
            QStringLiteral("A101 Plattegrond begane grond"));
  EXPECT_EQ(CaptionWithoutExtension(QStringLiteral("v1.2 plan.PDF")), QStringLiteral("v1.2 plan"));
  EXPECT_EQ(CaptionWithoutExtension(QStringLiteral("Bijlagen")), QStringLiteral("Bijlagen"));
}

TEST(KadrAddDates, RecognisesTheFourShapesAtTheFirstDigit) {
  // Recognition starts at the first digit. The short dotted form is read year first: 24.01.31
  // gives 2024-01-31 and 31.01.24 gives 2031-01-24. A text that fits a shape but is no real date,
  // such as 12345678 or 31 February, still counts as recognised and gets 1 January 1900.
  const struct {
    const char* text;
    bool recognised;
    QDate date;
  } cases[] = {
      {"20240131", true, QDate(2024, 1, 31)},
      {"datum 2024-01-31", true, QDate(2024, 1, 31)},
      {"31.01.2024", true, QDate(2024, 1, 31)},
      {"31-01-2024 rev", true, QDate(2024, 1, 31)},
      {"24.01.31", true, QDate(2024, 1, 31)},
      {"31.01.24", true, QDate(2031, 1, 24)},
      {"12345678", true, QDate(1900, 1, 1)},  // fits, no valid date
      {"31.02.2024", true, QDate(1900, 1, 1)},
      {"geen datum", false, QDate()},
      {"A1", false, QDate()},  // the only digit is the last character
      {"12 3", false, QDate()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    QDateTime date;
    EXPECT_EQ(ExtractDate(QString::fromUtf8(c.text), date), c.recognised);
    if (c.recognised) {
      EXPECT_EQ(date.date(), c.date);
    }
  }
  // The mask checks below run with the application's short date format reset.
  ResetApplicationShortDateFormat();
  // N stands for a digit. From position 1 of "x31 01 2024", blanks are accepted where the mask has
  // dots, but slashes are not. A text shorter than the mask fails.
  EXPECT_TRUE(MatchesDateMask(QStringLiteral("x31 01 2024"), 1, QStringLiteral("NN.NN.NNNN")));
  EXPECT_FALSE(MatchesDateMask(QStringLiteral("31/01/2024"), 0, QStringLiteral("NN.NN.NNNN")));
  EXPECT_FALSE(MatchesDateMask(QStringLiteral("31.01.20"), 0, QStringLiteral("NN.NN.NNNN")));
}

}  // namespace
