/*
 * Hosts the author commands of the main window: creating authors with their archive folders, and
 * changing the author or drawing number of drawings. An event filter on the author combo box
 * refills its list from the register on focus, and turns a double click into "Maak Auteur". The
 * key-change commands read drawing keys from the table buffer and call the key-change operations
 * on the register connection. They then refresh the drawing table and move it back onto the
 * changed drawing.
 */
#include "tauthorsfeature.h"

#include "authordircache.h"
#include "authors.h"
#include "keychange.h"
#include "tdbgrid.h"
#include "archivedirs.h"
#include "datamodkadrfd.h"
#include "guardedcall.h"
#include "tallocations.h"
#include "taltext.h"
#include "tinifile.h"
#include "tformkadrauteur.h"
#include "tvrixsession.h"
#include "userinteraction.h"

#include <QComboBox>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QSignalBlocker>
#include <QToolButton>

namespace {

// Entering the author box refills it; a double click on it creates an author.
class TAuthorBoxFilter : public QObject {
public:
  TAuthorBoxFilter(TAuthorsFeature& feature, QObject* parent) : QObject(parent), FFeature(feature) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    // The refill runs guarded, but the event still passes on, so the box gets the focus as usual.
    if (event->type() == QEvent::FocusIn) GuardedCall([this] { FFeature.RefillAuthorBox(); });
    if (event->type() == QEvent::MouseButtonDblClick) {
      // Not wrapped here because ActionCreateAuthorExecute guards its own work. The event is
      // consumed, so the box itself does nothing with the double click.
      FFeature.ActionCreateAuthorExecute();
      return true;
    }
    return QObject::eventFilter(watched, event);
  }

private:
  TAuthorsFeature& FFeature;
};

// The office's author list, decoded as the settings files are: older lists were written on
// Windows in its code page.
QStringList ReadAuthorsFile() {
  // The list lies beside the program file. A missing or unreadable file gives an empty list, and
  // then the check list has no rows.
  QFile file(QFileInfo(ProgramFilePath()).absolutePath() + QStringLiteral("/authors.txt"));
  if (!file.open(QIODevice::ReadOnly)) return {};
  QStringList lines;
  for (const QString& line : TIniFile::DecodeSettingsText(file.readAll()).split(u'\n')) {
    const QString trimmed = line.trimmed();
    if (!trimmed.isEmpty()) lines.append(trimmed);
  }
  return lines;
}

// The author check list: up to 40 rows high, with a pop-up that copies the checked lines.
TCheckListExtras ThemeCheckExtras(const QStringList& lines) {
  TCheckListExtras extras;
  extras.MaxVisibleRows = 40;
  extras.ExtraHeight = 122;
  extras.Commands.append({QStringLiteral("Kopieer geselecteerde thema's"),
                          [lines](const QVector<bool>& checked) { CopyToClipboard(CheckedThemesText(lines, checked)); }});
  return extras;
}

}  // namespace

TAuthorsFeature::TAuthorsFeature(TMainWindowHost& host, QComboBox& authorBox) : FHost(host), FCmbBoxAut(&authorBox) {
  FFilter = new TAuthorBoxFilter(*this, FCmbBoxAut);
  FCmbBoxAut->installEventFilter(FFilter);
  // The line edit of an editable box gets the filter too, because clicks and focus on its text
  // part reach the line edit rather than the box.
  if (FCmbBoxAut->lineEdit()) FCmbBoxAut->lineEdit()->installEventFilter(FFilter);
  // The drawing pop-up's sub-menu "wijzig" holds the key changes.
  QMenu* sub = FHost.Menu(QStringLiteral("PopupMenuTek"))->addMenu(QStringLiteral("wijzig"));
  sub->setObjectName(QStringLiteral("PopupMenuTekWijzig"));
  // The sub-menu is named and registered before AddCommands runs, and AddCommands places the
  // key-change commands under "PopupMenuTekWijzig".
  FHost.AddMenu(sub);
  const TCommandActions made = FHost.AddCommands(Commands(this), Context());
  // The "+" beside the author box runs "Maak Auteur"; appfeatures.cpp puts it there.
  FButton = new QToolButton(FCmbBoxAut->parentWidget());
  FButton->setObjectName(QStringLiteral("ButtonCreateAuthor"));
  // The button takes the object name of the command's "ButtonCreateAuthor" twin before Bind ties
  // the made commands to it.
  made.Bind(FButton);
}

