#pragma once
// Opening documents and folders and starting programs through the system shell
// (TShellServices). Files are setting texts or local paths; both pass through LocalPath.
#include <QString>
#include <QStringList>

class QObject;

// The program the system has registered for files of `extension` ("pdf" or ".pdf"): the
// registered open command up to its first "%", or the text between its first pair of double
// quotes when it begins with one. Empty when none is registered.
QString GetAssociatedProgram(const QString& extension);
// The program part of an open command (the rule above).
QString ProgramFromOpenCommand(const QString& command);
// Opens `file` with its registered program. `window` is the window asking (may be null).
bool OpenWithAssociatedProgram(QObject* window, const QString& file);
// Starts `file` with `parameters` (a list: never through a command interpreter) in the file's
// own folder, without a window. Returns the shell's result code: greater than 32 on success.
int RunHidden(const QString& file, const QStringList& parameters);
// Shows `path` in the system's file manager.
bool OpenFolder(const QString& path);
