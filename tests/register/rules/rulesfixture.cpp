/*
 * Builds the shared environment of the rules tests. SetUp gives the session archive roots, writes
 * a settings file for the chosen backend on a temporary drive, opens the data module from it,
 * builds TRegisterRules on the module, fake view and archive files, installs them, and seeds
 * project 4001. TFakeRulesView records each call as text in Calls and answers record-editor and
 * revision-dialog requests from queues a test fills beforehand. Seeding helpers insert rows with
 * bound values, and the Stored helpers read rows back through fresh data sets apart from the
 * register's open tables. Teardown releases the rules before the data module and restores the
 * saved session.
 */
#include "rulesfixture.h"

#include "docid.h"
#include "taldate.h"
#include "talerrors.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace {

// Gives the grid name used in recorded call texts; a value outside the three cases yields an empty
// string.
QString GridName(TRulesGrid grid) {
  switch (grid) {
  case TRulesGrid::Projects: return QStringLiteral("Projects");
  case TRulesGrid::Drawings: return QStringLiteral("Drawings");
  case TRulesGrid::Revisions: return QStringLiteral("Revisions");
  }
  return QString();
}

// HistoryFile writes here and SetUp creates the folder, so each test starts with it present; a
// test may remove it to reach the missing-folder path.
const QString HistoryDir = QStringLiteral("historie/4001 School/tekeningen/BK");

const QString PublicationDir = QStringLiteral("publ/4001 School/tekeningen/BK");

}  // namespace

// ---------------------------------------------------------------------------------------------
// The fake main window

void TFakeRulesView::ClearTekSelectionAndFocus() {
  // Clearing Selected makes later SelectedTekRows calls return an empty list.
  Calls.append(QStringLiteral("ClearTekSelectionAndFocus"));
  Selected.clear();
}

void TFakeRulesView::SetTekGridColumn(const QString& fieldName) {
  Calls.append(QStringLiteral("SetTekGridColumn:") + fieldName);
}

void TFakeRulesView::FocusWijzGrid(const QString& fieldName) {
  Calls.append(QStringLiteral("FocusWijzGrid:") + fieldName);
}

void TFakeRulesView::ShowInRecordEditor(TRulesGrid grid, const QString& caption, const QString& options,
                                        int hiddenFields) {
  // The first arg fills %1 to %3 and the second fills %4 with the int, e.g.
  // "ShowInRecordEditor:Drawings:<caption>:<options>:2".
  Calls.append(QStringLiteral("ShowInRecordEditor:%1:%2:%3:%4").arg(GridName(grid), caption, options).arg(hiddenFields));
}

// Revisions, and any value outside the switch, fall through to TableWijz.
TDataset& TFakeRulesView::Table(TRulesGrid grid) const {
  switch (grid) {
  case TRulesGrid::Projects: return FDm->TablePrnr;
  case TRulesGrid::Drawings: return FDm->TableTek;
  case TRulesGrid::Revisions: break;
  }
  return FDm->TableWijz;
}

// Each call consumes one EditorAnswers entry. When none is left, the call counts as a test failure
// and, as with a false answer, the dataset is cancelled and false returned.
bool TFakeRulesView::RunRecordEditor(TRulesGrid grid, const QString& caption, const QString& options) {
  Calls.append(QStringLiteral("RunRecordEditor:%1:%2:%3").arg(GridName(grid), caption, options));
  TDataset& ds = Table(grid);
  if (EditorAnswers.empty()) {
    ADD_FAILURE() << "Unexpected record editor: " << caption.toStdString();
    ds.Cancel();
    return false;
  }
  const bool ok = EditorAnswers.front();
  EditorAnswers.pop_front();
  if (!ok) {
    ds.Cancel();
    return false;
  }
  // As the main window's runner: write back, post, and cancel when the post is refused.
  try {
    // Edit is only called when the dataset is not already editing or inserting, so a row the rules
    // just appended keeps its insert state.
    if (ds.State() != TDataSetState::dsEdit && ds.State() != TDataSetState::dsInsert) ds.Edit();
    // EditorEdits runs inside the try, so an exception it throws also cancels the row.
    if (EditorEdits) EditorEdits(ds);
    ds.Post();
  } catch (const EAbort&) {
    ds.Cancel();
    return false;
  } catch (const std::exception&) {
    ds.Cancel();
    return false;
  }
  return true;
}

