// Versions in the real main window on the demo drive: "+ Versie" from a PDF dropped on the
// revision grid and from the button (OK and Cancel), "+ Bestand" on the latest revision, and
// the menus that carry the version commands.
#include "../archive/importtestfiles.h"
#include "apptestenv.h"
#include "datamodkadrfd.h"
#include "docid.h"
#include "drivehashes.h"
#include "fieldtext.h"
#include "taldate.h"
#include "programstart.h"
#include "scriptedinteraction.h"
#include "tdbgrid.h"
#include "tfoundfilespane.h"
#include "tformdbedit.h"
#include "tformvrixversie.h"
#include "timportfeature.h"
#include "timportlist.h"
#include "timportpane.h"
#include "tpreviewpane.h"
#include "trecordeditorrunner.h"
#include "tregisterrules.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QMenu>
#include <QMimeData>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <deque>
#include <functional>

namespace {

const QString ArchTail = QStringLiteral("4001 Basisschool De Regenboog/tekeningen/ARCH");

QByteArray Content(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

class VersionsWindowTest : public TMainWindowTest {
protected:
  void SetUp() override {
    TMainWindowTest::SetUp();
    if (HasFatalFailure()) return;
    List = &Main->Feature<TImportFeature>()->Actions().List();
    ASSERT_TRUE(Dm->TableTek.Locate(QStringLiteral("tnr"), QStringLiteral("101")));
    Ui.Statuses.clear();
  }
  void TearDown() override {
    FEditorScript.reset();
    TMainWindowTest::TearDown();
  }

  QString Hist(const QString& docid) const {
    return Env.Drive.Path(QStringLiteral("historie/") + ArchTail + u'/' + StripBraces(docid) + QStringLiteral(".pdf"));
  }
  QString Publ(const QString& name) const { return Env.Drive.Path(QStringLiteral("publ/") + ArchTail + u'/' + name); }

  // A PDF dropped on the window, selected in the import list.
  QString DropPdf(const QString& name, const QByteArray& note) {
    const QString path = Env.Drive.MakeFile(QStringLiteral("import/") + name, MinimalPdf(note));
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    EXPECT_TRUE(Drop(Main, data));
    List->SelectOnly(List->Count() - 1);
    return path;
  }
  static bool Drop(QWidget* target, const QMimeData& data) {
    const QPoint at(target->width() / 2, target->height() / 2);
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    if (!enter.isAccepted()) return false;
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    QApplication::processEvents();
    return drop.isAccepted();
  }

  // The record editor's answers: each entry acts on the shown editor.
  void ScriptEditor(std::deque<std::function<void(TFormDBEdit&)>> steps) {
    FSteps = std::move(steps);
    FEditorScript = std::make_unique<QTimer>();
    TFormDBEdit* editor = Main->RecordEditor()->DBEditForm();
    QObject::connect(FEditorScript.get(), &QTimer::timeout, editor, [this, editor] {
      if (!editor->isVisible() || FSteps.empty()) return;
      EditorCaptions.append(editor->windowTitle());
      auto step = std::move(FSteps.front());
      FSteps.pop_front();
      step(*editor);
    });
    FEditorScript->start(10);
  }
  bool EditorDone() {
    return QTest::qWaitFor([this] { return FSteps.empty() && !Main->RecordEditor()->DBEditForm()->isVisible(); });
  }

  // The revisions of drawing 101 as stored in the register file: "wijz|docid".
  QStringList StoredRevisions() const {
    QStringList rows;
    const QString name = QStringLiteral("versionscheck");
    {
      QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
      db.setDatabaseName(QDir(Env.Drive.Root()).filePath(QStringLiteral("Appdata/vrixdemo.sqlite")));
      EXPECT_TRUE(db.open());
      QSqlQuery q(db);
      q.prepare(QStringLiteral("SELECT wijz, docid FROM tekwijz WHERE prnr = ? AND aut = ? AND tnr = ? ORDER BY wijz"));
      q.addBindValue(QStringLiteral("4001"));
      q.addBindValue(QStringLiteral("ARCH"));
      q.addBindValue(QStringLiteral("101"));
      EXPECT_TRUE(q.exec());
      while (q.next()) rows.append(q.value(0).toString() + u'|' + q.value(1).toString());
    }
    QSqlDatabase::removeDatabase(name);
    return rows;
  }
  QString StoredDocId(const QString& wijz) const {
    for (const QString& row : StoredRevisions())
      if (row.section(u'|', 0, 0) == wijz) return row.section(u'|', 1);
    return QString();
  }
  // Every file of the archive (hidden ones too) by its path below the drive, with a digest of
  // its content.
  TDriveHashes ArchiveFiles() const {
    TDriveHashes out;
    for (const char* root : {"historie", "publ"}) {
      const TDriveHashes files = HashDrive(Env.Drive.Path(QString::fromLatin1(root)));
      for (auto it = files.cbegin(); it != files.cend(); ++it) out.insert(QString::fromLatin1(root) + u'/' + it.key(), it.value());
    }
    return out;
  }
  static QStringList Captions(const QMenu* menu) {
    QStringList out;
    for (QAction* a : menu->actions())
      if (!a->isSeparator()) out.append(a->text().section(u'\t', 0, 0));
    return out;
  }

  TImportList* List = nullptr;
  QStringList EditorCaptions;
  std::deque<std::function<void(TFormDBEdit&)>> FSteps;
  std::unique_ptr<QTimer> FEditorScript;
};

TEST_F(VersionsWindowTest, APdfDroppedOnTheRevisionsBecomesTheNextRevision) {
  const QString docB = StoredDocId(QStringLiteral("B"));
  ASSERT_TRUE(IsValidDocId(docB));
  const QByteArray oldPublication = Content(Publ(QStringLiteral("101.pdf")));
  ASSERT_NE(oldPublication, QByteArray("<missing>"));
  const QString in = DropPdf(QStringLiteral("101 Situatie rev C.pdf"), "revision C");

  ScriptEditor({[](TFormDBEdit& e) { e.accept(); }});
  Ui.Answer(TAnswer::Ok);  // the previous publication goes
  auto* wijz = Child<TDBGrid>(Main, "DBGridWijz");
  std::unique_ptr<QMimeData> items(List->mimeData({List->index(List->Count() - 1, 0)}));
  ASSERT_TRUE(Drop(wijz->viewport(), *items));
  ASSERT_TRUE(EditorDone());
  QApplication::processEvents();
  EXPECT_TRUE(Ui.AllAnswersUsed());

  EXPECT_EQ(EditorCaptions, QStringList{QStringLiteral("Nieuw versie:101-C")});
  EXPECT_TRUE(Ui.Statuses.contains(QStringLiteral("Dropped on DBGridWijz:101 Wijziging:B")));
  const QStringList letters = [this] {
    QStringList l;
    for (const QString& row : StoredRevisions()) l.append(row.section(u'|', 0, 0));
    return l;
  }();
  EXPECT_EQ(letters, (QStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}));
  const QString docC = StoredDocId(QStringLiteral("C"));
  ASSERT_TRUE(IsValidDocId(docC)) << docC.toStdString();
  EXPECT_EQ(Content(Hist(docC)), MinimalPdf("revision C"));
  EXPECT_EQ(Content(Publ(QStringLiteral("101.pdf"))), MinimalPdf("revision C"));
  EXPECT_EQ(Content(Hist(docB)), oldPublication) << "the old publication stays in the history";
  EXPECT_EQ(Content(in), MinimalPdf("revision C")) << "the dropped file is never moved";
  EXPECT_TRUE(List->Item(List->Count() - 1).Checked);
}

// "+ Versie" asks about the previous publication before the editor: Cancel there, or Cancel in
// the editor after OK, adds no revision and leaves every file as it was (the history keeps a
// copy of the publication with the same bytes).
TEST_F(VersionsWindowTest, CancelAtTheQuestionOrInTheEditorChangesNothing) {
  const struct {
    const char* Name;
    TAnswer Question;
    bool Editor;
  } cases[] = {{"Cancel at the question", TAnswer::Cancel, false}, {"Cancel in the editor", TAnswer::Ok, true}};
  DropPdf(QStringLiteral("101 Situatie rev C.pdf"), "revision C");
  const QString docB = StoredDocId(QStringLiteral("B"));
  ASSERT_TRUE(IsValidDocId(docB));
  const QStringList revisions = StoredRevisions();
  auto* button = Child<QToolButton>(Main, "BtnAddVersionAndImport");
  EXPECT_EQ(button->text(), QStringLiteral("+ Versie"));
  EXPECT_EQ(button->toolTip(), QStringLiteral("Nieuwe versie toevoegen en bestand importeren"));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TDriveHashes expected = ArchiveFiles();
    const QString publ = QStringLiteral("publ/") + ArchTail + QStringLiteral("/101.pdf");
    expected.insert(QStringLiteral("historie/") + ArchTail + u'/' + StripBraces(docB) + QStringLiteral(".pdf"),
                    expected.value(publ));
    Ui.Shown.clear();
    EditorCaptions.clear();
    Ui.Answer(c.Question);
    // An editor shown where none is expected is closed too, so the test fails instead of waiting.
    ScriptEditor({[](TFormDBEdit& e) { e.reject(); }});
    QTimer::singleShot(0, button, [button] { button->click(); });
    QTest::qWait(20);
    if (c.Editor) {
      ASSERT_TRUE(EditorDone());
    }
    QApplication::processEvents();
    EXPECT_TRUE(Ui.AllAnswersUsed());
    EXPECT_EQ(EditorCaptions, c.Editor ? QStringList{QStringLiteral("Nieuw versie:101-C")} : QStringList());
    EXPECT_EQ(Ui.Texts(QStringLiteral("OkCancel")), QStringList{Publ(QStringLiteral("101.pdf")) +
                                                                QStringLiteral("\r\n Vervangen/Verwijderen ?")});
    EXPECT_EQ(DriveDifference(expected, ArchiveFiles()), "");
    EXPECT_EQ(StoredRevisions(), revisions);
    EXPECT_EQ(Dm->TableWijz.RecordCount(), 2);
    EXPECT_EQ(FieldText(Dm->TableTek, QStringLiteral("tekwak")), QStringLiteral("B"));
    EXPECT_FALSE(List->Item(List->Count() - 1).Checked);
    EXPECT_TRUE(Ui.Texts(QStringLiteral("Warning")).isEmpty());
  }
}

