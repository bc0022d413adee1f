// The record editor on real register rows: what it lists, which rows it lets change, what OK
// and Cancel do to the row, and the date picker over date cells.
#include "registeruifixture.h"
#include "taldate.h"
#include "tformdbedit.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QLineEdit>
#include <QToolButton>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <functional>

namespace {

// Fixture owning one editor per test. Tests either call Showrecord to inspect the grid directly,
// or go through Run, which drives RunOn's modal loop.
class FormDBEditTest : public TRegisterUiFixture {
protected:
  // Runs the editor on `ds`; `act` runs inside the modal loop and must close the window.
  int Run(TDataset& ds, const TRecordEditorSetup& setup, std::function<void(TFormDBEdit&)> act) {
    // The zero-delay timer queues `act` until the event loop that RunOn starts is spinning, so
    // `act` sees the open dialog. This line must come before RunOn, because RunOn blocks until the
    // dialog closes. With Editor as the timer's context, the callback is dropped if the editor is
    // destroyed first.
    QTimer::singleShot(0, &Editor, [this, act] {
      act(Editor);
      if (Editor.isVisible()) {  // never hang in the modal loop
        // The failure message joins every text Ui recorded, such as an error that stopped OK, so
        // the cause of the hang shows up in the test log.
        ADD_FAILURE() << "the editor is still open: " << Ui.Texts().join(u'|').toStdString();
        Editor.done(QDialog::Rejected);
      }
    });
    // The result is the dialog code that the tests compare with QDialog::Accepted or
    // QDialog::Rejected.
    return Editor.RunOn(ds, setup);
  }
  // Column 1 holds the values and column 0 the field names. The row must already be filled by
  // Showrecord or RunOn before this is called.
  void SetCell(int row, const QString& text) { Editor.StringGridDB()->item(row, 1)->setText(text); }
  QString Cell(int row, int column = 1) const { return Editor.StringGridDB()->item(row, column)->text(); }