void TFakeRulesView::ShowFoundFiles(const QStringList& files, TFoundFilesSource source) {
  // The full list is kept for assertions, while the call text records only the source and the
  // count.
  FoundFiles = files;
  Calls.append(QStringLiteral("ShowFoundFiles:%1:%2")
                   .arg(source == TFoundFilesSource::History ? QStringLiteral("History") : QStringLiteral("Publication"))
                   .arg(files.size()));
}

std::optional<TWijzInput> TFakeRulesView::ExecuteFormWijz(const QString& caption) {
  Calls.append(QStringLiteral("ExecuteFormWijz:") + caption);
  // An unplanned dialog fails the test and returns no input.
  if (WijzAnswers.empty()) {
    ADD_FAILURE() << "Unexpected revision dialog: " << caption.toStdString();
    return std::nullopt;
  }
  // Built afresh rather than copied: g++ 12 reports a copied optional as maybe uninitialised.
  std::optional<TWijzInput> answer;
  // A queued empty answer comes back empty; a queued input is moved out before its entry is
  // popped.
  if (WijzAnswers.front().has_value()) answer.emplace(std::move(*WijzAnswers.front()));
  WijzAnswers.pop_front();
  return answer;
}

// Keeps only the matching calls, in the order they were made.
QStringList TFakeRulesView::CallsStarting(const QString& prefix) const {
  QStringList out;
  for (const QString& c : Calls)
    if (c.startsWith(prefix)) out.append(c);
  return out;
}

// The caption and proposed checks are recorded before BeforeAnswer runs, so they exist even when
// the hook changes files; the scripted base class then gives the answer.
std::optional<QVector<bool>> TRulesInteraction::CheckList(const QString& caption, const QString& checkAllCaption,
                                                          const QStringList& items, const QVector<bool>& checked) {
  CheckAllCaptions.append(checkAllCaption);
  Proposed.append(checked);
  if (BeforeAnswer) BeforeAnswer(items);
  return TScriptedInteraction::CheckList(caption, checkAllCaption, items, checked);
}

// ---------------------------------------------------------------------------------------------
// The fixture

RulesTest::RulesTest() : FSavedSession(ThisSession()) {}

// The rules go before the data module they were built on. Dm is nulled because the fake view holds
// a reference to this pointer. The session and date format are restored for the next test.
RulesTest::~RulesTest() {
  Rules.reset();
  FDm.reset();
  Dm = nullptr;
  ThisSession() = FSavedSession;
  ResetApplicationShortDateFormat();
}

