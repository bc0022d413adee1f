// The import panel in the real main window on the demo drive: files dropped on the window and
// on the list, matching a file to drawing 101, new drawings from files through the record
// editor, import items dragged onto the drawing grid, "Vervang", the context menu.
#include "../archive/importtestfiles.h"
#include "apptestenv.h"
#include "datamodkadrfd.h"
#include "importopen.h"
#include "programstart.h"
#include "scriptedinteraction.h"
#include "taldate.h"
#include "tdbgrid.h"
#include "tformdbedit.h"
#include "tformvrixversie.h"
#include "timportfeature.h"
#include "timportpane.h"
#include "trecordeditorrunner.h"
#include "trecordpanel.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QSplitter>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <deque>
#include <functional>

namespace {

// Fixture on the main-window test base: each test gets the import feature, its list model and the
// list view, plus three minimal PDF files under import/ on the demo drive that the tests drop with
// DropFiles or Drop.
class ImportPanelTest : public TMainWindowTest {
protected:
  void SetUp() override {
    // The base setup must run first. After a fatal failure there it returns, so nothing below
    // touches a window that may not exist.
    TMainWindowTest::SetUp();
    if (HasFatalFailure()) return;
    Feature = Main->Feature<TImportFeature>();
    ASSERT_NE(Feature, nullptr);
    // The list model comes from the feature's actions. It is the same model the view shows, as the
    // first test checks.
    List = &Feature->Actions().List();
    View = Child<TImportListView>(Main, "ListViewDrop");
    // The names begin with drawing numbers 101, 104 and 105, which Row() looks up. Files keeps the
    // paths in this order, so Files.at(1) is the 104 file. Each file's content is built from its
    // own name.
    for (const char* name : {"101 Situatie rev C.pdf", "104 Doorsnede C-C.pdf", "105 Detail entree.pdf"})
      Files.append(Env.Drive.MakeFile(QStringLiteral("import/") + QString::fromUtf8(name),
                                      MinimalPdf(QByteArray(name))));
    // Statuses from startup are dropped, so checks such as Statuses.first() == "Start dropped" see
    // only the test's own lines.
    Ui.Statuses.clear();
  }
  void TearDown() override {
    // The timer goes before the base teardown, so its slot, which captures this and the editor,
    // cannot fire while the window is torn down.
    FEditorScript.reset();
    TMainWindowTest::TearDown();
  }

  // Each path becomes a file URL, the form a drag from a file manager carries.
  static QList<QUrl> Urls(const QStringList& files) {
    QList<QUrl> urls;
    for (const QString& f : files) urls.append(QUrl::fromLocalFile(f));
    return urls;
  }
  // A drag over `target` with `data`, dropped when it was accepted; the deferred work runs.
  static bool Drop(QWidget* target, const QMimeData& data) {
    // The drag enters and drops at the centre of the target, in the target's own coordinates.
    const QPoint at(target->width() / 2, target->height() / 2);
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    // As in a real drag, no drop event is sent unless the enter event was accepted. Refused data
    // gives false here.
    if (!enter.isAccepted()) return false;
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    QApplication::processEvents();
    return drop.isAccepted();
  }
  // Drops all three files on the window at once and requires exactly three list rows afterwards.
  void DropFiles() {
    QMimeData data;
    data.setUrls(Urls(Files));
    ASSERT_TRUE(Drop(Main, data));
    ASSERT_EQ(List->Count(), 3);
  }
  // Returns the first row whose caption starts with the prefix, or -1. Example: after a date sort
  // puts 104 second, Row("104") gives 1.
  int Row(const QString& captionStart) const {
    for (int i = 0; i < List->Count(); ++i)
      if (List->Item(i).Caption.startsWith(captionStart)) return i;
    return -1;
  }
  // Clicks row `row` of the list as a user does.
  void ClickRow(int row, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    // The cell in column 1 of the row, in viewport coordinates. Clicking its centre selects the
    // row as a mouse would. With ControlModifier the row is added to the selection.
    const QRect r = View->visualRect(View->model()->index(row, 1));
    QTest::mouseClick(View->viewport(), Qt::LeftButton, mods, r.center());
  }
  // Reads the named field of the drawing table's current record as text.
  QString Field(const char* name) const { return Dm->TableTek.FieldByName(QString::fromLatin1(name)).AsString(); }

