// A click on a revision: the revision's history files ("<bare docid>.*" below the author's
// history folder) found through the session's folder cache, against one plain listing of the
// author's history folder that picks the same files. Measured with the cache warm (repeated
// clicks on revisions of one author, the usual case) and cold (the first click). Below: "Check
// version" and "Actualiseren", and a click on a drawing in the window's register part.
#include "archivedirs.h"
#include "docid.h"
#include "benchsuite.h"
#include "fieldtext.h"
#include "foldercache.h"
#include "registerfixture.h"
#include "tdbgrid.h"
#include "tfoundfilespane.h"
#include "timportlist.h"
#include "tmainwindowhost.h"
#include "tpreviewpane.h"
#include "trecordeditorrunner.h"
#include "trecordpanel.h"
#include "tregisterfeature.h"
#include "tregisterrules.h"
#include "tversionactions.h"
#include "talerrors.h"
#include "tvrixsession.h"
#include "twindowselection.h"
#include "versionfileside.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMap>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QSqlQuery>
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <stdexcept>
#include <strings.h>
#include <unordered_map>

namespace {

namespace fs = std::filesystem;

struct TClickTarget {
  QString HistoryRoot;  // the tree's root (drive + "/historie")
  QString Author;       // the author whose history folder holds the most files
  QString AuthorDir;    // that folder
  QString Stem;         // the bare identifier of a revision in it
};

TClickTarget FindTarget(const TBenchOptions& options) {
  TClickTarget t;
  t.HistoryRoot = options.Office.DriveRoot + QStringLiteral("/historie");
  const QString drawings =
      FindAuthorDir(t.HistoryRoot, options.Office.LargestPrnr, QStringLiteral("tekeningen"), QString(), QString());
  if (drawings.isEmpty()) throw std::runtime_error("no history folder for the largest project");
  qsizetype most = -1;
  for (const QFileInfo& author : QDir(drawings).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot)) {
    const QStringList files = QDir(author.filePath()).entryList(QDir::Files, QDir::Name);
    if (files.size() > most) {
      most = files.size();
      t.Author = author.fileName().section(u' ', 0, 0);
      t.AuthorDir = author.filePath();
      t.Stem = files.isEmpty() ? QString() : files.at(files.size() / 2).section(u'.', 0, 0);
    }
  }
  if (t.Stem.isEmpty()) throw std::runtime_error("no history files for the largest project");
  return t;
}

// The baseline: one listing of the author's folder and its sub-folders, keeping the names that
// begin with the stem and a dot (ignoring case), sub-folders first, names sorted ignoring case.
void PlainStemSearch(const fs::path& folder, const std::string& prefix, std::vector<std::string>& out) {
  std::vector<std::string> dirs, files;
  for (const fs::directory_entry& e : fs::directory_iterator(folder)) {
    std::string name = e.path().filename().string();
    if (name.empty() || name[0] == '.') continue;
    if (e.is_directory()) dirs.push_back(std::move(name));
    else if (name.size() >= prefix.size() && strncasecmp(name.c_str(), prefix.c_str(), prefix.size()) == 0 &&
             e.is_regular_file())
      files.push_back(std::move(name));
  }
  const auto less = [](const std::string& a, const std::string& b) { return strcasecmp(a.c_str(), b.c_str()) < 0; };
  std::sort(dirs.begin(), dirs.end(), less);
  std::sort(files.begin(), files.end(), less);
  for (const std::string& d : dirs) PlainStemSearch(folder / d, prefix, out);
  for (const std::string& f : files) out.push_back((folder / f).string());
}

