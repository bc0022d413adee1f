#pragma once
// The projects in the main window: the project chooser above the drawings lists every
// register project as "prnr promschr" (MyProjectList); picking one makes it current, and it
// shows the project that became current.
#include "tmainwindowhost.h"

#include <QStringList>

class QComboBox;
class TDataset;

class TProjectsFeature : public TWindowFeature {
public:
  explicit TProjectsFeature(TMainWindowHost& host);

  QString ChooserText() const;
  void SetChooserText(const QString& text);
  const QStringList& MyProjectList() const { return FMyProjectList; }

  void ApplyCommandLine(const QStringList& positional) override;
  void AssignCallbacks() override;
  void WindowDestroying() override { FMyProjectList.clear(); }

private:
  // The chooser's full list, read without moving the project table.
  void PrnrRefill();
  void TablePrnrAfterScroll(TDataset& ds);

  TMainWindowHost& FHost;
  QComboBox* FChooser = nullptr;
  QStringList FMyProjectList;
};