  // The record editor's answers while the test runs: each entry acts on the shown editor
  // (typing, then accept or reject); the editor is watched until every entry was used.
  void ScriptEditor(std::deque<std::function<void(TFormDBEdit&)>> steps) {
    // A new call replaces any earlier queue and timer.
    FSteps = std::move(steps);
    FEditorScript = std::make_unique<QTimer>();
    // The editor is fetched once. It is the connection's context object, so the connection ends
    // with the editor.
    TFormDBEdit* editor = Main->RecordEditor()->DBEditForm();
    QObject::connect(FEditorScript.get(), &QTimer::timeout, editor, [this, editor] {
      // Ticks while the editor is hidden, or after the last step, do nothing. Each step must close
      // the editor (accept or reject), or the next tick runs the next step on the same showing.
      if (!editor->isVisible() || FSteps.empty()) return;
      EditorCaptions.append(editor->windowTitle());
      // The step is taken off the queue before it runs, so the queue has moved on whatever the
      // step itself triggers.
      auto step = std::move(FSteps.front());
      FSteps.pop_front();
      step(*editor);
    });
    // A 10 ms poll. It only fires while an event loop runs, such as the one that keeps the editor
    // open.
    FEditorScript->start(10);
  }
  static std::function<void(TFormDBEdit&)> Accept() {
    return [](TFormDBEdit& e) { e.accept(); };
  }
  static std::function<void(TFormDBEdit&)> Reject() {
    return [](TFormDBEdit& e) { e.reject(); };
  }
  // The drawings of project 4001 stored in the register file.
  QStringList StoredDrawings() const {
    QStringList rows;
    // A connection of its own to the register file: what the program stored, not its buffer.
    const QString name = QStringLiteral("importcheck");
    {
      // A named connection leaves Qt's default connection as it is.
      QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
      db.setDatabaseName(QDir(Env.Drive.Root()).filePath(QStringLiteral("Appdata/vrixdemo.sqlite")));
      // EXPECT rather than ASSERT, because ASSERT needs a void function. On failure the query
      // simply yields no rows.
      EXPECT_TRUE(db.open());
      QSqlQuery q(db);
      q.prepare(QStringLiteral("SELECT tnr, aut, fase, onderw FROM teknrs WHERE prnr = ? ORDER BY tnr"));
      q.addBindValue(QStringLiteral("4001"));
      EXPECT_TRUE(q.exec());
      while (q.next())
        rows.append(QStringList{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                                q.value(3).toString()}
                        .join(u'|'));
    }
    // Removal comes after the block has destroyed db and q. Qt warns when a connection is removed
    // while objects still use it.
    QSqlDatabase::removeDatabase(name);
    return rows;
  }

