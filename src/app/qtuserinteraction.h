#pragma once
// The Qt implementation of TUserInteraction: message boxes, questions, input box, folder
// picker, file dialogs, the choice from a list and check list as modal dialogs, the progress
// as a window-modal dialog with Cancel; the status line and the log window of the main
// window through sinks the start sequence connects.
//
// A timed box closes itself by a one-shot timer that belongs to that box: it closes exactly
// the box it was started for, and a timer that fires after its box is gone does nothing.
#include "userinteraction.h"

#include <QPointer>
#include <functional>

class QMessageBox;
class QWidget;
class TFormLog;
class TFormDlgListbox;

class TQtUserInteraction : public TUserInteraction {
public:
  TQtUserInteraction() = default;
  ~TQtUserInteraction() override;

  // Where ShowStatus goes (the main window's status line); unset until the main window exists.
  void SetStatusSink(std::function<void(const QString&)> sink) { FStatusSink = std::move(sink); }
  // The log window; LogLine is dropped while there is none.
  void SetLogWindow(TFormLog* log);
  TFormLog* LogWindow() const;
  // The dialog behind CheckList: made on first use as a child of the dialog parent, and kept.
  TFormDlgListbox* CheckListDialog();
  // Parent of boxes and dialogs when no window of the program is active (the main window).
  void SetDialogParent(QWidget* parent);
  // The parent a box or dialog gets now: the active modal dialog, else the active window,
  // else the one set above.
  QWidget* DialogParent() const;

  // Replaces the duration of every timed box (tests); -1 keeps the caller's duration.
  void SetTimedDurationOverride(int ms) { FTimedOverride = ms; }
  // Unattended runs: every box and question closes itself after `ms` (a question answers as
  // if cancelled) and its text is written to standard error; -1 switches this off.
  void SetCloseMessagesAfter(int ms) { FCloseAfter = ms; }

  void Message(TMsgKind kind, const QString& text) override;
  void TimedMessage(const QString& text, int ms) override;
  TAnswer AskOkCancel(const QString& text) override;
  TAnswer AskYesNo(const QString& text) override;
  TAnswer AskYesNoCancel(const QString& text) override;
  std::optional<QString> InputBox(const QString& caption, const QString& prompt,
                                  const QString& defaultValue) override;
  std::optional<QString> PickFolder(const QString& caption, const QString& startFolder) override;
  std::optional<QVector<bool>> CheckList(const QString& caption, const QString& checkAllCaption,
                                         const QStringList& items,
                                         const QVector<bool>& checked) override;
  std::optional<QVector<bool>> CheckListWithMenu(const QString& caption, const QString& checkAllCaption,
                                                 const QStringList& items, const QVector<bool>& checked,
                                                 const TCheckListExtras& extras) override;
  void SetClipboardText(const QString& text) override;
  void SetClipboardFiles(const QStringList& paths) override;
  void SetClipboardImage(const QImage& image) override;
  QStringList OpenFiles(const TFileDialogSpec& request, bool many) override;
  std::optional<QString> SaveFile(const TFileDialogSpec& request) override;
  std::optional<int> ChooseOne(const QString& caption, const QString& prompt, const QStringList& items) override;
  std::unique_ptr<TProgress> StartProgress(const QString& caption, int maximum) override;
  std::optional<TFindReplaceTexts> FindReplace(const QString& caption, const TFindReplaceTexts& start) override;
  void Status(const QString& text) override;
  void Log(const QString& text) override;

private:
  // Runs `box` modally; when `closeAfterMs` >= 0 a timer owned by the box closes it.
  void RunBox(QMessageBox& box, int closeAfterMs);
  TAnswer Ask(const QString& text, int buttons, TAnswer escape);
  void Echo(const QString& kind, const QString& text) const;
  int AutomationDelay() const { return FCloseAfter; }

  std::function<void(const QString&)> FStatusSink;
  QPointer<TFormLog> FLog;
  QPointer<TFormDlgListbox> FCheckList;
  QPointer<QWidget> FParent;
  int FTimedOverride = -1;
  int FCloseAfter = -1;
};