void RegisterClick(const TBenchOptions& options, bool warm) {
  RegisterPair(
      warm ? QStringLiteral("Revision click, history files (cache warm)")
           : QStringLiteral("Revision click, history files (cache cold)"),
      QStringLiteral("disk"),
      [&options, warm](benchmark::State& state) {
        Guarded(state, [&] {
          const TClickTarget t = FindTarget(options);
          TFolderCache& cache = SessionFolderCache();
          cache.Clear();
          QStringList files;
          for (auto _ : state) {
            if (!warm) cache.Clear();
            // What a click does: find the author's folder, then the revision's files in it.
            const QString dir = FindAuthorDir(t.HistoryRoot, options.Office.LargestPrnr, QStringLiteral("tekeningen"),
                                              QString(), t.Author);
            files = cache.FilesOfStem(dir, t.Stem, true);
            benchmark::DoNotOptimize(files.size());
          }
          std::vector<std::string> plain;
          PlainStemSearch(fs::path(t.AuthorDir.toStdString()), t.Stem.toStdString() + '.', plain);
          if (static_cast<size_t>(files.size()) != plain.size()) throw std::runtime_error("the two searches differ");
          for (size_t i = 0; i < plain.size(); ++i)
            if (QFileInfo(files[static_cast<qsizetype>(i)]).canonicalFilePath().toStdString() !=
                fs::canonical(plain[i]).string())
              throw std::runtime_error("the two searches differ at " + plain[i]);
          state.counters["files"] = static_cast<double>(files.size());
        });
      },
      [&options](benchmark::State& state) {
        Guarded(state, [&] {
          const TClickTarget t = FindTarget(options);
          const fs::path dir(t.AuthorDir.toStdString());
          const std::string prefix = t.Stem.toStdString() + '.';
          for (auto _ : state) {
            std::vector<std::string> files;
            PlainStemSearch(dir, prefix, files);
            benchmark::DoNotOptimize(files.data());
          }
        });
      });
}

}  // namespace

void RegisterVersionCheckBenchmarks(const TBenchOptions& options);
void RegisterDrawingClickBenchmarks(const TBenchOptions& options);

void RegisterVersionBenchmarks(const TBenchOptions& options) {
  RegisterClick(options, true);
  RegisterClick(options, false);
  RegisterVersionCheckBenchmarks(options);
  RegisterDrawingClickBenchmarks(options);
}

// "Check version" over the largest project: every drawing from the first one to the last, run
// again from the next drawing after every stop (the console answers the questions), with the
// folder cache emptied before every run. Against one walk of the project's history and publication
// trees plus one query of the project's revisions.

