/*
 * Holds the register's database connection and its tables, and turns ini settings into driver
 * parameter lines. Construction sets up the master-detail chain and wires the table events, then
 * connects. In that chain tekprnr drives teknrs and tekloc by prnr, and teknrs drives tekwijz by
 * prnr, aut and tnr. The settings come from the network ini's Database Driver entry and the
 * section of that name. Without a driver, the installation ini's DefaultConnection section is read
 * as MySQL. The first module built is the one DataModKADRFD() hands out, and every post to teknrs
 * or tekwijz first checks the row's key.
 */
#include "datamodkadrfd.h"

#include "drawingnumbers.h"
#include "localpath.h"
#include "registerschema.h"
#include "safefilename.h"
#include "talenv.h"
#include "tallocations.h"
#include "talerrors.h"
#include "tinifile.h"
#include "userinteraction.h"

#include <QFileInfo>

namespace {

// Set by the first constructed module and cleared only by that module's destructor;
// DataModKADRFD() throws while it is null.
TDataModKADRFD* Instance = nullptr;

const QString AccessDriver = QStringLiteral("Microsoft Access Driver (*.mdb, *.accdb)");
const QString AccessDataSource = QStringLiteral("MS Access Database");
const QString DefaultSection = QStringLiteral("DefaultConnection");

// An unset ini value adds no line at all.
void AddIfSet(QStringList& lines, const char* key, const QString& value) {
  if (!value.isEmpty()) lines.append(QString::fromLatin1(key) + u'=' + value);
}

// Example: " SQL Server " becomes "{SQL Server}"; a value that already starts with a brace is only
// trimmed.
QString Braced(const QString& driver) {
  const QString t = driver.trimmed();
  return t.startsWith(u'{') ? t : u'{' + t + u'}';
}

// The register file of the SQLite kind as a path of this system.
QString SqliteFile(const QString& setting) {
  // Blanks are trimmed and environment variables expanded before the setting is made a path of
  // this system.
  return LocalPath(ExpandedEnvironmentVariables(setting.trimmed()));
}

}  // namespace

// One key=value line per parameter; the Link setting is passed as the password. DATASNAP gives an
// empty list.
QStringList DriverParamLines(TDriverKind kind, const TDriverSettings& s) {
  QStringList lines;
  switch (kind) {
  case TDriverKind::MYSQL:
    lines.append(QStringLiteral("DriverID=MySql"));
    AddIfSet(lines, "Server", s.Server);
    AddIfSet(lines, "Port", s.Port);
    AddIfSet(lines, "Database", s.Database);
    AddIfSet(lines, "User_Name", s.User);
    AddIfSet(lines, "Password", s.Link);
    lines.append(QStringLiteral("CharacterSet=utf8"));
    break;
  case TDriverKind::MSSQL:
    lines.append(QStringLiteral("DriverID=MSSQL"));
    AddIfSet(lines, "Server", s.Server);
    AddIfSet(lines, "Database", s.Database);
    AddIfSet(lines, "User_Name", s.User);
    AddIfSet(lines, "Password", s.Link);
    lines.append(QStringLiteral("OSAuthent=No"));
    if (!s.ODBCDriver.trimmed().isEmpty()) lines.append(QStringLiteral("ODBCDriver=") + Braced(s.ODBCDriver));
    break;
  case TDriverKind::ODBC: {
    const bool otherDriver = !s.ODBCDriver.trimmed().isEmpty();
    lines.append(QStringLiteral("DriverID=ODBC"));
    // Without an ODBCDriver setting, the Access driver and data source are used. User_name,
    // Password and Database are written even when empty, unlike for the other kinds.
    lines.append(QStringLiteral("ODBCDriver=") + (otherDriver ? Braced(s.ODBCDriver) : u'{' + AccessDriver + u'}'));
    lines.append(QStringLiteral("DataSource=") + (s.DataSource.trimmed().isEmpty() ? AccessDataSource : s.DataSource.trimmed()));
    lines.append(QStringLiteral("User_name=") + s.User);
    lines.append(QStringLiteral("Password=") + s.Link);
    lines.append(QStringLiteral("Database=") + s.Database);
    // Server and Port go in only with a driver of one's own, never for the Access default.
    if (otherDriver) {
      // A database server behind the other driver needs its address.
      AddIfSet(lines, "Server", s.Server);
      AddIfSet(lines, "Port", s.Port);
    }
    break;
  }
  case TDriverKind::SQLITE:
    lines.append(QStringLiteral("DriverID=SQLite"));
    lines.append(QStringLiteral("Database=") + SqliteFile(s.Database));
    break;
  case TDriverKind::DATASNAP:
    break;
  }
  return lines;
}

