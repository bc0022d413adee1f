#pragma once
// The register in the main window: the columns and pick lists of the three grids, their
// colours and keys, the drawing and revision rules (listening to the data module's moments)
// with the window side they need, the record editor, the revisions navigator and the
// register actions (edit record, fit columns, bring up to date, bulk revision, copy the
// identifier to the last revision, delete a revision).
#include "tmainwindowhost.h"
#include "tmainrulesview.h"
#include "trecordeditorrunner.h"

#include <memory>

class TDatasetFollower;
class TRegisterRules;
class TRevisionFileSide;

class TRegisterFeature : public TWindowFeature {
public:
  // `files` finds, asks about, deletes and copies the documents of drawings and revisions.
  TRegisterFeature(TMainWindowHost& host, TRevisionFileSide& files);
  ~TRegisterFeature() override;
  // The feature's commands, their handlers bound to `self` (run only while it lives).
  static TCommandTable Commands(TRegisterFeature* self);

  TRegisterRules& Rules() const { return *FRules; }
  TRecordEditorRunner& Editor() { return FEditor; }

  // "Passend maken": fits the columns of the grids; false (and a status line) when it failed.
  bool FitGrids();
  // The drawing grid's delete: the standard question, then the delete under the rules.
  void DeleteTekExecute();
  // "Delete Wijziging": the current revision under the revision delete rules.
  void DeleteWijzigingExecute();

  void AssignCallbacks() override;
  void SessionStarted(const QDateTime& start) override;
  void ExpertChanged(bool on) override;
  void WindowResized() override;
  void WindowDestroying() override;
  // Closing with a pending edit or new row: the open cell's text is taken into its row first,
  // then "Wijzigingen opslaan?" (Ja stores, Nee drops, Annuleren stays). A refused value or
  // post keeps the window open with its message.
  bool CloseQuery() override;

private:
  void SetupGrids();
  void WireGrids();
  QWidget* MakeNavigatorWijz();
  void SetDBGridPicklist(TDBGrid* grid, const QString& fieldName);
  void EditDrawingAt(int row);
  // The caption and the record panel follow the project, drawing and revision tables.
  void FollowCurrentRows();
  void CurrentRowsChanged(const TDataset& ds);

  TMainWindowHost& FHost;
  TRecordEditorRunner FEditor;
  TMainRulesView FView;
  std::unique_ptr<TRegisterRules> FRules;
  std::unique_ptr<TDatasetFollower> FFollower;
  bool FCaptionPending = false;
};
