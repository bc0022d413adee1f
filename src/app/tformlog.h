#pragma once
// The log window: one memo MemoLog filling the window and a menu entry "Clear Memo". Lines
// reach it only in expert mode (LogLine); the log is never written to a file.
#include <QMainWindow>
#include <QStringList>

class QPlainTextEdit;
class QAction;

class TFormLog : public QMainWindow {
  Q_OBJECT
public:
  explicit TFormLog(QWidget* parent = nullptr);

  void AddLine(const QString& line);
  void Clear();
  QStringList Lines() const;
  QPlainTextEdit* MemoLog() const { return FMemoLog; }

private:
  QPlainTextEdit* FMemoLog = nullptr;
  QAction* FClearMemo = nullptr;
};
