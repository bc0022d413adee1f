#pragma once
// The fixture of the rules tests: a register on SQLite or MariaDB reached through the data
// module (network settings file on a temporary project drive K:), the rules installed in the
// data module's slots, a recording fake of the main window, and the archive folders of
// project 4001, author BK:
//   k:\historie\4001 School\tekeningen\BK\   history files <bare docid>.<ext>
//   k:\publ\4001 School\tekeningen\BK\       publication files <tnr>.<ext>
#include "revisionfiles.h"
#include "datamodkadrfd.h"
#include "registerbackend.h"
#include "scriptedinteraction.h"
#include "testenv.h"
#include "tregisterrules.h"
#include "trulesview.h"
#include "tvrixsession.h"

#include <QVariant>
#include <deque>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <ostream>
#include <utility>

#include "qtprint.h"

// The main window as the rules see it: records every call, answers from its fields.
class TFakeRulesView : public TRulesView {
public:
  explicit TFakeRulesView(TDataModKADRFD*& dm) : FDm(dm) {}

  QStringList Calls;
  bool WijzFocused = false;
  QList<TBookmark> Selected;
  // Answers of the record editor (true = OK), used in order; EditorEdits runs on the row
  // before an OK is posted, as a user typing in the editor.
  std::deque<bool> EditorAnswers;
  std::function<void(TDataset&)> EditorEdits;
  // Answers of TFormWijz, used in order.
  std::deque<std::optional<TWijzInput>> WijzAnswers;
  QStringList FoundFiles;

  void ClearTekSelectionAndFocus() override;
  void SetTekGridColumn(const QString& fieldName) override;
  void FocusWijzGrid(const QString& fieldName) override;
  bool WijzGridFocused() const override { return WijzFocused; }
  QList<TBookmark> SelectedTekRows() const override { return Selected; }
  void ShowInRecordEditor(TRulesGrid grid, const QString& caption, const QString& options,
                          int hiddenFields) override;
  bool RunRecordEditor(TRulesGrid grid, const QString& caption, const QString& options) override;
  void Showrecord() override { Calls.append(QStringLiteral("Showrecord")); }
  void FitTekGrid() override { Calls.append(QStringLiteral("FitTekGrid")); }
  void ShowFoundFiles(const QStringList& files, TFoundFilesSource source) override;
  void ShowFoundPdf(const QString& preferred) override { Calls.append(QStringLiteral("ShowFoundPdf:") + preferred); }
  // The listing asked for "once the events ran"; a test runs it (RunPendingDrawingFiles).
  std::function<void()> PendingDrawingFiles;
  void ShowDrawingFilesLater(std::function<void()> show) override { PendingDrawingFiles = std::move(show); }
  void RunPendingDrawingFiles() {
    if (const std::function<void()> show = std::exchange(PendingDrawingFiles, nullptr)) show();
  }
  std::optional<TWijzInput> ExecuteFormWijz(const QString& caption) override;

  // The calls whose text starts with `prefix`.
  QStringList CallsStarting(const QString& prefix) const;

private:
  TDataset& Table(TRulesGrid grid) const;
  TDataModKADRFD*& FDm;
};

// The scripted interaction, also recording what every check list proposed; BeforeAnswer runs
// just before a check list answers (a test may take a file away there).
class TRulesInteraction : public TScriptedInteraction {
public:
  QStringList CheckAllCaptions;
  QList<QVector<bool>> Proposed;
  std::function<void(const QStringList&)> BeforeAnswer;

  std::optional<QVector<bool>> CheckList(const QString& caption, const QString& checkAllCaption,
                                         const QStringList& items, const QVector<bool>& checked) override;
};

class RulesTest : public ::testing::TestWithParam<TBackendKind> {
protected:
  RulesTest();
  ~RulesTest() override;
  void SetUp() override;

  // Seeding through the connection (values bound). Fields not named stay NULL.
  using TValues = std::initializer_list<std::pair<const char*, QVariant>>;
  void Insert(const QString& table, TValues values);
  void AddProject(const QString& prnr);
  // A drawing of project 4001, author BK, phase 04 unless `values` names them.
  void AddDrawing(const QString& tnr, TValues values = {});
  void AddRevision(const QString& tnr, const QString& wijz, TValues values = {});
  int Exec(const QString& sql, const QVariantList& values = {});

  // Opens the four tables and goes to project 4001 and, when given, drawing `tnr` of BK.
  void OpenRegister(const QString& tnr = QString());
  void GotoDrawing(const QString& tnr, const QString& aut = QStringLiteral("BK"));

  // Stored values, read through a fresh data set (dates in the short date format).
  QString StoredDrawing(const QString& tnr, const QString& field, const QString& aut = QStringLiteral("BK"));
  QString StoredRevision(const QString& tnr, const QString& wijz, const QString& field);
  // The letters of the stored revisions of drawing `tnr` of BK, in order.
  QStringList StoredLetters(const QString& tnr);
  int CountRows(const QString& table, const QString& prnr = QStringLiteral("4001"));

  // Files of author BK of project 4001.
  QString HistoryFile(const QString& docid, const QString& ext = QStringLiteral(".pdf"));
  QString PublicationFile(const QString& tnr, const QString& ext = QStringLiteral(".pdf"));
  static bool Exists(const QString& path);

  TDataset& Prnr() { return Dm->TablePrnr; }
  TDataset& Tek() { return Dm->TableTek; }
  TDataset& Wijz() { return Dm->TableWijz; }

  TTempDrive Drive;
  TRulesInteraction Ui;
  std::unique_ptr<TTestBackend> Backend;
  TDataModKADRFD* Dm = nullptr;
  TFakeRulesView View{Dm};
  TArchiveRevisionFiles Files;
  std::unique_ptr<TRegisterRules> Rules;

private:
  std::unique_ptr<TDataModKADRFD> FDm;
  TVrixSession FSavedSession;
};

// Identifiers used by the tests.
inline const QString DocA = QStringLiteral("{AAAAAAAA-0000-4000-8000-00000000000A}");
inline const QString DocB = QStringLiteral("{BBBBBBBB-0000-4000-8000-00000000000B}");
inline const QString DocC = QStringLiteral("{CCCCCCCC-0000-4000-8000-00000000000C}");
inline const QString DocX = QStringLiteral("{EEEEEEEE-0000-4000-8000-00000000000E}");

// Runs a test suite on both backends.
#define VRIX_RULES_BACKENDS(Suite)                                                          \
  INSTANTIATE_TEST_SUITE_P(Backends, Suite,                                                 \
                           ::testing::Values(TBackendKind::SQLite, TBackendKind::MariaDB),  \
                           [](const ::testing::TestParamInfo<TBackendKind>& p) {            \
                             return BackendName(p.param).toStdString();                     \
                           })

inline void PrintTo(TBackendKind kind, std::ostream* os) { *os << BackendName(kind).toStdString(); }
