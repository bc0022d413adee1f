/*
 * Holds the import panel's commands as one table, built on the first call to ImportCommands and
 * kept for the rest of the run. ImportCommand finds an entry by name in that table. Each entry
 * lists, in order, name, caption, hint, shortcuts, menu caption and whether it is a button.
 */
#include "importcommands.h"

#include "talerrors.h"

const QList<TImportCommand>& ImportCommands() {
  // A function-local static is initialised once, on first use, so the returned references stay
  // valid for the whole run. Four entries have Button true: "<", ">", "+ Regel" and "<Tnr>".
  static const QList<TImportCommand> commands{
      {QStringLiteral("ActionVRIXimport"), QStringLiteral("VRIXport"), QStringLiteral("Importeer Alle files uit MyImportMap"),
       {}, QString(), false},
      {QStringLiteral("ActionMatchDrawing"), QStringLiteral("Zoek Tek"), QStringLiteral("Zoek volgende match"),
       {QStringLiteral("Ctrl+Alt+F")}, QStringLiteral("Find Match"), false},
      {QStringLiteral("BtnListboxFilesPrevious"), QStringLiteral("<"), QStringLiteral("Vorige"), {}, QString(), true},
      {QStringLiteral("BtnListboxFilesNext"), QStringLiteral(">"), QStringLiteral("Volgende"), {}, QString(), true},
      {QStringLiteral("Button9"), QStringLiteral("+ Regel"), QStringLiteral("Import Items|Import Items"), {}, QString(),
       true},
      {QStringLiteral("ActionAddImportToKadr"), QStringLiteral("Tekeningnummers toevoegen"),
       QStringLiteral("Importeer bestanden als Tekeningnummers"), {}, QString(), false},
      {QStringLiteral("ActionDropImportTek"), QStringLiteral("+ Item"),
       QStringLiteral("Importeer uit Droplijst als tekening en ga naar volgende"),
       {QStringLiteral("Ctrl+I"), QStringLiteral("Ctrl+Alt+D")}, QStringLiteral("+ Doc"), false},
      {QStringLiteral("ActionImportTnr"), QStringLiteral("Import TekeningNr"), QStringLiteral("Importeer Tekeningnummer"),
       {}, QStringLiteral("Import TekeningNr"), false},
      {QStringLiteral("ActionImportFiles2Teklijst"), QStringLiteral("Importeer als tekeningenlijst"),
       QStringLiteral("Extract bestandsnamen als tekeningenlijst"), {}, QString(), false},
      {QStringLiteral("ActionImportClearlist"), QStringLiteral("Import Bestandenlijst Legen"), QString(), {},
       QStringLiteral("ImportLijst Legen"), false},
      {QStringLiteral("ImportLijstSelectieLegen"), QStringLiteral("ImportLijst Selectie legen"),
       QStringLiteral("Verwijder selectie uit importlijst"), {}, QStringLiteral("ImportLijst Selectie legen"), false},
      {QStringLiteral("SearchReplace1"), QStringLiteral("Vervang"), QString(), {}, QStringLiteral("Vervang"), false},
      {QStringLiteral("BtnSelTnr"), QStringLiteral("<Tnr>"), QString(), {}, QString(), true},
  };
  return commands;
}

const TImportCommand& ImportCommand(const QString& name) {
  // Linear scan with case-sensitive name comparison; if two entries shared a name, the earlier one
  // would win.
  for (const TImportCommand& c : ImportCommands())
    if (c.Name == name) return c;
  // An unknown name is a programming error, not a user error, so it throws rather than returning
  // an empty entry.
  throw EProgramError(QStringLiteral("Geen importopdracht ") + name);
}