TEST_F(VersionsWindowTest, TheDrawingRowShowsTheNewVersionWhileTheRevisionsGridKeepsTheFocus) {
  auto* tekGrid = Child<TDBGrid>(Main, "DBGridTek");
  auto* wijzGrid = Child<TDBGrid>(Main, "DBGridWijz");
  const auto shown = [tekGrid](const char* field) {
    const QModelIndex cell = tekGrid->model()->index(tekGrid->currentIndex().row(),
                                                     tekGrid->ColumnIndexByFieldName(QString::fromLatin1(field)));
    return tekGrid->model()->data(cell, Qt::DisplayRole).toString();
  };
  ASSERT_EQ(shown("tekwak"), QStringLiteral("B"));
  DropPdf(QStringLiteral("101 Situatie rev C.pdf"), "revision C");
  Focus(wijzGrid);
  ASSERT_TRUE(wijzGrid->hasFocus());

  // The new revision gets a date and a status of its own in the editor.
  const QDate date(2026, 12, 17);
  ScriptEditor({[this, date](TFormDBEdit& e) {
    e.StringGridDB()->item(Dm->TableWijz.FieldIndex(QStringLiteral("wijzdat")), 1)->setText(FormatShortDate(date));
    e.StringGridDB()->item(Dm->TableWijz.FieldIndex(QStringLiteral("S")), 1)->setText(QStringLiteral("DO"));
    e.accept();
  }});
  Ui.Answer(TAnswer::Ok);  // the previous publication goes
  auto* button = Child<QToolButton>(Main, "BtnAddVersionAndImport");
  QTimer::singleShot(0, button, [button] { button->click(); });
  QTest::qWait(20);
  ASSERT_TRUE(EditorDone());
  QApplication::processEvents();
  EXPECT_TRUE(Ui.AllAnswersUsed());
  ASSERT_EQ(FieldText(Dm->TableWijz, QStringLiteral("wijz")), QStringLiteral("C"));

  // Still in the revisions grid, the drawing row already shows revision C.
  EXPECT_EQ(Main->focusWidget(), wijzGrid) << "the revisions grid was not left";
  EXPECT_EQ(shown("tekwak"), QStringLiteral("C"));
  EXPECT_EQ(FieldText(Dm->TableTek, QStringLiteral("tekwak")), QStringLiteral("C"));
  EXPECT_EQ(Dm->TableTek.FieldByName(QStringLiteral("tekakt")).AsDate(), date);
  EXPECT_EQ(shown("tekakt"), Dm->TableTek.FieldByName(QStringLiteral("tekakt")).AsString());
  EXPECT_EQ(shown("s"), QStringLiteral("DO"));
  const QString docC = StoredDocId(QStringLiteral("C"));
  ASSERT_TRUE(IsValidDocId(docC)) << docC.toStdString();
  EXPECT_EQ(FieldText(Dm->TableTek, QStringLiteral("docid")), docC);
}

