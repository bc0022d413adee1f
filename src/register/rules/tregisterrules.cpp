// TRegisterRules: the session values, the operations on the current drawing and revision,
// and the handlers of the table events. The actions that walk several drawings are in
// tregisterrulesactions.cpp.
#include "tregisterrules.h"

#include "datamodkadrfd.h"
#include "drawingnumbers.h"
#include "fieldtext.h"
#include "nextnumber.h"
#include "trevisionfileside.h"
#include "recordoptions.h"
#include "revisionletters.h"
#include "safefilename.h"
#include "tablines.h"
#include "talfiles.h"
#include "userinteraction.h"
#include "tdbconnection.h"

#include <QSet>
#include <QSqlQuery>
#include <algorithm>
#include <exception>
#include <utility>

namespace {

// The options of the record editor: a new drawing row may also change its tnr (field 3);
// a revision its wijz, wijzdat, wijzinit, ontv and s.
const QString NewTekRowOptions = WithEditableField(DrawingOptions, 3);
const QString& WijzOptions = RevisionOptions;
const QString NewRowStatus = QStringLiteral("Nieuwe regel toegevoegd, pas TNR aan of druk <Esc> om af te breken");

// The values of the current row of `ds`, field by field.
QVariantList RowValues(const TDataset& ds) {
  QVariantList values;
  for (const TField* f : ds.FieldList()) values.append(f->Value());
  return values;
}

}  // namespace

TRegisterRules::TRegisterRules(TDataModKADRFD& dataModule, TRulesView& view, TRevisionFileSide& files)
    : FDm(dataModule), FView(view), FFiles(files) {}

TDataset& TRegisterRules::Tek() const { return FDm.TableTek; }
TDataset& TRegisterRules::Wijz() const { return FDm.TableWijz; }

bool TRegisterRules::RememberCurrentWijz() {
  if (!FRememberFlag) return false;
  const TDataset& w = Wijz();
  FRemembered = {FieldText(w, QStringLiteral("wijz")), FieldText(w, QStringLiteral("wijzdat")),
                 FieldText(w, QStringLiteral("wijzinit")), FieldText(w, QStringLiteral("ontv")),
                 FieldText(w, QStringLiteral("S"))};
  FRememberFlag = false;
  return true;
}

QString TRegisterRules::GetCurrentTek() const {
  const TDataset& t = Tek();
  return FieldText(t, QStringLiteral("prnr")) + u',' + FieldText(t, QStringLiteral("aut")) + u',' +
         FieldText(t, QStringLiteral("tnr"));
}

// ---------------------------------------------------------------------------------------------
// Files

void TRegisterRules::SetFoundFiles(const QStringList& files, TFoundFilesSource source) {
  ++FSearches;
  FFoundFiles = files;
  FFoundSource = source;
  FView.ShowFoundFiles(FFoundFiles, source);
}

void TRegisterRules::searchWijzInArch() {
  const TRevisionFileSide::TFound s = FFiles.HistoryFiles(Wijz());
  SetFoundFiles(s.Files, TFoundFilesSource::History);
  ShowStatus(s.StatusText);
}

void TRegisterRules::searchTekInPubl() {
  const TRevisionFileSide::TFound s = FFiles.PublicationFiles(Tek());
  SetFoundFiles(WithoutOtherDrawingsFiles(s.Files), TFoundFilesSource::Publication);
  if (IsExpert()) ShowStatus(s.StatusText);
}

void TRegisterRules::ShowDrawingFiles() {
  const TDataset& tek = Tek();
  if (!tek.Active() || tek.State() != TDataSetState::dsBrowse || tek.RecNo() <= 0 || FView.WijzGridFocused()) return;
  const QString tnr = FieldText(tek, QStringLiteral("tnr"));
  // A number that cannot be a file name has no files; looking would warn at every move.
  if (!IsSafeFileNamePart(tnr)) {
    SetFoundFiles({}, TFoundFilesSource::Publication);
    FView.ShowFoundPdf(QString());
    return;
  }
  searchTekInPubl();
  // The list may show older copies in sub-folders ("Vervallen/101.pdf"); the preview shows the
  // drawing's current document, a PDF of its current publication, when it has one.
  QString current;
  for (const QString& f : FFiles.CurrentPublicationFiles(tek).Files)
    if (FFoundFiles.contains(f) && f.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive)) current = f;
  FView.ShowFoundPdf(current);
}

int TRegisterRules::DlgAskDeleteFileListboxopen() {
  TBusyScope busy(*this);
  const int result = FFiles.AskDeleteFiles(FFoundFiles);
  FView.ShowFoundFiles(FFoundFiles, FFoundSource);
  return result;
}

void TRegisterRules::CopyCurrentTekToArch() { FFiles.CopyPublicationToHistory(Tek(), Wijz()); }

// ---------------------------------------------------------------------------------------------
// The drawing takes over its revision

bool TRegisterRules::PostOrCancel(TDataset& ds, bool report) {
  return ChangeOrCancel(ds, [&ds] { ds.Post(); }, report);
}

