/*
 * Holds the version commands as one static table and a lookup by name over it. Each entry gives a
 * name, a caption, a hint, shortcut texts, the places where it appears and a separate button
 * caption. Only ActionImportFile has a button caption, "+ Bestand"; the others leave it empty. The
 * lookup scans the table in order, so the first entry with a matching name wins, and an unknown
 * name throws instead of returning a default.
 */
#include "versioncommands.h"

#include "talerrors.h"

const QList<TVersionCommand>& VersionCommands() {
  using P = TVersionPlace;
  // A function-local static, so the table is built once on the first call, its initialisation is
  // thread-safe under C++11, and the returned reference stays valid for the life of the program.
  static const QList<TVersionCommand> commands{
      {QStringLiteral("ActionImportFile"), QStringLiteral("Importeer Bestand"),
       QStringLiteral("(Extra) Bestand toevoegen aan deze versie"), {QStringLiteral("Ctrl+Alt+B")},
       {P::RevisionButton, P::ImportListMenu}, QStringLiteral("+ Bestand")},
      // The button and the drop on the revision grid; the import list's entry is the next one.
      {QStringLiteral("ActionAddVersionAndImport"), QStringLiteral("+ Versie"),
       QStringLiteral("Nieuwe versie toevoegen en bestand importeren"), {}, {P::RevisionButton}, QString()},
      // As the button, then the import list's selection moves to the next item.
      {QStringLiteral("ActionAddVersionAndImportNext"), QStringLiteral("+ Versie"),
       QStringLiteral("Nieuwe versie toevoegen en bestand importeren"), {QStringLiteral("Ctrl+Alt+V")},
       {P::ImportListMenu}, QString()},
      {QStringLiteral("CopyToImport"), QStringLiteral("Copy to Import"), QStringLiteral("Kopier gevonden bestanden naar import"),
       {}, {P::FoundFilesMenu}, QString()},
      {QStringLiteral("ActionExpertHistoryDelete1file"), QStringLiteral("Wis geselecteerd historiebestand"),
       QStringLiteral("Historie bestanden dienen alleen ter correctie gewist te worden"), {}, {P::FoundFilesExpert},
       QString()},
      {QStringLiteral("ActionHistoryRestoreVersion"), QStringLiteral("Restore Versie"), QString(), {},
       {P::FoundFilesExpert}, QString()},
      {QStringLiteral("ActionVersionFind"), QStringLiteral("Version Find"), QStringLiteral("Zoek wijziging bij huidige tekening"),
       {}, {P::ExpertMenu}, QString()},
      {QStringLiteral("ActionCheck"), QStringLiteral("Check version"), QStringLiteral("Check of tekeningenlijst bijgewerkt is"),
       {}, {P::ExpertMenu}, QString()},
      {QStringLiteral("ActionSaveHistory"), QStringLiteral("SaveHistory"), QStringLiteral("Bewaar de actuele publicaties in Historie"),
       {}, {P::ExpertMenu}, QString()},
  };
  return commands;
}

const TVersionCommand& VersionCommand(const QString& name) {
  for (const TVersionCommand& c : VersionCommands())
    if (c.Name == name) return c;
  // The caller receives a reference, so there is no empty command to hand back; a misspelled name
  // fails here with that name in the message.
  throw EProgramError(QStringLiteral("Geen versieopdracht ") + name);
}
