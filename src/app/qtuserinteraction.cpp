/*
 * Shows each TUserInteraction request as a Qt dialog placed over the window currently in front
 * (DialogParent). In unattended runs (FCloseAfter >= 0), each request is first echoed to standard
 * error, and the dialog gets a one-shot timer it owns; the timer rejects or ends the dialog, and
 * it is ended as soon as the modal run returns. Progress is a window-modal QProgressDialog that
 * lets events run on each Cancelled check. Status and log text go to a sink and a window the start
 * sequence sets. The check-list dialog is made once and reused.
 */
#include "qtuserinteraction.h"

#include "tchooseonedialog.h"
#include "tformdlglistbox.h"
#include "tfindreplacedialog.h"
#include "tformlog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QImage>
#include <QInputDialog>
#include <QMessageBox>
#include <QMimeData>
#include <QProgressDialog>
#include <QTimer>
#include <QUrl>
#include <cstdio>
#include <memory>

namespace {

// An empty application name would leave the title bar blank, so the program name is used instead.
QString BoxTitle() {
  const QString name = QCoreApplication::applicationName();
  return name.isEmpty() ? QStringLiteral("vrixversie") : name;
}

QMessageBox::Icon IconOf(TMsgKind kind) {
  switch (kind) {
    case TMsgKind::Plain: return QMessageBox::NoIcon;
    case TMsgKind::Information: return QMessageBox::Information;
    case TMsgKind::Warning: return QMessageBox::Warning;
    case TMsgKind::Error: return QMessageBox::Critical;
  }
  // Reached only for a value outside the listed kinds.
  return QMessageBox::NoIcon;
}

// Closes `widget` after `ms` by a timer that belongs to the widget itself. The caller ends
// the timer when the widget's modal run is over (EndTimer), so a reused dialog never meets a
// timer of an earlier run.
QPointer<QTimer> CloseLater(QWidget* widget, int ms, const std::function<void()>& close) {
  // As a child of the widget, the timer dies with it. The widget is also the connection's context,
  // so the lambda never runs after the widget is destroyed, and a hidden widget is left alone.
  auto* timer = new QTimer(widget);
  timer->setSingleShot(true);
  QPointer<QWidget> guard(widget);
  QObject::connect(timer, &QTimer::timeout, widget, [guard, close] {
    if (guard && guard->isVisible()) close();
  });
  timer->start(ms);
  return timer;
}

void EndTimer(QPointer<QTimer> timer) {
  // The QPointer is null when the widget was already destroyed and took its child timer with it,
  // so nothing is deleted twice.
  if (timer) {
    timer->stop();
    delete timer.data();
  }
}

// Runs a file dialog made from `request`; the files chosen, none when cancelled. Unattended runs
// (closeAfterMs >= 0) close it as cancelled.
QStringList RunFileDialog(QFileDialog& dlg, const TFileDialogSpec& request, int closeAfterMs) {
  // Empty fields leave the dialog's own defaults in place.
  if (!request.Filters.isEmpty()) dlg.setNameFilters(request.Filters);
  if (!request.DefaultSuffix.isEmpty()) dlg.setDefaultSuffix(request.DefaultSuffix);
  if (!request.FileName.isEmpty()) dlg.selectFile(request.FileName);
  QPointer<QTimer> timer;
  // The lambda holds the dialog by reference; EndTimer runs right after exec, while the dialog
  // still exists.
  if (closeAfterMs >= 0) timer = CloseLater(&dlg, closeAfterMs, [&dlg] { dlg.reject(); });
  const int result = dlg.exec();
  EndTimer(timer);
  return result == QDialog::Accepted ? dlg.selectedFiles() : QStringList();
}

// The progress as a window-modal dialog over the window the user works in, shown at once.
// Each step lets the events run (the dialog is modal), so Cancel is seen and the windows
// keep painting.
class TQtProgress : public TProgress {
public:
  // The dialog is a child of `parent`, so it can be deleted with that window; FDialog is a
  // QPointer, and every method checks it.
  TQtProgress(QWidget* parent, const QString& caption, int maximum) : FDialog(new QProgressDialog(parent)) {
    FDialog->setObjectName(QStringLiteral("ProgressDialog"));
    FDialog->setWindowTitle(caption);
    FDialog->setLabelText(caption);
    FDialog->setCancelButtonText(QStringLiteral("Annuleren"));
    FDialog->setWindowModality(Qt::WindowModal);
    // With auto close and reset off, reaching the maximum neither hides nor rewinds the dialog; it
    // stays until this object is destroyed.
    FDialog->setAutoClose(false);
    FDialog->setAutoReset(false);
    FDialog->setMinimumDuration(0);
    // A negative maximum is clamped: -5 gives the range 0..0.
    FDialog->setRange(0, qMax(0, maximum));
    FDialog->setValue(0);
    FDialog->show();
    // Lets the dialog paint before the first step.
    QCoreApplication::processEvents();
  }
  // Deleting through a null QPointer (the parent already took the dialog) is a no-op.
  ~TQtProgress() override { delete FDialog.data(); }
  TQtProgress(const TQtProgress&) = delete;
  TQtProgress& operator=(const TQtProgress&) = delete;

