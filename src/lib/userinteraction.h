#pragma once
// Every message box, question, input box, folder picker, file dialog, choice from a list,
// check-list dialog, progress, clipboard use, status line text and log line goes through one
// TUserInteraction, installed once at start. The Qt implementation lives in app/; tests
// install a scripted one that records every text and answers questions from a queue.
#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>
#include <memory>
#include <optional>

class QImage;

enum class TMsgKind { Plain, Information, Warning, Error };
enum class TAnswer { Ok, Cancel, Yes, No };

// What the find-and-replace dialog returns on OK.
struct TFindReplaceTexts {
  QString Find;
  QString Replace;
};

// A pop-up command of a check-list dialog: its caption and what it does with the checked
// states of the items at the moment it is chosen.
struct TCheckListCommand {
  QString Caption;
  std::function<void(const QVector<bool>&)> Run;
};

// What a check-list dialog may have beyond its items: pop-up commands, and a height that
// follows the items: min(items, MaxVisibleRows) × item height + ExtraHeight (when
// MaxVisibleRows > 0; else the dialog keeps its own height).
struct TCheckListExtras {
  QList<TCheckListCommand> Commands;
  int MaxVisibleRows = 0;
  int ExtraHeight = 0;
};

// What a file dialog opens with.
struct TFileDialogSpec {
  QString Caption;
  QString Folder;         // the folder it shows first (a local path)
  QString FileName;       // the name it proposes
  QString DefaultSuffix;  // added to a name typed without one ("pdf")
  QStringList Filters;    // "PDF-bestanden (*.pdf)", ...; the first one is chosen
};

// The progress of a long operation, shown while the object lives: the operation sets the
// text and the number of steps, reports each step done and asks after each whether the user
// pressed Cancel; then it stops the whole operation.
class TProgress {
public:
  virtual ~TProgress() = default;
  virtual void SetText(const QString& text) = 0;
  virtual void SetMaximum(int maximum) = 0;
  virtual void Step() = 0;
  virtual bool Cancelled() = 0;
};

// Durations of the self-closing boxes, in milliseconds.
constexpr int TimedMessageMs = 5500;
constexpr int TimedNoticeMs = 1500;

class TUserInteraction {
public:
  virtual ~TUserInteraction() = default;

  // A modal box with an OK button.
  virtual void Message(TMsgKind kind, const QString& text) = 0;
  // A modal box that closes itself after `ms` milliseconds unless expert mode is on.
  virtual void TimedMessage(const QString& text, int ms) = 0;

  // Questions. The answer is one of the buttons offered.
  virtual TAnswer AskOkCancel(const QString& text) = 0;
  virtual TAnswer AskYesNo(const QString& text) = 0;
  virtual TAnswer AskYesNoCancel(const QString& text) = 0;

  // An input box; empty optional when cancelled.
  virtual std::optional<QString> InputBox(const QString& caption, const QString& prompt,
                                          const QString& defaultValue) = 0;
  // A folder picker starting in `startFolder`; empty optional when cancelled.
  virtual std::optional<QString> PickFolder(const QString& caption, const QString& startFolder) = 0;

  // A check-list dialog: every item with a check box, an optional "check all" box (shown when
  // `checkAllCaption` is not empty), buttons OK and Cancel. Returns the checked state of every
  // item on OK, an empty optional on Cancel.
  virtual std::optional<QVector<bool>> CheckList(const QString& caption,
                                                 const QString& checkAllCaption,
                                                 const QStringList& items,
                                                 const QVector<bool>& checked) = 0;

  // The check-list dialog with pop-up commands and a fitted height. An interaction without
  // them shows the plain check list.
  virtual std::optional<QVector<bool>> CheckListWithMenu(const QString& caption, const QString& checkAllCaption,
                                                         const QStringList& items, const QVector<bool>& checked,
                                                         const TCheckListExtras& extras) {
    (void)extras;
    return CheckList(caption, checkAllCaption, items, checked);
  }

