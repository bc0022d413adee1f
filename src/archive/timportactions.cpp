/*
 * Carries out the import panel's actions on the list it owns (FList), the data module's drawing
 * table and the view. The constructor wires the list's row and selection signals, so that every
 * change of the list re-enables the import actions and every new current row shows its details.
 * Files enter through drops, the user's import folder or single paths. Matching compares item
 * captions with a drawing field through FindMatchingItem, FindMatchingDrawingRow and
 * CaptionMatches. New drawing rows are appended one caption at a time, in the place (project,
 * author, phase) that NewDrawingPlace gives. FMatchMode and the remembered selection
 * FSelTnrStart/FSelTnrLength are the state kept between calls.
 */
#include "timportactions.h"

#include "archivedirs.h"
#include "archivepaths.h"
#include "datamodkadrfd.h"
#include "fieldtext.h"
#include "guardedcall.h"
#include "importmatch.h"
#include "importopen.h"
#include "kadradd.h"
#include "localpath.h"
#include "recordoptions.h"
#include "talenv.h"
#include "taldate.h"
#include "talerrors.h"
#include "talshell.h"
#include "taltext.h"
#include "tvrixuser.h"
#include "vrixport.h"

#include <QFileInfo>

namespace {

// Shown both when a new row has no author and as the grid hint when the drawing table has no rows.
const QString NoAuthorText = QStringLiteral("Kies een auteur om een nieuw item te kunnen toevoegen");
const QString NoProjectText = QStringLiteral("Kies een project om een nieuw item te kunnen toevoegen");

// The first non-empty comma-separated part of the first word of a box text.
QString FirstPart(const QString& boxText) {
  // Example: "04 Voorontwerp (VO) " gives the first word "04", which stays whole; "ABC1,XYZ2"
  // splits into two parts and gives "ABC1". SkipEmptyParts makes ",X" give "X", and an empty or
  // blank text gives an empty string.
  const QStringList parts = FirstWord(boxText.trimmed()).split(u',', Qt::SkipEmptyParts);
  return parts.isEmpty() ? QString() : parts.first().trimmed();
}

}  // namespace

QString FirstAuthorOf(const QString& authorBoxText) { return FirstPart(authorBoxText); }

QString FirstPhaseOf(const QString& phaseBoxText) { return FirstPart(phaseBoxText); }

// Only a dot in the last path part counts. "dir.v2/plan" has a delimiter after its last dot and is
// returned whole, "A101 plan.pdf" loses ".pdf", and a caption that is only ".pdf" becomes empty.
QString CaptionWithoutExtension(const QString& caption) {
  const qsizetype dot = caption.lastIndexOf(u'.');
  if (dot < 0) return caption;
  for (qsizetype i = dot + 1; i < caption.size(); ++i)
    if (IsPathDelimiter(caption.at(i))) return caption;
  return caption.left(dot);
}

// FList is the context of every connection, so these lambdas, which capture this, are disconnected
// when the member list is destroyed.
TImportActions::TImportActions(TDataModKADRFD& dataModule, TImportView& view) : FDm(dataModule), FView(view) {
  // Every change of the list, whichever way it came, enables or disables the import actions.
  QObject::connect(&FList, &QAbstractItemModel::rowsInserted, &FList, [this] { ListChanged(); });
  QObject::connect(&FList, &QAbstractItemModel::rowsRemoved, &FList, [this] { ListChanged(); });
  QObject::connect(&FList, &QAbstractItemModel::modelReset, &FList, [this] { ListChanged(); });
  // Selecting an item, by the user or by a match, shows its name and details.
  QObject::connect(&FList.Selection(), &QItemSelectionModel::currentRowChanged, &FList,
                   [this](const QModelIndex& current) {
                     if (current.isValid()) ListViewDropSelectItem(current.row());
                   });
}

TDataset& TImportActions::Tek() const { return FDm.TableTek; }

void TImportActions::ListChanged() { FView.EnableImport(!FList.IsEmpty()); }

// --- Match mode --------------------------------------------------------------------------

QStringList TImportActions::MatchModeEntries() {
  // The entries stand at the indexes of TMatchMode (0 mmOff to 3 mmFileToOnderw), so reordering
  // them changes which mode an entry stands for.
  return {QStringLiteral("Niet matchen"), QStringLiteral("Teknr =>Bestand"), QStringLiteral("Bestand=>Teknr"),
          QStringLiteral("Bestand=>Onderwerp")};
}

QString TImportActions::MatchModeCaption(int mode) {
  switch (mode) {
    case mmTnrToFile: return QStringLiteral("Match Tnr");
    case mmFileToTnr: return QStringLiteral("Match Import");
    case mmFileToOnderw: return QStringLiteral("Match Filename");
    default: return QStringLiteral("Matchen Uit");
  }
}

