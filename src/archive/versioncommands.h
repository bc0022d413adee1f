#pragma once
// The commands of the version operations as data: name, caption, hint, shortcuts and where
// they appear, so the main window makes its actions, buttons and menu entries from one table
// and connects only the handlers (TVersionActions). Shortcuts are in the portable text form of
// QKeySequence.
#include <QList>
#include <QString>
#include <QStringList>

// Where a command appears in the main window.
enum class TVersionPlace {
  RevisionButton,    // a button beside the revision grid
  ImportListMenu,    // the import list's context menu
  FoundFilesMenu,    // the found-files list's context menu
  FoundFilesExpert,  // the "Expert" sub-menu of the found-files list's context menu
  ExpertMenu         // the main window's expert menu
};

struct TVersionCommand {
  QString Name;           // the action's name
  QString Caption;        // the action's caption
  QString Hint;           // tool tip; empty for none
  QStringList Shortcuts;  // the action's keys, the first the primary one
  QList<TVersionPlace> Places;
  QString ButtonCaption;  // the caption of its button or menu entry when it differs
};

const QList<TVersionCommand>& VersionCommands();
// The command named `name`; EProgramError when there is none.
const TVersionCommand& VersionCommand(const QString& name);

// The found-files list (ListBoxOpen) and its expert sub-menu.
inline const QString ListBoxOpenHint = QStringLiteral("De gevonden wijzigingen");
inline const QString FoundFilesExpertMenuCaption = QStringLiteral("Expert");
