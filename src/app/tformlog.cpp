/*
 * A log window whose memo appends lines and keeps the view scrolled to the newest one. The Clear
 * Memo menu entry and Clear both empty it, and Lines reads the text back split into lines.
 */
#include "tformlog.h"

#include <QAction>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScrollBar>

TFormLog::TFormLog(QWidget* parent) : QMainWindow(parent) {
  setObjectName(QStringLiteral("FormLog"));
  setWindowTitle(QStringLiteral("Log"));
  resize(640, 420);

  FMemoLog = new QPlainTextEdit(this);
  FMemoLog->setObjectName(QStringLiteral("MemoLog"));
  FMemoLog->setLineWrapMode(QPlainTextEdit::NoWrap);
  FMemoLog->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  FMemoLog->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // The memo starts with the text "MemoLog", so Lines returns that as its first line until Clear
  // is called.
  FMemoLog->setPlainText(QStringLiteral("MemoLog"));
  setCentralWidget(FMemoLog);

  FClearMemo = menuBar()->addAction(QStringLiteral("Clear Memo"));
  FClearMemo->setObjectName(QStringLiteral("ClearMemo"));
  connect(FClearMemo, &QAction::triggered, this, &TFormLog::Clear);
}

void TFormLog::AddLine(const QString& line) {
  FMemoLog->appendPlainText(line);
  FMemoLog->verticalScrollBar()->setValue(FMemoLog->verticalScrollBar()->maximum());
}

void TFormLog::Clear() { FMemoLog->clear(); }

QStringList TFormLog::Lines() const {
  const QString text = FMemoLog->toPlainText();
  if (text.isEmpty()) return {};
  // An empty memo gives an empty list, not a list holding one empty string.
  return text.split(u'\n');
}