TCommandTable TAuthorsFeature::Commands(TAuthorsFeature* self) {
  return {
      {.Name = "ActionCreateAuthor", .Caption = "Maak Auteur", .Hint = "Maak een nieuwe auteur met zijn archiefmappen",
       .Menus = {"MenuOnderhoud"}, .Twins = {{.Name = "ButtonCreateAuthor", .Caption = "+"}},
       .Run = [self] { self->ActionCreateAuthorExecute(); }},
      {.Name = "ActionChangeAut", .Caption = "Wijzig Auteur",
       .Hint = "De auteur van de gekozen tekeningen en hun revisies wijzigen", .Menus = {"PopupMenuTekWijzig"},
       .Run = [self] { self->ActionChangeAutExecute(); }},
      {.Name = "ActionWijzigTnr", .Caption = "Wijzig Tnr",
       .Hint = "Het nummer van de tekening, haar revisies en publicatiebestanden wijzigen",
       .Menus = {"PopupMenuTekWijzig"}, .Run = [self] { self->ActionWijzigTnrExecute(); }},
  };
}

TAuthorsFeature::~TAuthorsFeature() {
  if (FCmbBoxAut && FFilter) {
    FCmbBoxAut->removeEventFilter(FFilter);
    if (FCmbBoxAut->lineEdit()) FCmbBoxAut->lineEdit()->removeEventFilter(FFilter);
  }
}

TFormKadrAuteur* TAuthorsFeature::FormKadrAuteur() {
  // Made on first use with the host window and kept, so later calls reuse the same form.
  if (!FForm) FForm = new TFormKadrAuteur(FHost.HostWindow());
  return FForm;
}

void TAuthorsFeature::RefillAuthorBox() {
  TDataModKADRFD& dm = FHost.Register();
  // Without a current project there is nothing to list, and the box keeps its items.
  if (!FCmbBoxAut || !dm.TablePrnr.Active() || dm.TablePrnr.CurrentRow() < 0) return;
  const QString prnr = dm.TablePrnr.FieldByName(QStringLiteral("prnr")).AsString();
  const QString fase = dm.TableTek.Active() && dm.TableTek.CurrentRow() >= 0
                           ? dm.TableTek.FieldByName(QStringLiteral("fase")).AsString()
                           : QString();
  const QStringList authors = GetAutList(dm.MyConnection1, prnr, fase);
  // The text stays: refilling the list does not change the drawing filter.
  const QString text = FCmbBoxAut->currentText();
  // Signals are blocked, so clearing and refilling do not count as a choice by the user. Index -1
  // plus the saved text restores what was typed, instead of selecting the first author.
  const QSignalBlocker block(FCmbBoxAut);
  FCmbBoxAut->clear();
  FCmbBoxAut->addItems(authors);
  FCmbBoxAut->setCurrentIndex(-1);
  FCmbBoxAut->setEditText(text);
}

void TAuthorsFeature::ActionCreateAuthorExecute() {
  GuardedCall([this] {
    TDataModKADRFD& dm = FHost.Register();
    if (!dm.TablePrnr.Active() || dm.TablePrnr.CurrentRow() < 0) return;
    const QString prnr = dm.TablePrnr.FieldByName(QStringLiteral("prnr")).AsString();
    // The register keys every drawing row by its phase: the new author's row takes the phase
    // the user works in (the current drawing's).
    const QString fase = dm.TableTek.Active() && dm.TableTek.CurrentRow() >= 0
                             ? dm.TableTek.FieldByName(QStringLiteral("fase")).AsString()
                             : QString();
    const QStringList lines = ReadAuthorsFile();
    const TVrixSession& s = ThisSession();
    LogLine(s.PublicationPreLocation);
    LogLine(prnr);
    LogLine(SessionAuthorDirCache().Find(s.PublicationPreLocation, prnr, QString(), QString(), QString()));
    LogLine(s.PublicationPostLocation);
    QVector<bool> checked;
    checked.reserve(lines.size());
    // Each line starts checked when that author's folders already exist for the project.
    for (const QString& line : lines) checked.append(AuthorFoldersExist(prnr, line));

    const std::optional<QString> typed = FormKadrAuteur()->Execute(lines);
    if (!typed) return;  // Cancel: nothing is created
    // A typed text creates one author, but only when the code FirstWord takes from it has four or
    // more characters. A shorter code is reported with the text and the code. Empty text goes on
    // to the check list.
    if (!typed->isEmpty()) {
      const QString code = FirstWord(*typed);
      if (code.size() >= 4) CreateAuthor(dm.TableTek, prnr, *typed, fase);
      else ShowPlainMessage(*typed + QStringLiteral(": lengte ID<4 (") + code + u')');
      return;
    }
    TUserInteraction* ui = UserInteraction();
    const std::optional<QVector<bool>> chosen =
        ui ? ui->CheckListWithMenu(QStringLiteral("Auteurs selecteren"), QStringLiteral("Alle (de) selecteren"), lines,
                                   checked, ThemeCheckExtras(lines))
           : std::nullopt;
    if (!chosen) return;  // Cancel: nothing is created
    // Both bounds are checked, so an answer list shorter or longer than the lines creates authors
    // only for lines that have an answer.
    for (qsizetype i = 0; i < lines.size() && i < chosen->size(); ++i)
      if (chosen->at(i)) CreateAuthor(dm.TableTek, prnr, lines.at(i), fase);
  });
  // Runs after the guarded block whichever way it returned, Cancel included, so the list shows any
  // authors just created.
  RefillAuthorBox();
}