namespace {

// The main window as the rules and the version operations see it, doing nothing but keeping
// the history files the rules found (to compare them with the baseline's).
class TQuietRulesView : public TRulesView {
public:
  QStringList FoundHistory;
  bool KeepFound = false;
  void ClearTekSelectionAndFocus() override {}
  void SetTekGridColumn(const QString&) override {}
  void FocusWijzGrid(const QString&) override {}
  bool WijzGridFocused() const override { return false; }
  QList<TBookmark> SelectedTekRows() const override { return {}; }
  void ShowInRecordEditor(TRulesGrid, const QString&, const QString&, int) override {}
  bool RunRecordEditor(TRulesGrid, const QString&, const QString&) override { return false; }
  void Showrecord() override {}
  void FitTekGrid() override {}
  void ShowFoundFiles(const QStringList& files, TFoundFilesSource source) override {
    if (KeepFound && source == TFoundFilesSource::History) FoundHistory += files;
  }
  void ShowFoundPdf(const QString&) override {}
  std::optional<TWijzInput> ExecuteFormWijz(const QString&) override { return std::nullopt; }
};

class TQuietVersionView : public TVersionView {
public:
  void ClosePreviews() override {}
  void SetWaitCursor(bool) override {}
  bool RunNewRevisionEditor(const QString&) override { return false; }
  void FocusRevisionGrid() override {}
  int SelectedRevisionCount() const override { return 0; }
  QStringList SelectedFoundFiles() const override { return {}; }
  void ShowFoundPdf(const QString&) override {}
  void SetPreviewFileName(const QString&) override {}
  void ShowInPreview(const QString&) override {}
};

// The baseline of "Check version" and "Actualiseren": one listing of the project's publication
// and history trees, and one query of the project's revisions with what the rules take from
// them (letter, date, status, identifier).
void ListingAndRevisionsBaseline(const TBenchOptions& options, const TBenchBackend& backend, benchmark::State& state) {
  Guarded(state, [&] {
    TRegisterFixture& fx = TRegisterFixture::Of(options, backend);
    const fs::path publ(options.Office.PublProjectDir.toStdString());
    const fs::path hist(
        QString(options.Office.PublProjectDir).replace(QStringLiteral("/publ/"), QStringLiteral("/historie/")).toStdString());
    QSqlQuery q(fx.Raw());
    PrepareRaw(q, QStringLiteral("SELECT aut, tnr, wijz, wijzdat, s, docid FROM tekwijz WHERE prnr = ?"));
    if (!fs::is_directory(hist)) throw std::runtime_error("no history tree for the largest project");
    std::vector<QVariant> rows;
    for (auto _ : state) {
      std::vector<std::string> files;
      PlainStemSearch(publ, std::string(), files);
      PlainStemSearch(hist, std::string(), files);
      rows.clear();
      q.bindValue(0, fx.Prnr());
      ExecRaw(q);
      ReadAll(q, rows);
      benchmark::DoNotOptimize(files.data());
      benchmark::DoNotOptimize(rows.data());
    }
  });
}

// The session's archive places set to the office's drive for the length of a benchmark.
class TOfficeSession {
public:
  explicit TOfficeSession(const TBenchOptions& options) : FSaved(ThisSession()) {
    ThisSession().HistoryRoot = options.Office.DriveRoot + QStringLiteral("/historie/");
    ThisSession().PublicationPreLocation = options.Office.DriveRoot + QStringLiteral("/publ/");
    ThisSession().PublicationPostLocation = QStringLiteral("\\tekeningen\\");
  }
  ~TOfficeSession() { ThisSession() = FSaved; }
  TOfficeSession(const TOfficeSession&) = delete;
  TOfficeSession& operator=(const TOfficeSession&) = delete;

private:
  TVrixSession FSaved;
};

// The rules on the open largest project, the session's archive places on the office's drive;
// the rules stop hearing the data module when they go.
struct TOfficeRules {
  TOfficeRules(const TBenchOptions& options, const TBenchBackend& backend)
      : Fx(Opened(TRegisterFixture::Of(options, backend))), Session(options), Files(Fx.Dm()), Rules(Fx.Dm(), View, Files) {
    InstallRegisterRules(Fx.Dm(), Rules);
  }
  TOfficeRules(const TOfficeRules&) = delete;
  TOfficeRules& operator=(const TOfficeRules&) = delete;