namespace {

// A field of the current revision as read before the drawing goes into edit: its value, and its
// text (as FieldText gives it) worked out only when asked for.
struct TRevisionValue {
  const TField* Field = nullptr;
  QVariant Value;
  TRevisionValue(const TDataset& ds, const QString& name) {
    Field = ds.Active() ? ds.FindField(name) : nullptr;
    if (Field) Value = Field->Value();
  }
  QString Text() const { return Field ? Field->FormatValue(Value) : QString(); }
};

// True when the drawing's field already holds the revision's value: two fields of one type
// with equal values show equal texts. Otherwise the texts decide, as they always did.
bool SameValue(const TField* to, const TRevisionValue& from) {
  if (!to || !from.Field || to->DataType() != from.Field->DataType()) return false;
  const QVariant value = to->Value();
  return value.metaType() == from.Value.metaType() && value == from.Value;
}

}  // namespace

void TRegisterRules::CurrentWijzToTek() {
  TBusyScope busy(*this);
  TDataset& tek = Tek();
  const TDataset& wijz = Wijz();
  if (!tek.Active() || tek.IsEmpty()) return;
  const TRevisionValue revWijz(wijz, QStringLiteral("wijz"));
  const TRevisionValue revDate(wijz, QStringLiteral("wijzdat"));
  const TRevisionValue revS(wijz, QStringLiteral("S"));
  const QString revDocId = TRevisionValue(wijz, QStringLiteral("docid")).Text();
  // Each field of the drawing is looked up once; a missing one reads as empty and fails when
  // it has to be set, as through FieldText and SetFieldText.
  const QString wakName = QStringLiteral("tekwak");
  const QString aktName = QStringLiteral("tekakt");
  const QString sName = QStringLiteral("s");
  const QString docIdName = QStringLiteral("docid");
  TField* tekWak = tek.FindField(wakName);
  TField* tekAkt = tek.FindField(aktName);
  TField* tekS = tek.FindField(sName);
  TField* tekDocIdField = tek.FindField(docIdName);
  const auto text = [](const TField* f) { return f ? f->AsString() : QString(); };
  // A field that already holds the revision's value is left alone, and its texts are not even
  // formatted: setting it again would only parse the text back (a date) for every drawing of
  // "Actualiseren". A field whose text differs takes the revision's text.
  const auto take = [&](TField* to, const QString& name, const TRevisionValue& from) {
    if (SameValue(to, from)) return;
    const QString fromText = from.Text();
    if (text(to) != fromText) SetFieldText(tek, name, fromText);
  };
  ChangeOrCancel(tek, [&] {
    tek.Edit();
    take(tekWak, wakName, revWijz);
    take(tekAkt, aktName, revDate);
    take(tekS, sName, revS);
    const QString tekDocId = text(tekDocIdField);
    if (revDocId != tekDocId && !FieldText(tek, QStringLiteral("pdate")).isEmpty())
      SetFieldText(tek, QStringLiteral("pdate"), QString());
    // Nothing tells the revision apart from "no revision" (no letter, no date): a drawing
    // document is not thrown away for a revision that has none.
    if (!tekDocId.isEmpty() && revDocId.isEmpty() && text(tekAkt) == revWijz.Text()) {
      ShowMessage(TMsgKind::Warning, QStringLiteral("Sleutel is niet bijgewerkt:<") +
                                         FieldText(tek, QStringLiteral("aut")) + u',' +
                                         FieldText(tek, QStringLiteral("tnr")) + u'>');
    } else if (tekDocId != revDocId) {
      SetFieldText(tek, docIdName, revDocId);
    }
    tek.Post();
  });
}

void TRegisterRules::Tekupdatewijz() {
  TBusyScope busy(*this);
  TDataset& wijz = Wijz();
  if (wijz.Active()) {
    if (wijz.State() == TDataSetState::dsEdit) {
      bool keyMissing = false;
      for (const char* key : {"prnr", "aut", "tnr", "wijz"})
        keyMissing = keyMissing || wijz.FieldByName(QString::fromLatin1(key)).AsString().isEmpty();
      if (keyMissing) wijz.Cancel();
      else PostOrCancel(wijz, true);
    }
    // Moving posts a new revision in which something was entered and drops an untouched one;
    // a post that fails drops it too.
    if (!ChangeOrCancel(wijz, [&wijz] { wijz.Last(); })) wijz.Last();
  }
  searchWijzInArch();
  CurrentWijzToTek();
}

void TRegisterRules::FinishRevisionDeleteEdit() {
  const TDataset& tek = Tek();
  const TDataset& wijz = Wijz();
  if (FRevisionDeleteValues.isEmpty() || !tek.Active() || tek.State() != TDataSetState::dsEdit) return;
  if (wijz.State() == TDataSetState::dsInsert || (wijz.State() == TDataSetState::dsEdit && wijz.Modified())) return;
  if (tek.GetBookmark() != FRevisionDeleteDrawing || RowValues(tek) != FRevisionDeleteValues) return;
  FRevisionDeleteValues.clear();
  Tekupdatewijz();
}

