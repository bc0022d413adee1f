#pragma once
// The scripted user interaction for tests: records every text shown, answers questions from
// a queue, and fails the running test on a question it has no answer for.
#include "userinteraction.h"

#include <QList>
#include <QStringList>
#include <deque>

struct TShown {
  QString Kind;  // "Plain", "Information", "Warning", "Error", "Timed:<ms>", "OkCancel",
                 // "YesNo", "YesNoCancel", "Input", "Folder", "CheckList", "FindReplace"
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
};
