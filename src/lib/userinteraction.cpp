#include "userinteraction.h"

namespace {
TUserInteraction* GInteraction = nullptr;
}

TUserInteraction* SetUserInteraction(TUserInteraction* ui) {
  TUserInteraction* previous = GInteraction;
  GInteraction = ui;
  return previous;
}

TUserInteraction* UserInteraction() { return GInteraction; }

void ShowStatus(const QString& text) {
  if (GInteraction) GInteraction->Status(text);
}

void LogLine(const QString& text) {
  if (GInteraction && GInteraction->Expert()) GInteraction->Log(text);
}

void ShowPlainMessage(const QString& text) { ShowMessage(TMsgKind::Plain, text); }

void ShowMessage(TMsgKind kind, const QString& text) {
  if (GInteraction) GInteraction->Message(kind, text);
}

void ShowTimedMessage(const QString& text) {
  if (GInteraction) GInteraction->TimedMessage(text, TimedMessageMs);
}

void ShowTimedNotice(const QString& text) {
  if (GInteraction) GInteraction->TimedMessage(text, TimedNoticeMs);
}

TAnswer AskOkCancel(const QString& text) {
  return GInteraction ? GInteraction->AskOkCancel(text) : TAnswer::Cancel;
}

TAnswer AskYesNo(const QString& text) {
  return GInteraction ? GInteraction->AskYesNo(text) : TAnswer::No;
}

TAnswer AskYesNoCancel(const QString& text) {
  return GInteraction ? GInteraction->AskYesNoCancel(text) : TAnswer::Cancel;
}

bool IsExpert() { return GInteraction && GInteraction->Expert(); }

std::optional<TFindReplaceTexts> AskFindReplace(const QString& caption, const TFindReplaceTexts& start) {
  return GInteraction ? GInteraction->FindReplace(caption, start) : std::nullopt;
}

void CopyToClipboard(const QString& text) {
  if (GInteraction) GInteraction->SetClipboardText(text);
}