QString TRegisterRules::PreviousLetter() const {
  const TDataset& wijz = Wijz();
  QString highest = FieldText(Tek(), QStringLiteral("tekwak"));
  if (!wijz.Active()) return highest;
  // Letters sort by character code; the row being inserted is not a revision yet.
  const int field = wijz.FieldIndex(QStringLiteral("wijz"));
  const int inserted = wijz.State() == TDataSetState::dsInsert ? wijz.CurrentRow() : -1;
  for (int row = 0; row < wijz.RowCount() && field >= 0; ++row) {
    if (row == inserted) continue;
    const QString letter = wijz.TextAt(row, field);
    if (letter > highest) highest = letter;
  }
  return highest;
}

// ---------------------------------------------------------------------------------------------
// Grids

void TRegisterRules::DBGridWijzEnter() {
  ShowStatus(QString::number(Wijz().RecordCount()) + QStringLiteral(" wijzigingen"));
}

void TRegisterRules::DBGridWijzExit() {
  if (Busy()) return;
  TBusyScope busy(*this);
  LogLine(QStringLiteral("startTekupdateWijz"));
  Tekupdatewijz();
  LogLine(QStringLiteral("FinishedTekupdateWijz"));
}

// ---------------------------------------------------------------------------------------------
// Projects

void TRegisterRules::TablePrnrAfterInsertCallBack(TDataset&) { FTekTemplateLine.clear(); }

void TRegisterRules::TablePrnrBeforeDeleteCallBack(TDataset& ds) {
  TBusyScope busy(*this);
  // Counted in the database as well: the drawing table may be filtered and hide drawings
  // that would be left without their project.
  int drawings = Tek().RecordCount();
  if (drawings == 0) {
    TDataset count(&FDm.MyConnection1, QStringLiteral("ProjectDrawingCount"));
    count.SetSQL(QStringLiteral("SELECT COUNT(*) FROM teknrs WHERE prnr = :prnr"));
    count.SetParam(QStringLiteral("prnr"), FieldText(ds, QStringLiteral("prnr")));
    count.Open();
    drawings = count.Fields(0).AsInteger();
  }
  if (drawings > 0) {
    ShowPlainMessage(QStringLiteral("Wis eerst alle bijbehorende items"));
    Abort();
  }
}

// ---------------------------------------------------------------------------------------------
// Drawings

void TRegisterRules::TableTekAfterOpenCallback(TDataset& ds) {
  if (ds.RecordCount() > 0) FView.FitTekGrid();
}

void TRegisterRules::TableTekAfterScrollCallback(TDataset& ds) {
  TBusyScope busy(*this);
  TDataset& wijz = Wijz();
  if (wijz.Active()) {
    ChangeOrCancel(wijz, [&] {
      wijz.Last();
      // A status typed on the drawing reaches its latest revision.
      if (!wijz.IsEmpty() && FieldText(wijz, QStringLiteral("tnr")) == FieldText(ds, QStringLiteral("tnr")) &&
          FieldText(wijz, QStringLiteral("S")) != FieldText(ds, QStringLiteral("s"))) {
        wijz.Edit();
        SetFieldText(wijz, QStringLiteral("S"), FieldText(ds, QStringLiteral("s")));
        wijz.Post();
      }
    });
  }
  if (ds.State() == TDataSetState::dsInsert) {
    ShowStatus(NewRowStatus);
    FView.SetTekGridColumn(QStringLiteral("tnr"));
  } else if (ds.RecNo() > 0) {
    try {
      FView.Showrecord();
    } catch (...) {
      // The record panel is a view; the drawing is current all the same.
    }
    // The found-files list and the preview follow the current drawing, unless something else
    // was listed before the events ran (the files of a revision clicked meanwhile).
    FView.ShowDrawingFilesLater([this, asked = FSearches] {
      if (FSearches == asked) ShowDrawingFiles();
    });
  }
}

void TRegisterRules::TableTekBeforeInsertCallBack(TDataset& ds) {
  LogLine(QStringLiteral("TableTekBeforeInsertCallBack:") + FieldText(ds, QStringLiteral("tnr")));
  FTekTemplateLine = TabLineFromRecord(ds);
}

namespace {

// The drawing numbers the author of the current project already has, in lower case (a number
// that differs only in case would name the same file on the share), read from the database:
// the drawing table may be filtered and show only some of them.
std::function<bool(const QString&)> TakenNumbers(TDbConnection& connection, const TDataset& ds) {
  QSet<QString> taken;
  try {
    for (const TDrawingNumber& n :
         AuthorDrawingNumbers(connection, FieldText(ds, QStringLiteral("prnr")), FieldText(ds, QStringLiteral("aut"))))
      taken.insert(n.Tnr.toLower());
  } catch (const std::exception& e) {
    LogLine(QStringLiteral("TakenNumbers:") + ErrorText(e));
  }
  return [taken](const QString& tnr) { return taken.contains(tnr.toLower()); };
}

}  // namespace