void TImportActions::SetMatchMode(int mode) {
  // Any mode outside 0..3, -1 included, falls back to mmOff, which also disables the match action.
  FMatchMode = (mode >= mmOff && mode <= mmFileToOnderw) ? mode : mmOff;
  FView.SetMatchCaption(MatchModeCaption(FMatchMode));
  FView.EnableMatch(FMatchMode != mmOff);
}

// --- Filling the list --------------------------------------------------------------------

bool TImportActions::ListViewDropAdd1File(const QString& path) { return FList.Add1File(path); }

// The memo gets the header and every path, including paths that FromPath then skips; the return
// value counts only the items actually added.
int TImportActions::ListViewDropAddFiles(const QStringList& paths) {
  QStringList memo{QStringLiteral("Import Files:")};
  memo.append(paths);
  FView.AddMemoLines(memo);
  return FList.AddFiles(paths);
}

int TImportActions::FormDropFiles(const QList<QUrl>& urls) {
  ShowStatus(QStringLiteral("Start dropped"));
  QStringList local;
  QStringList refused;
  // Remote URLs are collected instead of being dropped silently, so that one warning names them
  // all after the local ones are in.
  for (const QUrl& url : urls) {
    if (url.isLocalFile())
      local.append(url.toLocalFile());
    else
      refused.append(url.toDisplayString());
  }
  const int added = FList.AddFiles(local);
  if (!refused.isEmpty())
    ShowMessage(TMsgKind::Warning,
                QStringLiteral("Alleen bestanden van deze computer of een gekoppelde netwerkschijf kunnen worden "
                               "toegevoegd. Niet toegevoegd:\r\n") +
                    refused.join(QStringLiteral("\r\n")));
  // Set here as well as in ListChanged: when nothing was added, no rowsInserted signal fires, and
  // the state is refreshed anyway.
  FView.EnableImport(!FList.IsEmpty());
  // The status shows the last local path, whether or not FromPath accepted it.
  if (!local.isEmpty()) ShowStatus(local.last());
  return added;
}

bool TImportActions::ActionVRIXimportExecute() {
  TVrixUser& user = ThisUser();
  // MyVrixPort may hold environment variables, which are expanded here; the unexpanded setting is
  // kept for the message and for the cancel check below.
  QString folder = ExpandedEnvironmentVariables(user.MyVrixPort);
  if (folder.isEmpty() || !DirectoryExists(folder)) {
    ShowPlainMessage(QStringLiteral("Thisuser.MyVRIXport(%1): Path not found: %2").arg(user.MyVrixPort, folder));
    // GetVrixPort keeps a confirmed folder as MyVrixPort; when the setting stays as it was the
    // picker was cancelled, and the import stops rather than list the documents folder.
    const QString before = user.MyVrixPort;
    folder = GetVrixPort();
    if (user.MyVrixPort == before) return false;
  }
  // The list is cleared only once a folder is known, so a cancelled picker leaves it untouched.
  FList.Clear();
  ShowStatus(QStringLiteral("Input from: %1").arg(folder));
  const QStringList files = ListFilesRecursive(folder, QStringLiteral("*.*"), true);
  ShowStatus(QStringLiteral("Found %1 files in: %2").arg(files.size()).arg(folder));
  // Goes through ListViewDropAddFiles, so the found paths are also written to the memo.
  ListViewDropAddFiles(files);
  return true;
}

void TImportActions::ActionImportClearlistExecute() {
  FList.Clear();
  FView.EnableImport(false);
}

void TImportActions::ImportLijstSelectieLegenClick() { FList.RemoveSelected(); }

int TImportActions::SearchReplace1Execute() {
  const std::optional<TFindReplaceTexts> texts = FView.AskFindReplace();
  // No answer from the dialog gives 0; an empty find text also gives 0, inside
  // ReplaceInSelectedCaptions.
  if (!texts) return 0;
  return FList.ReplaceInSelectedCaptions(texts->Find, texts->Replace);
}

// --- Selecting and walking ---------------------------------------------------------------

void TImportActions::ListViewDropClick() {
  // ItemIndex is the topmost selected row and not the current one, so with several rows selected
  // the preview shows the first of them.
  const int index = FList.ItemIndex();
  if (index < 0) {
    ShowStatus(QStringLiteral("Drop Selecie op Itemlijst = nieuwe items / Drop keuze op Versielijst = nieuwe versie"));
    return;
  }
  // Modes 2 and 3 move the drawing cursor to the selected file; mode 1 is served by a click on the
  // drawing grid instead.
  if (FMatchMode == mmFileToTnr) MatchTeknrsToListViewDrop(QStringLiteral("tnr"));
  if (FMatchMode == mmFileToOnderw) MatchTeknrsToListViewDrop(QStringLiteral("onderw"));
  FView.SetPreviewFileName(FList.Filename(index));
}

