#pragma once
// The commands of the import panel as data: name, caption, hint, shortcuts and the context
// menu entry, so the main window makes its actions and buttons from one table and connects
// only the handlers (TImportActions). Shortcuts are in the portable text form of
// QKeySequence ("Ctrl+Alt+F").
//
// Ctrl+T belongs to the 180-degree PDF rotation alone: in Qt two actions that share a key
// make neither fire, so "Tekeningnummers toevoegen" has no shortcut.
#include <QList>
#include <QString>
#include <QStringList>

struct TImportCommand {
  QString Name;         // the action's or control's name
  QString Caption;      // the action's or button's caption
  QString Hint;         // tool tip; empty for none
  QStringList Shortcuts;  // the action's keys, the first the primary one
  QString MenuCaption;  // the caption of its entry in the list's context menu; empty when none
  bool Button = false;  // a button of the panel (not an action)
};

const QList<TImportCommand>& ImportCommands();
// The command named `name`; EProgramError when there is none.
const TImportCommand& ImportCommand(const QString& name);

// Texts of the panel's controls.
inline const QString ListViewDropHint = QStringLiteral("Drop in hier te importeren documenten");
inline const QString ComboBoxExFollowText = QStringLiteral("Find Match");
inline const QString EditSelTnrHint = QStringLiteral("Selecteer het Tnr-deel van de bestandnaam");
inline const QString EditSelTnrPlaceholder = QStringLiteral("<selecteer Tnr uit bestandsnaam>");
// The match button's own caption (its action's caption is "Zoek Tek").
inline const QString BtnMatchDrawingCaption = QStringLiteral("Match    >|  ");