void TRegisterRules::TableTekAfterInsertCallBack(TDataset& ds) {
  LogLine(QStringLiteral("TableTekAfterInsertCallBack") + FieldText(ds, QStringLiteral("tnr")));
  FView.ClearTekSelectionAndFocus();
  if (!FTekTemplateLine.isEmpty()) {
    RecordFromTabLine(FTekTemplateLine, ds);
    QString tnr;
    try {
      tnr = NextFreeNumber(FieldText(ds, QStringLiteral("tnr")), TakenNumbers(FDm.MyConnection1, ds));
    } catch (const EVrixError&) {
      tnr = QStringLiteral("nextTnr");
    }
    SetFieldText(ds, QStringLiteral("tnr"), tnr);
    for (const char* f : {"tekwak", "tekakt", "docid", "pdate"}) SetFieldText(ds, QString::fromLatin1(f), QString());
  }
  if (ds.RecNo() < 0) ShowStatus(NewRowStatus);
  FView.ShowInRecordEditor(TRulesGrid::Drawings, QStringLiteral("Edit item"), NewTekRowOptions, 2);
}

void TRegisterRules::TableTekBeforeEditCallback(TDataset& ds) {
  const QString key = FieldText(ds, QStringLiteral("prnr")) + u',' + FieldText(ds, QStringLiteral("aut")) + u',' +
                      FieldText(ds, QStringLiteral("tnr"));
  ShowStatus(QStringLiteral("Actuele bladnr (beforeEdit):") + key + QStringLiteral("..."));
  LogLine(QStringLiteral("BeforeEdit Actuele bladnr:") + key + u':' + QString::number(Wijz().RecordCount()) +
          QStringLiteral(" wijz"));
}

void TRegisterRules::TableTekBeforeDeleteCallback(TDataset& ds) {
  TBusyScope busy(*this);
  const QString tnr = FieldText(ds, QStringLiteral("tnr"));
  LogLine(QStringLiteral("TableTekBeforeDeleteCallback:") + tnr);
  if (FView.SelectedTekRows().size() > 1) ShowTimedMessage(QStringLiteral("Wis regels 1 voor 1 aub..."));
  // Identical copies of the drawing (no working unique key kept them out) can only go one
  // at a time; the revisions and files stay with the copies that remain.
  if (AskDeleteOneCopy(ds)) return;
  TDataset& wijz = Wijz();
  if (!wijz.Active()) return;
  wijz.CheckBrowseMode();
  // The drawing goes with exactly the revisions the database holds: a revision added on
  // another workstation meanwhile would otherwise stay behind without its drawing.
  const auto shown = [&wijz] {
    QStringList letters;
    const int field = wijz.FieldIndex(QStringLiteral("wijz"));
    for (int row = 0; row < wijz.RowCount(); ++row) letters.append(wijz.TextAt(row, field));
    letters.sort();
    return letters;
  };
  const auto refuse = [&] {
    ShowMessage(TMsgKind::Warning, RevisionsChangedElsewhereMessage(tnr));
    try {
      wijz.Refresh();
    } catch (const std::exception& e) {
      LogLine(QStringLiteral("TableTekBeforeDelete:") + ErrorText(e));
    }
    Abort();
  };
  if (StoredWijzLetters(false) != shown()) refuse();

  // The files of every revision, last first, each asked about; held until the register
  // decides. A refused question refuses the drawing delete, and every file is put back.
  QList<THeldFile> held;
  for (int row = wijz.RowCount() - 1; row >= 0; --row) {
    LogLine(QStringLiteral("TableTekBeforeDelete, count=") + QString::number(row + 1));
    wijz.SetCurrentRow(row);
    bool finished = false;
    try {
      finished = HoldFilesOfCurrentWijz(held, true);
    } catch (...) {
      EndHeldFiles(held, false);
      throw;
    }
    if (!finished) {
      // Nothing of the drawing goes: every file is put back.
      EndHeldFiles(held, false);
      Abort();
    }
  }

  // One transaction for the revisions and the drawing; the drawing's delete ends it (the data
  // set commits it with its own delete, or rolls it back), and the held files follow.
  TDbConnection& connection = FDm.MyConnection1;
  const bool outer = connection.InTransaction();
  try {
    connection.StartTransaction();
  } catch (...) {
    EndHeldFiles(held, false);
    throw;
  }
  connection.AfterTransaction([this, held](bool committed) { EndHeldFiles(held, committed); });
  const auto undo = [&] {
    if (outer) return;
    connection.Rollback();
    try {
      wijz.Refresh();  // the revisions deleted in memory are back in the database
    } catch (const std::exception& e) {
      LogLine(QStringLiteral("TableTekBeforeDelete:") + ErrorText(e));
    }
  };
  QStringList stored;
  try {
    stored = StoredWijzLetters(true);
  } catch (...) {
    undo();
    throw;
  }
  if (stored != shown()) {
    undo();
    refuse();
  }
  FDeletingDrawing = true;
  try {
    while (!wijz.IsEmpty()) {
      wijz.Last();
      wijz.Delete();
    }
  } catch (...) {
    FDeletingDrawing = false;
    undo();
    throw;
  }
  FDeletingDrawing = false;
}

// ---------------------------------------------------------------------------------------------
// Revisions

void TRegisterRules::TableWijzBeforeInsertCallback(TDataset& ds) {
  TBusyScope busy(*this);
  // A hold that neither a post nor a cancel ended (the row went another way) is put back.
  EndInsertHold(false);
  searchTekInPubl();
  const QString docid = FieldText(ds, QStringLiteral("docid"));
  if (docid.isEmpty()) return;
  // The previous publication makes way for the new revision: held, not deleted, until the new
  // row is posted, so a cancelled row puts it back.
  QList<THeldFile> held;
  if (!HoldSupersededFiles(docid, held)) Abort();
  FHeldForInsert = held;
  FLastWijz = FieldText(ds, QStringLiteral("wijz"));
  LogLine(QStringLiteral("LastWijz=") + FLastWijz);
}

