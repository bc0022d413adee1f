#pragma once
// The projects in the main window: the filtering project chooser above the drawings
// (ComboBoxListPrnr, fed with the register's projects, MyProjectList, and with the office's
// running projects), the "+" button and action "Project toevoegen" that offer the office
// list, and the project added to the register when typing completes to an office project
// that is not in it yet. The chooser shows the project that became current.
#include "tmainwindowhost.h"

#include <QStringList>

class QToolButton;
class TDataset;
class TTalComboboxList;

class TProjectsFeature : public TWindowFeature {
public:
  explicit TProjectsFeature(TMainWindowHost& host);
  // The feature's commands, their handlers bound to `self` (run only while it lives).
  static TCommandTable Commands(TProjectsFeature* self);

  QString ChooserText() const;
  void SetChooserText(const QString& text);
  const QStringList& MyProjectList() const { return FMyProjectList; }

  void ApplyCommandLine(const QStringList& positional) override;
  void AssignCallbacks() override;
  void WindowDestroying() override { FMyProjectList.clear(); }

  // Loads the chooser's full list from the register's projects.
  void PrnrRefill();
  // Loads the chooser's full list from the office's running projects; when that list cannot
  // be read or is empty, the register's projects stay.
  void ProjectsMore();
  // "Project toevoegen": the office list drops down from an empty chooser.
  void ActionProjectAddExecute();
  // "Sync Projectnamen": the selected projects (else the current one) take their names from
  // the office's project list.
  void SyncProjectnamen();

private:
  void ChooserComplete();
  // Return in the chooser: a number typed whole goes to its project; an unknown one is said
  // on the status line and the chooser shows the current project again.
  void ChooserReturn();
  void TablePrnrAfterScroll(TDataset& ds);
  void ShowProjectsPage();

  TMainWindowHost& FHost;
  TTalComboboxList* FChooser = nullptr;
  QToolButton* FButtonAdd = nullptr;
  QStringList FMyProjectList;
};