  TFormDBEdit Editor;
};

// The revision table is shown with 3 fixed rows. Row 6 (ontv) shows an empty string, and the
// status line shows the options string unchanged.
TEST_F(FormDBEditTest, RevisionEditorListsEightRowsWithoutDocumentFields) {
  Editor.SetFixedRows(3);
  Editor.Showrecord(Dm->TableWijz, 2, RevisionOptions);
  QTableWidget* g = Editor.StringGridDB();
  ASSERT_EQ(g->rowCount(), 8);
  QStringList labels, values;
  for (int i = 0; i < 8; ++i) {
    labels.append(Cell(i, 0));
    values.append(Cell(i));
  }
  EXPECT_EQ(labels, (QStringList{"prnr", "aut", "tnr", "wijz", "wijzdat", "wijzinit", "ontv", "s"}));
  EXPECT_EQ(values, (QStringList{"4001", "ABC1", "101", "A", "01-02-2024", "JV", "", "C"}));
  EXPECT_EQ(Editor.StatusText(), RevisionOptions);
  // No cell has been selected and the window is not shown, so the date picker stays hidden.
  EXPECT_FALSE(Editor.DateTimePicker()->isVisible());
}

// RowEditable from the fixture decides each row, and both the background colour and the editable
// flag must agree with it. The Base colour means editable and the Button colour means locked.
TEST_F(FormDBEditTest, RowsAreColouredAndLockedByTheOptions) {
  Editor.SetFixedRows(2);
  Editor.Showrecord(Dm->TableTek, 2, DrawingOptions);
  QTableWidget* g = Editor.StringGridDB();
  ASSERT_EQ(g->rowCount(), 12);
  const QColor white = Editor.palette().color(QPalette::Base);
  const QColor face = Editor.palette().color(QPalette::Button);
  for (int row = 0; row < g->rowCount(); ++row) {
    SCOPED_TRACE(row);
    const bool editable = RowEditable(DrawingOptions, 2, row);
    EXPECT_EQ(g->item(row, 1)->background().color(), editable ? white : face);
    EXPECT_EQ(bool(g->item(row, 1)->flags() & Qt::ItemIsEditable), editable);
  }
  // tnr (row 3) is drawn as read-only and cannot be edited.
  EXPECT_EQ(g->item(3, 1)->background().color(), face);
}

TEST_F(FormDBEditTest, SelectingRowsSetsStatusEditabilityAndCursor) {
  Editor.SetFixedRows(2);
  Editor.Showrecord(Dm->TableTek, 2, DrawingOptions);
  QTableWidget* g = Editor.StringGridDB();
  g->setCurrentCell(3, 1);
  // The status line carries the selected row followed by one character. Row 3 gives 'd' and row 6
  // gives 'G' under DrawingOptions.
  EXPECT_EQ(Editor.StatusText(), QStringLiteral("StringGridDBSelectCell Arow=3d"));
  EXPECT_EQ(g->editTriggers(), QAbstractItemView::NoEditTriggers);
  EXPECT_EQ(g->viewport()->cursor().shape(), Qt::ForbiddenCursor);
  g->setCurrentCell(6, 1);
  EXPECT_EQ(Editor.StatusText(), QStringLiteral("StringGridDBSelectCell Arow=6G"));
  EXPECT_NE(g->editTriggers(), QAbstractItemView::NoEditTriggers);
  EXPECT_EQ(g->viewport()->cursor().shape(), Qt::ArrowCursor);
  // A fixed row cannot be selected: the first row after the fixed rows is taken.
  g->setCurrentCell(0, 1);
  // With 2 fixed rows, asking for row 0 moves the selection to row 2.
  EXPECT_EQ(g->currentRow(), 2);
}

// An empty options string is passed. Every row is set to "X<row>", then fase (row 2) and tekdat
// (row 9) get real values. The lookup by onderw='X6' proves that row 6 was written. Locked rows
// such as tnr and tekwak keep what was stored. dsBrowse after accept shows that the row was
// posted.
TEST_F(FormDBEditTest, OkWritesOnlyEditableRowsAndPosts) {
  TDataset& t = Dm->TableTek;
  t.Edit();
  const TRecordEditorSetup setup = RecordEditorSetup(TRecordGrid::Drawings, QString(), 0);
  const int result = Run(t, setup, [this](TFormDBEdit& e) {
    for (int row = 0; row < e.StringGridDB()->rowCount(); ++row) SetCell(row, QStringLiteral("X%1").arg(row));
    SetCell(2, QStringLiteral("05"));
    SetCell(9, QStringLiteral("20-02-2024"));
    e.accept();
  });
  ASSERT_EQ(result, QDialog::Accepted);
  EXPECT_EQ(t.State(), TDataSetState::dsBrowse);
  const QString sql = QStringLiteral("SELECT %1 FROM teknrs WHERE prnr='4001' AND aut='ABC1' AND onderw='X6'");
  EXPECT_EQ(Stored(sql.arg(QStringLiteral("tnr")), {}), QStringLiteral("101"));  // read-only
  EXPECT_EQ(Stored(sql.arg(QStringLiteral("fase")), {}), QStringLiteral("05"));
  EXPECT_EQ(Stored(sql.arg(QStringLiteral("p")), {}), QStringLiteral("X4"));
  EXPECT_EQ(Stored(sql.arg(QStringLiteral("schaal")), {}), QStringLiteral("X7"));
  EXPECT_EQ(Stored(sql.arg(QStringLiteral("tekwak")), {}), QStringLiteral("<null>"));  // read-only
  // The cell text is day-month-year: "20-02-2024" becomes 2024-02-20 in the field.
  EXPECT_EQ(t.FieldByName(QStringLiteral("tekdat")).AsDate(), QDate(2024, 2, 20));
}

// The five-character options string covers rows 0 to 4 only. Row 4 (p) is written, while row 6
// keeps its stored subject.
TEST_F(FormDBEditTest, OptionsShorterThanTheFieldsLeaveTheRestUnwritten) {
  TDataset& t = Dm->TableTek;
  t.Edit();
  TRecordEditorSetup setup = RecordEditorSetup(TRecordGrid::Drawings, QStringLiteral("abCdE"), 0);
  ASSERT_EQ(Run(t, setup, [this](TFormDBEdit& e) {
              SetCell(4, QStringLiteral("X"));
              SetCell(6, QStringLiteral("Nieuw onderwerp"));  // beyond the options: read-only
              e.accept();
            }),
            QDialog::Accepted);
  EXPECT_EQ(t.FieldByName(QStringLiteral("p")).AsString(), QStringLiteral("X"));
  EXPECT_EQ(t.FieldByName(QStringLiteral("onderw")).AsString(), QStringLiteral("Gevels noord"));
}

// The change made before the editor opened ("Tussenstand") is thrown away as well. Cancel ends the
// whole edit, so the dataset and the stored row both show the old subject.
TEST_F(FormDBEditTest, CancelLeavesTheRecordAsItWas) {
  TDataset& t = Dm->TableTek;
  t.Edit();
  t.FieldByName(QStringLiteral("onderw")).SetAsString(QStringLiteral("Tussenstand"));
  const int result = Run(t, RecordEditorSetup(TRecordGrid::Drawings, QString(), 0), [this](TFormDBEdit& e) {
    SetCell(6, QStringLiteral("Gewijzigd"));
    e.reject();
  });
  EXPECT_EQ(result, QDialog::Rejected);
  EXPECT_EQ(t.State(), TDataSetState::dsBrowse);
  EXPECT_EQ(t.FieldByName(QStringLiteral("onderw")).AsString(), QStringLiteral("Gevels noord"));
  EXPECT_EQ(Stored(QStringLiteral("SELECT onderw FROM teknrs WHERE tnr='101'"), {}),
            QStringLiteral("Gevels noord"));
}

// The test moves to drawing 102, whose options leave tnr (row 3) editable. Changing tnr to the
// existing 101 makes the post fail.
TEST_F(FormDBEditTest, RefusedPostCancelsTheEditAndReturnsCancel) {
  GoTo(QStringLiteral("4001"), QStringLiteral("102"));
  TDataset& t = Dm->TableTek;
  t.Edit();
  // A drawing without revisions may change its number; 101 exists already.
  const int result = Run(t, RecordEditorSetup(TRecordGrid::Drawings, DrawingFreeOptions, 0),
                         [this](TFormDBEdit& e) {
                           SetCell(3, QStringLiteral("101"));
                           e.accept();
                         });
  // On a failed post the editor cancels the edit and returns Rejected. It shows exactly one Error
  // message, and the dataset shows 102 again while only one 101 row exists.
  EXPECT_EQ(result, QDialog::Rejected);
  EXPECT_EQ(t.State(), TDataSetState::dsBrowse);
  EXPECT_EQ(t.FieldByName(QStringLiteral("tnr")).AsString(), QStringLiteral("102"));
  EXPECT_EQ(Ui.Texts(QStringLiteral("Error")).size(), 1);
  EXPECT_EQ(Stored(QStringLiteral("SELECT COUNT(*) FROM teknrs WHERE tnr='101'"), {}), QStringLiteral("1"));
}

// The window is shown, so selecting the date cell (row 9) makes the picker visible and loads the
// cell's date.
TEST_F(FormDBEditTest, DatePickerLiesOverTheDateCellAndWritesItsDate) {
  Editor.SetFixedRows(2);
  Editor.Showrecord(Dm->TableTek, 2, DrawingOptions);
  Editor.show();
  QTableWidget* g = Editor.StringGridDB();
  TDatePicker* picker = Editor.DateTimePicker();
  g->setCurrentCell(9, 1);
  ASSERT_TRUE(picker->isVisible());
  EXPECT_EQ(picker->date(), QDate(2024, 1, 15));
  const QRect cell = g->visualRect(g->model()->index(9, 1));
  // The picker sits 1 pixel inside the cell's top-left corner and is 2 pixels wider and taller.
  // For a cell at (10,20) of 100x22, the picker is at (11,21) and is 102x24.
  EXPECT_EQ(picker->geometry(), QRect(cell.left() + 1, cell.top() + 1, cell.width() + 2, cell.height() + 2));
  picker->setDate(QDate(2024, 5, 6));
  // Setting the picker's date writes the cell at once, in dd-MM-yyyy form.
  EXPECT_EQ(Cell(9), QStringLiteral("06-05-2024"));
  g->setCurrentCell(6, 1);  // leaving the picker
  EXPECT_FALSE(picker->isVisible());
  EXPECT_EQ(Cell(9), QStringLiteral("06-05-2024"));
}

// Both "morgen" and an empty text leave the picker at 1899-12-30. Leaving the cell without
// touching the picker keeps the original text instead of writing that date.
TEST_F(FormDBEditTest, UnreadableOrEmptyDateCellKeepsItsTextUntilThePickerChanges) {
  Editor.SetFixedRows(2);
  Editor.Showrecord(Dm->TableTek, 2, DrawingOptions);
  Editor.show();
  QTableWidget* g = Editor.StringGridDB();
  for (const QString& text : {QStringLiteral("morgen"), QString()}) {
    SCOPED_TRACE(text.toStdString());
    SetCell(9, text);
    g->setCurrentCell(9, 1);
    ASSERT_TRUE(Editor.DateTimePicker()->isVisible());
    EXPECT_EQ(Editor.DateTimePicker()->date(), QDate(1899, 12, 30));
    g->setCurrentCell(6, 1);
    EXPECT_EQ(Cell(9), text);
  }
}

// Typing as a user does: a click on the date cell, then on the picker that lies over it, then
// every key to whatever has the focus.
class FormDBEditTypingTest : public FormDBEditTest {
protected:
  // childAt returns the deepest child under the point. The click goes to that child in its own
  // coordinates, or to the widget itself when no child is there.
  static void ClickAt(QWidget* widget, QPoint at) {
    QWidget* hit = widget->childAt(at);
    QTest::mouseClick(hit ? hit : widget, Qt::LeftButton, {}, hit ? hit->mapFrom(widget, at) : at);
  }
  // When nothing has the focus, the test records a failure, and Type and Key then send nothing
  // instead of dereferencing null.
  static QWidget* Focus() {
    QWidget* w = QApplication::focusWidget();
    if (!w) ADD_FAILURE() << "nothing has the focus";
    return w;
  }
  static void Type(const QString& text) {
    for (QChar ch : text)
      if (QWidget* w = Focus()) QTest::keyClick(w, ch.toLatin1());
  }
  static void Key(Qt::Key key) {
    if (QWidget* w = Focus()) QTest::keyClick(w, key);
  }
  // Clicks the date cell of the drawing editor and, when `intoPicker`, the picker over it.
  static void ClickDateCell(TFormDBEdit& e, bool intoPicker) {
    // Key clicks land on the focus widget, which needs an active window. Without this step, Type
    // could reach no widget at all.
    e.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&e));
    QTableWidget* g = e.StringGridDB();
    // The centre of the date cell in viewport coordinates, which is where a user's click lands.
    ClickAt(g->viewport(), g->visualRect(g->model()->index(DateRow, 1)).center());
    // Clicks 5 pixels from the picker's left edge at half its height.
    if (intoPicker) ClickAt(e.DateTimePicker(), QPoint(5, e.DateTimePicker()->height() / 2));
  }
  // The OK button is found by object name and clicked, so the editor's own accept path runs as it
  // does for a user.
  static void ClickOk(TFormDBEdit& e) { e.findChild<QPushButton*>(QStringLiteral("BitBtnOK"))->click(); }
  // The stored date is read back as ISO text, for example "2024-01-15".
  QString StoredDate() { return Stored(QStringLiteral("SELECT tekdat FROM teknrs WHERE tnr='101'"), {}); }

  static constexpr int DateRow = 9;  // tekdat
};