  TImportFeature* Feature = nullptr;
  TImportList* List = nullptr;
  TImportListView* View = nullptr;
  QStringList Files;
  // The window titles of the editor, one per showing, in order, filled by the timer slot.
  QStringList EditorCaptions;
  // Steps still to run. An empty queue means every scripted answer was used.
  std::deque<std::function<void(TFormDBEdit&)>> FSteps;
  std::unique_ptr<QTimer> FEditorScript;
};

TEST_F(ImportPanelTest, TheImportPanelStandsUnderTheNavigationPages) {
  // The left splitter holds exactly two panes: the navigation pages above the import panel.
  auto* splitter = Child<QSplitter>(Main, "SplitterLeft");
  ASSERT_EQ(splitter->count(), 2);
  EXPECT_EQ(splitter->widget(0)->objectName(), QStringLiteral("PageControlNav"));
  EXPECT_EQ(splitter->widget(1)->objectName(), QStringLiteral("PanelImport"));
  EXPECT_TRUE(View->isAncestorOf(View->viewport()));
  EXPECT_EQ(View->model(), List);
  // The view uses the list's own selection model, so List->Select and mouse clicks change the same
  // selection.
  EXPECT_EQ(View->selectionModel(), &List->Selection());
  EXPECT_EQ(View->selectionMode(), QAbstractItemView::ExtendedSelection);
  EXPECT_EQ(Child<QLabel>(Main, "PanelZoekTek")->text(), QStringLiteral("Matchen Uit"));
  EXPECT_EQ(Child<QComboBox>(Main, "ComboBoxExFollow")->placeholderText(), QStringLiteral("Find Match"));
  EXPECT_EQ(Child<QPushButton>(Main, "BtnMatchDrawing")->text(), QStringLiteral("Match    >|  "));
  // The match button starts disabled. It is enabled once a match mode is chosen, as the matching
  // test shows.
  EXPECT_FALSE(Child<QPushButton>(Main, "BtnMatchDrawing")->isEnabled());
  EXPECT_EQ(Child<QLineEdit>(Main, "EditSelTnr")->placeholderText(), QStringLiteral("<selecteer Tnr uit bestandsnaam>"));
  // Ctrl+T stays free for the PDF rotation.
  for (QAction* a : Main->findChildren<QAction*>())
    EXPECT_FALSE(a->shortcuts().contains(QKeySequence(QStringLiteral("Ctrl+T")))) << a->objectName().toStdString();
  // Both keys, in this order, because QList comparison is ordered.
  EXPECT_EQ(Child<QAction>(Main, "ActionDropImportTek")->shortcuts(),
            (QList<QKeySequence>{QKeySequence(QStringLiteral("Ctrl+I")), QKeySequence(QStringLiteral("Ctrl+Alt+D"))}));
  EXPECT_EQ(Child<QAction>(Main, "ActionMatchDrawing")->shortcut(), QKeySequence(QStringLiteral("Ctrl+Alt+F")));
  EXPECT_FALSE(Child<QAction>(Main, "ActionImportFiles2Teklijst")->isEnabled());
}

TEST_F(ImportPanelTest, FilesDroppedOnTheWindowAndOnTheListAreListed) {
  EXPECT_TRUE(Main->acceptDrops());
  // Importing by number is disabled while the list is empty.
  EXPECT_FALSE(Child<QAction>(Main, "ActionImportTnr")->isEnabled());
  QMimeData data;
  data.setUrls(Urls(Files.mid(0, 2)));
  ASSERT_TRUE(Drop(Main, data));
  EXPECT_EQ(List->Count(), 2);
  EXPECT_EQ(List->Item(0).Caption, QStringLiteral("101 Situatie rev C.pdf"));
  EXPECT_EQ(List->Item(1).Filename, Files.at(1));
  // The first status marks the drop. The last is the path of the last file added, here the 104
  // file.
  EXPECT_EQ(Ui.Statuses.first(), QStringLiteral("Start dropped"));
  EXPECT_EQ(Ui.Statuses.last(), Files.at(1));
  EXPECT_TRUE(Child<QAction>(Main, "ActionImportTnr")->isEnabled());

  // On the list itself: the view takes no drops, so the window adds them (a real drop finds
  // the first widget that accepts drops, from the list's viewport up).
  EXPECT_FALSE(View->viewport()->acceptDrops());
  QMimeData more;
  // One local file and one non-local URL: only the file is added (2 to 3 rows). The other URL
  // gives a single warning ending with it.
  more.setUrls({QUrl::fromLocalFile(Files.at(2)), QUrl(QStringLiteral("smb://server/share/x.pdf"))});
  ASSERT_TRUE(Drop(Main, more));
  EXPECT_EQ(List->Count(), 3);
  ASSERT_EQ(Ui.Texts(QStringLiteral("Warning")).size(), 1);
  EXPECT_TRUE(Ui.Texts(QStringLiteral("Warning")).first().endsWith(QStringLiteral("smb://server/share/x.pdf")));
  EXPECT_EQ(View->model()->rowCount(), 3);

  // Text or import items dragged onto the window are refused.
  QMimeData text;
  text.setText(QStringLiteral("101"));
  EXPECT_FALSE(Drop(Main, text));
  // Drag data made from the list's own rows is refused by the window, as plain text is; the count
  // stays 3.
  std::unique_ptr<QMimeData> items(List->mimeData({List->index(0, 0)}));
  EXPECT_FALSE(Drop(Main, *items));
  EXPECT_EQ(List->Count(), 3);

  // Emptying the list disables the import again.
  Child<QAction>(Main, "ActionImportClearlist")->trigger();
  EXPECT_EQ(List->Count(), 0);
  EXPECT_FALSE(Child<QAction>(Main, "ActionImportTnr")->isEnabled());
}

TEST_F(ImportPanelTest, SelectingAFileMatchesItToDrawing101ByNumber) {
  Main->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(Main));
  DropFiles();
  // The current drawing starts at 103, so landing on 101 after the click proves the click moved
  // it.
  ASSERT_TRUE(Dm->TableTek.Locate(QStringLiteral("tnr"), QStringLiteral("103")));
  Child<QComboBox>(Main, "ComboBoxExFollow")->setCurrentIndex(2);  // "Bestand=>Teknr"
  // Choosing the mode changes the panel label and enables both the match action and its button.
  EXPECT_EQ(Child<QLabel>(Main, "PanelZoekTek")->text(), QStringLiteral("Match Import"));
  EXPECT_TRUE(Child<QAction>(Main, "ActionMatchDrawing")->isEnabled());
  EXPECT_TRUE(Child<QPushButton>(Main, "BtnMatchDrawing")->isEnabled());