bool TRegisterRules::HoldSupersededFiles(const QString& docid, QList<THeldFile>& held) {
  const QStringList files = WithoutOtherDrawingsFiles(FFiles.SupersededFiles(Tek()));
  if (files.isEmpty()) return true;
  if (!FFiles.KeepInHistory(Tek(), docid, files)) return false;
  QString question;
  for (const QString& f : files) question += f + QStringLiteral("\r\n");
  question += QStringLiteral(" Vervangen/Verwijderen ?");
  if (AskOkCancel(question) != TAnswer::Ok) return false;
  QList<THeldFile> mine;
  for (qsizetype i = files.size() - 1; i >= 0; --i) {
    LogLine(QStringLiteral("Try Delete:") + files.at(i));
    const QString holding = FFiles.HoldFile(files.at(i));
    if (holding.isEmpty()) {
      // Everything or nothing: the files held so far go back.
      EndHeldFiles(mine, false);
      SetFoundFiles(files, FFoundSource);
      return false;
    }
    mine.append({files.at(i), holding});
  }
  QStringList left = FFoundFiles;
  for (const THeldFile& h : mine) left.removeAll(h.File);
  SetFoundFiles(left, FFoundSource);
  held += mine;
  return true;
}

void TRegisterRules::EndInsertHold(bool posted) {
  if (FHeldForInsert.isEmpty()) return;
  const QList<THeldFile> held = std::exchange(FHeldForInsert, {});
  TDbConnection& connection = FDm.MyConnection1;
  if (posted && connection.InTransaction()) {
    connection.AfterTransaction([this, held](bool committed) { EndHeldFiles(held, committed); });
    return;
  }
  EndHeldFiles(held, posted);
}

void TRegisterRules::TableWijzAfterInsertCallBack(TDataset& ds) {
  // A throw here drops the new row without a cancel: what its start held goes back.
  const struct TPutBackOnThrow {
    TRegisterRules& Rules;
    int Exceptions = std::uncaught_exceptions();
    ~TPutBackOnThrow() {
      if (std::uncaught_exceptions() > Exceptions) Rules.EndInsertHold(false);
    }
  } putBack{*this};
  TBusyScope busy(*this);
  const TDataset& tek = Tek();
  FNewWijzPosted = false;
  const bool first = ds.RecordCount() == 0;
  if (first) {
    // The drawing as it stands is its first revision.
    ShowStatus(QStringLiteral("Eerste wijziging is de eerste tekening zonder wijzigingsletter"));
    const QString tekwak = FieldText(tek, QStringLiteral("tekwak"));
    const QString tekakt = FieldText(tek, QStringLiteral("tekakt"));
    const QString docid = FieldText(tek, QStringLiteral("docid"));
    SetFieldText(ds, QStringLiteral("wijz"), tekwak);
    SetFieldText(ds, QStringLiteral("wijzdat"),
                 tekakt.isEmpty() && tekwak.isEmpty() ? FieldText(tek, QStringLiteral("tekdat")) : tekakt);
    SetFieldText(ds, QStringLiteral("docid"), docid);
    if (!docid.isEmpty()) {
      CopyCurrentTekToArch();
      if (FView.RunRecordEditor(TRulesGrid::Revisions, QStringLiteral("Nieuwe versie"), WijzOptions)) {
        if (ds.Editing()) PostOrCancel(ds, true);
        FNewWijzPosted = ds.State() == TDataSetState::dsBrowse && !ds.IsEmpty();
      }
    }
  }
  if (ds.State() == TDataSetState::dsInsert) {
    // Proposals fill only what is still empty.
    if (!first && FieldText(ds, QStringLiteral("wijz")).isEmpty())
      SetFieldText(ds, QStringLiteral("wijz"), NextWijz(PreviousLetter()));
    const struct {
      const char* field;
      const QString& value;
    } remembered[] = {{"wijz", FRemembered.wijz},
                      {"wijzdat", FRemembered.wijzdat},
                      {"wijzinit", FRemembered.wijzinit},
                      {"ontv", FRemembered.ontv},
                      {"S", FRemembered.S}};
    for (const auto& r : remembered) {
      const QString field = QString::fromLatin1(r.field);
      if (FieldText(ds, field).isEmpty() && !r.value.isEmpty()) {
        try {
          SetFieldText(ds, field, r.value);
        } catch (const EVrixError& e) {
          LogLine(field + u':' + e.Message());
        }
      }
    }
  }
  FRememberFlag = true;
  FView.FocusWijzGrid(QStringLiteral("wijzdat"));
}

void TRegisterRules::TableWijzAfterSCrollCallback(TDataset&) {
  if (!FView.WijzGridFocused()) return;
  searchWijzInArch();
  FView.ShowFoundPdf(QString());
}

