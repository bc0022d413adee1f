#pragma once
// What the program sets up around Qt at start: Qt's own Dutch texts, and where diagnostics
// go.
//
// Qt's standard buttons and dialogs speak Dutch ("Cancel" reads "Annuleren"). The program's
// own texts are not translated: they stand in the code exactly as the windows show them.
//
// Qt's diagnostics and the program's own start-up notes (qInfo, qWarning) are for the expert,
// not for the user's terminal: they go to the log window. Before the log window exists they
// are kept and handed over when it is set. Critical and fatal messages still go to standard
// error.
#include <QString>
#include <QStringList>

class QCoreApplication;
class QTranslator;
class TFormLog;

// Loads Qt's Dutch translations (qtbase) into `app`; returns the installed translator (owned
// by `app`), nullptr when they are not installed.
QTranslator* InstallDutchQtTranslations(QCoreApplication& app);

namespace StartupMessages {
// Routes Qt's messages as described above; Uninstall restores the previous handler.
void Install();
void Uninstall();
bool Installed();
// The log window that receives the messages from now on; the kept ones are added first.
// nullptr: keep them again.
void SetLogWindow(TFormLog* log);
// The messages kept while there was no log window.
QStringList Kept();
}  // namespace StartupMessages