  // The click on the 101 file locates drawing 101 from the number at the start of the name. The
  // edit field shows the whole caption.
  ClickRow(Row(QStringLiteral("101")));
  EXPECT_EQ(Field("tnr"), QStringLiteral("101"));
  EXPECT_EQ(Child<QLineEdit>(Main, "EditSelTnr")->text(), QStringLiteral("101 Situatie rev C.pdf"));
  // The file, its date and its size on the status line.
  const TFilelistitem& item = List->Item(Row(QStringLiteral("101")));
  // The expected status is path, short date and byte size joined by ", ", e.g. "<path>, <date>,
  // 1234 bytes".
  EXPECT_TRUE(Ui.Statuses.contains(item.Filename + QStringLiteral(", ") + FormatShortDate(item.Modified.date()) +
                                   QStringLiteral(", ") + QString::number(item.Size) + QStringLiteral(" bytes")))
      << Ui.Statuses.join(u'|').toStdString();

  // The other way round: a click on drawing 101 in mode 1 selects its file.
  Child<QComboBox>(Main, "ComboBoxExFollow")->setCurrentIndex(1);  // "Teknr =>Bestand"
  // Clearing the selection first means the ItemIndex check below can only come from the grid
  // click.
  List->ClearSelection();
  auto* grid = Child<TDBGrid>(Main, "DBGridTek");
  // RecNo counts from 1 and grid rows from 0, so drawing 101's row is RecNo - 1.
  const int gridRow = Dm->TableTek.RecNo() - 1;
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                    grid->visualRect(grid->model()->index(gridRow, grid->ColumnIndexByFieldName(QStringLiteral("onderw")))).center());
  EXPECT_EQ(List->ItemIndex(), Row(QStringLiteral("101")));
  // The label compares the drawing number with the file's caption, shown in lower case.
  EXPECT_EQ(Child<QLabel>(Main, "PanelZoekTek")->text(), QStringLiteral("101==101 situatie rev c.pdf?"));
  EXPECT_EQ(Ui.Statuses.last(), QStringLiteral("Item toevoegen: Drop een bestand uit de importlijst / + Item / <Shift+Ins>"));
}