TEST_F(VersionsWindowTest, AddFileStoresTheFileUnderTheLatestRevision) {
  auto* button = Child<QToolButton>(Main, "BtnImportFile");
  EXPECT_EQ(button->text(), QStringLiteral("+ Bestand"));
  EXPECT_FALSE(button->isEnabled()) << "nothing to import yet";
  const QString docB = StoredDocId(QStringLiteral("B"));
  Dm->TableWijz.Last();
  DropPdf(QStringLiteral("101 correctie.pdf"), "B corrected");
  EXPECT_TRUE(button->isEnabled());
  // Both targets exist: each is asked about.
  Ui.Answer(TAnswer::Yes);
  Ui.Answer(TAnswer::Yes);
  button->click();
  EXPECT_TRUE(Ui.AllAnswersUsed());
  // The questions name the files as the settings do (k:\...).
  const QStringList asked = Ui.Texts(QStringLiteral("YesNo"));
  ASSERT_EQ(asked.size(), 2);
  EXPECT_TRUE(asked.at(0).startsWith(QStringLiteral("Historie bestaat ")));
  EXPECT_TRUE(asked.at(0).endsWith(StripBraces(docB) + QStringLiteral(".pdf overschrijven ?"))) << asked.at(0).toStdString();
  EXPECT_TRUE(asked.at(1).startsWith(QStringLiteral("Publicatie bestaat ")));
  EXPECT_TRUE(asked.at(1).endsWith(QStringLiteral("ARCH\\101.pdf overschrijven ?"))) << asked.at(1).toStdString();
  EXPECT_EQ(Content(Hist(docB)), MinimalPdf("B corrected"));
  EXPECT_EQ(Content(Publ(QStringLiteral("101.pdf"))), MinimalPdf("B corrected"));
  EXPECT_TRUE(List->Item(List->Count() - 1).Checked);
  EXPECT_EQ(StoredRevisions().size(), 2) << "no revision is added";
  // Emptying the list greys the button again.
  Child<QAction>(Main, "ActionImportClearlist")->trigger();
  EXPECT_FALSE(button->isEnabled());
}

