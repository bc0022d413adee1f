#include "scriptedinteraction.h"

#include <gtest/gtest.h>

namespace {
// Takes the first queued answer. The value is built afresh rather than copied from the queue:
// g++ 12 reports a copied optional<QString> as maybe uninitialised at -O2.
template <typename T>
std::optional<T> TakeFront(std::deque<std::optional<T>>& queue) {
  std::optional<T> result;
  if (queue.front().has_value()) result.emplace(std::move(*queue.front()));
  queue.pop_front();
  return result;
}
}  // namespace

TScriptedInteraction::TScriptedInteraction() { FPrevious = SetUserInteraction(this); }

TScriptedInteraction::~TScriptedInteraction() { SetUserInteraction(FPrevious); }

QStringList TScriptedInteraction::Texts() const {
  QStringList out;
  for (const TShown& s : Shown) out.append(s.Text);
  return out;
}

QStringList TScriptedInteraction::Texts(const QString& kind) const {
  QStringList out;
  for (const TShown& s : Shown)
    if (s.Kind == kind) out.append(s.Text);
  return out;
}

bool TScriptedInteraction::AllAnswersUsed() const {
  return FAnswers.empty() && FInputs.empty() && FFolders.empty() && FCheckLists.empty() &&
         FFindReplaces.empty();
}

void TScriptedInteraction::Message(TMsgKind kind, const QString& text) {
  static const char* names[] = {"Plain", "Information", "Warning", "Error"};
  Shown.append({QString::fromLatin1(names[static_cast<int>(kind)]), text});
}

void TScriptedInteraction::TimedMessage(const QString& text, int ms) {
  Shown.append({QStringLiteral("Timed:%1").arg(ms), text});
}

TAnswer TScriptedInteraction::NextAnswer(const QString& kind, const QString& text, TAnswer fallback) {
  Shown.append({kind, text});
  if (FAnswers.empty()) {
    ADD_FAILURE() << "Unexpected question (" << kind.toStdString() << "): " << text.toStdString();
    return fallback;
  }
  const TAnswer a = FAnswers.front();
  FAnswers.pop_front();
  return a;
}

TAnswer TScriptedInteraction::AskOkCancel(const QString& text) {
  return NextAnswer(QStringLiteral("OkCancel"), text, TAnswer::Cancel);
}

TAnswer TScriptedInteraction::AskYesNo(const QString& text) {
  return NextAnswer(QStringLiteral("YesNo"), text, TAnswer::No);
}

TAnswer TScriptedInteraction::AskYesNoCancel(const QString& text) {
  return NextAnswer(QStringLiteral("YesNoCancel"), text, TAnswer::Cancel);
}

std::optional<QString> TScriptedInteraction::InputBox(const QString& caption, const QString& prompt,
                                                      const QString&) {
  Shown.append({QStringLiteral("Input"), caption + u'|' + prompt});
  if (FInputs.empty()) {
    ADD_FAILURE() << "Unexpected input box: " << prompt.toStdString();
    return std::nullopt;
  }
  return TakeFront(FInputs);
}

std::optional<QString> TScriptedInteraction::PickFolder(const QString& caption,
                                                        const QString& startFolder) {
  Shown.append({QStringLiteral("Folder"), caption + u'|' + startFolder});
  if (FFolders.empty()) {
    ADD_FAILURE() << "Unexpected folder picker starting at " << startFolder.toStdString();
    return std::nullopt;
  }
  return TakeFront(FFolders);
}

std::optional<QVector<bool>> TScriptedInteraction::CheckList(const QString& caption,
                                                             const QString&,
                                                             const QStringList& items,
                                                             const QVector<bool>& checked) {
  Shown.append({QStringLiteral("CheckList"), caption});
  CheckListItems.append(items);
  if (FCheckLists.empty()) {
    ADD_FAILURE() << "Unexpected check list: " << caption.toStdString();
    return std::nullopt;
  }
  std::optional<QVector<bool>> a = TakeFront(FCheckLists);
  if (a && a->isEmpty()) return checked;
  return a;
}

std::optional<TFindReplaceTexts> TScriptedInteraction::FindReplace(const QString& caption, const TFindReplaceTexts&) {
  Shown.append({QStringLiteral("FindReplace"), caption});
  if (FFindReplaces.empty()) {
    ADD_FAILURE() << "Unexpected find-and-replace dialog: " << caption.toStdString();
    return std::nullopt;
  }
  return TakeFront(FFindReplaces);
}