TEST_F(ImportPanelTest, TwoFilesBecomeNewDrawingsThroughTheEditor) {
  Main->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(Main));
  DropFiles();
  ASSERT_TRUE(Dm->TableTek.Locate(QStringLiteral("tnr"), QStringLiteral("101")));
  ClickRow(Row(QStringLiteral("104")));
  // Ctrl adds 105 to 104, leaving two files selected.
  ClickRow(Row(QStringLiteral("105")), Qt::ControlModifier);
  ASSERT_EQ(List->SelectedIndexes().size(), 2);
  QString shownTnr;
  // One step per selected file, 104 first. The first keeps the proposed number and accepts. The
  // second types a new description and accepts.
  ScriptEditor({[&shownTnr](TFormDBEdit& e) {
                  shownTnr = e.StringGridDB()->currentItem()->text();  // the number is selected first
                  e.accept();
                },
                [this](TFormDBEdit& e) {
                  const int onderw = Dm->TableTek.FieldIndex(QStringLiteral("onderw"));
                  // Editor rows follow the table's field order, so the field index of onderw is
                  // its row; column 1 holds the value.
                  e.StringGridDB()->item(onderw, 1)->setText(QStringLiteral("Detail hoofdentree"));
                  e.accept();
                }});
  Child<QPushButton>(Main, "Button9")->click();  // "+ Regel"
  EXPECT_EQ(EditorCaptions, (QStringList{QStringLiteral("Nieuw item"), QStringLiteral("Nieuw item")}));
  EXPECT_EQ(shownTnr, QStringLiteral("104"));
  EXPECT_EQ(Dm->TableTek.State(), TDataSetState::dsBrowse);
  const QStringList stored = StoredDrawings();
  // 104 keeps its file name without ".pdf" as description. 105 has the typed text instead.
  EXPECT_TRUE(stored.contains(QStringLiteral("104|ARCH|04|104 Doorsnede C-C"))) << stored.join(u' ').toStdString();
  EXPECT_TRUE(stored.contains(QStringLiteral("105|ARCH|04|Detail hoofdentree"))) << stored.join(u' ').toStdString();
  // No message or dialog was shown during the walk.
  EXPECT_TRUE(Ui.Shown.isEmpty()) << Ui.Texts().join(u'|').toStdString();
  // The record panel shows the last new drawing.
  EXPECT_EQ(Child<TRecordPanel>(Main, "StringGridDB")->item(3, 1)->text(), QStringLiteral("105"));
}

// A value the record editor cannot write into the new row (here a field made read-only while
// the editor was open, until the message) is a row that cannot be posted: the file is named
// " ongeldig", the editor comes again for it, and the walk goes on with the next file.
TEST_F(ImportPanelTest, AValueTheEditorCannotWriteAsksAgainAndTheWalkGoesOn) {
  Main->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(Main));
  QStringList batch;
  for (const char* name : {"201 Plattegrond.pdf", "202 Gevel.pdf", "203 Doorsnede.pdf"})
    batch.append(Env.Drive.MakeFile(QStringLiteral("import/") + QString::fromLatin1(name), MinimalPdf(name)));
  QMimeData data;
  data.setUrls(Urls(batch));
  ASSERT_TRUE(Drop(Main, data));
  ASSERT_EQ(List->Count(), 3);
  // All three files are selected, so one "+ Regel" walks them in order.
  for (int i = 0; i < 3; ++i) List->Select(i);
  TField& onderw = Dm->TableTek.FieldByName(QStringLiteral("onderw"));
  const int onderwRow = Dm->TableTek.FieldIndex(QStringLiteral("onderw"));
  // When a message arrives, it records it and makes the field writable again, so the repeated
  // editor for the same file can post.
  struct TWritable : TScriptedInteraction {
    TField* Field = nullptr;
    void Message(TMsgKind kind, const QString& text) override {
      TScriptedInteraction::Message(kind, text);
      Field->SetReadOnly(false);
    }
  } ui;
  ui.Field = &onderw;
  // Four answers for three files. 201 is accepted. On 202 the description is typed, the field made
  // read-only and the row accepted, so its post fails. The editor comes again for 202 and is
  // accepted, then 203.
  ScriptEditor({Accept(),
                [&](TFormDBEdit& e) {
                  e.StringGridDB()->item(onderwRow, 1)->setText(QStringLiteral("Gevel zuid"));
                  onderw.SetReadOnly(true);
                  e.accept();
                },
                Accept(), Accept()});
  Child<QPushButton>(Main, "Button9")->click();  // "+ Regel"
  // The field is made writable again whatever happened in the walk.
  onderw.SetReadOnly(false);
  EXPECT_EQ(EditorCaptions, QStringList(4, QStringLiteral("Nieuw item")));
  // Exactly one plain message, naming 202 and " ongeldig".
  EXPECT_EQ(ui.Texts(QStringLiteral("Plain")), QStringList{QStringLiteral("202 202 Gevel ongeldig")})
      << ui.Texts().join(u'|').toStdString();
  EXPECT_EQ(Dm->TableTek.State(), TDataSetState::dsBrowse);
  const QStringList stored = StoredDrawings();
  // 202 is stored with its default description "202 Gevel"; the typed "Gevel zuid" went with the
  // failed post.
  for (const char* row : {"201|ARCH|04|201 Plattegrond", "202|ARCH|04|202 Gevel", "203|ARCH|04|203 Doorsnede"})
    EXPECT_TRUE(stored.contains(QString::fromLatin1(row))) << row << ": " << stored.join(u' ').toStdString();
  // The failed attempt left no second 202 row.
  EXPECT_EQ(stored.filter(QStringLiteral("202|ARCH|04|")).size(), 1);
}