  void SetText(const QString& text) override {
    if (FDialog) FDialog->setLabelText(text);
  }
  void SetMaximum(int maximum) override {
    if (FDialog) FDialog->setMaximum(qMax(0, maximum));
  }
  void Step() override {
    // Never passes the maximum: at 10 of 10 a further Step stays at 10.
    if (FDialog) FDialog->setValue(qMin(FDialog->value() + 1, FDialog->maximum()));
  }
  bool Cancelled() override {
    // Cancel clicks are only delivered while events run, so each check lets them run first.
    QCoreApplication::processEvents();
    // A dialog closed under the operation (its window went away) stops it too.
    return !FDialog || FDialog->wasCanceled();
  }

private:
  QPointer<QProgressDialog> FDialog;
};

}  // namespace

void TQtUserInteraction::SetLogWindow(TFormLog* log) { FLog = log; }

TFormLog* TQtUserInteraction::LogWindow() const { return FLog; }

TQtUserInteraction::~TQtUserInteraction() {
  // A dialog made while there was no window to own it.
  if (FCheckList && !FCheckList->parent()) delete FCheckList.data();
}

// Made once and kept in FCheckList. Without a set parent it falls back to DialogParent(), which
// can be null; the destructor then deletes that ownerless dialog.
TFormDlgListbox* TQtUserInteraction::CheckListDialog() {
  // The main window owns it when there is one; it goes with that window.
  if (!FCheckList) FCheckList = new TFormDlgListbox(FParent ? FParent.data() : DialogParent());
  return FCheckList;
}

void TQtUserInteraction::SetDialogParent(QWidget* parent) { FParent = parent; }

QWidget* TQtUserInteraction::DialogParent() const {
  // The window the user is looking at: an open dialog, else the active window, else the
  // main window. A box then opens over it and never behind it.
  if (QWidget* modal = QApplication::activeModalWidget()) return modal;
  if (QWidget* active = QApplication::activeWindow()) return active;
  return FParent;
}

void TQtUserInteraction::Echo(const QString& kind, const QString& text) const {
  // Echo writes only in unattended mode, one line per request, flushed before the dialog blocks in
  // exec.
  if (FCloseAfter < 0) return;
  const QByteArray line = (QStringLiteral("vrixversie: ") + kind + QStringLiteral(": ") + text)
                              .toLocal8Bit();
  std::fprintf(stderr, "%s\n", line.constData());
  std::fflush(stderr);
}

void TQtUserInteraction::RunBox(QMessageBox& box, int closeAfterMs) {
  // The shorter of the two non-negative delays wins, and -1 means none. For example, 3000 and 500
  // give 500; -1 and 500 give 500; -1 and -1 arm no timer.
  int delay = closeAfterMs;
  if (FCloseAfter >= 0 && (delay < 0 || FCloseAfter < delay)) delay = FCloseAfter;
  QPointer<QTimer> timer;
  if (delay >= 0) {
    QPointer<QMessageBox> guard(&box);
    timer = CloseLater(&box, delay, [guard] {
      // done(0) ends exec with no clicked button, which Ask turns into its `escape` answer.
      if (guard) guard->done(0);
    });
  }
  box.exec();
  EndTimer(timer);
}

void TQtUserInteraction::Message(TMsgKind kind, const QString& text) {
  Echo(QStringLiteral("message"), text);
  // A plain message passes no delay of its own; it closes by itself only in unattended mode.
  QMessageBox box(IconOf(kind), BoxTitle(), text, QMessageBox::Ok, DialogParent());
  box.setObjectName(QStringLiteral("MessageBox"));
  RunBox(box, -1);
}