bool TRegisterRules::HoldFilesOfCurrentWijz(QList<THeldFile>& held, bool withDrawing) {
  const TDataset& ds = Wijz();
  // Each file with the text the list shows and whether this delete may take it.
  struct TListed {
    QString File, Text;
    bool Offered = true;
  };
  QList<TListed> listed;
  const QString docid = FieldText(ds, QStringLiteral("docid"));
  // An identifier that is not valid ("FOUT", a truncated one) may be any revision's: its
  // files are nobody's in particular and are not offered.
  if (FFiles.NamesHistoryFiles(docid)) {
    searchWijzInArch();
    // A history file that another revision names is that revision's document as well.
    const QStringList others = FFoundFiles.isEmpty() ? QStringList() : OtherRevisionsNaming(docid, withDrawing);
    QString note;
    if (!others.isEmpty()) {
      // A pasted list may have given one identifier to many revisions: the first few name them.
      constexpr qsizetype named = 3;
      QString whose = others.mid(0, named).join(QStringLiteral(", "));
      if (others.size() > named) whose += QStringLiteral(" en %1 andere").arg(others.size() - named);
      note = QStringLiteral("   (blijft staan: ook van %1)").arg(whose);
    }
    for (const QString& f : std::as_const(FFoundFiles)) listed.append({f, f + note, others.isEmpty()});
  }
  // The publication shows one revision; an older revision takes only its history files, and
  // the shown one the drawing's current publication (not a look-alike or a sibling number's).
  const bool shown = ds.RecNo() == ds.RecordCount() ||
                     (!docid.isEmpty() && docid == FieldText(Tek(), QStringLiteral("docid")));
  if (shown) {
    searchTekInPubl();
    for (const QString& f : WithoutOtherDrawingsFiles(FFiles.CurrentPublicationFiles(Tek()).Files))
      listed.append({f, f});
  }
  if (listed.isEmpty()) return true;

  QStringList texts;
  QVector<bool> proposed;
  for (const TListed& l : listed) {
    texts.append(l.Text);
    proposed.append(l.Offered);
  }
  TUserInteraction* ui = UserInteraction();
  const std::optional<QVector<bool>> checked =
      ui ? ui->CheckList(QStringLiteral("Bestanden verwijderen"), QStringLiteral("Alle Bestanden"), texts, proposed)
         : std::nullopt;
  // An offered file left unchecked ends the question before anything is touched.
  QStringList unchecked;
  for (qsizetype i = 0; checked && i < listed.size(); ++i)
    if (listed.at(i).Offered && !(i < checked->size() && checked->at(i))) unchecked.append(listed.at(i).File);
  // The offered files are held in list order, up to the first that cannot be; what stays on
  // the drive is shown in the found-files list afterwards.
  bool finished = checked && unchecked.isEmpty();
  QStringList left;
  QList<THeldFile> mine;
  const QString key = FieldText(ds, QStringLiteral("tnr")) + u',' + FieldText(ds, QStringLiteral("wijz"));
  for (const TListed& l : std::as_const(listed)) {
    if (!finished || !l.Offered) {
      left.append(l.File);
      continue;
    }
    // A file listed twice (revisions of one drawing sharing an identifier) is held once.
    if (std::any_of(held.cbegin(), held.cend(), [&](const THeldFile& h) { return h.File == l.File; })) continue;
    const QString holding = FFiles.HoldFile(l.File);
    if (holding.isEmpty()) {
      finished = false;
      left.append(l.File);
      continue;
    }
    LogLine(QStringLiteral("Deleted:") + key + u':' + l.File);
    mine.append({l.File, holding});
  }
  SetFoundFiles(left, FFoundSource);
  held += mine;
  if (!unchecked.isEmpty())
    ShowMessage(TMsgKind::Information,
                QStringLiteral("Er is niets verwijderd: wijziging %1 van tekening %2 gaat alleen weg samen met de "
                               "aangeboden bestanden.\r\nNiet aangevinkt:\r\n")
                        .arg(FieldText(ds, QStringLiteral("wijz")), FieldText(ds, QStringLiteral("tnr"))) +
                    unchecked.join(QStringLiteral("\r\n")));
  return finished;
}

