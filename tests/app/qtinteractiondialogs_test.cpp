// The Qt user interaction's dialogs for the windows: the choice from a list (first entry
// highlighted), the save dialog that asks before replacing, the open dialog, the window-modal
// progress with Cancel, files and an image on the clipboard; unattended runs close them as
// cancelled. The Qt file dialog itself is used (not the desktop's), so it runs offscreen.
#include "apptestenv.h"
#include "qtuserinteraction.h"
#include "tchooseonedialog.h"

#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QMimeData>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>

#include <functional>
#include <memory>

namespace {

TFileDialogSpec DialogRequest(const QString& caption, const QString& folder, const QStringList& filters = {},
                     const QString& fileName = {}, const QString& suffix = {}) {
  TFileDialogSpec request;
  request.Caption = caption;
  request.Folder = folder;
  request.Filters = filters;
  request.FileName = fileName;
  request.DefaultSuffix = suffix;
  return request;
}

class QtInteractionDialogsTest : public ::testing::Test {
protected:
  void SetUp() override {
    FPrevious = SetUserInteraction(&Ui);
    FNativeDialogs = !QCoreApplication::testAttribute(Qt::AA_DontUseNativeDialogs);
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs, true);
  }
  void TearDown() override {
    FTimers.reset();  // a timer still waiting must not fire into a finished test
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs, !FNativeDialogs);
    SetUserInteraction(FPrevious);
  }
  // Runs `act` on the modal dialog of type T once it is open. A dialog of another type, or
  // one that `act` left open, is closed, so a test never hangs.
  template <typename T>
  void WhenOpen(std::function<void(T&)> act, int ms = 30) {
    QTimer::singleShot(ms, FTimers.get(), [this, act] { ActWhenOpen<T>(act, 0); });
  }
  // Waits for the dialog (a busy machine may take a while to show it, also over the dialog
  // that opens it), then acts on it; when after ten seconds another dialog or none is on top,
  // the test fails and that dialog is closed.
  template <typename T>
  void ActWhenOpen(std::function<void(T&)> act, int waited) {
    QWidget* w = QApplication::activeModalWidget();
    auto* t = qobject_cast<T*>(w);
    if (!t) {
      if (waited < 10000) {
        QTimer::singleShot(20, FTimers.get(), [this, act, waited] { ActWhenOpen<T>(act, waited + 20); });
        return;
      }
      ADD_FAILURE() << "no such dialog open";
      if (w) w->close();
      return;
    }
    QPointer<QWidget> dialog(w);
    QTimer::singleShot(5000, FTimers.get(), [dialog] {
      if (dialog && dialog->isVisible()) {
        ADD_FAILURE() << "the dialog stayed open";
        dialog->close();
      }
    });
    act(*t);
  }
  void File(const QString& name) {
    QFile f(QDir(Dir.path()).filePath(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("%PDF-1.4\n");
  }
  QString PathOf(const QString& name) const { return QDir(Dir.path()).filePath(name); }
  // The context of every timer of a test: the fixture owns it, so no timer outlives the test.
  QObject* Timers() const { return FTimers.get(); }

  TQtUserInteraction Ui;
  QTemporaryDir Dir;

private:
  TUserInteraction* FPrevious = nullptr;
  bool FNativeDialogs = true;
  std::unique_ptr<QObject> FTimers = std::make_unique<QObject>();
};

TEST_F(QtInteractionDialogsTest, ChooseOneHighlightsTheFirstEntryAndReturnsTheOneChosen) {
  const QStringList items{"Standaard <b>lijst</b>", "Met revisies", "Alleen PDF"};
  QString title, prompt;
  int current = -2;
  bool firstSelected = false;
  WhenOpen<TChooseOneDialog>([&](TChooseOneDialog& dlg) {
    title = dlg.windowTitle();
    prompt = dlg.findChild<QLabel*>("LabelPrompt")->text();
    current = dlg.List()->currentRow();
    firstSelected = dlg.List()->item(0)->isSelected();
    dlg.Buttons()->button(QDialogButtonBox::Ok)->click();
  });
  EXPECT_EQ(AskChooseOne("Sjabloon", "Kies een sjabloon:", items), 0);
  EXPECT_EQ(title, "Sjabloon");
  EXPECT_EQ(prompt, "Kies een sjabloon:");
  EXPECT_EQ(current, 0);
  EXPECT_TRUE(firstSelected);

  WhenOpen<TChooseOneDialog>([](TChooseOneDialog& dlg) {
    dlg.List()->setCurrentRow(2);
    dlg.Buttons()->button(QDialogButtonBox::Ok)->click();
  });
  EXPECT_EQ(AskChooseOne("Sjabloon", QString(), items), 2);
  // A double click chooses at once.
  WhenOpen<TChooseOneDialog>([](TChooseOneDialog& dlg) {
    emit dlg.List()->itemDoubleClicked(dlg.List()->item(1));
  });
  EXPECT_EQ(AskChooseOne("Sjabloon", QString(), items), 1);
  WhenOpen<TChooseOneDialog>([](TChooseOneDialog& dlg) { dlg.Buttons()->button(QDialogButtonBox::Cancel)->click(); });
  EXPECT_FALSE(AskChooseOne("Sjabloon", QString(), items).has_value());
}

TEST_F(QtInteractionDialogsTest, SaveAsksBeforeReplacingAFileThatExists) {
  File("lijst.html");
  const TFileDialogSpec request =
      DialogRequest("HTML-lijst opslaan", Dir.path(), {"HTML-bestanden (*.html)", "Alle bestanden (*)"}, "lijst", "html");
  // Accepting the existing name asks; No keeps the dialog open, and Cancel there gives nothing.
  QString question, folder, filter;
  bool stillOpenAfterNo = false;
  WhenOpen<QFileDialog>([&](QFileDialog& dlg) {
    folder = dlg.directory().absolutePath();
    filter = dlg.selectedNameFilter();
    WhenOpen<QMessageBox>([&](QMessageBox& box) {
      question = box.text();
      box.button(QMessageBox::No)->click();
    });
    static_cast<QDialog&>(dlg).accept();  // as the dialog's own button does
    stillOpenAfterNo = dlg.isVisible();
    dlg.reject();
  });
  EXPECT_FALSE(AskSaveFile(request).has_value());
  EXPECT_TRUE(question.contains("lijst.html")) << question.toStdString();
  EXPECT_TRUE(stillOpenAfterNo);
  EXPECT_EQ(folder, QDir(Dir.path()).absolutePath());
  EXPECT_EQ(filter, "HTML-bestanden (*.html)");

  // Yes replaces.
  WhenOpen<QFileDialog>([&](QFileDialog& dlg) {
    WhenOpen<QMessageBox>([](QMessageBox& box) { box.button(QMessageBox::Yes)->click(); });
    static_cast<QDialog&>(dlg).accept();  // as the dialog's own button does
  });
  EXPECT_EQ(AskSaveFile(request), PathOf("lijst.html"));

  // A new name is not asked about and gets the default extension.
  WhenOpen<QFileDialog>([](QFileDialog& dlg) {
    dlg.findChild<QLineEdit*>("fileNameEdit")->setText("nieuw");
    static_cast<QDialog&>(dlg).accept();  // as the dialog's own button does
  });
  EXPECT_EQ(AskSaveFile(request), PathOf("nieuw.html"));
}

TEST_F(QtInteractionDialogsTest, OpenReturnsTheExistingFilesChosen) {
  File("a.pdf");
  File("b 2.pdf");
  const TFileDialogSpec request = DialogRequest("Bestanden importeren", Dir.path(), {"PDF-bestanden (*.pdf)"});
  QString title;
  QFileDialog::FileMode mode = QFileDialog::AnyFile;
  WhenOpen<QFileDialog>([&](QFileDialog& dlg) {
    title = dlg.windowTitle();
    mode = dlg.fileMode();
    dlg.findChild<QLineEdit*>("fileNameEdit")->setText("\"a.pdf\" \"b 2.pdf\"");
    static_cast<QDialog&>(dlg).accept();  // as the dialog's own button does
  });
  QStringList files = AskOpenFiles(request);
  files.sort();
  EXPECT_EQ(files, QStringList({PathOf("a.pdf"), PathOf("b 2.pdf")}));
  EXPECT_EQ(title, "Bestanden importeren");
  EXPECT_EQ(mode, QFileDialog::ExistingFiles);

  WhenOpen<QFileDialog>([&](QFileDialog& dlg) {
    mode = dlg.fileMode();
    dlg.findChild<QLineEdit*>("fileNameEdit")->setText("a.pdf");
    static_cast<QDialog&>(dlg).accept();  // as the dialog's own button does
  });
  EXPECT_EQ(AskOpenFile(request), PathOf("a.pdf"));
  EXPECT_EQ(mode, QFileDialog::ExistingFile);
  WhenOpen<QFileDialog>([](QFileDialog& dlg) { dlg.reject(); });
  EXPECT_TRUE(AskOpenFiles(request).isEmpty());
}

TEST_F(QtInteractionDialogsTest, ProgressIsWindowModalAndCancelStopsTheOperation) {
  QWidget window;
  window.resize(400, 300);
  window.show();
  Ui.SetDialogParent(&window);
  std::unique_ptr<TProgress> progress = StartProgress("PDF's draaien", 3);
  auto* dlg = window.findChild<QProgressDialog*>("ProgressDialog");
  ASSERT_NE(dlg, nullptr);
  EXPECT_TRUE(dlg->isVisible());
  EXPECT_EQ(dlg->windowModality(), Qt::WindowModal);
  EXPECT_EQ(dlg->windowTitle(), "PDF's draaien");
  EXPECT_EQ(dlg->maximum(), 3);
  QPushButton* cancel = dlg->findChild<QPushButton*>();
  ASSERT_NE(cancel, nullptr);
  EXPECT_EQ(cancel->text(), "Annuleren");

  progress->SetText("101.pdf");
  progress->Step();
  EXPECT_EQ(dlg->labelText(), "101.pdf");
  EXPECT_EQ(dlg->value(), 1);
  EXPECT_FALSE(progress->Cancelled());
  cancel->click();
  EXPECT_TRUE(progress->Cancelled());
  // The operation ends: so does its progress.
  progress.reset();
  EXPECT_EQ(window.findChild<QProgressDialog*>("ProgressDialog"), nullptr);
  Ui.SetDialogParent(nullptr);
}

TEST_F(QtInteractionDialogsTest, FilesGoOnTheClipboardAsUrlsAndAsTextAndAnImageAsAnImage) {
  const QStringList paths{PathOf("101.pdf"), PathOf("102 gevel.pdf")};
  CopyFilesToClipboard(paths);
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->urls(), QList<QUrl>({QUrl::fromLocalFile(paths[0]), QUrl::fromLocalFile(paths[1])}));
  EXPECT_EQ(data->text(), QDir::toNativeSeparators(paths[0]) + "\n" + QDir::toNativeSeparators(paths[1]));

  QImage image(8, 8, QImage::Format_RGB32);
  image.fill(Qt::blue);
  image.setPixel(3, 4, qRgb(255, 0, 0));
  CopyImageToClipboard(image);
  const QImage back = QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32);
  EXPECT_EQ(back, image);
}

TEST_F(QtInteractionDialogsTest, UnattendedRunsCloseTheDialogsAsCancelled) {
  Ui.SetCloseMessagesAfter(30);
  bool leftOpen = false;
  QTimer::singleShot(5000, Timers(), [&leftOpen] {
    if (QWidget* w = QApplication::activeModalWidget()) {
      leftOpen = true;
      w->close();
    }
  });
  EXPECT_FALSE(AskChooseOne("Sjabloon", QString(), {"a", "b"}).has_value());
  EXPECT_FALSE(AskSaveFile(DialogRequest("Opslaan", Dir.path())).has_value());
  EXPECT_TRUE(AskOpenFiles(DialogRequest("Openen", Dir.path())).isEmpty());
  EXPECT_FALSE(leftOpen);
}

}  // namespace