TEST_F(VersionsWindowTest, TheMenusCarryTheVersionCommands) {
  // One import action, whoever enables it.
  int importActions = 0;
  for (QAction* a : Main->findChildren<QAction*>())
    if (a->objectName() == QStringLiteral("ActionImportFile")) ++importActions;
  EXPECT_EQ(importActions, 1);
  EXPECT_EQ(Child<QAction>(Main, "ActionImportFile")->text(), QStringLiteral("Importeer Bestand"));
  EXPECT_EQ(Child<QAction>(Main, "ActionImportFile")->shortcut(), QKeySequence(QStringLiteral("Ctrl+Alt+B")));
  EXPECT_EQ(Child<QAction>(Main, "ActionAddVersionAndImportNext")->shortcut(), QKeySequence(QStringLiteral("Ctrl+Alt+V")));

  auto* found = Child<QMenu>(Main, "PopupMenuListBoxOpen");
  const QStringList entries = Captions(found);
  EXPECT_TRUE(entries.contains(QStringLiteral("Open Bestandslocatie")));
  EXPECT_TRUE(entries.contains(QStringLiteral("Copy to Import")));
  ASSERT_TRUE(entries.contains(QStringLiteral("Expert")));
  auto* expert = Child<QMenu>(Main, "PopupMenuListBoxOpenExpert");
  EXPECT_EQ(Captions(expert), (QStringList{QStringLiteral("Wis geselecteerd historiebestand"), QStringLiteral("Restore Versie")}));
  EXPECT_EQ(Child<QAction>(Main, "CopyToImport")->statusTip(), QStringLiteral("Kopier gevonden bestanden naar import"));

  const QStringList expertMenu = Captions(Child<QMenu>(Main, "MenuExpert"));
  for (const char* caption : {"Version Find", "Check version", "SaveHistory"})
    EXPECT_TRUE(expertMenu.contains(QString::fromLatin1(caption))) << caption;

  const QStringList importMenu = Captions(Child<QMenu>(Main, "PopupMenuListViewDrop"));
  EXPECT_TRUE(importMenu.contains(QStringLiteral("+ Bestand")));
  EXPECT_TRUE(importMenu.contains(QStringLiteral("+ Versie")));

  // Deleting history files is offered only while the list shows history files.
  QAction* del = Child<QAction>(Main, "ActionExpertHistoryDelete1file");
  auto* wijz = Child<TDBGrid>(Main, "DBGridWijz");
  Dm->TableWijz.Last();
  QTest::mouseClick(wijz->viewport(), Qt::LeftButton, {}, wijz->visualRect(wijz->model()->index(wijz->model()->rowCount() - 1, 3)).center());
  auto* pane = Child<TFoundFilesPane>(Main, "ListBoxOpen");
  ASSERT_EQ(pane->count(), 1);
  EXPECT_EQ(pane->Source(), TFoundFilesSource::History);
  EXPECT_EQ(pane->SelectedFiles(), QStringList{Hist(StoredDocId(QStringLiteral("B")))}) << "the revision's PDF is shown";
  EXPECT_TRUE(del->isEnabled());
  // "Copy to Import" puts the found file into the import list.
  Child<QAction>(Main, "CopyToImport")->trigger();
  ASSERT_EQ(List->Count(), 1);
  EXPECT_EQ(List->Filename(0), Hist(StoredDocId(QStringLiteral("B"))));
  // The drawing's publication listed: the delete greys.
  Main->Rules().searchTekInPubl();
  EXPECT_EQ(pane->Source(), TFoundFilesSource::Publication);
  EXPECT_FALSE(del->isEnabled());
}

