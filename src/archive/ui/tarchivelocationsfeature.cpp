/*
 * Wires the archive locations page. A double click on the locations grid opens the current row's
 * "locatie", and a mouse release on the location panel picks a new folder for it. ResolveLocation
 * decides whether the value is a web address, a folder, a file or refused, and a refused value
 * ends in a message. The picked folder is stored in the form SettingFolderOf gives; a folder it
 * does not know is stored as picked, but only after a Yes.
 */
#include "tarchivelocationsfeature.h"

#include "archivelocation.h"
#include "datamodkadrfd.h"
#include "guardedcall.h"
#include "localpath.h"
#include "shellservices.h"
#include "talerrors.h"
#include "tdbgrid.h"
#include "userinteraction.h"

#include <QDesktopServices>
#include <QEvent>
#include <QLabel>
#include <QPointer>
#include <QUrl>

namespace {

// Turns every mouse release on the panel into a folder pick and consumes it; other events pass on
// unchanged.
class TPanelClick : public QObject {
public:
  TPanelClick(TArchiveLocationsFeature& feature, QObject* parent) : QObject(parent), FFeature(feature) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::MouseButtonRelease) {
      GuardedCall([this] { FFeature.PickLocationFolder(); });
      return true;
    }
    return QObject::eventFilter(watched, event);
  }

private:
  TArchiveLocationsFeature& FFeature;
};

}  // namespace

TArchiveLocationsFeature::TArchiveLocationsFeature(TMainWindowHost& host) : FHost(host) {
  QObject::connect(FHost.LocationsGrid(), &QAbstractItemView::doubleClicked, Context(),
                   [this](const QModelIndex&) { GuardedCall([this] { OpenCurrentLocation(); }); });
  FPanel = FHost.LocationPanel();
  FFilter = new TPanelClick(*this, FPanel);
  FPanel->installEventFilter(FFilter);
}

// FPanel is a QPointer, so once the panel is gone the check fails and no removal is tried on a
// deleted object.
TArchiveLocationsFeature::~TArchiveLocationsFeature() {
  if (FPanel && FFilter) FPanel->removeEventFilter(FFilter);
}

bool TArchiveLocationsFeature::OpenCurrentLocation() {
  TDataset& loc = FHost.Register().TableLoc;
  if (!loc.Active() || loc.CurrentRow() < 0) return false;
  const QString locatie = loc.FieldByName(QStringLiteral("locatie")).AsString();
  const TLocationTarget target = ResolveLocation(locatie);
  switch (target.Kind) {
    case TLocationKind::Web:
      // Strict parsing leaves a malformed address invalid rather than corrected, and the result of
      // openUrl is returned as it is.
      return QDesktopServices::openUrl(QUrl::fromEncoded(target.Target.toLatin1(), QUrl::StrictMode));
    case TLocationKind::Folder:
      return ShellServices().OpenFolder(target.Target);
    case TLocationKind::File:
      return ShellServices().OpenDocument(target.Target);
    case TLocationKind::Refused:
      break;
  }
  ShowPlainMessage(QStringLiteral("Locatie kan niet geopend worden: ") + locatie);
  return false;
}

void TArchiveLocationsFeature::PickLocationFolder() {
  TDataset& loc = FHost.Register().TableLoc;
  if (!loc.Active() || loc.CurrentRow() < 0) return;
  TUserInteraction* ui = UserInteraction();
  if (!ui) return;
  const QString current = loc.FieldByName(QStringLiteral("locatie")).AsString();
  const std::optional<QString> folder = ui->PickFolder(QStringLiteral("Selecteer Locatie"), LocalPath(current));
  // Cancelling the dialog or getting an empty folder stores nothing.
  if (!folder || folder->isEmpty()) return;
  QString stored;
  if (const std::optional<QString> setting = SettingFolderOf(*folder)) {
    stored = *setting;
  } else {
    // A folder outside every drive is not found by the other workstations.
    if (AskYesNo(QStringLiteral("Deze map ligt niet op een netwerkschijf en is op andere werkplekken niet te vinden:\r\n") +
                 *folder + QStringLiteral("\r\nToch opslaan?")) != TAnswer::Yes)
      return;
    stored = *folder;
  }
  // If the post fails, the edit is cancelled so the row keeps its stored value, the error is shown
  // and the panel keeps its old text.
  try {
    loc.Edit();
    loc.FieldByName(QStringLiteral("locatie")).SetAsString(stored);
    loc.Post();
  } catch (const EVrixError& e) {
    if (loc.State() == TDataSetState::dsEdit) loc.Cancel();
    ShowPlainMessage(ErrorText(e));
    return;
  }
  // The panel shows the value as stored, which can differ from the folder the user picked.
  if (FPanel) FPanel->setText(stored);
}
