// Closing the real main window on the demo drive while something is still pending: a cell
// editor with text in it, a new row, a value the register refuses. Every message is a real
// modal box, as in the program; what the register file holds is read through a connection
// of its own.
#include "apptestenv.h"
#include "datamodkadrfd.h"
#include "programstart.h"
#include "scriptedinteraction.h"
#include "tdbgrid.h"
#include "tformvrixversie.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

namespace {

// Shows every message as a modal box, as the program does, and leaves the main window
// inactive after it: a window manager gives the main window its activation back a moment
// after the box has gone, while the program has already carried on.
class TModalMessages : public TScriptedInteraction {
public:
  void Message(TMsgKind kind, const QString& text) override {
    TScriptedInteraction::Message(kind, text);
    QDialog box(QApplication::activeWindow());
    box.setObjectName(QStringLiteral("Box"));
    QTimer::singleShot(0, &box, &QDialog::accept);
    box.exec();
    FElsewhere.show();
    FElsewhere.activateWindow();
    QApplication::processEvents();
  }

private:
  QWidget FElsewhere;
};

enum class TPending {
  NewRevisionEscapedAfterARefusedDate,
  TextInAnOpenCell,
  NewRevision,
  RefusedValueInAnOpenCell,
  NewDrawingWithATakenNumber,
};

class ClosingWithPendingEditsTest : public TMainWindowTest {
protected:
  void SetUp() override {
    TMainWindowTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(Dm->TablePrnr.Locate(QStringLiteral("prnr"), QStringLiteral("4001")));
    RegisterFile = Dm->MyConnection1.Database().databaseName();
    Boxes = std::make_unique<TModalMessages>();
  }
  void TearDown() override {
    Boxes.reset();
    TMainWindowTest::TearDown();
  }

  TDBGrid* TekGrid() { return Child<TDBGrid>(Main, "DBGridTek"); }
  TDBGrid* WijzGrid() { return Child<TDBGrid>(Main, "DBGridWijz"); }
  void GotoDrawing(const QString& tnr) {
    ASSERT_TRUE(Dm->TableTek.Locate(QStringLiteral("aut;tnr"), {QStringLiteral("ARCH"), tnr})) << tnr.toStdString();
  }
  // Opens the editor of the current row's `field` cell and types `text` into it.
  QLineEdit* TypeInCell(TDBGrid* grid, TDataset& ds, const char* field, const QString& text) {
    Focus(grid);
    const QModelIndex index = grid->Model()->index(ds.CurrentRow(), grid->ColumnIndexByFieldName(QString::fromLatin1(field)));
    grid->setCurrentIndex(index);
    grid->edit(index);
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    EXPECT_NE(editor, nullptr) << field;
    if (!editor) return nullptr;
    editor->selectAll();
    QTest::keyClick(editor, Qt::Key_Delete);
    QTest::keyClicks(editor, text);
    return editor;
  }
  // The window manager activates the main window again; the keys then go where its focus is.
  void KeyAfterActivation(Qt::Key key) {
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Main->activateWindow();
    QApplication::processEvents();
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus ? focus : static_cast<QWidget*>(Main), key);
  }

  // What the register file holds: the subject of 101, the letters of 202 and the number of
  // drawings of 4001, read through a connection of its own.
  QString Stored() {
    const QString name = QStringLiteral("SecondConnection");
    QString out;
    {
      QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
      db.setDatabaseName(RegisterFile);
      EXPECT_TRUE(db.open());
      QSqlQuery q(db);
      q.exec(QStringLiteral("SELECT onderw FROM teknrs WHERE prnr='4001' AND aut='ARCH' AND tnr='101'"));
      out += q.next() ? q.value(0).toString() : QStringLiteral("?");
      q.exec(QStringLiteral("SELECT wijz FROM tekwijz WHERE prnr='4001' AND aut='ARCH' AND tnr='202' ORDER BY wijz"));
      QStringList letters;
      while (q.next()) letters.append(q.value(0).toString());
      out += u'|' + letters.join(u',');
      q.exec(QStringLiteral("SELECT COUNT(*) FROM teknrs WHERE prnr='4001'"));
      out += u'|' + (q.next() ? q.value(0).toString() : QStringLiteral("?"));
    }
    QSqlDatabase::removeDatabase(name);
    return out;
  }