  TRegisterFixture& Fx;
  const TOfficeSession Session;
  TQuietRulesView View;
  TVersionFileSide Files;
  TRegisterRules Rules;

private:
  static TRegisterFixture& Opened(TRegisterFixture& fx) {
    fx.OpenLargestProject();
    return fx;
  }
};

void CheckVersion(const TBenchOptions& options, const TBenchBackend& backend) {
  RegisterPair(
      QStringLiteral("Check version, largest project"), backend.Name,
      [&options, &backend](benchmark::State& state) {
        Guarded(state, [&] {
          TOfficeRules office(options, backend);
          TDataModKADRFD& dm = office.Fx.Dm();
          TQuietVersionView versionView;
          TImportList importList;
          TVersionActions actions(dm, office.Rules, office.Files, importList, versionView);
          int stops = 0;
          int passed = 0;
          int queries = 0;
          for (auto _ : state) {
            // Every run is a check of its own: nothing listed or read before it.
            SessionFolderCache().Clear();
            actions.CheckRevisions().Forget();
            const int loadsBefore = actions.CheckRevisions().Loads();
            importList.Clear();
            stops = 0;
            dm.TableTek.First();
            // The user runs it again from the next drawing after every stop, to the end.
            while (!actions.ActionCheck()) {
              ++stops;
              if (dm.TableTek.CurrentRow() >= dm.TableTek.RowCount() - 1) break;
              dm.TableTek.Next();
            }
            passed = dm.TableTek.CurrentRow() + 1;
            queries = actions.CheckRevisions().Loads() - loadsBefore;
          }
          if (passed != dm.TableTek.RowCount()) throw std::runtime_error("the check did not reach the last drawing");
          state.counters["drawings"] = passed;
          state.counters["stops"] = stops;
          state.counters["revision queries"] = queries;
        });
      },
      [&options, &backend](benchmark::State& state) { ListingAndRevisionsBaseline(options, backend, state); },
      benchmark::kMillisecond);
}

// The history files a revision's identifier names in the listing of the history tree: names
// "<bare docid>." + anything, ignoring case.
struct TPlainHistory {
  std::unordered_map<std::string, std::vector<std::string>> ByStem;  // lower-case stem -> file names
  explicit TPlainHistory(const std::vector<std::string>& files) {
    for (const std::string& path : files) {
      std::string name = fs::path(path).filename().string();
      std::string lower = name;
      for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      const size_t dot = lower.find('.');
      if (dot == std::string::npos) continue;
      ByStem[lower.substr(0, dot)].push_back(lower);
    }
  }
};

// "Actualiseren" over the largest project: every drawing takes over its latest revision, with
// the history look-up of every revision the rule does, the folder cache emptied before every
// run. Against one walk of the project's history and publication trees plus one query of the
// project's revisions, read whole. After the timing both sides' results are compared: every
// drawing's letter against the latest revision the query gives, and the history files the rule
// found against the ones the listing holds for those revisions.
void Actualiseren(const TBenchOptions& options, const TBenchBackend& backend) {
  RegisterPair(
      QStringLiteral("Actualiseren, largest project"), backend.Name,
      [&options, &backend](benchmark::State& state) {
        Guarded(state, [&] {
          TOfficeRules office(options, backend);
          TRegisterFixture& fx = office.Fx;
          TDataModKADRFD& dm = fx.Dm();
          TQuietRulesView& rulesView = office.View;
          TRegisterRules& rules = office.Rules;
          int listings = 0;
          for (auto _ : state) {
            SessionFolderCache().Clear();
            rulesView.FoundHistory.clear();
            rulesView.KeepFound = true;
            const int before = SessionFolderCache().Listings();
            rules.ActionActualiseren();
            listings = SessionFolderCache().Listings() - before;
            rulesView.KeepFound = false;
          }

          // The plain answer: the latest revision of every drawing, and its history files.
          QSqlQuery q(fx.Raw());
          PrepareRaw(q, QStringLiteral("SELECT aut, tnr, wijz, docid FROM tekwijz WHERE prnr = ?"));
          q.bindValue(0, fx.Prnr());
          ExecRaw(q);
          std::unordered_map<std::string, std::pair<std::string, std::string>> latest;  // aut\ntnr -> wijz, docid
          while (q.next()) {
            const std::string key = (q.value(0).toString() + u'\n' + q.value(1).toString()).toStdString();
            const std::string wijz = q.value(2).toString().toStdString();
            auto it = latest.find(key);
            if (it == latest.end() || it->second.first < wijz)
              latest[key] = {wijz, q.value(3).toString().toStdString()};
          }
          std::vector<std::string> histFiles;
          PlainStemSearch(fs::path(QString(options.Office.PublProjectDir)
                                       .replace(QStringLiteral("/publ/"), QStringLiteral("/historie/"))
                                       .toStdString()),
                          std::string(), histFiles);
          const TPlainHistory history(histFiles);
          std::vector<std::string> expected;
          TDataset& tek = dm.TableTek;
          const int fAut = tek.FieldIndex(QStringLiteral("aut"));
          const int fTnr = tek.FieldIndex(QStringLiteral("tnr"));
          const int fWak = tek.FieldIndex(QStringLiteral("tekwak"));
          for (int row = 0; row < tek.RowCount(); ++row) {
            const std::string key = (tek.TextAt(row, fAut) + u'\n' + tek.TextAt(row, fTnr)).toStdString();
            const auto it = latest.find(key);
            const std::string wijz = it == latest.end() ? std::string() : it->second.first;
            if (tek.TextAt(row, fWak).toStdString() != wijz)
              throw std::runtime_error("drawing " + key + " shows letter " + tek.TextAt(row, fWak).toStdString() +
                                       ", its latest revision is " + wijz);
            if (it == latest.end() || it->second.second.empty()) continue;
            std::string stem = StripBraces(QString::fromStdString(it->second.second)).toLower().toStdString();
            const auto stemFiles = history.ByStem.find(stem);
            if (stemFiles != history.ByStem.end())
              expected.insert(expected.end(), stemFiles->second.begin(), stemFiles->second.end());
          }
          std::vector<std::string> found;
          for (const QString& f : std::as_const(rulesView.FoundHistory))
            found.push_back(QFileInfo(f).fileName().toLower().toStdString());
          std::sort(found.begin(), found.end());
          std::sort(expected.begin(), expected.end());
          if (found != expected)
            throw std::runtime_error("the history files found differ: " + std::to_string(found.size()) + " against " +
                                     std::to_string(expected.size()));
          state.counters["drawings"] = tek.RowCount();
          state.counters["history files"] = static_cast<double>(found.size());
          state.counters["folders listed"] = listings;
        });
      },
      [&options, &backend](benchmark::State& state) { ListingAndRevisionsBaseline(options, backend, state); },
      benchmark::kMillisecond);
}

}  // namespace

