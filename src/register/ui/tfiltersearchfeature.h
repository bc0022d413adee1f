#pragma once
// Filters and search in the main window: the band above the drawings with the author box,
// the phase box (the phase column's pick list), the drawing number box and the subject box;
// the filter panel with its grid (one column per field of the drawing table) and its switch;
// the filter actions of the drawing pop-up; and "Zoeken", the search window over every
// project, which jumps to the drawing chosen there.
//
// The feature is the window side of the drawing filters (TFilterView): every change of the
// author, phase or number box applies the filter and shows its expression on the status line.
#include "tfilterview.h"
#include "tmainwindowhost.h"
#include "tregisterfilters.h"

#include <QPointer>

class QAction;
class QCheckBox;
class QHBoxLayout;
class QComboBox;
class QLineEdit;
class QTableWidget;
class TFormZoek;
class TProjectsFeature;

class TFilterSearchFeature : public TWindowFeature, public TFilterView {
public:
  // `projects` shows the project the search window jumps to in the project chooser.
  TFilterSearchFeature(TMainWindowHost& host, TProjectsFeature& projects);
  // The feature's commands, their handlers bound to `self` (run only while it lives).
  static TCommandTable Commands(TFilterSearchFeature* self);

  TRegisterFilters& Filters() { return FFilters; }
  // The author box, for the feature that fills it with the project's authors.
  QComboBox& AuthorBox() const { return *FCmbBoxAut; }
  // Puts `widget` right after the author box in the band (the "+" that makes an author).
  void AddBesideAuthorBox(QWidget* widget);
  // The search window: made on its first use, kept for the whole run.
  TFormZoek* FormZoek();

  void ApplyCommandLine(const QStringList& positional) override;
  // The filter grid is built again whenever the drawing table opens.
  void AssignCallbacks() override;
  void SessionStarted(const QDateTime& start) override;
  // The search window outlives the feature by a moment: it must not jump through it then.
  void WindowDestroying() override;

  // TFilterView.
  QString AuthorText() const override;
  QString PhaseText() const override;
  QString TnrText() const override;
  void SetFilterBoxes(const QString& author, const QString& phase, const QString& tnr) override;
  TFilterGrid FilterGrid() const override;
  void SetFilterGrid(const TFilterGrid& grid) override;
  void ShowFilterPanel(bool on) override;
  void SetFilterSwitch(bool checked, const QString& caption) override;
  void SetTekSelection(const QList<TBookmark>& rows) override;

private:
  void BuildBand();
  void MakeCommands();
  // A box changed: the filter of the boxes, its expression on the status line.
  void BoxChanged();
  // "Zoeken": shows the search window.
  void ActionSearchExecute();
  // The search window closed on `key`: go there and show its project in the chooser.
  void Jump(const TZoekKey& key);

  TMainWindowHost& FHost;
  TProjectsFeature& FProjects;
  TRegisterFilters FFilters;
  QComboBox* FCmbBoxAut = nullptr;
  QComboBox* FCmbBoxFase = nullptr;
  QHBoxLayout* FBand = nullptr;
  QLineEdit* FEditTnr = nullptr;
  QLineEdit* FEditSearchOnderw = nullptr;
  QWidget* FPanelFilter = nullptr;
  QTableWidget* FStringGridFilter1 = nullptr;
  QCheckBox* FCheckBoxFilter1 = nullptr;
  QAction* FActionFilterShow = nullptr;
  QAction* FActionFilterSwitch = nullptr;
  QAction* FActionFilterAuthorFase = nullptr;
  QPointer<TFormZoek> FFormZoek;
};