  // One query's first row, its columns joined by "|", through a connection of its own.
  QString StoredRow(const QString& sql, const QString& tnr) {
    const QString name = QStringLiteral("SecondConnection");
    QString out = QStringLiteral("<no row>");
    {
      QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
      db.setDatabaseName(RegisterFile);
      EXPECT_TRUE(db.open());
      QSqlQuery q(db);
      q.prepare(sql);
      q.addBindValue(tnr);
      EXPECT_TRUE(q.exec());
      if (q.next()) {
        QStringList columns;
        for (int i = 0; i < q.record().count(); ++i) columns.append(q.value(i).toString());
        out = columns.join(u'|');
      }
    }
    QSqlDatabase::removeDatabase(name);
    return out;
  }
  // What drawing `tnr` of ARCH carries of its revision: "tekwak|tekakt|docid".
  QString StoredDrawing(const QString& tnr) {
    return StoredRow(QStringLiteral("SELECT tekwak, tekakt, docid FROM teknrs WHERE prnr='4001' AND aut='ARCH' AND tnr=?"),
                     tnr);
  }
  // Its revisions as stored, the latest last: "wijz|wijzdat|docid" each, joined by ";".
  QString StoredRevisions(const QString& tnr) {
    return StoredRow(QStringLiteral("SELECT group_concat(r, ';') FROM (SELECT wijz || '|' || wijzdat || '|' || docid AS r "
                                    "FROM tekwijz WHERE prnr='4001' AND aut='ARCH' AND tnr=? ORDER BY wijz)"),
                     tnr);
  }

  QString RegisterFile;
  std::unique_ptr<TModalMessages> Boxes;
};

// One pending state and the answer to "Wijzigingen opslaan?" (none: it must not be asked).
struct TCloseCase {
  const char* Name;
  TPending Pending;
  std::optional<TAnswer> Answer;
  bool Closes;
  const char* Stored;  // the subject of 101 | the letters of 202 | the drawings of 4001
  QStringList Messages;
};

const TCloseCase CloseCases[] = {
    {"EscapeAfterARefusedDate", TPending::NewRevisionEscapedAfterARefusedDate, std::nullopt, true,
     "Situatie|A,B|11", {"'31-02-2024' is geen geldige datum"}},
    {"OpenCellJa", TPending::TextInAnOpenCell, TAnswer::Yes, true, "Situatie en omgeving|A,B|11", {}},
    {"OpenCellNee", TPending::TextInAnOpenCell, TAnswer::No, true, "Situatie|A,B|11", {}},
    {"OpenCellAnnuleren", TPending::TextInAnOpenCell, TAnswer::Cancel, false, "Situatie|A,B|11", {}},
    {"NewRevisionJa", TPending::NewRevision, TAnswer::Yes, true, "Situatie|A,B,C|11", {}},
    {"NewRevisionNee", TPending::NewRevision, TAnswer::No, true, "Situatie|A,B|11", {}},
    {"NewRevisionAnnuleren", TPending::NewRevision, TAnswer::Cancel, false, "Situatie|A,B|11", {}},
    {"RefusedValueInAnOpenCell", TPending::RefusedValueInAnOpenCell, std::nullopt, false, "Situatie|A,B|11",
     {"'31-02-2024' is geen geldige datum"}},
    {"NewDrawingWithATakenNumberJa", TPending::NewDrawingWithATakenNumber, TAnswer::Yes, false, "Situatie|A,B|11",
     {}},
};

void PrintTo(const TCloseCase& c, std::ostream* os) { *os << c.Name; }

class ClosingEachPendingEdit : public ClosingWithPendingEditsTest, public ::testing::WithParamInterface<TCloseCase> {};