namespace {

TDrawingKey KeyAt(TDataset& tek, int row) {
  // Each field is read from the buffer at `row` by column index, without moving the current row.
  const auto text = [&](const char* field) { return tek.TextAt(row, tek.FieldIndex(QString::fromLatin1(field))); };
  return {text("prnr"), text("aut"), text("fase"), text("tnr")};
}

// Puts the drawing table back on the drawing with `key` after the register changed under it.
void ShowDrawing(TDataset& tek, const TDrawingKey& key) {
  // Refresh comes first so that Locate searches the register as it is after the change. The
  // project is not part of the search.
  tek.Refresh();
  tek.Locate(QStringLiteral("aut;fase;tnr"), {key.Aut, key.Fase, key.Tnr});
}

}  // namespace

void TAuthorsFeature::ActionWijzigTnrExecute() {
  TDataset& tek = FHost.Register().TableTek;
  if (!tek.Active() || tek.CurrentRow() < 0) return;
  // A pending edit is settled first, so the key read next is the stored one.
  tek.CheckBrowseMode();
  const TDrawingKey key = KeyAt(tek, tek.CurrentRow());
  TUserInteraction* ui = UserInteraction();
  const std::optional<QString> answer =
      ui ? ui->InputBox(QStringLiteral("Bladnummer wijzigen"), QStringLiteral("tnr"), key.Tnr) : std::nullopt;
  if (!answer) return;  // Cancel changes nothing
  const TKeyChangeResult result = ChangeDrawingNumber(FHost.Register().MyConnection1, key, *answer);
  // When nothing changed, the table and the found-files pane are left as they were.
  if (!result.Changed) return;
  // The table is moved to the drawing under the trimmed answer, and the renamed files are listed
  // in the found-files pane.
  ShowDrawing(tek, {key.Prnr, key.Aut, key.Fase, answer->trimmed()});
  FHost.ShowFoundFiles(result.Renamed, TFoundFilesSource::Publication);
}

void TAuthorsFeature::ActionChangeAutExecute() {
  TDataset& tek = FHost.Register().TableTek;
  if (!tek.Active() || tek.CurrentRow() < 0) return;
  tek.CheckBrowseMode();
  const TDrawingKey current = KeyAt(tek, tek.CurrentRow());
  TUserInteraction* ui = UserInteraction();
  const std::optional<QString> answer =
      ui ? ui->InputBox(QStringLiteral("Auteur wijzigen"), QStringLiteral("Auteur"), current.Aut) : std::nullopt;
  if (!answer || answer->trimmed().isEmpty()) return;  // Cancel or no author changes nothing
  // The selected drawings that are still there (else the current one), read from the buffer.
  QList<TDrawingKey> keys;
  const QList<TBookmark> selected = FHost.Grid(TRulesGrid::Drawings)->SelectedRows();
  // Keys come in buffer order, not selection order, and selected drawings missing from the buffer
  // are dropped.
  for (int row = 0; row < tek.RowCount(); ++row) {
    const QVariantList rowKey = tek.BookmarkAt(row).Key;
    for (const TBookmark& bm : selected)
      if (bm.Key == rowKey) keys.append(KeyAt(tek, row));
  }
  // Only an empty selection falls back to the current drawing. A selection whose rows have all
  // gone leaves no keys, so nothing changes.
  if (selected.isEmpty()) keys.append(current);
  QStringList leftBehind;
  bool changed = false;
  for (const TDrawingKey& key : keys) {
    const TKeyChangeResult result = ChangeDrawingAuthor(FHost.Register().MyConnection1, key, *answer);
    // Every drawing is tried even when an earlier one changed nothing, and the files left behind
    // are gathered over all of them.
    changed = changed || result.Changed;
    leftBehind += result.LeftBehind;
  }
  if (!changed) return;
  FHost.Grid(TRulesGrid::Drawings)->ClearSelectedRows();
  ShowDrawing(tek, {current.Prnr, answer->trimmed(), current.Fase, current.Tnr});
  if (!leftBehind.isEmpty())
    ShowPlainMessage(QStringLiteral("Deze bestanden blijven in de map van de vorige auteur:\r\n") +
                     leftBehind.join(QStringLiteral("\r\n")));
}