void RegisterVersionCheckBenchmarks(const TBenchOptions& options) {
  for (const TBenchBackend& b : options.Backends) CheckVersion(options, b);
  for (const TBenchBackend& b : options.Backends) Actualiseren(options, b);
}

// A click on a drawing of the largest project in the main window's register part, wired as
// the window wires it (TRegisterFeature: the grids, the record panel, the rules with their
// found-files list and preview), shown offscreen: a mouse click on the row, then the events
// run (the revisions re-select, the record panel, the drawing's publication files through the
// session's folder cache into the found-files pane, its PDF into the preview). Clicks
// alternate between two neighbouring drawings of the author whose publication folder holds
// the most files. Against one plain listing of that author's publication folder (with its
// sub-folders) that picks the clicked drawing's files. After the timing the pane's entries
// and the preview's file are compared with the baseline's.

namespace {

// The parts of the main window a register feature reaches through its host.
class TBenchWindowHost : public TMainWindowHost {
public:
  explicit TBenchWindowHost(TDataModKADRFD& dm) : FDm(dm), FEditor(*this) {
    FWindow.resize(1400, 900);
    auto* layout = new QHBoxLayout(&FWindow);
    auto* grids = new QSplitter(Qt::Vertical, &FWindow);
    Prnr = new TDBGrid(grids);
    Tek = new TDBGrid(grids);
    Found = new TFoundFilesPane(grids);
    auto* below = new QSplitter(grids);
    Wijz = new TDBGrid(below);
    Panel = new TRecordPanel(below);
    Preview = new TPreviewPane(&FWindow);
    Preview->CreateViewer();
    layout->addWidget(grids, 3);
    layout->addWidget(Preview, 2);
  }
  ~TBenchWindowHost() override {
    for (TDBGrid* g : {Prnr, Tek, Wijz}) g->SetDataSet(nullptr);
  }
  void Show() {
    FWindow.show();
    QApplication::processEvents();
  }

  QWidget* HostWindow() override { return &FWindow; }
  TDataModKADRFD& Register() override { return FDm; }
  TDBGrid* Grid(TRulesGrid grid) override {
    return grid == TRulesGrid::Projects ? Prnr : grid == TRulesGrid::Drawings ? Tek : Wijz;
  }
  TRecordPanel* RecordPanel() override { return Panel; }
  void SetStatusText(const QString&) override {}
  TRecordEditorRunner* RecordEditor() override { return &FEditor; }
  // As the main window shows them.
  void ShowFoundFiles(const QStringList& files, TFoundFilesSource source) override {
    Found->ShowFiles(files, source, FWindow.height() / 2);
  }
  QString SelectedFoundFile() const override { return Found->SelectedFile(); }
  void ShowFoundPdf(const QString& preferred) override { Preview->ShowFile(Found->SelectPdf(preferred)); }
  // The bench window has no menus: the register's commands are not made.
  TCommandActions AddCommands(const TCommandTable&, const QObject*) override { return {}; }
  void PlaceWidget(TLayoutPlace, QWidget* widget) override { widget->setParent(&FWindow); }
  // The places the register feature does not use here.
  TDBGrid* LocationsGrid() override { return &FGridLoc; }
  QLabel* LocationPanel() override { return &FPanelLoc; }
  void ShowNavigationPage(TNavigationPage) override {}
  QPlainTextEdit* TextBuffer() override { return &FMemo; }
  TWindowSelection& Selection() override { return FSelection; }
  QMenu* Menu(const QString& name) override {
    if (QMenu* menu = FMenus.value(name)) return menu;
    throw EProgramError(QStringLiteral("No menu ") + name);
  }
  void AddMenu(QMenu* menu) override { FMenus.insert(menu->objectName(), menu); }