void RulesTest::SetUp() {
  ResetApplicationShortDateFormat();
  // Roots end in a backslash.
  ThisSession().HistoryRoot = QStringLiteral("k:\\historie\\");
  ThisSession().PublicationPreLocation = QStringLiteral("k:\\publ\\");
  ThisSession().Publroot = QStringLiteral("k:\\publ\\");
  ThisSession().PublicationPostLocation = QStringLiteral("\\tekeningen\\");
  Drive.MakeDir(HistoryDir);
  Drive.MakeDir(PublicationDir);

  // GetParam selects SQLite or MariaDB; GTEST_SKIP leaves SetUp at once, so nothing below runs for
  // an unavailable backend.
  Backend = std::make_unique<TTestBackend>(GetParam());
  if (!Backend->Available()) GTEST_SKIP() << Backend->SkipReason().toStdString();

  // The settings text names the driver and a section for it; for MariaDB the server fields come
  // from the backend's server description.
  QString ini = QStringLiteral("[Database]\n");
  if (GetParam() == TBackendKind::SQLite) {
    ini += QStringLiteral("Driver=SQLite\n[SQLite]\nDatabase=") + Backend->DatabaseName() + u'\n';
  } else {
    const TMySqlServer& s = Backend->Server();
    ini += QStringLiteral("Driver=MariaDB\n[MariaDB]\nServer=%1\nPort=%2\nDatabase=%3\nUser=%4\nLink=%5\n")
               .arg(s.Host, s.Port, Backend->DatabaseName(), s.User, s.Password);
  }
  // The file lives under the temporary drive's appdata folder, which is created before the file is
  // opened for writing.
  QFile f(Drive.Path(QStringLiteral("appdata/netwvrix.ini")));
  Drive.MakeDir(QStringLiteral("appdata"));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(ini.toUtf8());
  f.close();

  FDm = std::make_unique<TDataModKADRFD>(f.fileName(), Drive.Path(QStringLiteral("appdata/none.ini")));
  Dm = FDm.get();
  // On a failed connection, the message lists the texts the scripted interaction collected.
  ASSERT_TRUE(Dm->MyConnection1.Connected()) << Ui.Texts().join(u'\n').toStdString();
  Rules = std::make_unique<TRegisterRules>(*Dm, View, Files);
  InstallRegisterRules(*Dm, *Rules);
  // The project is seeded only after the module is connected and the rules are installed.
  AddProject(QStringLiteral("4001"));
}

int RulesTest::Exec(const QString& sql, const QVariantList& values) { return Dm->MyConnection1.ExecSQL(sql, values); }

// Column names and "?" marks are built in the same order as the bound values, e.g. INSERT INTO
// tekprnr (prnr,promschr) VALUES (?,?).
void RulesTest::Insert(const QString& table, TValues values) {
  QStringList columns, marks;
  QVariantList binds;
  for (const auto& [name, value] : values) {
    columns.append(QString::fromLatin1(name));
    marks.append(QStringLiteral("?"));
    binds.append(value);
  }
  Exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, columns.join(u','), marks.join(u',')), binds);
}

void RulesTest::AddProject(const QString& prnr) {
  Insert(QStringLiteral("tekprnr"), {{"prnr", prnr}, {"promschr", QStringLiteral("School")}});
}

namespace {
// "INSERT INTO <table>" of the row's fields, the given values over the defaults, all bound.
QString InsertOf(const QString& table, QVariantMap row,
                 std::initializer_list<std::pair<const char*, QVariant>> values,
                 QVariantList& binds) {
  // Given values replace defaults with the same key. QVariantMap iterates keys alphabetically, and
  // columns and binds come from that one iteration, so they stay aligned.
  for (const auto& [name, value] : values) row.insert(QString::fromLatin1(name), value);
  QStringList columns, marks;
  for (auto it = row.cbegin(); it != row.cend(); ++it) {
    columns.append(it.key());
    marks.append(QStringLiteral("?"));
    binds.append(it.value());
  }
  return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, columns.join(u','), marks.join(u','));
}
}  // namespace

void RulesTest::AddDrawing(const QString& tnr, TValues values) {
  QVariantList binds;
  // For example, AddDrawing("101", {{"tekwak","B"}}) binds aut, fase, prnr, tekwak and tnr in key
  // order.
  const QString sql = InsertOf(QStringLiteral("teknrs"),
                               {{QStringLiteral("prnr"), QStringLiteral("4001")},
                                {QStringLiteral("aut"), QStringLiteral("BK")},
                                {QStringLiteral("fase"), QStringLiteral("04")},
                                {QStringLiteral("tnr"), tnr}},
                               values, binds);
  Exec(sql, binds);
}

void RulesTest::AddRevision(const QString& tnr, const QString& wijz, TValues values) {
  QVariantList binds;
  const QString sql = InsertOf(QStringLiteral("tekwijz"),
                               {{QStringLiteral("prnr"), QStringLiteral("4001")},
                                {QStringLiteral("aut"), QStringLiteral("BK")},
                                {QStringLiteral("tnr"), tnr},
                                {QStringLiteral("wijz"), wijz}},
                               values, binds);
  Exec(sql, binds);
}