  // Puts `text` on the system clipboard.
  virtual void SetClipboardText(const QString& text) = 0;
  // Puts files on the clipboard, for pasting in a file manager or a mail (as URLs), with
  // their paths as text for pasting into text. An interaction without one does nothing.
  virtual void SetClipboardFiles(const QStringList& paths) { (void)paths; }
  // Puts an image on the clipboard. An interaction without one does nothing.
  virtual void SetClipboardImage(const QImage& image) { (void)image; }

  // A dialog to open existing files (several when `many`); the chosen paths, empty when
  // cancelled. An interaction without one answers as if cancelled.
  virtual QStringList OpenFiles(const TFileDialogSpec& request, bool many) {
    (void)request;
    (void)many;
    return {};
  }
  // A dialog to save a file; it asks before a file that exists is replaced. The chosen path,
  // empty when cancelled. An interaction without one answers as if cancelled.
  virtual std::optional<QString> SaveFile(const TFileDialogSpec& request) {
    (void)request;
    return std::nullopt;
  }
  // One entry of `items`, the first one highlighted: its index, empty when cancelled or when
  // there are no items. An interaction without one answers as if cancelled.
  virtual std::optional<int> ChooseOne(const QString& caption, const QString& prompt, const QStringList& items) {
    (void)caption;
    (void)prompt;
    (void)items;
    return std::nullopt;
  }
  // A progress over the window the user works in, which keeps the user out of that window
  // until the progress ends; it has a Cancel button. An interaction without one gives a
  // progress that shows nothing and is never cancelled.
  virtual std::unique_ptr<TProgress> StartProgress(const QString& caption, int maximum);

  // The find-and-replace dialog: a text to find and its replacement, both starting as given;
  // empty optional when cancelled. An interaction without one answers as if cancelled.
  virtual std::optional<TFindReplaceTexts> FindReplace(const QString& caption, const TFindReplaceTexts& start) {
    (void)caption;
    (void)start;
    return std::nullopt;
  }

  // The main window's status line.
  virtual void Status(const QString& text) = 0;
  // One line of the log window (only called while expert mode is on).
  virtual void Log(const QString& text) = 0;

  // The expert flag: a mirror of the expert action's checked state.
  bool Expert() const { return FExpert; }
  virtual void SetExpert(bool on) { FExpert = on; }

private:
  bool FExpert = false;
};

// Installs the interaction used by the free functions below; returns the previous one.
// The caller keeps ownership.
TUserInteraction* SetUserInteraction(TUserInteraction* ui);
TUserInteraction* UserInteraction();

// Free functions every layer uses. Without an installed interaction they do nothing and
// questions answer as if cancelled.
void ShowStatus(const QString& text);
void LogLine(const QString& text);            // dropped unless expert mode is on
void ShowPlainMessage(const QString& text);
void ShowMessage(TMsgKind kind, const QString& text);
void ShowTimedMessage(const QString& text);   // closes itself after 5500 ms unless expert
void ShowTimedNotice(const QString& text);    // closes itself after 1500 ms unless expert
TAnswer AskOkCancel(const QString& text);
TAnswer AskYesNo(const QString& text);
TAnswer AskYesNoCancel(const QString& text);
bool IsExpert();
// Puts `text` on the clipboard (nothing without an interaction).
void CopyToClipboard(const QString& text);
// The find-and-replace dialog; empty when cancelled (or without an interaction).
std::optional<TFindReplaceTexts> AskFindReplace(const QString& caption, const TFindReplaceTexts& start = {});
// Files on the clipboard (as URLs and as text); an image on the clipboard.
void CopyFilesToClipboard(const QStringList& paths);
void CopyImageToClipboard(const QImage& image);
// The file dialogs; empty when cancelled (or without an interaction).
std::optional<QString> AskOpenFile(const TFileDialogSpec& request);
QStringList AskOpenFiles(const TFileDialogSpec& request);
std::optional<QString> AskSaveFile(const TFileDialogSpec& request);
// One entry of a list, the first highlighted: its index; empty when cancelled.
std::optional<int> AskChooseOne(const QString& caption, const QString& prompt, const QStringList& items);
// The progress of a long operation (see TProgress); without an interaction one that shows
// nothing and is never cancelled.
std::unique_ptr<TProgress> StartProgress(const QString& caption, int maximum);
