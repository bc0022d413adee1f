#pragma once
// The operating-system shell as the library needs it. The platform layer installs the
// implementation of the running system at start (InstallPlatformServices); without one the
// library falls back to answers that never start anything (no registered programs, opening
// fails) and to the environment for the user name.
#include <QString>
#include <QStringList>

class TShellServices {
public:
  virtual ~TShellServices() = default;

  // The command line the system runs to open a file with this extension (".pdf"), with its
  // argument placeholder as the system writes it ("%1" on Windows, "%f"/"%U" in a .desktop
  // Exec line); empty when no program is registered.
  virtual QString OpenCommand(const QString& extension) = 0;
  // Opens a local file with its registered program, maximised where the system allows.
  virtual bool OpenDocument(const QString& localFile) = 0;
  // Shows a local folder in the system's file manager.
  virtual bool OpenFolder(const QString& localFolder) = 0;
  // Starts `localFile` with `parameters` in `workingFolder` without a window. The parameters
  // are passed as a list, never through a command interpreter. Returns a shell result code:
  // greater than 32 on success.
  virtual int RunHidden(const QString& localFile, const QStringList& parameters,
                        const QString& workingFolder) = 0;
  // The user's start-menu programs folder (a local path, no trailing separator).
  virtual QString ProgramsMenuDir() = 0;
  // The account name of the logged-on user.
  virtual QString LoggedOnUserName() = 0;
};

// Shell result codes of RunHidden (the values of the Windows shell).
constexpr int ShellOk = 33;               // any value above 32 means success
constexpr int ShellFileNotFound = 2;
constexpr int ShellNoAssociation = 31;

// Installs the services; returns the previous ones. The caller keeps ownership.
TShellServices* SetShellServices(TShellServices* services);
// The installed services, or the fallback that starts nothing.
TShellServices& ShellServices();