void TImportActions::ListViewDropSelectItem(int index) {
  if (!FList.ValidIndex(index)) return;
  const TFilelistitem& item = FList.Item(index);
  const QString name = ExtractFileName(item.Filename);
  FView.SetSelTnrText(name);
  // The remembered start and length may come from an earlier, longer name; mid clips them, so
  // start 10 on a 6-character name gives an empty button text.
  FView.SetSelTnrButton(name.mid(FSelTnrStart, FSelTnrLength));
  ShowStatus(item.Filename + QStringLiteral(", ") + FormatShortDate(item.Modified.date()) + QStringLiteral(", ") +
             QString::number(item.Size) + QStringLiteral(" bytes"));
}

void TImportActions::BtnSelTnrClick(const QString& editText, int selStart, int selLength) {
  // The test uses the part remembered before, not the new selection. With start 2 and length 3, an
  // 8-character text (5 < 8) takes the new selection, while a 5-character text (5 == 5) empties
  // the button and keeps the old values.
  if (FSelTnrStart + FSelTnrLength < editText.size()) {
    // Both values are clamped to the text. On a 10-character text, selStart 12 becomes 10, and
    // start 7 with length 9 gets length 3.
    FSelTnrStart = qBound(0, selStart, static_cast<int>(editText.size()));
    FSelTnrLength = qBound(0, selLength, static_cast<int>(editText.size()) - FSelTnrStart);
    FView.SetSelTnrButton(editText.mid(FSelTnrStart, FSelTnrLength));
  } else {
    FView.SetSelTnrButton(QString());
  }
}

void TImportActions::BtnListboxFilesNextClick() {
  const int count = FList.Count();
  const int index = FList.ItemIndex();
  // On the last item or an empty list only the position is shown; an empty list reads 0/0. With
  // nothing selected, index is -1, so "next" selects item 0.
  if (count == 0 || index == count - 1) {
    ShowStatus(QStringLiteral("Einde Importlijst %1/%2").arg(index + 1).arg(count));
    return;
  }
  FList.SelectOnly(index + 1);
  FView.SetPreviewFileName(FList.Filename(index + 1));
  // index + 2 is the 1-based number of the newly selected item.
  ShowStatus(QStringLiteral("Importlijst %1/%2").arg(index + 2).arg(count));
}

void TImportActions::BtnListboxFilesPreviousClick() {
  const int count = FList.Count();
  int index = FList.ItemIndex();
  // With nothing selected, "previous" selects the first item and then stops there with the "Begin"
  // status, reading 1/count.
  if (index < 0 && count > 0) {
    FList.SelectOnly(0);
    index = 0;
  }
  if (index <= 0) {
    ShowStatus(QStringLiteral("Begin Importlijst %1/%2").arg(index + 1).arg(count));
    return;
  }
  FList.SelectOnly(index - 1);
  FView.SetPreviewFileName(FList.Filename(index - 1));
  // index, the position before the step, equals the 1-based number of item index-1.
  ShowStatus(QStringLiteral("Importlijst %1/%2").arg(index).arg(count));
}

bool TImportActions::ListViewDropDblClick(int index) {
  if (!FList.ValidIndex(index)) return false;
  const QString file = FList.Filename(index);
  if (!MayOpenImportFile(file)) {
    ShowMessage(TMsgKind::Warning, RefusedOpenMessage(file));
    return false;
  }
  // The folder test uses LocalPath of the stored name, while both openers receive the stored name
  // itself.
  if (QFileInfo(LocalPath(file)).isDir()) return OpenFolder(file);
  return OpenWithAssociatedProgram(nullptr, file);
}

// --- Matching ----------------------------------------------------------------------------

bool TImportActions::ListviewDropMatchesTeknr(int index, const QString& fieldName) const {
  if (!FList.ValidIndex(index)) return false;
  const QString caption = FList.Item(index).Caption;
  const QString value = FieldText(Tek(), fieldName);
  // Expert users get both compared texts in lower case in the log; the comparison itself is left
  // to CaptionMatches.
  if (IsExpert()) LogLine(QStringLiteral("Search %1 in <%2>").arg(value.toLower(), caption.toLower()));
  return CaptionMatches(caption, value);
}

