#pragma once
// The logic of the import panel of the main window: filling the import list (drops, the
// user's import folder), walking through it, matching files with drawings, and turning the
// selected files into new drawing rows. It owns the list (TImportList), works on the data
// module's tables and reaches the window only through TImportView; messages, questions and
// status texts go through TUserInteraction.
//
// Matching never walks the drawing table's cursor row by row: the walks read the table's
// buffered rows and move the cursor once, to the match.
//
// A new drawing row gets the current project, the first author of the author box (else the
// current drawing's author) and the first phase of the phase box (else the current
// drawing's phase); with no author known it is refused with
// "Kies een auteur om een nieuw item te kunnen toevoegen".
#include "timportlist.h"
#include "timportview.h"
#include "userinteraction.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <optional>

class TDataModKADRFD;
class TDataset;

// The match modes of ComboBoxExFollow.
enum TMatchMode { mmOff = 0, mmTnrToFile = 1, mmFileToTnr = 2, mmFileToOnderw = 3 };

class TImportActions {
public:
  TImportActions(TDataModKADRFD& dataModule, TImportView& view);
  TImportActions(const TImportActions&) = delete;
  TImportActions& operator=(const TImportActions&) = delete;

  TImportList& List() { return FList; }
  const TImportList& List() const { return FList; }

  // --- Match mode (ComboBoxExFollow) ----------------------------------------------------
  // The entries of the box and the panel captions, by index 0..3.
  static QStringList MatchModeEntries();
  static QString MatchModeCaption(int mode);
  int MatchMode() const { return FMatchMode; }
  // Changing the mode: sets the panel caption; the match action is enabled for modes 1 to 3.
  void SetMatchMode(int mode);

  // --- Filling the list -----------------------------------------------------------------
  // ListViewDropAdd1File and ListViewDropAddFiles (the latter writes "Import Files:" and each
  // path to the memo first).
  bool ListViewDropAdd1File(const QString& path);
  int ListViewDropAddFiles(const QStringList& paths);
  QString ListViewDropFilename(int index) const { return FList.Filename(index); }
  QString ListViewDropItemDir(int index) const { return FList.ItemDir(index); }
  // Files dropped on the window or on the list: "Start dropped", every local file or folder
  // added, then the last dropped path on the status line. URLs that are no local files are
  // not added; they are named in one message.
  int FormDropFiles(const QList<QUrl>& urls);
  // ActionVRIXimport ("VRIXport"): fills the list from the user's import folder. A missing
  // folder is reported and a folder is asked for; cancelling that stops with the list as it
  // was. Returns whether the list was filled.
  bool ActionVRIXimportExecute();
  // ActionImportClearlist and "ImportLijst Selectie legen".
  void ActionImportClearlistExecute();
  void ImportLijstSelectieLegenClick();
  // "Vervang": after the find-and-replace dialog, replaces the find text in the captions of
  // the selected items, ignoring case. Returns the number of captions changed.
  int SearchReplace1Execute();

  // --- Selecting and walking ------------------------------------------------------------
  // A click in the list: with nothing selected a hint on the status line; else in modes 2
  // and 3 the drawing for the selected file, and its file goes to the preview's field.
  void ListViewDropClick();
  // Selecting item `index` (also when the logic selects one): its name into EditSelTnr, the
  // remembered part of it on BtnSelTnr, file, date and size on the status line.
  void ListViewDropSelectItem(int index);
  // BtnSelTnr: remembers the selection of EditSelTnr (`editText`, `selStart`, `selLength`)
  // and shows it, while the remembered part lies inside the text; otherwise empties the button.
  void BtnSelTnrClick(const QString& editText, int selStart, int selLength);
  int SelTnrStart() const { return FSelTnrStart; }
  int SelTnrLength() const { return FSelTnrLength; }
  // ">" and "<".
  void BtnListboxFilesNextClick();
  void BtnListboxFilesPreviousClick();
  // A double click: opens the item's file or folder with its program; programs, launchers and
  // scripts are refused with a message. Returns whether it was opened.
  bool ListViewDropDblClick(int index);

  // --- Matching -------------------------------------------------------------------------
  // Whether item `index` holds the value of field `fieldName` of the current drawing.
  bool ListviewDropMatchesTeknr(int index, const QString& fieldName) const;
  // Mode 1: selects the next item (after the selected one, wrapping) that holds the current
  // drawing's field. Returns whether one was found.
  bool MatchListviewDropToTeknrs(const QString& fieldName);
  // Modes 2 and 3: moves to the next drawing (after the current one, wrapping) whose field
  // occurs in the selected item's caption. Returns whether the drawing now current matches.
  bool MatchTeknrsToListViewDrop(const QString& fieldName);
  // ActionMatchDrawing ("Zoek Tek").
  void ActionMatchDrawingExecute();
  // The import list's part of a click on the drawing grid.
  void DBGridTekClick();

  // --- New drawings ---------------------------------------------------------------------
  // New drawing rows from the selected items (Button9 "+ Regel", ActionDropImportTek,
  // ActionAddImportToKadr). Returns the last answer of the record editor (Ok when nothing was
  // selected); Cancel also when the new row was refused.
  TAnswer AddImportToKadr();
  // Items dropped on the drawing grid.
  TAnswer DropOnTekGrid();
  // ActionImportTnr ("Import TekeningNr"): one drawing row from the selected file, left open
  // for editing. Returns whether the row was inserted.
  bool ActionImportTnrExecute();

  // The options of the record editor for a new drawing: project and author fixed, the phase,
  // the number and the descriptive fields editable.
  static QString NewDrawingOptions();

private:
  struct TNewPlace {
    QString prnr, aut, fase;
  };
  // Where a new drawing row goes; empty after the refusal message.
  std::optional<TNewPlace> NewDrawingPlace() const;
  TDataset& Tek() const;
  void ListChanged();

  TDataModKADRFD& FDm;
  TImportView& FView;
  TImportList FList;
  int FMatchMode = mmOff;
  int FSelTnrStart = 0;
  int FSelTnrLength = 0;
};

// The first author code of an author box text ("ABC1,XYZ2" -> "ABC1") and the first phase of a
// phase box text ("04 Voorontwerp (VO) " -> "04", "04,05" -> "04").
QString FirstAuthorOf(const QString& authorBoxText);
QString FirstPhaseOf(const QString& phaseBoxText);
// A caption without its extension ("A101 plan.pdf" -> "A101 plan").
QString CaptionWithoutExtension(const QString& caption);
