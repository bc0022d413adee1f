#pragma once
// The register data module: one instance for the whole run, created before the main window.
// It owns the database connection, the general query and the five tables of the register,
// their master–detail links and orders, and the moments of the tables that the rules and the
// features of the main window listen to.
//
// Connection settings come from the network settings file (GetNetworkIniPath): section
// "Database", key "Driver"; the section named by the driver holds "Server", "Port",
// "Database", "User" and "Link" (the password), and optionally "ODBCDriver" and
// "DataSource" for the ODBC kind. The extra driver name "SQLite" takes "Database" as the
// register file (expanded and mapped to a local path; created with the schema when missing).
//
// When the file names no driver the connection keeps its default parameters: MySQL with
// "Server", "Port", "Database", "User" and "Link" of section "DefaultConnection" of the
// installation settings file (the program INI beside the program file, GetTalThisAppIni).
// Nothing of a connection is built into the program.
#include "tdataset.h"
#include "tdbconnection.h"
#include "tlistenerlist.h"

#include <QString>
#include <QStringList>

enum class TDriverKind { ODBC, MYSQL, MSSQL, DATASNAP, SQLITE };

// The values of the driver section of the network settings file.
struct TDriverSettings {
  QString Server;
  QString Port;
  QString Database;
  QString User;
  QString Link;        // the password
  QString ODBCDriver;  // ODBC/MSSQL: another ODBC driver than the default one (optional)
  QString DataSource;  // ODBC: a data source name in place of "MS Access Database" (optional)
};

// The parameter lines of a kind, in order (see TDbConnection). DATASNAP gives none.
QStringList DriverParamLines(TDriverKind kind, const TDriverSettings& settings);

class TDataModKADRFD {
public:
  using TDatasetEvent = TListenerList<TDataset&>;
  using TTextEvent = TListenerList<const QString&>;

  // Creation: disconnects and runs ConnectDatabase; when that raises,
  // ShowPlainMessage(error text + "\r\n" + "Reconnect failed"). Empty paths take the program's
  // locations (GetNetworkIniPath, GetTalThisAppIni); the paths are setting texts, mapped with
  // LocalPath. Registers itself as the one instance (DataModKADRFD()).
  explicit TDataModKADRFD(const QString& networkIniPath = QString(),
                          const QString& installationIniPath = QString());
  ~TDataModKADRFD();
  TDataModKADRFD(const TDataModKADRFD&) = delete;
  TDataModKADRFD& operator=(const TDataModKADRFD&) = delete;

  // The connection and the data sets.
  TDbConnection MyConnection1;
  TDataset QueryTemp;   // general query; callers set its SQL text before opening it
  TDataset TablePrnr;   // tekprnr, by prnr; filter case-insensitive
  TDataset TableTek;    // teknrs, by prnr;aut;fase;tnr; detail of TablePrnr on prnr
  TDataset TableWijz;   // tekwijz, by prnr;aut;tnr;wijz; detail of TableTek on prnr;aut;tnr
  TDataset TableLoc;    // tekloc; detail of TablePrnr on prnr
  TDataset Table1;      // teknrs, not linked: the search window's table
  TDataSource DataSourcePrnr;
  TDataSource DataSourceTek;