bool TImportActions::MatchListviewDropToTeknrs(const QString& fieldName) {
  if (FList.IsEmpty()) return false;
  const QString value = FieldText(Tek(), fieldName);
  // Passing ItemIndex lets each call continue past the item that the previous call selected.
  const int found = FindMatchingItem(FList, value, FList.ItemIndex());
  if (found < 0) {
    // The selection stays as it was.
    FView.SetMatchCaption((value + QStringLiteral(" not found.")).toLower());
    return false;
  }
  FList.SelectOnly(found);
  // The caption shows what was compared, in lower case: value "A101" and caption "A101 plan.pdf"
  // give "a101==a101 plan.pdf?".
  FView.SetMatchCaption((value + QStringLiteral("==") + FList.Item(found).Caption + u'?').toLower());
  return true;
}

bool TImportActions::MatchTeknrsToListViewDrop(const QString& fieldName) {
  const int index = FList.ItemIndex();
  if (index < 0) {
    ShowMessage(TMsgKind::Information, QStringLiteral("Please select a file for MatchDrawing"));
    return false;
  }
  TDataset& tek = Tek();
  const QString caption = FList.Item(index).Caption;
  // The search reads rows by field index and does not move the cursor; on an inactive table it
  // gets -1.
  const int row = FindMatchingDrawingRow(tek, tek.Active() ? tek.FieldIndex(fieldName) : -1, caption);
  // One move of the cursor, to the match; nothing moves when there is none.
  if (row >= 0) tek.SetCurrentRow(row);
  // The match is checked again on the row that is now current, so the result follows the field as
  // the cursor shows it.
  const bool matches = row >= 0 && CaptionMatches(caption, FieldText(tek, fieldName));
  if (!matches) ShowStatus(QStringLiteral("geen nieuwe match gevonden"));
  return matches;
}

void TImportActions::ActionMatchDrawingExecute() {
  // The grid's drawing selection is cleared before any mode runs, even when no mode is chosen.
  FView.ClearTekSelection();
  switch (FMatchMode) {
    case mmTnrToFile: MatchListviewDropToTeknrs(QStringLiteral("tnr")); break;
    case mmFileToTnr: MatchTeknrsToListViewDrop(QStringLiteral("tnr")); break;
    case mmFileToOnderw: MatchTeknrsToListViewDrop(QStringLiteral("onderw")); break;
    default: ShowTimedMessage(QStringLiteral("Kies matchsoort")); break;
  }
}

void TImportActions::DBGridTekClick() {
  // In mode 1 the list selection is cleared first, so FindMatchingItem gets -1 instead of the item
  // selected before.
  if (!FList.IsEmpty() && FMatchMode == mmTnrToFile) {
    FList.ClearSelection();
    MatchListviewDropToTeknrs(QStringLiteral("tnr"));
  }
  const bool hasRows = Tek().Active() && !Tek().IsEmpty();
  ShowStatus(hasRows ? QStringLiteral("Item toevoegen: Drop een bestand uit de importlijst / + Item / <Shift+Ins>")
                     : NoAuthorText);
}

// --- New drawings ------------------------------------------------------------------------

QString TImportActions::NewDrawingOptions() { return WithEditableField(DrawingOptions, 3); }

std::optional<TImportActions::TNewPlace> TImportActions::NewDrawingPlace() const {
  TNewPlace place;
  place.prnr = FieldText(FDm.TablePrnr, QStringLiteral("prnr"));
  if (place.prnr.isEmpty()) {
    ShowMessage(TMsgKind::Information, NoProjectText);
    return std::nullopt;
  }
  // The current drawing's values only when the cursor stands on a posted drawing.
  const TDataset& tek = Tek();
  const bool onDrawing = tek.Active() && tek.State() == TDataSetState::dsBrowse && !tek.IsEmpty();
  place.aut = FirstAuthorOf(FView.AuthorBoxText());
  // A box value wins; the current drawing's value is used only when the box gives nothing.
  if (place.aut.isEmpty() && onDrawing) place.aut = FieldText(tek, QStringLiteral("aut"));
  place.fase = FirstPhaseOf(FView.PhaseBoxText());
  if (place.fase.isEmpty() && onDrawing) place.fase = FieldText(tek, QStringLiteral("fase"));
  // Only project and author are required; an empty phase is accepted.
  if (place.aut.isEmpty()) {
    ShowMessage(TMsgKind::Information, NoAuthorText);
    return std::nullopt;
  }
  return place;
}