// Six passes: three dates, each typed into the picker and into the grid. Each pass starts a new
// edit because accepting posts and returns to browse. "8-11-2023" checks a one-digit day, which is
// stored as 2023-11-08.
TEST_F(FormDBEditTypingTest, TypedDateIsStoredExactly) {
  for (const bool intoPicker : {true, false}) {
    for (const char* typed : {"15-03-2024", "8-11-2023", "29-02-2024"}) {
      SCOPED_TRACE(std::string(typed) + (intoPicker ? " in the picker" : " in the grid"));
      // Cleared so that the final check sees only messages from this pass.
      Ui.Shown.clear();
      Dm->TableTek.Edit();
      const int result = Run(Dm->TableTek, RecordEditorSetup(TRecordGrid::Drawings, QString(), 0),
                             [typed, intoPicker](TFormDBEdit& e) {
                               ClickDateCell(e, intoPicker);
                               Type(QString::fromLatin1(typed));
                               Key(Qt::Key_Tab);
                               ClickOk(e);
                             });
      EXPECT_EQ(result, QDialog::Accepted);
      EXPECT_EQ(StoredDate(), ParseShortDate(QString::fromLatin1(typed)).toString(Qt::ISODate));
      EXPECT_TRUE(Ui.Shown.isEmpty()) << Ui.Texts().join(u'|').toStdString();
    }
  }
}