TEST_F(ImportPanelTest, AHeaderClickSortsAndTheNumberPartOfANameIsRemembered) {
  Main->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(Main));
  // 105 is the oldest file, 101 the newest.
  const QDateTime base(QDate(2024, 3, 1), QTime(9, 0));
  ASSERT_TRUE(SetModified(Files.at(0), base.addDays(2)));
  ASSERT_TRUE(SetModified(Files.at(1), base.addDays(1)));
  ASSERT_TRUE(SetModified(Files.at(2), base));
  DropFiles();
  QHeaderView* header = View->horizontalHeader();
  const auto clickHeader = [header](int section) {
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(section) + header->sectionSize(section) / 2,
                             header->height() / 2));
  };
  const auto captions = [this] {
    QStringList c;
    for (int i = 0; i < List->Count(); ++i) c.append(List->Item(i).Caption.left(3));
    return c;
  };
  // Row 0 is the 101 file, as dropped.
  List->SelectOnly(0);  // 101 stays selected while the rows move
  clickHeader(1);       // "Datum": oldest first
  EXPECT_EQ(captions(), (QStringList{"105", "104", "101"}));
  // After the oldest-first sort 101 is in the last row and still current: the selection moved with
  // it.
  EXPECT_EQ(List->ItemIndex(), 2);
  clickHeader(1);  // again: newest first
  EXPECT_EQ(captions(), (QStringList{"101", "104", "105"}));
  // All files share one folder, so the path order is the name order.
  clickHeader(0);  // "Import Files": by path
  EXPECT_EQ(captions(), (QStringList{"101", "104", "105"}));

  // The number part: select it in the edit field, then the button (which keeps the selection).
  ClickRow(Row(QStringLiteral("104")));
  auto* edit = Child<QLineEdit>(Main, "EditSelTnr");
  auto* button = Child<QPushButton>(Main, "BtnSelTnr");
  EXPECT_EQ(edit->text(), QStringLiteral("104 Doorsnede C-C.pdf"));
  EXPECT_EQ(button->text(), QString());
  edit->setFocus();
  // Selects 9 characters from position 4 of "104 Doorsnede C-C.pdf", past "104 ", which is
  // "Doorsnede".
  edit->setSelection(4, 9);
  QTest::mouseClick(button, Qt::LeftButton);
  EXPECT_EQ(button->text(), QStringLiteral("Doorsnede"));
  ClickRow(Row(QStringLiteral("105")));
  // The position and length are kept, not the text: positions 4 to 12 of "105 Detail entree.pdf"
  // give "Detail en".
  EXPECT_EQ(button->text(), QStringLiteral("Detail en"));
}

TEST_F(ImportPanelTest, ImportItemsDroppedOnTheDrawingGridBecomeDrawings) {
  DropFiles();
  ASSERT_TRUE(Dm->TableTek.Locate(QStringLiteral("tnr"), QStringLiteral("101")));
  List->SelectOnly(Row(QStringLiteral("104")));
  List->Select(Row(QStringLiteral("105")));
  auto* grid = Child<TDBGrid>(Main, "DBGridTek");
  // Cancel on the second: the first stays, the second is not stored.
  ScriptEditor({Accept(), Reject()});
  std::unique_ptr<QMimeData> items(List->mimeData(View->selectionModel()->selectedIndexes()));
  ASSERT_TRUE(Drop(grid->viewport(), *items));
  // The drop's work runs after Drop returns, so the test waits until both answers are used and the
  // editor is closed.
  EXPECT_TRUE(QTest::qWaitFor([this] { return FSteps.empty() && !Main->RecordEditor()->DBEditForm()->isVisible(); }));
  QApplication::processEvents();
  // The status names the grid followed by the current drawing number, 101.
  EXPECT_TRUE(Ui.Statuses.contains(QStringLiteral("Dropped on DBGridTek101")));
  const QStringList stored = StoredDrawings();
  EXPECT_TRUE(stored.contains(QStringLiteral("104|ARCH|04|104 Doorsnede C-C")));
  EXPECT_TRUE(stored.filter(QStringLiteral("105|")).isEmpty());
}