TDataModKADRFD::TDataModKADRFD(const QString& networkIniPath, const QString& installationIniPath)
    : MyConnection1(QStringLiteral("MyConnection1")),
      QueryTemp(&MyConnection1, QStringLiteral("QueryTemp")),
      TablePrnr(&MyConnection1, QStringLiteral("TablePrnr")),
      TableTek(&MyConnection1, QStringLiteral("TableTek")),
      TableWijz(&MyConnection1, QStringLiteral("TableWijz")),
      TableLoc(&MyConnection1, QStringLiteral("TableLoc")),
      Table1(&MyConnection1, QStringLiteral("Table1")),
      DataSourcePrnr(&TablePrnr),
      DataSourceTek(&TableTek),
      FNetworkIniPath(networkIniPath.isEmpty() ? GetNetworkIniPath() : networkIniPath),
      FInstallationIniPath(installationIniPath.isEmpty() ? GetTalThisAppIni() : installationIniPath) {
  // A second module leaves the global pointing at the first.
  if (!Instance) Instance = this;
  QueryTemp.SetSQL(QStringLiteral("select * from adres"));
  TablePrnr.SetTableName(QStringLiteral("tekprnr"));
  TablePrnr.SetIndexFieldNames(QStringLiteral("prnr"));
  TablePrnr.SetFilterOptions(foCaseInsensitive);
  TableTek.SetTableName(QStringLiteral("teknrs"));
  TableTek.SetIndexFieldNames(QStringLiteral("prnr;aut;fase;tnr"));
  // tekloc below also follows the current tekprnr row by prnr. TableWijz follows TableTek through
  // DataSourceTek on the three-part key.
  TableTek.SetMasterLink(DataSourcePrnr.DataSet(), QStringLiteral("prnr"), QStringLiteral("prnr"));
  TableWijz.SetTableName(QStringLiteral("tekwijz"));
  TableWijz.SetIndexFieldNames(QStringLiteral("prnr;aut;tnr;wijz"));
  TableWijz.SetMasterLink(DataSourceTek.DataSet(), QStringLiteral("prnr;aut;tnr"), QStringLiteral("prnr;aut;tnr"));
  TableLoc.SetTableName(QStringLiteral("tekloc"));
  TableLoc.SetMasterLink(DataSourcePrnr.DataSet(), QStringLiteral("prnr"), QStringLiteral("prnr"));
  Table1.SetTableName(QStringLiteral("teknrs"));
  Table1.SetIndexFieldNames(QStringLiteral("prnr;aut;fase;tnr"));
  WireEvents();

  // The installation defaults go in first, and ConnectDatabase replaces them when the network ini
  // names a driver.
  ApplyDefaultParams();
  try {
    MyConnection1.Close();
    ConnectDatabase();
  } catch (const std::exception& e) {
    // An error while closing or reading the settings is shown, not passed on, so the module still
    // exists with unconnected tables.
    ShowPlainMessage(ErrorText(e) + QStringLiteral("\r\n") + QStringLiteral("Reconnect failed"));
  }
}

TDataModKADRFD::~TDataModKADRFD() {
  if (Instance == this) Instance = nullptr;
}

TDataModKADRFD& DataModKADRFD() {
  if (!Instance) throw EProgramError(QStringLiteral("TDataModKADRFD is niet aangemaakt"));
  return *Instance;
}

bool DataModKADRFDExists() { return Instance != nullptr; }