void TQtUserInteraction::TimedMessage(const QString& text, int ms) {
  Echo(QStringLiteral("timed"), text);
  // Only the notice duration TimedNoticeMs shows the information icon; any other duration shows no
  // icon.
  QMessageBox box(ms == TimedNoticeMs ? QMessageBox::Information : QMessageBox::NoIcon,
                  BoxTitle(), text, QMessageBox::Ok, DialogParent());
  box.setObjectName(QStringLiteral("TimedMessageBox"));
  // In expert mode the box stays until the user closes it.
  const int duration = FTimedOverride >= 0 ? FTimedOverride : ms;
  // In expert mode -1 is passed, but RunBox still applies FCloseAfter, so unattended runs close
  // the box anyway.
  RunBox(box, Expert() ? -1 : duration);
}

TAnswer TQtUserInteraction::Ask(const QString& text, int buttons, TAnswer escape) {
  Echo(QStringLiteral("question"), text);
  QMessageBox box(QMessageBox::Question, BoxTitle(), text,
                  static_cast<QMessageBox::StandardButtons>(buttons), DialogParent());
  box.setObjectName(QStringLiteral("QuestionBox"));
  RunBox(box, -1);
  QAbstractButton* clicked = box.clickedButton();
  // A box closed by its timer or by the window's close button has no clicked button.
  if (!clicked) return escape;
  switch (box.standardButton(clicked)) {
    case QMessageBox::Ok: return TAnswer::Ok;
    case QMessageBox::Yes: return TAnswer::Yes;
    case QMessageBox::No: return TAnswer::No;
    // Cancel and any other standard button map to Cancel.
    default: return TAnswer::Cancel;
  }
}

TAnswer TQtUserInteraction::AskOkCancel(const QString& text) {
  // The escape answers are Cancel for OK/Cancel, No for Yes/No, and Cancel for Yes/No/Cancel.
  return Ask(text, QMessageBox::Ok | QMessageBox::Cancel, TAnswer::Cancel);
}

TAnswer TQtUserInteraction::AskYesNo(const QString& text) {
  return Ask(text, QMessageBox::Yes | QMessageBox::No, TAnswer::No);
}

TAnswer TQtUserInteraction::AskYesNoCancel(const QString& text) {
  return Ask(text, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, TAnswer::Cancel);
}

std::optional<QString> TQtUserInteraction::InputBox(const QString& caption, const QString& prompt,
                                                    const QString& defaultValue) {
  Echo(QStringLiteral("input"), prompt);
  QInputDialog dlg(DialogParent());
  dlg.setObjectName(QStringLiteral("InputBox"));
  dlg.setWindowTitle(caption);
  dlg.setLabelText(prompt);
  dlg.setTextValue(defaultValue);
  QPointer<QTimer> timer;
  // A reject by the timer gives nullopt, the same as the user pressing Cancel.
  if (FCloseAfter >= 0) timer = CloseLater(&dlg, FCloseAfter, [&dlg] { dlg.reject(); });
  const int result = dlg.exec();
  EndTimer(timer);
  if (result != QDialog::Accepted) return std::nullopt;
  return dlg.textValue();
}

