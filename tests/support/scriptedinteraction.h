#pragma once
// The scripted user interaction for tests: records every text shown, answers questions from
// a queue, and fails the running test on a question it has no answer for.
#include "userinteraction.h"

#include <QImage>
#include <QList>
#include <QStringList>
#include <deque>
#include <memory>

struct TShown {
  QString Kind;  // "Plain", "Information", "Warning", "Error", "Timed:<ms>", "OkCancel",
                 // "YesNo", "YesNoCancel", "Input", "Folder", "CheckList", "FindReplace",
                 // "OpenFile", "OpenFiles", "SaveFile", "ChooseOne", "Progress"
  QString Text;
};

class TScriptedInteraction : public TUserInteraction {
public:
  // Installs itself for the lifetime of the object and restores the previous one after.
  TScriptedInteraction();
  ~TScriptedInteraction() override;

  // Queued answers, consumed in order by the questions and dialogs.
  void Answer(TAnswer answer) { FAnswers.push_back(answer); }
  void AnswerInput(std::optional<QString> text) { FInputs.push_back(std::move(text)); }
  void AnswerFolder(std::optional<QString> folder) { FFolders.push_back(std::move(folder)); }
  // Answers the next check list: std::nullopt = Cancel; otherwise the checked states to return
  // (an empty vector keeps the states proposed by the caller and presses OK).
  void AnswerCheckList(std::optional<QVector<bool>> checked) { FCheckLists.push_back(std::move(checked)); }
  // Answers the next find-and-replace dialog: std::nullopt = Cancel.
  void AnswerFindReplace(std::optional<TFindReplaceTexts> texts) { FFindReplaces.push_back(std::move(texts)); }
  // Answers the next open dialog with the files chosen (none = Cancel).
  void AnswerOpenFiles(const QStringList& files) { FOpenFiles.push_back(files); }
  // Answers the next save dialog with the path chosen (after any overwrite question the
  // dialog asked); std::nullopt = Cancel.
  void AnswerSaveFile(std::optional<QString> path) { FSaveFiles.push_back(std::move(path)); }
  // Answers the next choice from a list with the index of the entry; std::nullopt = Cancel.
  void AnswerChooseOne(std::optional<int> index) { FChoices.push_back(index); }
  // The next progress reports Cancelled once `step` steps are done (0: before the first).
  void CancelProgressAtStep(int step) { FCancelAtStep = step; }

  // Everything shown, in order: boxes, questions (with their text) and dialogs.
  QList<TShown> Shown;
  QStringList Statuses;
  QStringList Logs;
  // The items offered by each check list, in order.
  QList<QStringList> CheckListItems;
  // The extras (pop-up commands, height) of each check list shown with them, in order.
  QList<TCheckListExtras> CheckListExtras;
  // The text last put on the clipboard.
  QString Clipboard;
  // The files and the image last put on the clipboard.
  QStringList ClipboardFiles;
  QImage ClipboardImage;
  // What every file dialog opened with, in order.
  QList<TFileDialogSpec> FileDialogs;
  // The entries offered by each choice from a list, in order.
  QList<QStringList> ChooseOneItems;
  // Of every progress: its caption and each text it showed, in order; the steps reported by
  // all progresses; how many are still open (not yet ended by their operation).
  QStringList ProgressTexts;
  int ProgressSteps = 0;
  int OpenProgresses = 0;

  QStringList Texts() const;            // the texts of Shown
  QStringList Texts(const QString& kind) const;
  bool AllAnswersUsed() const;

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
                                                 const TCheckListExtras& extras) override {
    CheckListExtras.append(extras);
    return CheckList(caption, checkAllCaption, items, checked);
  }
  void SetClipboardText(const QString& text) override { Clipboard = text; }
  void SetClipboardFiles(const QStringList& paths) override { ClipboardFiles = paths; }
  void SetClipboardImage(const QImage& image) override { ClipboardImage = image; }
  QStringList OpenFiles(const TFileDialogSpec& request, bool many) override;
  std::optional<QString> SaveFile(const TFileDialogSpec& request) override;
  std::optional<int> ChooseOne(const QString& caption, const QString& prompt, const QStringList& items) override;
  // The progress records into this interaction: it must end before the interaction does.
  std::unique_ptr<TProgress> StartProgress(const QString& caption, int maximum) override;
  std::optional<TFindReplaceTexts> FindReplace(const QString& caption, const TFindReplaceTexts& start) override;
  void Status(const QString& text) override { Statuses.append(text); }
  void Log(const QString& text) override { Logs.append(text); }

private:
  TAnswer NextAnswer(const QString& kind, const QString& text, TAnswer fallback);
  TUserInteraction* FPrevious = nullptr;
  std::deque<TAnswer> FAnswers;
  std::deque<std::optional<QString>> FInputs;
  std::deque<std::optional<QString>> FFolders;
  std::deque<std::optional<QVector<bool>>> FCheckLists;
  std::deque<std::optional<TFindReplaceTexts>> FFindReplaces;
  std::deque<QStringList> FOpenFiles;
  std::deque<std::optional<QString>> FSaveFiles;
  std::deque<std::optional<int>> FChoices;
  int FCancelAtStep = -1;
};