// 31 February does not exist. OK is refused, the dialog stays open with the typed text in the
// cell, and one Error message is shown. Cancel then discards both the date and the subject typed
// into row 6.
TEST_F(FormDBEditTypingTest, ImpossibleDateIsRefusedAndNothingWritten) {
  Dm->TableTek.Edit();
  bool stayedOpen = false;
  QString cellAfterRefusal;
  const int result = Run(Dm->TableTek, RecordEditorSetup(TRecordGrid::Drawings, QString(), 0),
                         [&](TFormDBEdit& e) {
                           SetCell(6, QStringLiteral("Nieuw onderwerp"));
                           ClickDateCell(e, true);
                           Type(QStringLiteral("31-02-2024"));
                           ClickOk(e);
                           stayedOpen = e.isVisible();
                           cellAfterRefusal = Cell(DateRow);
                           e.findChild<QPushButton*>(QStringLiteral("BitBtnCancel"))->click();
                         });
  EXPECT_TRUE(stayedOpen);
  EXPECT_EQ(cellAfterRefusal, QStringLiteral("31-02-2024"));
  EXPECT_EQ(Ui.Texts(QStringLiteral("Error")), QStringList{QStringLiteral("'31-02-2024' is geen geldige datum")});
  EXPECT_EQ(result, QDialog::Rejected);
  EXPECT_EQ(StoredDate(), QStringLiteral("2024-01-15"));
  EXPECT_EQ(Stored(QStringLiteral("SELECT onderw FROM teknrs WHERE tnr='101'"), {}), QStringLiteral("Gevels noord"));
}

