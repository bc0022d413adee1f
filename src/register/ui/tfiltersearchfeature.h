#pragma once
// Filters and search in the main window: the band above the drawings with the author box,
// the phase box (the phase column's pick list), the drawing number box and the subject box,
// and the filter panel with its grid (one column per field of the drawing table).
#include "tmainwindowhost.h"

class QComboBox;
class QLineEdit;
class QTableWidget;

class TFilterSearchFeature : public TWindowFeature {
public:
  explicit TFilterSearchFeature(TMainWindowHost& host);

  void ApplyCommandLine(const QStringList& positional) override;
  void SessionStarted(const QDateTime& start) override;

private:
  TMainWindowHost& FHost;
  QComboBox* FCmbBoxAut = nullptr;
  QComboBox* FCmbBoxFase = nullptr;
  QLineEdit* FEditTnr = nullptr;
  QTableWidget* FStringGridFilter1 = nullptr;
};