// A click on a drawing lists its publication files and previews its PDF, the one of its
// current publication also when an older copy lies deeper ("Vervallen/202.pdf" sorts after
// "202.pdf"); the list is always the clicked drawing's: another drawing's, an empty one, and
// one that notices files deleted on disk. A walk with the arrow keys lists once, where it ends.
TEST_F(VersionsWindowTest, AClickOnADrawingListsItsPublicationAndPreviewsItsPdf) {
  Main->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(Main));
  auto* tek = Child<TDBGrid>(Main, "DBGridTek");
  auto* pane = Child<TFoundFilesPane>(Main, "ListBoxOpen");
  auto* preview = Child<TPreviewPane>(Main, "PanelPreview");
  const QString dwg101 = Env.Drive.MakeFile(QStringLiteral("publ/") + ArchTail + QStringLiteral("/101.dwg"), "dwg");
  const QString old202 =
      Env.Drive.MakeFile(QStringLiteral("publ/") + ArchTail + QStringLiteral("/Vervallen/202.pdf"), MinimalPdf("old"));
  QSignalSpy shown(pane, &TFoundFilesPane::FilesShown);
  const auto rowOf = [this](const char* tnr) {
    const int field = Dm->TableTek.FieldIndex(QStringLiteral("tnr"));
    for (int row = 0; row < Dm->TableTek.RowCount(); ++row)
      if (Dm->TableTek.TextAt(row, field) == QLatin1String(tnr)) return row;
    return -1;
  };
  const auto click = [&](const char* tnr) {
    const int row = rowOf(tnr);
    ASSERT_GE(row, 0) << tnr;
    shown.clear();
    const QModelIndex cell = tek->model()->index(row, tek->ColumnIndexByFieldName(QStringLiteral("onderw")));
    QTest::mouseClick(tek->viewport(), Qt::LeftButton, {}, tek->visualRect(cell).center());
    ASSERT_TRUE(shown.wait(2000)) << "nothing listed for " << tnr;
    EXPECT_EQ(FieldText(Dm->TableTek, QStringLiteral("tnr")), QLatin1String(tnr));
  };
  const auto listed = [pane] {
    QStringList out;
    for (int i = 0; i < pane->count(); ++i) out.append(pane->item(i)->text());
    return out;
  };

  const struct {
    const char* tnr;
    QStringList files;
    QString pdf;
  } clicks[] = {
      {"102", {Publ(QStringLiteral("102.pdf"))}, Publ(QStringLiteral("102.pdf"))},
      {"101", {dwg101, Publ(QStringLiteral("101.pdf"))}, Publ(QStringLiteral("101.pdf"))},
      {"103", {}, QString()},  // no revision yet: nothing published
      {"202", {Publ(QStringLiteral("202.pdf")), old202}, Publ(QStringLiteral("202.pdf"))},
      {"102", {Publ(QStringLiteral("102.pdf"))}, Publ(QStringLiteral("102.pdf"))},
  };
  for (const auto& c : clicks) {
    SCOPED_TRACE(c.tnr);
    click(c.tnr);
    EXPECT_EQ(listed(), c.files);
    EXPECT_EQ(pane->Source(), TFoundFilesSource::Publication);
    EXPECT_EQ(preview->File(), c.pdf);
    EXPECT_EQ(pane->SelectedFiles(), c.pdf.isEmpty() ? QStringList() : QStringList{c.pdf});
  }

  // Deleted on disk by someone else: a click on the drawing shown lists nothing.
  click("101");
  ASSERT_EQ(listed().size(), 2);
  ASSERT_TRUE(QFile::remove(dwg101));
  ASSERT_TRUE(QFile::remove(Publ(QStringLiteral("101.pdf"))));
  click("101");
  EXPECT_EQ(listed(), QStringList());
  EXPECT_TRUE(preview->File().isEmpty());

  // Three steps down with the keys, the events running only at the end: one listing, of the
  // drawing the walk ended on.
  click("201");
  ASSERT_EQ(listed(), QStringList{Publ(QStringLiteral("201.pdf"))});
  const int end = rowOf("201") + 3;
  ASSERT_LT(end, Dm->TableTek.RowCount());
  shown.clear();
  for (int i = 0; i < 3; ++i) QTest::keyClick(tek, Qt::Key_Down);
  ASSERT_EQ(Dm->TableTek.CurrentRow(), end);
  ASSERT_TRUE(shown.wait(2000));
  QTest::qWait(50);
  EXPECT_EQ(shown.count(), 1);
  const QString endPdf = Publ(FieldText(Dm->TableTek, QStringLiteral("tnr")) + QStringLiteral(".pdf"));
  ASSERT_TRUE(QFile::exists(endPdf)) << endPdf.toStdString();
  EXPECT_EQ(listed(), QStringList{endPdf});
  EXPECT_EQ(preview->File(), endPdf);
}