void TDataModKADRFD::WireEvents() {
  // Each table event tells the listeners of its moment.
  auto relay = [](TDatasetEvent& moment) { return [&moment](TDataset& ds) { moment.Notify(ds); }; };
  TablePrnr.AfterOpen = relay(FTablePrnrAfterOpenCallBack);
  TablePrnr.AfterScroll = relay(FTablePrnrAfterScrollCallBack);
  TablePrnr.AfterInsert = relay(FTablePrnrAfterInsertCallBack);
  TablePrnr.BeforeDelete = relay(FTablePrnrBeforeDeleteCallBack);
  // tekprnr and tekloc rows only have their empty text turned into nulls before posting.
  for (TDataset* ds : {&TablePrnr, &TableLoc}) ds->BeforePost = &TDataModKADRFD::ClearEmptyFields;
  // A row with an empty key part could never be told from its copies again.
  for (TDataset* ds : {&TableTek, &TableWijz})
    ds->BeforePost = [](TDataset& d) {
      ClearEmptyFields(d);
      CheckRegisterKey(d);
    };

  TableTek.AfterOpen = relay(FTableTekAfterOpenCallBack);
  TableTek.AfterScroll = relay(FTableTekAfterScrollCallBack);
  TableTek.BeforeInsert = relay(FTableTekBeforeInsertCallback);
  TableTek.AfterInsert = relay(FTableTekAfterInsertCallBack);
  TableTek.BeforeEdit = relay(FTableTekBeforeEditCallback);
  // Only logs a line through the userinfo listeners; no callback list of TableTek hears of this
  // post.
  TableTek.AfterPost = [this](TDataset&) { userinfo(QStringLiteral("start DoChangeTekwijz")); };
  TableTek.BeforeDelete = relay(FTableTekBeforeDeleteCallback);

  TableWijz.BeforeInsert = relay(FTableWijzBeforeInsertCallback);
  TableWijz.AfterInsert = relay(FTableWijzAfterInsertCallback);
  TableWijz.AfterPost = relay(FTableWijzAfterPostCallback);
  TableWijz.BeforeDelete = relay(FTableWijzBeforeDeleteCallback);
  TableWijz.AfterDelete = relay(FTableWijzAfterDeleteCallBack);
  TableWijz.AfterScroll = relay(FTableWijzAfterscrollCallback);
  TableWijz.AfterCancel = relay(FTableWijzAfterCancelCallBack);
  TableWijz.AfterClose = relay(FTableWijzAfterCloseCallBack);

  TableLoc.AfterScroll = relay(FTableLocAfterScrollCallback);
}

void TDataModKADRFD::userinfo(const QString& text) { FUserinfoCallback.Notify(text); }

// Always read as MySQL settings, whatever server the installation uses.
void TDataModKADRFD::ApplyDefaultParams() {
  const TIniFile ini(LocalPath(FInstallationIniPath));
  TDriverSettings d;
  d.Server = ini.ReadString(DefaultSection, QStringLiteral("Server"), QString());
  d.Port = ini.ReadString(DefaultSection, QStringLiteral("Port"), QString());
  d.Database = ini.ReadString(DefaultSection, QStringLiteral("Database"), QString());
  d.User = ini.ReadString(DefaultSection, QStringLiteral("User"), QString());
  d.Link = ini.ReadString(DefaultSection, QStringLiteral("Link"), QString());
  // Without an installation setting there is nothing to connect to.
  if (ini.SectionExists(DefaultSection)) MyConnection1.SetParams(DriverParamLines(TDriverKind::MYSQL, d));
  else MyConnection1.ClearParams();
}

// The driver name is both the kind and the section that holds its settings: Driver=MariaDB reads
// the MariaDB section and connects as MySQL. Names compare case-insensitively, and an unknown name
// leaves the connection without parameters and closed.
void TDataModKADRFD::ConnectDatabase() {
  MyConnection1.Close();
  const TIniFile ini(LocalPath(FNetworkIniPath));
  FDriverName = ini.ReadString(QStringLiteral("Database"), QStringLiteral("Driver"), QString());
  if (FDriverName.isEmpty()) {
    ApplyDefaultParams();
    return;
  }
  MyConnection1.ClearParams();
  // Reset so that a key missing from this section does not keep a value from an earlier connect.
  FSettings = TDriverSettings();
  FSettings.Server = ini.ReadString(FDriverName, QStringLiteral("Server"), QString());
  FSettings.Port = ini.ReadString(FDriverName, QStringLiteral("Port"), QString());
  FSettings.Database = ini.ReadString(FDriverName, QStringLiteral("Database"), QString());
  FSettings.User = ini.ReadString(FDriverName, QStringLiteral("User"), QString());
  FSettings.Link = ini.ReadString(FDriverName, QStringLiteral("Link"), QString());
  FSettings.ODBCDriver = ini.ReadString(FDriverName, QStringLiteral("ODBCDriver"), QString());
  FSettings.DataSource = ini.ReadString(FDriverName, QStringLiteral("DataSource"), QString());
  // Any failure in opening or in the schema setup is shown with the connection text and not passed
  // on.
  try {
    const QString upper = FDriverName.toUpper();
    if (upper == u"ODBC") AddDriverParams(TDriverKind::ODBC);
    if (upper == u"MARIADB") AddDriverParams(TDriverKind::MYSQL);
    if (upper == u"MYSQL") AddDriverParams(TDriverKind::MYSQL);
    if (upper == u"MSSQL") AddDriverParams(TDriverKind::MSSQL);
    if (upper == u"DATASNAP") AddDriverParams(TDriverKind::DATASNAP);
    if (upper == u"SQLITE") AddDriverParams(TDriverKind::SQLITE);
  } catch (const std::exception& e) {
    ShowPlainMessage(ErrorText(e) + QStringLiteral("\r\n") + QStringLiteral("Connection:%1").arg(ConnectionText()));
  }
}

