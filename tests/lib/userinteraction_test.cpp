// The dialogs every window uses, through the installed interaction: file dialogs, the choice
// from a list, files and images on the clipboard, and the progress of a long operation that
// stops where the user cancels. Without an interaction every dialog answers as cancelled.
#include "scriptedinteraction.h"
#include "userinteraction.h"

#include <QColor>
#include <QImage>

#include <gtest/gtest.h>

namespace {

// A long operation as the windows write one: a step per entry, asking after each whether the
// user cancelled, the progress ended when the operation is.
QStringList CopyAll(const QStringList& names) {
  const std::unique_ptr<TProgress> progress = StartProgress(QStringLiteral("Bestanden kopiëren"), names.size());
  QStringList done;
  for (const QString& name : names) {
    if (progress->Cancelled()) break;
    progress->SetText(name);
    done.append(name);
    progress->Step();
  }
  return done;
}

const TFileDialogSpec PdfSpec{.Caption = QStringLiteral("Exporteer PDF"),
                              .Folder = QStringLiteral("/k/publ"),
                              .FileName = QStringLiteral("5400-101 Gevel"),
                              .DefaultSuffix = QStringLiteral("pdf"),
                              .Filters = {QStringLiteral("PDF-bestanden (*.pdf)")}};

TEST(UserInteraction, FileDialogsAndTheChoiceAnswerThroughTheInstalledInteraction) {
  TScriptedInteraction ui;
  ui.AnswerOpenFiles({"/k/in/a.pdf", "/k/in/b.pdf"});
  EXPECT_EQ(AskOpenFiles(PdfSpec), QStringList({"/k/in/a.pdf", "/k/in/b.pdf"}));
  ui.AnswerOpenFiles({"/k/in/c.pdf"});
  EXPECT_EQ(AskOpenFile(PdfSpec), QStringLiteral("/k/in/c.pdf"));
  ui.AnswerOpenFiles({});
  EXPECT_FALSE(AskOpenFile(PdfSpec).has_value());
  ui.AnswerSaveFile(QStringLiteral("/k/publ/5400-101 Gevel.pdf"));
  EXPECT_EQ(AskSaveFile(PdfSpec), QStringLiteral("/k/publ/5400-101 Gevel.pdf"));
  ui.AnswerSaveFile(std::nullopt);
  EXPECT_FALSE(AskSaveFile(PdfSpec).has_value());
  ui.AnswerChooseOne(2);
  EXPECT_EQ(AskChooseOne(QStringLiteral("Sjabloon"), QStringLiteral("Kies een sjabloon:"), {"a", "b", "c"}), 2);
  ui.AnswerChooseOne(std::nullopt);
  EXPECT_FALSE(AskChooseOne(QStringLiteral("Sjabloon"), QString(), {"a"}).has_value());
  // Nothing to choose from: no dialog at all.
  EXPECT_FALSE(AskChooseOne(QStringLiteral("Leeg"), QString(), {}).has_value());

  EXPECT_EQ(ui.Texts(QStringLiteral("OpenFiles")), QStringList{"Exporteer PDF"});
  EXPECT_EQ(ui.Texts(QStringLiteral("OpenFile")).size(), 2);
  EXPECT_EQ(ui.Texts(QStringLiteral("ChooseOne")), QStringList({"Sjabloon|Kies een sjabloon:", "Sjabloon|"}));
  ASSERT_EQ(ui.FileDialogs.size(), 5);
  EXPECT_EQ(ui.FileDialogs.constLast().FileName, QStringLiteral("5400-101 Gevel"));
  EXPECT_EQ(ui.FileDialogs.constLast().Filters, PdfSpec.Filters);
  EXPECT_EQ(ui.ChooseOneItems.constFirst(), QStringList({"a", "b", "c"}));

  QImage image(4, 4, QImage::Format_RGB32);
  image.fill(QColor(Qt::red));
  CopyFilesToClipboard({"/k/publ/101.pdf", "/k/publ/102 a.pdf"});
  CopyImageToClipboard(image);
  EXPECT_EQ(ui.ClipboardFiles, QStringList({"/k/publ/101.pdf", "/k/publ/102 a.pdf"}));
  EXPECT_EQ(ui.ClipboardImage, image);
  EXPECT_TRUE(ui.AllAnswersUsed());
}

TEST(UserInteraction, ALongOperationStopsAtTheStepTheUserCancels) {
  const QStringList names{"101.pdf", "102.pdf", "103.pdf"};
  struct TCase {
    int CancelAt;  // -1: never
    QStringList Done;
  };
  const TCase cases[] = {{-1, names}, {2, {"101.pdf", "102.pdf"}}, {0, {}}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.CancelAt);
    TScriptedInteraction ui;
    if (c.CancelAt >= 0) ui.CancelProgressAtStep(c.CancelAt);
    EXPECT_EQ(CopyAll(names), c.Done);
    EXPECT_EQ(ui.Texts(QStringLiteral("Progress")), QStringList{"Bestanden kopiëren"});
    EXPECT_EQ(ui.ProgressTexts, QStringList{"Bestanden kopiëren"} + c.Done);
    EXPECT_EQ(ui.ProgressSteps, c.Done.size());
    EXPECT_EQ(ui.OpenProgresses, 0);  // ended with the operation
    EXPECT_TRUE(ui.AllAnswersUsed());
  }
}

TEST(UserInteraction, WithoutAnInteractionEveryDialogAnswersAsCancelled) {
  TUserInteraction* previous = SetUserInteraction(nullptr);
  EXPECT_TRUE(AskOpenFiles(PdfSpec).isEmpty());
  EXPECT_FALSE(AskOpenFile(PdfSpec).has_value());
  EXPECT_FALSE(AskSaveFile(PdfSpec).has_value());
  EXPECT_FALSE(AskChooseOne(QStringLiteral("Sjabloon"), QString(), {"a"}).has_value());
  CopyFilesToClipboard({"/k/publ/101.pdf"});
  CopyImageToClipboard(QImage());
  // The operation runs to its end: nobody can cancel it.
  EXPECT_EQ(CopyAll({"101.pdf", "102.pdf"}), QStringList({"101.pdf", "102.pdf"}));
  SetUserInteraction(previous);
}

}  // namespace