TEST_F(ImportPanelTest, DoubleClickingAScriptRefusesToRunIt) {
  Main->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(Main));
  const QString script = Env.Drive.MakeFile(QStringLiteral("import/start.sh"), "#!/bin/sh\ntouch ran\n");
  // The owner execute bit is added, making the dropped file a runnable script.
  QFile(script).setPermissions(QFile::permissions(script) | QFileDevice::ExeOwner);
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(script)});
  ASSERT_TRUE(Drop(Main, data));
  ASSERT_EQ(List->Count(), 1);
  const QRect r = View->visualRect(View->model()->index(0, 1));
  QTest::mouseClick(View->viewport(), Qt::LeftButton, {}, r.center());  // the press a double click follows
  QTest::mouseDClick(View->viewport(), Qt::LeftButton, {}, r.center());
  // The double click gives exactly one warning, the refusal for this path.
  EXPECT_EQ(Ui.Texts(QStringLiteral("Warning")), QStringList{RefusedOpenMessage(script)});
}

TEST_F(ImportPanelTest, VervangChangesTheSelectedCaptionsOnly) {
  DropFiles();
  List->SelectOnly(Row(QStringLiteral("104")));
  // The lowercase "doorsnede" still matches "Doorsnede" in the caption, as the result below shows.
  Ui.AnswerFindReplace(TFindReplaceTexts{QStringLiteral("doorsnede"), QStringLiteral("Snede")});
  Child<QAction>(Main, "SearchReplace1")->trigger();
  EXPECT_EQ(List->Item(Row(QStringLiteral("104"))).Caption, QStringLiteral("104 Snede C-C.pdf"));
  // Only the caption changes; the file path is the original 104 file.
  EXPECT_EQ(List->Item(Row(QStringLiteral("104"))).Filename, Files.at(1));
  // The find-and-replace dialog was asked once, titled "Vervang".
  EXPECT_EQ(Ui.Texts(QStringLiteral("FindReplace")), QStringList{QStringLiteral("Vervang")});
  // Cancel changes nothing.
  Ui.AnswerFindReplace(std::nullopt);
  Child<QAction>(Main, "SearchReplace1")->trigger();
  EXPECT_EQ(List->Item(Row(QStringLiteral("104"))).Caption, QStringLiteral("104 Snede C-C.pdf"));
  // Every queued dialog answer was taken.
  EXPECT_TRUE(Ui.AllAnswersUsed());
}

TEST_F(ImportPanelTest, TheContextMenuCarriesTheMenuCaptionsAndRunsTheActions) {
  auto* menu = Child<QMenu>(Main, "PopupMenuListViewDrop");
  QStringList texts;
  // Menu texts may carry the key after a tab, so only the part before the first tab is compared.
  for (QAction* a : menu->actions()) texts.append(a->text().section(u'\t', 0, 0));
  EXPECT_EQ(texts, (QStringList{QStringLiteral("Find Match"), QStringLiteral("+ Doc"), QStringLiteral("Import TekeningNr"),
                                QStringLiteral("ImportLijst Legen"), QStringLiteral("ImportLijst Selectie legen"),
                                QStringLiteral("Vervang"), QStringLiteral("+ Bestand"), QStringLiteral("+ Versie")}));
  QAction* plusDoc = Child<QAction>(menu, "ActionDropImportTekMenu");
  EXPECT_TRUE(plusDoc->shortcut().isEmpty());  // the key belongs to the action
  // The menu entry shows the action's key in its text, in the platform's notation.
  EXPECT_TRUE(plusDoc->text().endsWith(QKeySequence(QStringLiteral("Ctrl+Alt+D")).toString(QKeySequence::NativeText)));
  EXPECT_FALSE(Child<QAction>(menu, "ActionImportTnrMenu")->isEnabled());

  DropFiles();
  EXPECT_TRUE(Child<QAction>(menu, "ActionImportTnrMenu")->isEnabled());
  List->SelectOnly(0);
  // Clearing the selection entries removes the selected row, leaving 2 of 3.
  Child<QAction>(menu, "ImportLijstSelectieLegenMenu")->trigger();
  EXPECT_EQ(List->Count(), 2);
}

}  // namespace