// Opens the connection and then brings the schema up to date; failures propagate to
// ConnectDatabase's handler.
void TDataModKADRFD::AddDriverParams(TDriverKind kind) {
  MyConnection1.ClearParams();
  if (kind == TDriverKind::DATASNAP) ShowPlainMessage(QStringLiteral("TODO: DATASNAP CONNECTION"));
  MyConnection1.SetParams(DriverParamLines(kind, FSettings));
  MyConnection1.Open();
  EnsureRegisterSchema(MyConnection1);
}

// Only warns about tables in edit with changes; nothing is posted here.
void TDataModKADRFD::ReportDroppedEdits() {
  for (TDataset* ds : {&TablePrnr, &TableTek, &TableWijz, &TableLoc}) {
    if (ds->Editing() && ds->Modified())
      ShowPlainMessage(QStringLiteral("De wijziging in %1 is niet opgeslagen en vervalt.").arg(ds->Name()));
  }
}

// tekprnr opens and moves to startPrnr before the detail tables open. Any failure returns false,
// and an EAbort stays silent because its rule already showed a message.
bool TDataModKADRFD::TryOpenDatabase(const QString& startPrnr) {
  try {
    ReportDroppedEdits();
    MyConnection1.Close();
    MyConnection1.Open();
    TablePrnr.Open();
    if (!startPrnr.isEmpty()) {
      try {
        TablePrnr.Locate(QStringLiteral("prnr"), startPrnr);
      } catch (const std::exception&) {
        // A project rule that refuses the move refuses it again, and says so, when the
        // caller moves once the tables are open; the tables open all the same.
      }
    }
    TableTek.Open();
    TableWijz.Open();
    TableLoc.Open();
    return true;
  } catch (const EAbort&) {
    // A rule refused while the tables opened and said so itself.
    return false;
  } catch (const std::exception& e) {
    // The full error goes to the log, and the user sees only a short timed notice.
    LogLine(ErrorText(e));
    ShowTimedMessage(QStringLiteral("TryOpenDatabase failed"));
    return false;
  }
}

// Each table still in edit is posted first. A failed post is reported, or left silent for EAbort,
// and the loop goes on; every table is then force-closed whether its post succeeded or not.
void TDataModKADRFD::DatabaseBeforeClose() {
  for (TDataset* ds : {&TablePrnr, &TableTek, &TableWijz, &TableLoc}) {
    if (!ds->Active()) continue;
    if (!ds->Editing()) continue;
    try {
      ds->Post();
    } catch (const EAbort&) {
      // A rule refused the post with its own message.
    } catch (const std::exception& e) {
      ShowPlainMessage(QStringLiteral("De wijziging in %1 is niet opgeslagen: %2").arg(ds->Name(), ErrorText(e)));
    }
  }
  for (TDataset* ds : {&TablePrnr, &TableTek, &TableWijz, &TableLoc}) ds->ForceClose();
}