QStringList TRegisterRules::OtherRevisionsNaming(const QString& docid, bool withDrawing) {
  const TDataset& ds = Wijz();
  QString bare = docid;
  bare.remove(u'{');
  bare.remove(u'}');
  // The forms a docid is stored in: braced or bare, as written here (upper case), by other
  // tools (lower case) or as it stands.
  QStringList forms{docid};
  for (const QString& b : {bare.toUpper(), bare.toLower()}) forms << u'{' + b + u'}' << b;
  forms.removeDuplicates();

  TDbConnection& c = FDm.MyConnection1;
  const TSqlDialect& d = c.Dialect();
  QVariantList binds;
  QStringList any;
  for (const QString& form : std::as_const(forms))
    any.append(d.ExactEqual(d.QuoteIdent(QStringLiteral("docid")), TFieldType::ftString,
                            d.ToDb(TFieldType::ftString, form), binds));
  QStringList columns;
  for (const char* field : {"prnr", "aut", "tnr", "wijz"}) columns.append(d.QuoteIdent(QString::fromLatin1(field)));
  const QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE %3")
                          .arg(columns.join(QStringLiteral(", ")), d.QuoteIdent(QStringLiteral("tekwijz")),
                               any.join(QStringLiteral(" OR ")));
  QSqlQuery& q = c.Prepared(sql);
  for (int i = 0; i < binds.size(); ++i) q.bindValue(i, binds.at(i));
  c.Exec(q);
  const QString prnr = FieldText(ds, QStringLiteral("prnr"));
  const QString aut = FieldText(ds, QStringLiteral("aut"));
  const QString tnr = FieldText(ds, QStringLiteral("tnr"));
  const QString wijz = FieldText(ds, QStringLiteral("wijz"));
  const auto text = [](const QString& value) { return value.isEmpty() ? QStringLiteral("(leeg)") : value; };
  QStringList others;
  while (q.next()) {
    QString row[4];
    for (int i = 0; i < 4; ++i) row[i] = d.FromDb(TFieldType::ftString, q.value(i)).toString();
    const bool sameDrawing = row[0] == prnr && row[1] == aut && row[2] == tnr;
    if (sameDrawing && (withDrawing || row[3] == wijz)) continue;
    QString other = QStringLiteral("tekening %1 wijziging %2").arg(text(row[2]), text(row[3]));
    if (row[0] != prnr || row[1] != aut)
      other += QStringLiteral(" (project %1, auteur %2)").arg(text(row[0]), text(row[1]));
    others.append(other);
  }
  q.finish();
  others.sort();
  return others;
}

void TRegisterRules::EndHeldFiles(const QList<THeldFile>& held, bool committed) {
  QStringList notBack;
  for (const THeldFile& h : held) {
    if (committed) {
      if (!FFiles.RemoveHeldFile(h.Held)) LogLine(QStringLiteral("Niet verwijderd:") + h.Held);
    } else if (!FFiles.RestoreHeldFile(h.Held, h.File)) {
      notBack.append(h.Held + QStringLiteral(" => ") + h.File);
    }
  }
  if (!notBack.isEmpty()) ShowMessage(TMsgKind::Warning, FilesNotRestoredMessage(notBack));
}

bool TRegisterRules::AskDeleteOneCopy(TDataset& ds) {
  const int copies = ds.StoredCopies();
  if (copies <= 1) return false;
  const auto text = [&ds](const char* field) {
    const QString value = FieldText(ds, QString::fromLatin1(field));
    return value.isEmpty() ? QStringLiteral("(leeg)") : value;
  };
  const bool drawing = &ds == &Tek();
  const QString row = drawing ? QStringLiteral("Tekening %1 (project %2, auteur %3, fase %4)")
                                    .arg(text("tnr"), text("prnr"), text("aut"), text("fase"))
                              : QStringLiteral("Wijziging %1 van tekening %2 (project %3, auteur %4)")
                                    .arg(text("wijz"), text("tnr"), text("prnr"), text("aut"));
  if (AskYesNo(QStringLiteral("%1 staat %2 keer met precies dezelfde gegevens in het register.\r\n"
                              "Eén ervan verwijderen? De andere blijven staan.")
                   .arg(row)
                   .arg(copies)) != TAnswer::Yes)
    Abort();
  ds.SetDeleteOneCopy(true);
  return true;
}

QStringList TRegisterRules::StoredWijzLetters(bool lock) {
  TDbConnection& c = FDm.MyConnection1;
  const TSqlDialect& d = c.Dialect();
  const TDataset& tek = Tek();
  QVariantList binds;
  QStringList where;
  for (const char* field : {"prnr", "aut", "tnr"})
    where.append(d.ExactEqual(d.QuoteIdent(QString::fromLatin1(field)), TFieldType::ftString,
                              d.ToDb(TFieldType::ftString, FieldText(tek, QString::fromLatin1(field))), binds));
  const QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE %3")
                          .arg(d.QuoteIdent(QStringLiteral("wijz")), d.QuoteIdent(QStringLiteral("tekwijz")),
                               where.join(QStringLiteral(" AND "))) +
                      (lock ? d.LockingReadSuffix() : QString());
  QSqlQuery& q = c.Prepared(sql);
  for (int i = 0; i < binds.size(); ++i) q.bindValue(i, binds.at(i));
  c.Exec(q);
  QStringList letters;
  while (q.next()) letters.append(d.FromDb(TFieldType::ftString, q.value(0)).toString());
  q.finish();
  letters.sort();
  return letters;
}

QStringList TRegisterRules::WithoutOtherDrawingsFiles(const QStringList& files) {
  const TDataset& tek = Tek();
  const QString tnr = FieldText(tek, QStringLiteral("tnr"));
  if (files.isEmpty() || tnr.isEmpty() || !FDm.MyConnection1.Connected()) return files;
  QStringList others;
  try {
    others = CaseVariantNumbers(FDm.MyConnection1, FieldText(tek, QStringLiteral("prnr")),
                                FieldText(tek, QStringLiteral("aut")), tnr);
  } catch (const std::exception& e) {
    LogLine(QStringLiteral("WithoutOtherDrawingsFiles:") + ErrorText(e));
    return files;
  }
  if (others.isEmpty()) return files;
  // With a sibling number the name must match exactly: "101a.pdf" is 101a's, not 101A's.
  QStringList own;
  for (const QString& f : files) {
    const QString name = f.section(u'/', -1).section(u'\\', -1);
    if (name.startsWith(tnr, Qt::CaseSensitive)) own.append(f);
  }
  return own;
}