  TDBGrid* Prnr = nullptr;
  TDBGrid* Tek = nullptr;
  TDBGrid* Wijz = nullptr;
  TRecordPanel* Panel = nullptr;
  TFoundFilesPane* Found = nullptr;
  TPreviewPane* Preview = nullptr;

private:
  TDataModKADRFD& FDm;
  QWidget FWindow;
  TRecordEditorRunner FEditor;
  TDBGrid FGridLoc;
  QLabel FPanelLoc;
  QPlainTextEdit FMemo;
  TWindowSelection FSelection;
  QMap<QString, QMenu*> FMenus;
};

// A left click on `row` of `grid`, as the mouse gives it.
void ClickRow(TDBGrid& grid, int row) {
  const QModelIndex cell = grid.model()->index(row, grid.ColumnIndexByFieldName(QStringLiteral("onderw")));
  const QPointF at = grid.visualRect(cell).center();
  const QPointF global = grid.viewport()->mapToGlobal(at);
  QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(grid.viewport(), &press);
  QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(grid.viewport(), &release);
}

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// The author of the largest project whose publication folder (with its sub-folders) holds the
// most files, and two neighbouring drawings of it in grid order that both have files.
struct TDrawingClickTarget {
  QString Author;
  QString AuthorDir;
  int Rows[2] = {-1, -1};
  QString Tnr[2];
};

TDrawingClickTarget FindDrawingTarget(const TBenchOptions& options, const TDataset& tek) {
  TDrawingClickTarget t;
  const QString drawings = FindAuthorDir(options.Office.DriveRoot + QStringLiteral("/publ"), options.Office.LargestPrnr,
                                         QStringLiteral("tekeningen"), QString(), QString());
  if (drawings.isEmpty()) throw std::runtime_error("no publication folder for the largest project");
  size_t most = 0;
  std::unordered_map<std::string, int> filesOf;  // lower-case number -> files of the author chosen
  for (const QFileInfo& author : QDir(drawings).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot)) {
    std::vector<std::string> files;
    PlainStemSearch(fs::path(author.filePath().toStdString()), std::string(), files);
    if (files.size() <= most) continue;
    most = files.size();
    t.Author = author.fileName().section(u' ', 0, 0);
    t.AuthorDir = author.filePath();
    filesOf.clear();
    for (const std::string& f : files) {
      const std::string name = Lower(fs::path(f).filename().string());
      ++filesOf[name.substr(0, name.find('.'))];
    }
  }
  const int fAut = tek.FieldIndex(QStringLiteral("aut"));
  const int fTnr = tek.FieldIndex(QStringLiteral("tnr"));
  const auto hasFiles = [&](int row) {
    return tek.TextAt(row, fAut) == t.Author && filesOf.count(Lower(tek.TextAt(row, fTnr).toStdString())) > 0;
  };
  // Of the neighbouring pairs with files, the one in the middle of the author's rows.
  std::vector<int> pairs;
  for (int row = 0; row + 1 < tek.RowCount(); ++row)
    if (hasFiles(row) && hasFiles(row + 1)) pairs.push_back(row);
  if (pairs.empty()) throw std::runtime_error("no two neighbouring drawings with publication files");
  const int row = pairs[pairs.size() / 2];
  for (int i = 0; i < 2; ++i) {
    t.Rows[i] = row + i;
    t.Tnr[i] = tek.TextAt(row + i, fTnr);
  }
  return t;
}

