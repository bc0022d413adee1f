#pragma once
// The caption of the main window: what is current in the register, and the caption right
// after start.
#include <QString>

class TDataset;

// The pieces of the window caption; a piece is left out when its row is not current.
struct TCaptionParts {
  bool HasProject = false;
  QString Prnr, Promschr;
  bool HasDrawing = false;
  QString Tnr, Onderw;
  bool HasRevision = false;
  QString Wijz, Wijzdat;
};
// "VRIXversie" + ": prnr promschr" + ", BLAD :tnr onderw" + " ,WIJZIGING :wijz dd:wijzdat".
QString BuildCaption(const TCaptionParts& parts);
// The caption of the current rows of the project, drawing and revision tables.
QString RegisterCaption(const TDataset& prnr, const TDataset& tek, const TDataset& wijz);
// The caption right after start: "VRIXversie >" + the project chooser text.
QString StartCaption(const QString& chooserText);