void TRegisterRules::TableWijzBeforeDeleteCallback(TDataset&) {
  // A drawing delete asked about these files already and holds them.
  if (FDeletingDrawing) return;
  TBusyScope busy(*this);
  FHeldForDelete = false;
  // One of identical copies: its files belong to the copies that stay.
  if (AskDeleteOneCopy(Wijz())) return;
  QList<THeldFile> held;
  if (!HoldFilesOfCurrentWijz(held, false)) {
    // The user kept a file (or one could not go, or the question was cancelled): the
    // revision stays, and so does every one of its files.
    EndHeldFiles(held, false);
    Abort();
  }
  if (held.isEmpty()) return;
  // The revision's delete ends this transaction (the data set commits it with the delete,
  // or rolls it back when the database refuses); the held files follow its outcome.
  TDbConnection& connection = FDm.MyConnection1;
  try {
    connection.StartTransaction();
  } catch (...) {
    EndHeldFiles(held, false);
    throw;
  }
  FHeldForDelete = true;
  connection.AfterTransaction([this, held](bool committed) { EndHeldFiles(held, committed); });
}

void TRegisterRules::TableWijzAfterDeleteCallBack(TDataset&) {
  // The drawing goes as well.
  if (FDeletingDrawing) return;
  TDataset& tek = Tek();
  if (!tek.Active() || tek.IsEmpty()) return;
  // The drawing no longer carries a revision it can trust until the next Tekupdatewijz.
  FRevisionDeleteValues.clear();
  try {
    tek.Edit();
    SetFieldText(tek, QStringLiteral("docid"), QString());
    SetFieldText(tek, QStringLiteral("tekwak"), QString());
    FRevisionDeleteDrawing = tek.GetBookmark();
    FRevisionDeleteValues = RowValues(tek);
  } catch (const EAbort&) {
  } catch (const std::exception& e) {
    LogLine(QStringLiteral("TableWijzAfterDelete:") + ErrorText(e));
  }
}

// The new revision is stored: the previous publication it held goes for good. (While a row is
// being inserted no other revision can be posted or cancelled.)
void TRegisterRules::TableWijzAfterPostCallback(TDataset&) { EndInsertHold(true); }

void TRegisterRules::TableWijzAfterCancelCallBack(TDataset&) { EndInsertHold(false); }

void TRegisterRules::TableWijzAfterCloseCallBack(TDataset&) { EndInsertHold(false); }

// ---------------------------------------------------------------------------------------------
// Wiring

void InstallRegisterRules(TDataModKADRFD& dm, TRegisterRules& rules) {
  // The rules hear the tables as long as they live; installing again replaces what they heard.
  TSubscriptions& subscriptions = rules.FSubscriptions;
  subscriptions.clear();
  const auto listen = [&rules, &subscriptions](TDataModKADRFD::TDatasetEvent& moment,
                                               void (TRegisterRules::*method)(TDataset&)) {
    subscriptions.push_back(moment.Subscribe([&rules, method](TDataset& ds) { (rules.*method)(ds); }));
  };
  listen(dm.FTablePrnrAfterInsertCallBack, &TRegisterRules::TablePrnrAfterInsertCallBack);
  listen(dm.FTablePrnrBeforeDeleteCallBack, &TRegisterRules::TablePrnrBeforeDeleteCallBack);
  listen(dm.FTableTekAfterOpenCallBack, &TRegisterRules::TableTekAfterOpenCallback);
  listen(dm.FTableTekAfterScrollCallBack, &TRegisterRules::TableTekAfterScrollCallback);
  listen(dm.FTableTekBeforeInsertCallback, &TRegisterRules::TableTekBeforeInsertCallBack);
  listen(dm.FTableTekAfterInsertCallBack, &TRegisterRules::TableTekAfterInsertCallBack);
  listen(dm.FTableTekBeforeEditCallback, &TRegisterRules::TableTekBeforeEditCallback);
  listen(dm.FTableTekBeforeDeleteCallback, &TRegisterRules::TableTekBeforeDeleteCallback);
  listen(dm.FTableWijzBeforeInsertCallback, &TRegisterRules::TableWijzBeforeInsertCallback);
  listen(dm.FTableWijzAfterInsertCallback, &TRegisterRules::TableWijzAfterInsertCallBack);
  listen(dm.FTableWijzAfterscrollCallback, &TRegisterRules::TableWijzAfterSCrollCallback);
  listen(dm.FTableWijzBeforeDeleteCallback, &TRegisterRules::TableWijzBeforeDeleteCallback);
  listen(dm.FTableWijzAfterDeleteCallBack, &TRegisterRules::TableWijzAfterDeleteCallBack);
  listen(dm.FTableWijzAfterPostCallback, &TRegisterRules::TableWijzAfterPostCallback);
  listen(dm.FTableWijzAfterCancelCallBack, &TRegisterRules::TableWijzAfterCancelCallBack);
  listen(dm.FTableWijzAfterCloseCallBack, &TRegisterRules::TableWijzAfterCloseCallBack);
}