// The table name picks the key: teknrs checks prnr, aut, fase and tnr, and any other table checks
// prnr, aut, tnr and wijz. The first empty part found throws, and a field the dataset lacks is
// skipped.
void TDataModKADRFD::CheckRegisterKey(TDataset& ds) {
  const bool drawing = ds.TableName().compare(QLatin1String("teknrs"), Qt::CaseInsensitive) == 0;
  const struct {
    const char* Field;
    const char* Name;
  } drawingKey[] = {{"prnr", "het projectnummer"}, {"aut", "de auteur"}, {"fase", "de fase"}, {"tnr", "het tekeningnummer"}},
    revisionKey[] = {{"prnr", "het projectnummer"}, {"aut", "de auteur"}, {"tnr", "het tekeningnummer"},
                     {"wijz", "de wijzigingsletter"}};
  const QString what = drawing ? QStringLiteral("De tekening") : QStringLiteral("De wijziging");
  for (const auto& key : drawing ? drawingKey : revisionKey) {
    const TField* f = ds.FindField(QString::fromLatin1(key.Field));
    if (!f || !f->AsString().trimmed().isEmpty()) continue;
    // A drawing's first issue is a revision without a letter; one such revision per drawing
    // can still be told apart, a second one could not.
    if (!drawing && f->FieldName() == QLatin1String("wijz")) {
      // Example: posting a tekwijz row with an empty wijz throws when another loaded row also has
      // no letter, and passes this check when none does. The current row itself is not counted.
      bool otherWithoutLetter = false;
      const int index = ds.FieldIndex(QStringLiteral("wijz"));
      for (int row = 0; row < ds.RowCount() && !otherWithoutLetter; ++row)
        otherWithoutLetter = row != ds.CurrentRow() && ds.TextAt(row, index).trimmed().isEmpty();
      if (!otherWithoutLetter) continue;
      throw EVrixError(QStringLiteral("De wijziging is niet opgeslagen: de wijzigingsletter (wijz) is leeg, en deze "
                                      "tekening heeft al een wijziging zonder letter. Vul een letter in, of druk "
                                      "<Esc> om af te breken."));
    }
    throw EVrixError(QStringLiteral("%1 is niet opgeslagen: %2 (%3) is leeg. Vul dit veld in, of druk <Esc> om af "
                                    "te breken.")
                         .arg(what, QString::fromLatin1(key.Name), QString::fromLatin1(key.Field)));
  }
  const TField* tnr = ds.FindField(QStringLiteral("tnr"));
  // tnr is checked on both tables because it must be usable as part of a file name.
  if (tnr && !IsSafeFileNamePart(tnr->AsString())) throw EVrixError(UnsafeFileNameMessage(tnr->AsString()));
  if (drawing && tnr && ds.Connection()) CheckNumberCase(ds);
}

void TDataModKADRFD::CheckNumberCase(TDataset& ds) {
  // Asked only when the key is new or changes, not on every edit of a drawing.
  const auto text = [&ds](const char* name) { return ds.FieldByName(QString::fromLatin1(name)).AsString(); };
  const auto old = [&ds](const char* name) {
    const QVariant v = ds.FieldByName(QString::fromLatin1(name)).OldValue();
    return v.isNull() ? QString() : v.toString();
  };
  // In an edit that keeps prnr, aut, tnr and fase the lookup is skipped; inserts and key changes
  // always look.
  const bool sameAuthor = ds.State() == TDataSetState::dsEdit && text("prnr") == old("prnr") && text("aut") == old("aut");
  if (sameAuthor && text("tnr") == old("tnr") && text("fase") == old("fase")) return;
  const QString aut = text("aut");
  const QString number = text("tnr");
  // The old tnr and fase are passed only when prnr and aut are unchanged, otherwise both are
  // empty. Only the first variant found is named in the message.
  const QStringList variants = CaseVariantNumbers(*ds.Connection(), text("prnr"), aut, number,
                                                  sameAuthor ? old("tnr") : QString(), sameAuthor ? old("fase") : QString());
  if (!variants.isEmpty())
    throw EVrixError(QStringLiteral("De tekening is niet opgeslagen: ") + CaseVariantText(aut, number, variants.constFirst()) +
                     QStringLiteral(" Kies een ander nummer, of druk <Esc> om af te breken."));
}

// Text and date fields holding an empty, non-null string are set to null, so "" is stored as NULL;
// null fields and other types stay as they are.
void TDataModKADRFD::ClearEmptyFields(TDataset& dataSet) {
  for (TField* f : dataSet.FieldList())
    if (f->IsTextOrDate() && !f->IsNull() && f->AsString().isEmpty()) f->Clear();
}
