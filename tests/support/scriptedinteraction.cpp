/*
 * Stands in for the user during tests. Each dialog call first records what it showed in Shown,
 * then takes the next answer from its own queue, one queue per kind of dialog. When that queue is
 * empty, the call fails the running test through gtest and returns a cancel-like value. Answers
 * are queued before the code under test runs and are consumed strictly in order. The constructor
 * installs the object as the global interaction and the destructor puts the previous one back.
 * Progress objects write into the same instance and count themselves in OpenProgresses.
 */
#include "scriptedinteraction.h"

#include <gtest/gtest.h>
#include <utility>

namespace {
// Takes the first queued answer. The value is built afresh rather than copied from the queue:
// g++ 12 reports a copied optional<QString> as maybe uninitialised at -O2.
template <typename T>
std::optional<T> TakeFront(std::deque<std::optional<T>>& queue) {
  // Precondition: the queue is not empty; every caller checks this first.
  std::optional<T> result;
  if (queue.front().has_value()) result.emplace(std::move(*queue.front()));
  queue.pop_front();
  return result;
}
// A progress that records its texts and steps into the interaction and reports Cancelled
// from the step the test chose on.
class TScriptedProgress : public TProgress {
public:
  // The constructor and destructor keep OpenProgresses equal to the number of live progresses, so
  // a test can check that an operation ended every progress it started.
  TScriptedProgress(TScriptedInteraction& ui, int cancelAt) : FUi(ui), FCancelAt(cancelAt) { ++FUi.OpenProgresses; }
  ~TScriptedProgress() override { --FUi.OpenProgresses; }
  TScriptedProgress(const TScriptedProgress&) = delete;
  TScriptedProgress& operator=(const TScriptedProgress&) = delete;
  void SetText(const QString& text) override { FUi.ProgressTexts.append(text); }
  void SetMaximum(int) override {}
  void Step() override {
    ++FSteps;
    ++FUi.ProgressSteps;
  }
  // A negative FCancelAt never cancels. With 2, Cancelled is false after one Step and true from
  // the second on. With 0 it is true before any step.
  bool Cancelled() override { return FCancelAt >= 0 && FSteps >= FCancelAt; }

private:
  TScriptedInteraction& FUi;
  int FCancelAt;
  int FSteps = 0;
};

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

// True only when every queue is drained and no scripted cancel is still waiting, so a test can
// assert that everything scripted was asked for.
bool TScriptedInteraction::AllAnswersUsed() const {
  return FAnswers.empty() && FInputs.empty() && FFolders.empty() && FCheckLists.empty() &&
         FFindReplaces.empty() && FOpenFiles.empty() && FSaveFiles.empty() && FChoices.empty() &&
         FCancelAtStep < 0;
}

void TScriptedInteraction::Message(TMsgKind kind, const QString& text) {
  // The kind's integer value indexes this table, so the names follow TMsgKind's order.
  static const char* names[] = {"Plain", "Information", "Warning", "Error"};
  Shown.append({QString::fromLatin1(names[static_cast<int>(kind)]), text});
}

void TScriptedInteraction::TimedMessage(const QString& text, int ms) {
  Shown.append({QStringLiteral("Timed:%1").arg(ms), text});
}

// Shared by the three yes/no questions. The question is recorded even when unexpected; with no
// answer queued, the test fails and the caller's fallback (Cancel or No) is returned.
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
  // Caption and prompt are joined with '|' into one Text, so a test can match both at once.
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
  // Items are recorded before the queue check, so they are kept even for an unexpected check list.
  CheckListItems.append(items);
  if (FCheckLists.empty()) {
    ADD_FAILURE() << "Unexpected check list: " << caption.toStdString();
    return std::nullopt;
  }
  std::optional<QVector<bool>> a = TakeFront(FCheckLists);
  // An empty scripted vector accepts the caller's proposal: items {a, b} checked {true, false}
  // come back as {true, false}.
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

QStringList TScriptedInteraction::OpenFiles(const TFileDialogSpec& request, bool many) {
  Shown.append({many ? QStringLiteral("OpenFiles") : QStringLiteral("OpenFile"), request.Caption});
  FileDialogs.append(request);
  if (FOpenFiles.empty()) {
    ADD_FAILURE() << "Unexpected open dialog: " << request.Caption.toStdString();
    return {};
  }
  QStringList files = std::move(FOpenFiles.front());
  FOpenFiles.pop_front();
  return files;
}

std::optional<QString> TScriptedInteraction::SaveFile(const TFileDialogSpec& request) {
  Shown.append({QStringLiteral("SaveFile"), request.Caption});
  FileDialogs.append(request);
  if (FSaveFiles.empty()) {
    ADD_FAILURE() << "Unexpected save dialog: " << request.Caption.toStdString();
    return std::nullopt;
  }
  return TakeFront(FSaveFiles);
}

std::optional<int> TScriptedInteraction::ChooseOne(const QString& caption, const QString& prompt,
                                                   const QStringList& items) {
  Shown.append({QStringLiteral("ChooseOne"), caption + u'|' + prompt});
  ChooseOneItems.append(items);
  if (FChoices.empty()) {
    ADD_FAILURE() << "Unexpected choice from a list: " << caption.toStdString();
    return std::nullopt;
  }
  const std::optional<int> index = FChoices.front();
  FChoices.pop_front();
  // An out-of-range index, such as 3 with three items, fails the test and yields nullopt.
  if (index && (*index < 0 || *index >= items.size())) {
    ADD_FAILURE() << "Scripted choice " << *index << " is not one of the " << items.size() << " entries";
    return std::nullopt;
  }
  return index;
}

std::unique_ptr<TProgress> TScriptedInteraction::StartProgress(const QString& caption, int) {
  Shown.append({QStringLiteral("Progress"), caption});
  ProgressTexts.append(caption);
  // std::exchange hands the scripted cancel step to this progress and resets it to -1, so only the
  // next progress cancels and AllAnswersUsed sees the step as used.
  return std::make_unique<TScriptedProgress>(*this, std::exchange(FCancelAtStep, -1));
}