  // The moments of the register tables, each heard by every feature that subscribes to it
  // (a subscription ends with its owner, see TListenerList). A before-moment's listener
  // refuses the operation by throwing (EAbort): the data set stays as it was and the
  // listeners after it do not hear. Each moment is the table event of the same name, fired in
  // the data set's order (see TDataset).
  TDatasetEvent FTablePrnrAfterOpenCallBack;
  TDatasetEvent FTablePrnrAfterScrollCallBack;
  TDatasetEvent FTablePrnrAfterInsertCallBack;
  TDatasetEvent FTablePrnrBeforeDeleteCallBack;
  TDatasetEvent FTableTekAfterOpenCallBack;
  TDatasetEvent FTableTekAfterScrollCallBack;
  TDatasetEvent FTableTekBeforeInsertCallback;
  TDatasetEvent FTableTekAfterInsertCallBack;
  TDatasetEvent FTableTekBeforeEditCallback;
  TDatasetEvent FTableTekBeforeDeleteCallback;
  TDatasetEvent FTableWijzBeforeInsertCallback;
  TDatasetEvent FTableWijzAfterInsertCallback;
  TDatasetEvent FTableWijzAfterPostCallback;
  TDatasetEvent FTableWijzBeforeDeleteCallback;
  TDatasetEvent FTableWijzAfterDeleteCallBack;
  TDatasetEvent FTableWijzAfterscrollCallback;
  // The revision table's cancel and close: a new revision row that ends without a post.
  TDatasetEvent FTableWijzAfterCancelCallBack;
  TDatasetEvent FTableWijzAfterCloseCallBack;
  TDatasetEvent FTableLocAfterScrollCallback;
  // The log texts of the data module (userinfo); the drawing table's after-post gives
  // "start DoChangeTekwijz".
  TTextEvent FUserinfoCallback;

  // Tells the text to the listeners of FUserinfoCallback.
  void userinfo(const QString& text);

  // (Re)builds the connection parameters from the network settings file and connects.
  // Raises nothing: failures are shown as ShowPlainMessage(error + "\r\n" +
  // "Connection:" + connection text).
  void ConnectDatabase();
  // Clears the parameters, adds the lines of `kind` for the driver section read last, then
  // connects (DATASNAP: shows "TODO: DATASNAP CONNECTION" and the connect fails). Raises the
  // connection error. For SQLITE the register file is created with the schema when missing;
  // on every kind missing register tables are created.
  void AddDriverParams(TDriverKind kind);
  // The driver name read from the network settings file (kept for the whole run).
  const QString& DriverName() const { return FDriverName; }
  const TDriverSettings& DriverSettings() const { return FSettings; }
  // The parameter lines separated by ";" without the password.
  QString ConnectionText() const { return MyConnection1.ConnectionText(); }

  // Disconnect; connect; open TablePrnr, TableTek, TableWijz, TableLoc in this order. Any
  // failure: ShowTimedMessage("TryOpenDatabase failed"); tables opened before stay open.
  // Returns whether all four are open. An edit the disconnect dropped is reported first.
  // With a project number, the project table moves to that project (when the register holds
  // it) before the drawing table opens, so the drawings, revisions and locations are read
  // for that project only, not first for the first project and again after the move.
  bool TryOpenDatabase(const QString& startPrnr = QString());
  // Posts a pending edit of TablePrnr, TableTek, TableWijz, TableLoc (in this order), then
  // closes the four. The connection stays. An edit that cannot be posted is reported
  // (ShowPlainMessage) and dropped with the close.
  void DatabaseBeforeClose();

  // The before-post rule of the four linked tables: every text, date and date-time field
  // whose text is empty becomes NULL.
  static void ClearEmptyFields(TDataset& dataSet);
  // The before-post check of drawings and revisions, after ClearEmptyFields: every key part
  // (prnr, aut, fase, tnr of a drawing; prnr, aut, tnr, wijz of a revision) is filled, and
  // the drawing number is a name the archive can give a file, and a new or changed drawing
  // number does not differ only in case from another drawing's of the same project and author
  // (the share, which ignores case, would give both one file). Raises EVrixError with the
  // Dutch message naming what is wrong; nothing is written.
  static void CheckRegisterKey(TDataset& dataSet);
  static void CheckNumberCase(TDataset& dataSet);

private:
  void WireEvents();
  void ApplyDefaultParams();
  void ReportDroppedEdits();

  QString FNetworkIniPath;
  QString FInstallationIniPath;
  QString FDriverName;
  TDriverSettings FSettings;
};

// The one data module of the run; EProgramError when none exists.
TDataModKADRFD& DataModKADRFD();
bool DataModKADRFDExists();