// Closing asks "Wijzigingen opslaan?" exactly when something is pending; Ja stores (or keeps
// the window open with the refusal), Nee drops, Annuleren keeps the window open with the
// row as entered; a refused value in a cell keeps the window open without asking. A new
// revision cancelled with Escape after a refused date is gone and is never asked about.
TEST_P(ClosingEachPendingEdit, StoresWhatTheAnswerSays) {
  const TCloseCase& c = GetParam();
  ASSERT_EQ(Stored(), QStringLiteral("Situatie|A,B|11"));
  QLineEdit* editor = nullptr;
  switch (c.Pending) {
    case TPending::NewRevisionEscapedAfterARefusedDate:
    case TPending::NewRevision:
      GotoDrawing(QStringLiteral("202"));
      Focus(WijzGrid());
      Boxes->Answer(TAnswer::Ok);  // the previous publication goes
      QTest::mouseClick(Child<QToolButton>(Main, "NavWijzInsert"), Qt::LeftButton);
      ASSERT_EQ(Dm->TableWijz.State(), TDataSetState::dsInsert);
      if (c.Pending == TPending::NewRevisionEscapedAfterARefusedDate) {
        editor = TypeInCell(WijzGrid(), Dm->TableWijz, "wijzdat", QStringLiteral("31-02-2024"));
        ASSERT_NE(editor, nullptr);
        QTest::keyClick(editor, Qt::Key_Return);
        KeyAfterActivation(Qt::Key_Escape);
        KeyAfterActivation(Qt::Key_Escape);
        EXPECT_EQ(Dm->TableWijz.State(), TDataSetState::dsBrowse);
        EXPECT_EQ(Dm->TableWijz.RowCount(), 2);
      }
      break;
    case TPending::TextInAnOpenCell:
      GotoDrawing(QStringLiteral("101"));
      editor = TypeInCell(TekGrid(), Dm->TableTek, "onderw", QStringLiteral("Situatie en omgeving"));
      break;
    case TPending::RefusedValueInAnOpenCell:
      GotoDrawing(QStringLiteral("101"));
      editor = TypeInCell(TekGrid(), Dm->TableTek, "tekdat", QStringLiteral("31-02-2024"));
      break;
    case TPending::NewDrawingWithATakenNumber:
      GotoDrawing(QStringLiteral("103"));
      Focus(TekGrid());
      QTest::keyClick(TekGrid(), Qt::Key_Insert);
      ASSERT_EQ(Dm->TableTek.State(), TDataSetState::dsInsert);
      Dm->TableTek.FieldByName(QStringLiteral("tnr")).SetAsString(QStringLiteral("101"));
      break;
  }
  if (c.Answer) Boxes->Answer(*c.Answer);
  const bool closed = Main->close();
  EXPECT_EQ(closed, c.Closes);
  EXPECT_EQ(Boxes->Texts(QStringLiteral("YesNoCancel")),
            c.Answer ? QStringList{QStringLiteral("Wijzigingen opslaan?")} : QStringList());
  EXPECT_TRUE(Boxes->AllAnswersUsed());
  const QStringList messages = Boxes->Texts(QStringLiteral("Error"));
  if (c.Pending == TPending::NewDrawingWithATakenNumber) {
    // The database's refusal, in Dutch, naming the drawing.
    ASSERT_EQ(messages.size(), 1) << Boxes->Texts().join(u'|').toStdString();
    EXPECT_TRUE(messages.constFirst().contains(QStringLiteral("101"))) << messages.constFirst().toStdString();
    EXPECT_EQ(Dm->TableTek.State(), TDataSetState::dsInsert);
  } else {
    EXPECT_EQ(messages, c.Messages);
  }
  EXPECT_EQ(Stored(), QString::fromLatin1(c.Stored));
  if (closed) return;
  // The window stays as it was: the row as entered, a refused text still in its editor.
  EXPECT_TRUE(Main->isVisible());
  if (c.Pending == TPending::TextInAnOpenCell) {
    EXPECT_EQ(Dm->TableTek.State(), TDataSetState::dsEdit);
    EXPECT_EQ(Dm->TableTek.FieldByName(QStringLiteral("onderw")).AsString(), QStringLiteral("Situatie en omgeving"));
  }
  if (c.Pending == TPending::NewRevision) {
    EXPECT_EQ(Dm->TableWijz.State(), TDataSetState::dsInsert);
  }
  if (c.Pending == TPending::RefusedValueInAnOpenCell) {
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->text(), QStringLiteral("31-02-2024"));
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, ClosingEachPendingEdit, ::testing::ValuesIn(CloseCases),
                         [](const ::testing::TestParamInfo<TCloseCase>& p) {
                           return std::string(p.param.Name);
                         });

