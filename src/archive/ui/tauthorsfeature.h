#pragma once
// The authors in the main window: the author box (CmbBoxAut) lists the project's authors and
// author folders when it is entered, and "Maak Auteur" (also a double click on the box)
// creates new authors of the current project with their archive folders: one typed in the
// window "Nieuwe Auteur", or those checked in the office's author list ("authors.txt" beside
// the program). The drawing pop-up's sub-menu "wijzig" changes the number or the author of
// drawings together with their revisions ("Wijzig Tnr", "Wijzig Auteur").
#include "tmainwindowhost.h"

#include <QPointer>
#include <QToolButton>

class QComboBox;
class QToolButton;
class TFormKadrAuteur;

class TAuthorsFeature : public TWindowFeature {
public:
  // `authorBox` is the selection band's author box, which this feature fills and which a
  // double click on makes an author.
  TAuthorsFeature(TMainWindowHost& host, QComboBox& authorBox);
  ~TAuthorsFeature() override;
  // The feature's commands, their handlers bound to `self` (run only while it lives).
  static TCommandTable Commands(TAuthorsFeature* self);

  // The "+" that runs "Maak Auteur", for its place beside the author box.
  QToolButton* CreateAuthorButton() const { return FButton; }

  // "Maak Auteur".
  void ActionCreateAuthorExecute();
  // Rebuilds the author box from the register and the publication tree.
  void RefillAuthorBox();
  TFormKadrAuteur* FormKadrAuteur();
  // "Wijzig Tnr": the current drawing gets another number.
  void ActionWijzigTnrExecute();
  // "Wijzig Auteur": the selected drawings (else the current one) get another author.
  void ActionChangeAutExecute();

private:
  TMainWindowHost& FHost;
  QPointer<QComboBox> FCmbBoxAut;
  QPointer<TFormKadrAuteur> FForm;
  QObject* FFilter = nullptr;
  QPointer<QToolButton> FButton;
};
