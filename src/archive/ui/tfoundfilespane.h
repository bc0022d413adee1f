#pragma once
// The found-files pane ("De gevonden wijzigingen") under the drawings: the full paths that
// the last search found, sorted by name ignoring case, one entry each. Its height follows
// what it shows, up to the room the window gives it.
#include "trulesview.h"

#include <QListWidget>

class TFoundFilesPane : public QListWidget {
  Q_OBJECT
public:
  explicit TFoundFilesPane(QWidget* parent = nullptr);

  // Shows `files` and sizes the pane: one entry high per file; an empty list is one entry
  // high after a publication search and 10 pixels after a history search. `room` bounds the
  // height when it is more than one entry.
  void ShowFiles(const QStringList& files, TFoundFilesSource source, int room);
  // Selects the entry `preferred` when it is listed, else the last PDF entry, and returns its
  // path; empty when there is none.
  QString SelectPdf(const QString& preferred = QString());
  // Selects only the entry `path` (none for an empty path or one not listed).
  void SelectOnlyFile(const QString& path);
  // The selected entry (the current one when it is selected); empty when none is selected.
  QString SelectedFile() const;
  // The selected entries in list order.
  QStringList SelectedFiles() const;
  // What the last ShowFiles showed: publication or history files.
  TFoundFilesSource Source() const { return FSource; }
  // The height of one entry.
  int EntryHeight() const;

Q_SIGNALS:
  // ShowFiles has filled the pane.
  void FilesShown();

private:
  TFoundFilesSource FSource = TFoundFilesSource::Publication;
};
