/*
 * Routes the program's free interaction functions to the one TUserInteraction installed with
 * SetUserInteraction and held in a file-level pointer. Each function checks that pointer at call
 * time. Without an interaction, output is dropped, questions answer Cancel or No, dialogs answer
 * empty, and progress is a silent one. LogLine also drops its text unless the expert flag is on.
 */
#include "userinteraction.h"

namespace {
// Not owned here: whoever installs an interaction must keep it alive until another one, or
// nullptr, is installed.
TUserInteraction* GInteraction = nullptr;

// The progress of an interaction that shows none: it counts nothing and is never cancelled.
class TSilentProgress : public TProgress {
public:
  void SetText(const QString&) override {}
  void SetMaximum(int) override {}
  void Step() override {}
  bool Cancelled() override { return false; }
};
}  // namespace

// The base default. An interaction that overrides nothing still returns a progress; the caption
// and maximum are ignored.
std::unique_ptr<TProgress> TUserInteraction::StartProgress(const QString&, int) {
  return std::make_unique<TSilentProgress>();
}

// Returning the previous pointer lets a caller put it back with a second call.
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
  // A yes/no question has no Cancel button, so the answer without an interaction is No.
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

void CopyFilesToClipboard(const QStringList& paths) {
  if (GInteraction) GInteraction->SetClipboardFiles(paths);
}

void CopyImageToClipboard(const QImage& image) {
  if (GInteraction) GInteraction->SetClipboardImage(image);
}

std::optional<QString> AskOpenFile(const TFileDialogSpec& request) {
  const QStringList files = GInteraction ? GInteraction->OpenFiles(request, false) : QStringList();
  // A cancelled dialog gives an empty list and becomes nullopt. Otherwise only the first path is
  // used.
  if (files.isEmpty()) return std::nullopt;
  return files.constFirst();
}

QStringList AskOpenFiles(const TFileDialogSpec& request) {
  return GInteraction ? GInteraction->OpenFiles(request, true) : QStringList();
}

std::optional<QString> AskSaveFile(const TFileDialogSpec& request) {
  return GInteraction ? GInteraction->SaveFile(request) : std::nullopt;
}

std::optional<int> AskChooseOne(const QString& caption, const QString& prompt, const QStringList& items) {
  // An empty list returns before the dialog, so ChooseOne never sees zero items.
  if (!GInteraction || items.isEmpty()) return std::nullopt;
  return GInteraction->ChooseOne(caption, prompt, items);
}

std::unique_ptr<TProgress> StartProgress(const QString& caption, int maximum) {
  if (GInteraction) return GInteraction->StartProgress(caption, maximum);
  // The same silent progress as the base default, so callers may always call Step and Cancelled on
  // the result.
  return std::make_unique<TSilentProgress>();
}
