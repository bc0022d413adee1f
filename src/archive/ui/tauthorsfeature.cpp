#include "tauthorsfeature.h"

#include "authors.h"
#include "archivedirs.h"
#include "datamodkadrfd.h"
#include "guardedcall.h"
#include "tallocations.h"
#include "taltext.h"
#include "tformkadrauteur.h"
#include "tvrixsession.h"
#include "userinteraction.h"

#include <QComboBox>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QSignalBlocker>

namespace {

// Entering the author box refills it; a double click on it creates an author.
class TAuthorBoxFilter : public QObject {
public:
  TAuthorBoxFilter(TAuthorsFeature& feature, QObject* parent) : QObject(parent), FFeature(feature) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::FocusIn) GuardedCall([this] { FFeature.RefillAuthorBox(); });
    if (event->type() == QEvent::MouseButtonDblClick) {
      FFeature.ActionCreateAuthorExecute();
      return true;
    }
    return QObject::eventFilter(watched, event);
  }

private:
  TAuthorsFeature& FFeature;
};

QStringList ReadAuthorsFile() {
  QFile file(QFileInfo(ProgramFilePath()).absolutePath() + QStringLiteral("/authors.txt"));
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return {};
  QStringList lines;
  for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n')) {
    const QString trimmed = line.trimmed();
    if (!trimmed.isEmpty()) lines.append(trimmed);
  }
  return lines;
}

}  // namespace

TAuthorsFeature::TAuthorsFeature(TMainWindowHost& host) : FHost(host) {
  FCmbBoxAut = FHost.HostWindow()->findChild<QComboBox*>(QStringLiteral("CmbBoxAut"));
  if (FCmbBoxAut) {
    FFilter = new TAuthorBoxFilter(*this, FCmbBoxAut);
    FCmbBoxAut->installEventFilter(FFilter);
    if (FCmbBoxAut->lineEdit()) FCmbBoxAut->lineEdit()->installEventFilter(FFilter);
  }
  FHost.AddActions({{QStringLiteral("ActionCreateAuthor"), QStringLiteral("Maak Auteur"),
                     QStringLiteral("Maak een nieuwe auteur met zijn archiefmappen"), {},
                     {QStringLiteral("MenuOnderhoud")}, [this] { ActionCreateAuthorExecute(); }}},
                   Context());
}

TAuthorsFeature::~TAuthorsFeature() {
  if (FCmbBoxAut && FFilter) {
    FCmbBoxAut->removeEventFilter(FFilter);
    if (FCmbBoxAut->lineEdit()) FCmbBoxAut->lineEdit()->removeEventFilter(FFilter);
  }
}

TFormKadrAuteur* TAuthorsFeature::FormKadrAuteur() {
  if (!FForm) FForm = new TFormKadrAuteur(FHost.HostWindow());
  return FForm;
}

void TAuthorsFeature::RefillAuthorBox() {
  TDataModKADRFD& dm = FHost.Register();
  if (!FCmbBoxAut || !dm.TablePrnr.Active() || dm.TablePrnr.CurrentRow() < 0) return;
  const QString prnr = dm.TablePrnr.FieldByName(QStringLiteral("prnr")).AsString();
  const QString fase = dm.TableTek.Active() && dm.TableTek.CurrentRow() >= 0
                           ? dm.TableTek.FieldByName(QStringLiteral("fase")).AsString()
                           : QString();
  const QStringList authors = GetAutList(dm.MyConnection1, prnr, fase);
  // The text stays: refilling the list does not change the drawing filter.
  const QString text = FCmbBoxAut->currentText();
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
    LogLine(FindAuthorDir(s.PublicationPreLocation, prnr, QString(), QString(), QString()));
    LogLine(s.PublicationPostLocation);
    QVector<bool> checked;
    checked.reserve(lines.size());
    for (const QString& line : lines) checked.append(AuthorFoldersExist(prnr, line));

    const std::optional<QString> typed = FormKadrAuteur()->Execute(lines);
    if (!typed) return;  // Cancel: nothing is created
    if (!typed->isEmpty()) {
      const QString code = FirstWord(*typed);
      if (code.size() >= 4) CreateAuthor(dm.TableTek, prnr, *typed, fase);
      else ShowPlainMessage(*typed + QStringLiteral(": lengte ID<4 (") + code + u')');
      return;
    }
    TUserInteraction* ui = UserInteraction();
    const std::optional<QVector<bool>> chosen =
        ui ? ui->CheckList(QStringLiteral("Auteurs selecteren"), QStringLiteral("Alle (de) selecteren"), lines, checked)
           : std::nullopt;
    if (!chosen) return;  // Cancel: nothing is created
    for (qsizetype i = 0; i < lines.size() && i < chosen->size(); ++i)
      if (chosen->at(i)) CreateAuthor(dm.TableTek, prnr, lines.at(i), fase);
  });
  RefillAuthorBox();
}