void DrawingClick(const TBenchOptions& options, const TBenchBackend& backend) {
  RegisterPair(
      QStringLiteral("a click on a drawing of the largest project"), backend.Name,
      [&options, &backend](benchmark::State& state) {
        Guarded(state, [&] {
          TRegisterFixture& fx = TRegisterFixture::Of(options, backend);
          fx.OpenLargestProject();
          const TOfficeSession session(options);
          TDataModKADRFD& dm = fx.Dm();
          const TDrawingClickTarget t = FindDrawingTarget(options, dm.TableTek);
          TVersionFileSide files(dm);
          TBenchWindowHost host(dm);
          TRegisterFeature feature(host, files);
          feature.AssignCallbacks();
          host.Show();
          host.Tek->scrollTo(host.Tek->model()->index(t.Rows[0], 0));
          SessionFolderCache().Clear();
          // The first click lists the folder; the timed ones are the clicks that follow.
          ClickRow(*host.Tek, t.Rows[1]);
          QApplication::processEvents();
          int clicks = 0;
          for (auto _ : state) {
            ClickRow(*host.Tek, t.Rows[clicks % 2]);
            QApplication::processEvents();
            ++clicks;
          }
          const int last = (clicks - 1) % 2;
          QStringList shown;
          for (int i = 0; i < host.Found->count(); ++i) shown.append(host.Found->item(i)->text());
          const QString preview = host.Preview->File();

          std::vector<std::string> plain;
          PlainStemSearch(fs::path(t.AuthorDir.toStdString()), t.Tnr[last].toStdString() + '.', plain);
          std::sort(plain.begin(), plain.end(),
                    [](const std::string& a, const std::string& b) { return strcasecmp(a.c_str(), b.c_str()) < 0; });
          if (FieldText(dm.TableTek, QStringLiteral("tnr")) != t.Tnr[last])
            throw std::runtime_error("the click did not make the drawing current");
          if (static_cast<size_t>(shown.size()) != plain.size())
            throw std::runtime_error("the found-files pane shows " + std::to_string(shown.size()) + " files, the listing " +
                                     std::to_string(plain.size()));
          // The preview shows a PDF of the drawing's current publication (directly in the
          // author's folder), else the last PDF listed.
          std::string lastPdf, currentPdf;
          const fs::path authorDir = fs::canonical(fs::path(t.AuthorDir.toStdString()));
          for (size_t i = 0; i < plain.size(); ++i) {
            const std::string ours = QFileInfo(shown[static_cast<qsizetype>(i)]).canonicalFilePath().toStdString();
            if (ours != fs::canonical(plain[i]).string()) throw std::runtime_error("the pane differs at " + plain[i]);
            if (Lower(fs::path(plain[i]).extension().string()) != ".pdf") continue;
            lastPdf = ours;
            if (fs::canonical(fs::path(plain[i]).parent_path()) == authorDir) currentPdf = ours;
          }
          if (QFileInfo(preview).canonicalFilePath().toStdString() != (currentPdf.empty() ? lastPdf : currentPdf))
            throw std::runtime_error("the preview does not show the drawing's PDF");
          state.counters["files"] = static_cast<double>(plain.size());
        });
      },
      [&options, &backend](benchmark::State& state) {
        Guarded(state, [&] {
          TRegisterFixture& fx = TRegisterFixture::Of(options, backend);
          fx.OpenLargestProject();
          const TDrawingClickTarget t = FindDrawingTarget(options, fx.Dm().TableTek);
          const fs::path dir(t.AuthorDir.toStdString());
          int clicks = 0;
          for (auto _ : state) {
            std::vector<std::string> files;
            PlainStemSearch(dir, t.Tnr[clicks++ % 2].toStdString() + '.', files);
            benchmark::DoNotOptimize(files.data());
          }
        });
      });
}

}  // namespace

void RegisterDrawingClickBenchmarks(const TBenchOptions& options) {
  for (const TBenchBackend& b : options.Backends) DrawingClick(options, b);
}