TEST_F(VersionsWindowTest, ClicksOnRevisionsAndFoundFilesShowTheirFiles) {
  auto* wijz = Child<TDBGrid>(Main, "DBGridWijz");
  auto* pane = Child<TFoundFilesPane>(Main, "ListBoxOpen");
  auto* preview = Child<TPreviewPane>(Main, "PanelPreview");
  const QString histA = Hist(StoredDocId(QStringLiteral("A")));
  const QString histB = Hist(StoredDocId(QStringLiteral("B")));
  // A revision without files: nothing listed, nothing previewed.
  const QString away = Env.Drive.Path(QStringLiteral("weg.pdf"));
  ASSERT_TRUE(QFile::rename(histA, away));
  const auto rowCenter = [wijz](int row) { return wijz->visualRect(wijz->model()->index(row, 3)).center(); };
  QTest::mouseClick(wijz->viewport(), Qt::LeftButton, {}, rowCenter(0));
  EXPECT_EQ(pane->count(), 0);
  EXPECT_TRUE(preview->File().isEmpty());
  ASSERT_TRUE(QFile::rename(away, histA));

  // A double click on revision A lists its file and previews it.
  QTest::mouseDClick(wijz->viewport(), Qt::LeftButton, {}, rowCenter(0));
  ASSERT_EQ(pane->count(), 1);
  EXPECT_EQ(preview->File(), histA);
  // A click on revision B selects its file and previews it.
  QTest::mouseClick(wijz->viewport(), Qt::LeftButton, {}, rowCenter(1));
  EXPECT_EQ(pane->SelectedFiles(), QStringList{histB});
  EXPECT_EQ(preview->File(), histB);

  // A click on a found file puts it on the status line and in the preview.
  pane->clearSelection();
  preview->ShowFile(QString());
  Ui.Statuses.clear();
  QTest::mouseClick(pane->viewport(), Qt::LeftButton, {}, pane->visualItemRect(pane->item(0)).center());
  EXPECT_EQ(Ui.Statuses, QStringList{QStringLiteral("Showpreview:") + histB});
  EXPECT_EQ(preview->File(), histB);
}

}  // namespace