std::optional<QString> TQtUserInteraction::PickFolder(const QString& caption,
                                                      const QString& startFolder) {
  Echo(QStringLiteral("folder"), caption);
  QFileDialog dlg(DialogParent(), caption, startFolder);
  dlg.setObjectName(QStringLiteral("FolderPicker"));
  dlg.setFileMode(QFileDialog::Directory);
  dlg.setOption(QFileDialog::ShowDirsOnly, true);
  QPointer<QTimer> timer;
  if (FCloseAfter >= 0) timer = CloseLater(&dlg, FCloseAfter, [&dlg] { dlg.reject(); });
  const int result = dlg.exec();
  EndTimer(timer);
  // An accepted dialog with no selection also gives nullopt; otherwise the first selected path is
  // returned.
  if (result != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return std::nullopt;
  return dlg.selectedFiles().constFirst();
}

std::optional<TFindReplaceTexts> TQtUserInteraction::FindReplace(const QString& caption,
                                                                 const TFindReplaceTexts& start) {
  Echo(QStringLiteral("findreplace"), caption);
  TFindReplaceDialog dlg(DialogParent());
  QPointer<QTimer> timer;
  if (FCloseAfter >= 0) timer = CloseLater(&dlg, FCloseAfter, [&dlg] { dlg.reject(); });
  // The timer is ended whatever Execute returns.
  auto result = dlg.Execute(caption, start);
  EndTimer(timer);
  return result;
}

std::optional<QVector<bool>> TQtUserInteraction::CheckList(const QString& caption,
                                                           const QString& checkAllCaption,
                                                           const QStringList& items,
                                                           const QVector<bool>& checked) {
  // The same dialog is used, with no extra menu.
  return CheckListWithMenu(caption, checkAllCaption, items, checked, TCheckListExtras());
}

void TQtUserInteraction::SetClipboardText(const QString& text) {
  if (QClipboard* clipboard = QGuiApplication::clipboard()) clipboard->setText(text);
}

std::optional<QVector<bool>> TQtUserInteraction::CheckListWithMenu(const QString& caption,
                                                                   const QString& checkAllCaption,
                                                                   const QStringList& items,
                                                                   const QVector<bool>& checked,
                                                                   const TCheckListExtras& extras) {
  Echo(QStringLiteral("checklist"), caption);
  TFormDlgListbox* dlg = CheckListDialog();
  QPointer<QTimer> timer;
  // The dialog is reused across calls; ending the timer after each run keeps a late timer from
  // rejecting the next run.
  if (FCloseAfter >= 0) timer = CloseLater(dlg, FCloseAfter, [dlg] { dlg->reject(); });
  auto result = dlg->Execute(caption, checkAllCaption, items, checked, extras);
  EndTimer(timer);
  return result;
}

void TQtUserInteraction::Status(const QString& text) {
  // Status text is dropped until the start sequence sets a sink.
  if (FStatusSink) FStatusSink(text);
}

void TQtUserInteraction::Log(const QString& text) {
  // Dropped while there is no log window, or after it was destroyed.
  if (FLog) FLog->AddLine(text);
}

void TQtUserInteraction::SetClipboardFiles(const QStringList& paths) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (!clipboard) return;
  // Both URLs and plain text are set: the paths "/a" and "/b" give two file URLs and the text
  // "/a\n/b", with native separators on each path.
  auto* data = new QMimeData();
  QList<QUrl> urls;
  QStringList lines;
  for (const QString& path : paths) {
    urls.append(QUrl::fromLocalFile(path));
    lines.append(QDir::toNativeSeparators(path));
  }
  data->setUrls(urls);
  data->setText(lines.join(u'\n'));
  clipboard->setMimeData(data);  // the clipboard owns it
}

void TQtUserInteraction::SetClipboardImage(const QImage& image) {
  if (QClipboard* clipboard = QGuiApplication::clipboard()) clipboard->setImage(image);
}

QStringList TQtUserInteraction::OpenFiles(const TFileDialogSpec& request, bool many) {
  Echo(QStringLiteral("open"), request.Caption);
  QFileDialog dlg(DialogParent(), request.Caption, request.Folder);
  dlg.setObjectName(QStringLiteral("OpenFileDialog"));
  dlg.setAcceptMode(QFileDialog::AcceptOpen);
  // `many` switches between choosing one existing file and several.
  dlg.setFileMode(many ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
  return RunFileDialog(dlg, request, FCloseAfter);
}

std::optional<QString> TQtUserInteraction::SaveFile(const TFileDialogSpec& request) {
  Echo(QStringLiteral("save"), request.Caption);
  QFileDialog dlg(DialogParent(), request.Caption, request.Folder);
  dlg.setObjectName(QStringLiteral("SaveFileDialog"));
  // Saving asks before a file that exists is replaced (the dialog's own question).
  dlg.setAcceptMode(QFileDialog::AcceptSave);
  dlg.setFileMode(QFileDialog::AnyFile);
  const QStringList files = RunFileDialog(dlg, request, FCloseAfter);
  // A cancelled or timed-out dialog gives an empty list, so nullopt.
  if (files.isEmpty()) return std::nullopt;
  return files.constFirst();
}

std::optional<int> TQtUserInteraction::ChooseOne(const QString& caption, const QString& prompt,
                                                 const QStringList& items) {
  Echo(QStringLiteral("choose"), caption);
  // An empty list returns nullopt without a dialog; the echo above is still written.
  if (items.isEmpty()) return std::nullopt;
  TChooseOneDialog dlg(DialogParent());
  QPointer<QTimer> timer;
  if (FCloseAfter >= 0) timer = CloseLater(&dlg, FCloseAfter, [&dlg] { dlg.reject(); });
  const std::optional<int> chosen = dlg.Execute(caption, prompt, items);
  EndTimer(timer);
  return chosen;
}

std::unique_ptr<TProgress> TQtUserInteraction::StartProgress(const QString& caption, int maximum) {
  Echo(QStringLiteral("progress"), caption);
  // No unattended timer is armed here: the caller ends the progress by destroying it, and
  // Cancelled reports a dialog that is gone.
  return std::make_unique<TQtProgress>(DialogParent(), caption, maximum);
}