void RulesTest::OpenRegister(const QString& tnr) {
  // An ASSERT failing in this helper returns only from the helper; the calling test goes on unless
  // it checks for a fatal failure.
  Prnr().Open();
  Tek().Open();
  Wijz().Open();
  Dm->TableLoc.Open();
  ASSERT_TRUE(Prnr().Locate(QStringLiteral("prnr"), QStringLiteral("4001")));
  if (!tnr.isEmpty()) GotoDrawing(tnr);
}

void RulesTest::GotoDrawing(const QString& tnr, const QString& aut) {
  // Both keys are matched together, so a drawing number of another author is not found.
  ASSERT_TRUE(Tek().Locate(QStringLiteral("aut;tnr"), {aut, tnr})) << tnr.toStdString();
}

namespace {
// Reads the stored row through a fresh table data set, so dates come back typed and in the
// short date format on every backend.
QString StoredField(TDbConnection& connection, const QString& table, const QString& keys, const QVariantList& values,
                    const QString& field) {
  // The dataset opens the whole table and locates the row; with no match it returns "<no row>", so
  // a missing row shows in the compared text.
  TDataset q(&connection, QStringLiteral("Stored"));
  q.SetTableName(table);
  q.Open();
  if (!q.Locate(keys, values)) return QStringLiteral("<no row>");
  return q.FieldByName(field).AsString();
}
}  // namespace

QString RulesTest::StoredDrawing(const QString& tnr, const QString& field, const QString& aut) {
  return StoredField(Dm->MyConnection1, QStringLiteral("teknrs"), QStringLiteral("prnr;aut;tnr"),
                     {QStringLiteral("4001"), aut, tnr}, field);
}

QString RulesTest::StoredRevision(const QString& tnr, const QString& wijz, const QString& field) {
  return StoredField(Dm->MyConnection1, QStringLiteral("tekwijz"), QStringLiteral("prnr;aut;tnr;wijz"),
                     {QStringLiteral("4001"), QStringLiteral("BK"), tnr, wijz}, field);
}

QStringList RulesTest::StoredLetters(const QString& tnr) {
  // The number compared here, exactly: a server's collation would also count "101A" as "101a".
  TDataset q(&Dm->MyConnection1, QStringLiteral("Letters"));
  q.SetSQL(QStringLiteral("SELECT tnr, wijz FROM tekwijz WHERE prnr = '4001' AND aut = 'BK'"));
  q.Open();
  QStringList letters;
  for (q.First(); !q.Eof(); q.Next())
    if (q.Fields(0).AsString() == tnr) letters.append(q.Fields(1).AsString());
  // Sorting by character code gives e.g. {"A","B","C"}, whatever order the backend returned.
  std::sort(letters.begin(), letters.end());
  return letters;
}

int RulesTest::CountRows(const QString& table, const QString& prnr) {
  TDataset q(&Dm->MyConnection1, QStringLiteral("Count"));
  // The table name is placed in the SQL text, while prnr is bound as a parameter.
  q.SetSQL(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE prnr = :prnr").arg(table));
  q.SetParam(QStringLiteral("prnr"), prnr);
  q.Open();
  return q.Fields(0).AsInteger();
}

QString RulesTest::HistoryFile(const QString& docid, const QString& ext) {
  // The file is named by the docid without braces; its content carries the docid, so hashes differ
  // per revision.
  return Drive.MakeFile(HistoryDir + u'/' + StripBraces(docid) + ext, MinimalPdf("history " + docid.toLatin1()));
}

QString RulesTest::PublicationFile(const QString& tnr, const QString& ext) {
  // The content carries the drawing number, so each publication's hash is distinct.
  return Drive.MakeFile(PublicationDir + u'/' + tnr + ext, MinimalPdf("publication " + tnr.toLatin1()));
}

// Takes a full path, such as one from Drive.Path, and checks the real file system.
bool RulesTest::Exists(const QString& path) { return QFileInfo::exists(path); }
