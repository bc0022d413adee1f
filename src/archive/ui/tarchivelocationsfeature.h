#pragma once
// The archive locations page ("Archieflocaties"): a double click on a location opens it (a
// web address in the browser, a folder or file of the drive with the shell); a click on the
// panel below the list picks a folder for the current location and stores it in the form the
// Windows workstations read.
#include "tmainwindowhost.h"

#include <QPointer>

class QLabel;

class TArchiveLocationsFeature : public TWindowFeature {
public:
  explicit TArchiveLocationsFeature(TMainWindowHost& host);
  ~TArchiveLocationsFeature() override;

  // Opens the current location; false when there is none or it was refused.
  bool OpenCurrentLocation();
  // Picks a folder for the current location.
  void PickLocationFolder();

private:
  TMainWindowHost& FHost;
  QObject* FFilter = nullptr;
  QPointer<QLabel> FPanel;
};
