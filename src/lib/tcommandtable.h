#pragma once
// Commands declared as data. A window feature lists its commands in one table: name, caption,
// hint, keys, menus, the entries and buttons that run a command under their own caption, and
// the handler. The window that hosts the feature makes the QActions from the table and puts
// them into their menus; names, keys and handlers are checked as the table is made, so a
// misspelt menu, a missing handler or a key given twice stops the program at its start
// instead of giving an action that does nothing.
//
// Rows read best with designated initializers; every field but the name and the caption has
// a default:
//   {.Name = "ActionClose", .Caption = "Afsluiten", .Keys = {QKeySequence::Quit},
//    .Menus = {"MenuBestand"}, .Run = [self] { self->Close(); }}
#include <QHash>
#include <QKeySequence>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class QAbstractButton;
class QAction;
class QMenu;
class QObject;
class QWidget;

// A pop-up entry or a button that runs a command under a caption of its own. An entry shows
// the command's last key after its caption; both are enabled while the command is.
struct TCommandTwin {
  QString Name;     // object name of the entry or button: "ActionDropImportTekMenu"
  QString Caption;  // "+ Doc"
  // The pop-up the entry goes into; empty for a button, which its feature makes, places and
  // hands to TCommandActions::Bind.
  QString Menu = {};
  QString Hint = {};  // its own hint; empty: the command's
};

struct TCommand {
  QString Name;     // object name of the action: "ActionExpert"
  QString Caption;  // menu text: "Expert"
  QString Hint = {};  // "short|long": tool tip | status line text; a plain hint gives both
  // The action's keys, all of which work; its menu entries show the first, its twin entries the
  // last. A standard key this platform has no binding for is left out.
  QList<QKeySequence> Keys = {};
  // Object names of the menus that list the action, in order; a leading "-" puts a separator
  // before the action in that menu ("-MenuOpties").
  QStringList Menus = {};
  QList<TCommandTwin> Twins = {};
  bool Checkable = false;
  bool Checked = false;
  bool Visible = true;
  bool Enabled = true;
  // Where the keys work: the whole window by default; a grid's own key stays with the widget
  // that holds the menu (Qt::WidgetWithChildrenShortcut).
  Qt::ShortcutContext KeyContext = Qt::WindowShortcut;
  // Runs on trigger, with the checked state already applied. It runs guarded: the silent
  // abort ends it quietly, any other error is reported, and nothing reaches the toolkit.
  std::function<void()> Run = {};
  // What a command without a handler waits for (the part of the program that will carry it
  // out, not built yet). It is made with its texts, keys and check state, and does nothing
  // else; unless it is checkable it must be disabled. A command has either a handler or this.
  const char* Awaits = nullptr;
};

using TCommandTable = QList<TCommand>;

// Checks `table` as making it does, but for the menus: every command and twin has a name and
// a caption, every command a handler or what it awaits (not both, and awaiting only disabled
// or checkable); no name (of a command or a twin) or key is given twice, nor one of
// `takenNames` or `takenKeys`. A fault is a programming error (EProgramError) naming the
// command.
void CheckCommands(const TCommandTable& table, const QStringList& takenNames = {},
                   const QList<QKeySequence>& takenKeys = {});

// The names (of commands and their twins) and keys a window's tables have made so far; the
// window keeps one and hands it to every MakeCommands, which checks against it and adds to it.
struct TMadeCommands {
  QStringList Names;
  QList<QKeySequence> Keys;
};

// The actions made from one table, found by name, and the buttons that run them.
class TCommandActions {
public:
  // The action named `name`; EProgramError when the table has no such command.
  QAction* Action(const QString& name) const;
  const QList<QAction*>& All() const { return FActions; }
  // Makes `button` the twin its object name names: its caption and hint, a click triggers the
  // command, and it is enabled while the command is. EProgramError when the table declares no
  // button of that name.
  void Bind(QAbstractButton* button) const;

private:
  friend TCommandActions MakeCommands(QWidget*, const TCommandTable&,
                                      const std::function<QMenu*(const QString&)>&, TMadeCommands&, const QObject*);
  struct TButton {
    QAction* Action = nullptr;
    QString Caption;
    QString Hint;
  };
  QList<QAction*> FActions;
  QHash<QString, TButton> FButtons;
};

// Puts a hint on a widget: the tool tip and the text for the status line.
void SetHint(QWidget* widget, const QString& hint);

// Checks `table` (CheckCommands, also against what `made` holds: the window's earlier tables),
// records its names and keys in `made`, makes its
// actions as children of `window` (their window-wide keys work wherever the focus is in it),
// adds each to the menus `menuOf` finds by name with its twin entries, and connects the
// handlers, which run only while `context` lives (the window itself when null). A menu that
// `menuOf` does not know is a programming error (EProgramError).
TCommandActions MakeCommands(QWidget* window, const TCommandTable& table,
                             const std::function<QMenu*(const QString&)>& menuOf, TMadeCommands& made,
                             const QObject* context = nullptr);