// Nothing pending: the window closes without a question, also after an edit was stored.
TEST_F(ClosingWithPendingEditsTest, NothingPendingClosesWithoutAQuestion) {
  GotoDrawing(QStringLiteral("101"));
  QLineEdit* editor = TypeInCell(TekGrid(), Dm->TableTek, "onderw", QStringLiteral("Situatie en omgeving"));
  ASSERT_NE(editor, nullptr);
  QTest::keyClick(editor, Qt::Key_Return);
  QApplication::processEvents();  // the view takes the text once the events ran
  Dm->TableTek.Post();
  EXPECT_TRUE(Main->close());
  EXPECT_TRUE(Boxes->Shown.isEmpty()) << Boxes->Texts().join(u'|').toStdString();
  EXPECT_EQ(Stored(), QStringLiteral("Situatie en omgeving|A,B|11"));
}

// A revision delete leaves the drawing in edit, its letter and identifier emptied until it
// takes over its latest remaining revision. That edit is the register's, not the user's:
// closing finishes it, without a question, as leaving the revisions grid would. An edit the
// user made afterwards is asked about.
struct TRevisionDeleteCase {
  const char* Name;
  const char* Tnr;
  bool UserEdit;  // the subject typed in its cell after the delete
  const char* Left;  // the letters of the revisions left
};

const TRevisionDeleteCase RevisionDeleteCases[] = {
    {"LatestOfTwo", "101", false, "A"},
    {"TheOnlyOne", "102", false, ""},
    {"ThenTheSubjectTyped", "101", true, "A"},
};

void PrintTo(const TRevisionDeleteCase& c, std::ostream* os) { *os << c.Name; }

class ClosingAfterARevisionDelete : public ClosingWithPendingEditsTest,
                                    public ::testing::WithParamInterface<TRevisionDeleteCase> {};

TEST_P(ClosingAfterARevisionDelete, AsksOnlyAboutTheUsersEdits) {
  const TRevisionDeleteCase& c = GetParam();
  const QString tnr = QString::fromLatin1(c.Tnr);
  GotoDrawing(tnr);
  Focus(TekGrid());
  const QString before = StoredRevisions(tnr);
  Dm->TableWijz.Last();
  Boxes->Answer(TAnswer::Ok);  // "Record verwijderen?"
  Boxes->AnswerCheckList(QVector<bool>());  // the revision's files go, as proposed
  QTest::mouseClick(Child<QToolButton>(Main, "NavWijzDelete"), Qt::LeftButton);
  ASSERT_TRUE(Boxes->AllAnswersUsed());
  ASSERT_EQ(Dm->TableWijz.RowCount(), c.Left[0] ? 1 : 0);
  ASSERT_EQ(Dm->TableTek.State(), TDataSetState::dsEdit) << "the rule's edit is pending";
  if (c.UserEdit) {
    ASSERT_NE(TypeInCell(TekGrid(), Dm->TableTek, "onderw", QStringLiteral("Situatie en omgeving")), nullptr);
    Boxes->Answer(TAnswer::No);
  }

  EXPECT_TRUE(Main->close());
  EXPECT_EQ(Boxes->Texts(QStringLiteral("YesNoCancel")),
            c.UserEdit ? QStringList{QStringLiteral("Wijzigingen opslaan?")} : QStringList());
  EXPECT_TRUE(Boxes->AllAnswersUsed());
  // The revisions left are as they were stored, and the drawing names the latest of them.
  const QString left = StoredRevisions(tnr);
  EXPECT_TRUE(before.startsWith(left)) << before.toStdString() << " / " << left.toStdString();
  if (c.UserEdit) {
    EXPECT_EQ(StoredRow(QStringLiteral("SELECT onderw FROM teknrs WHERE prnr='4001' AND aut='ARCH' AND tnr=?"), tnr),
              QStringLiteral("Situatie"));
    return;
  }
  if (c.Left[0]) {
    ASSERT_EQ(left.count(u'|'), 2) << left.toStdString();
    EXPECT_EQ(StoredDrawing(tnr), left) << "the drawing took over revision " << c.Left;
    EXPECT_TRUE(left.startsWith(QString::fromLatin1(c.Left) + u'|'));
  } else {
    EXPECT_EQ(left, QString());
    EXPECT_EQ(StoredDrawing(tnr), QStringLiteral("||"));
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, ClosingAfterARevisionDelete, ::testing::ValuesIn(RevisionDeleteCases),
                         [](const ::testing::TestParamInfo<TRevisionDeleteCase>& p) {
                           return std::string(p.param.Name);
                         });

}  // namespace