// The ten backspaces remove exactly the ten characters of "31-02-2024". After the correction, OK
// succeeds with only the first Error message recorded.
TEST_F(FormDBEditTypingTest, CorrectedImpossibleDateStoresTheCorrection) {
  Dm->TableTek.Edit();
  const int result = Run(Dm->TableTek, RecordEditorSetup(TRecordGrid::Drawings, QString(), 0),
                         [](TFormDBEdit& e) {
                           ClickDateCell(e, true);
                           Type(QStringLiteral("31-02-2024"));
                           ClickOk(e);  // refused: the picker keeps the focus
                           for (int i = 0; i < 10; ++i) Key(Qt::Key_Backspace);
                           Type(QStringLiteral("28-02-2024"));
                           ClickOk(e);
                         });
  EXPECT_EQ(result, QDialog::Accepted);
  EXPECT_EQ(Ui.Texts(QStringLiteral("Error")).size(), 1);
  EXPECT_EQ(StoredDate(), QStringLiteral("2024-02-28"));
}

// The calendar opens on the cell's date, 2024-01-15. One step right and Return writes 16-01-2024.
// After the text is cleared, the calendar opens on the session start date, 2024-06-03, and that
// date is posted.
TEST_F(FormDBEditTypingTest, CalendarChoosesADateAndStartsAtTheCellOrTheSessionDate) {
  Editor.SetSessionStartDate(QDate(2024, 6, 3));
  Dm->TableTek.Edit();
  QDate startedAt, emptyStartedAt;
  const int result = Run(Dm->TableTek, RecordEditorSetup(TRecordGrid::Drawings, QString(), 0),
                         [&](TFormDBEdit& e) {
                           ClickDateCell(e, false);
                           TDatePicker* picker = e.DateTimePicker();
                           picker->CalendarButton()->click();
                           QCalendarWidget* calendar = picker->Calendar();
                           EXPECT_TRUE(calendar->isVisible());
                           startedAt = calendar->selectedDate();
                           Key(Qt::Key_Right);  // one day later, in the calendar's own view
                           Key(Qt::Key_Return);
                           EXPECT_FALSE(calendar->isVisible());
                           EXPECT_EQ(Cell(DateRow), QStringLiteral("16-01-2024"));
                           // An empty date opens the calendar on the session's start date.
                           picker->LineEdit()->clear();
                           picker->CalendarButton()->click();
                           emptyStartedAt = calendar->selectedDate();
                           Key(Qt::Key_Return);
                           ClickOk(e);
                         });
  EXPECT_EQ(startedAt, QDate(2024, 1, 15));
  EXPECT_EQ(emptyStartedAt, QDate(2024, 6, 3));
  EXPECT_EQ(result, QDialog::Accepted);
  EXPECT_EQ(StoredDate(), QStringLiteral("2024-06-03"));
}

}  // namespace