TAnswer TImportActions::AddImportToKadr() {
  // Captions are collected before any row is added, so the walk works on the selection as it was
  // at the start.
  QStringList captions;
  for (int index : FList.SelectedIndexes()) captions.append(FList.Item(index).Caption);
  // Nothing selected counts as done (Ok), not as cancelled.
  if (captions.isEmpty()) return TAnswer::Ok;
  TDataset& tek = Tek();
  if (!tek.Active()) return TAnswer::Cancel;
  // A pending edit is finished first, so the new rows start from a posted row.
  if (!GuardedCall([&tek] { tek.CheckBrowseMode(); })) return TAnswer::Cancel;
  const std::optional<TNewPlace> place = NewDrawingPlace();
  if (!place) return TAnswer::Cancel;

  for (const QString& caption : std::as_const(captions)) {
    // Example: caption "A101 plan.pdf" gives onderw "A101 plan" and tnr "A101".
    const QString onderw = CaptionWithoutExtension(caption);
    const QString tnr = FirstWord(onderw);
    // The loop is left only by a break after a finished row, or by a return on a cancelled editor
    // or a failed append.
    for (;;) {
      // Every attempt starts on a fresh new row, also after a refused post.
      const bool appended = GuardedCall([&] {
        tek.Append();
        SetFieldText(tek, QStringLiteral("prnr"), place->prnr);
        SetFieldText(tek, QStringLiteral("aut"), place->aut);
        SetFieldText(tek, QStringLiteral("fase"), place->fase);
        SetFieldText(tek, QStringLiteral("onderw"), onderw);
        SetFieldText(tek, QStringLiteral("tnr"), tnr);
      });
      // A failed append ends the whole walk; the rows already posted for earlier captions stay.
      if (!appended) {
        if (tek.Editing()) tek.Cancel();
        return TAnswer::Cancel;
      }
      ShowStatus(QStringLiteral("Tekening gegevens aanpassen..."));
      // A value the row refuses when the editor writes it is a row that cannot be posted:
      // the same message and the editor again, never the end of the walk.
      try {
        if (!FView.EditNewDrawing(QStringLiteral("Nieuw item"), NewDrawingOptions())) {
          if (tek.Editing()) tek.Cancel();
          return TAnswer::Cancel;
        }
        if (!tek.Editing()) break;  // the editor finished the row itself
        tek.Post();
        break;
      } catch (const EAbort&) {
        // A rule refused the row and said why.
      } catch (const std::exception& e) {
        // Any other error is logged in full, while the user sees only the tnr and onderw of the
        // refused row; the same caption is then tried again.
        LogLine(ErrorText(e));
        ShowPlainMessage(FieldText(tek, QStringLiteral("tnr")) + u' ' + FieldText(tek, QStringLiteral("onderw")) +
                         QStringLiteral(" ongeldig"));
      }
      // Reached only after a caught exception: the unposted row is dropped before the next attempt
      // appends a fresh one.
      if (tek.Editing()) tek.Cancel();
    }
  }
  return TAnswer::Ok;
}

TAnswer TImportActions::DropOnTekGrid() {
  ShowStatus(QStringLiteral("Dropped on DBGridTek") + FieldText(Tek(), QStringLiteral("tnr")));
  return AddImportToKadr();
}

bool TImportActions::ActionImportTnrExecute() {
  const int index = FList.ItemIndex();
  if (index < 0) {
    ShowMessage(TMsgKind::Information, QStringLiteral("No file selected"));
    return false;
  }
  // Example: with name "A101 plan", tnr is "A101" and description " plan"; only the first
  // occurrence is removed, ignoring case, and the leading space stays.
  const QString name = ExtractFileBaseName(FList.Filename(index));
  const QString tnr = FirstWord(name);
  QString description = name;
  const qsizetype at = description.indexOf(tnr, 0, Qt::CaseInsensitive);
  // An empty tnr would be found at 0; the isEmpty check keeps the description whole in that case.
  if (!tnr.isEmpty() && at >= 0) description.remove(at, tnr.size());
  // The three parts are logged between bars with a closing "<", so spaces at their ends can be
  // seen.
  LogLine(QStringList{name, tnr, description}.join(u'|') + u'<');

  TDataset& tek = Tek();
  if (!tek.Active()) return false;
  if (!GuardedCall([&tek] { tek.CheckBrowseMode(); })) return false;
  const std::optional<TNewPlace> place = NewDrawingPlace();
  if (!place) return false;
  // No editor runs here; a failed insert has its open row cancelled, and a row inserted without
  // error is left as KadrAddShort left it.
  const bool inserted =
      GuardedCall([&] { KadrAddShort(tek, place->prnr, place->aut, place->fase, tnr, description); });
  if (!inserted && tek.Editing()) tek.Cancel();
  return inserted;
}
