// The data module: parameter lines, connecting from the network settings file, the event
// slots, opening and closing the register, and the connections through MariaDB and ODBC.
#include "datamodkadrfd.h"
#include "registerbackend.h"
#include "registerschema.h"
#include "registertestutil.h"
#include "scriptedinteraction.h"
#include "talerrors.h"
#include "tdberrors.h"
#include "testenv.h"

#include <QFile>
#include <QFileInfo>
#include <QObject>
#include <map>
#include <gtest/gtest.h>

namespace {

// ---------------------------------------------------------------------------------------------
// Parameter lines

struct TLinesCase {
  // Label shown by SCOPED_TRACE when a case fails.
  const char* Name;
  TDriverKind Kind;
  // Values in order: server, port, database, user, password, ODBC driver, data source name.
  TDriverSettings Settings;
  // The expected lines, in the order DriverParamLines must write them.
  QStringList Lines;
};

TEST(DriverParamLines, EveryKindWritesThePartsLinesInOrder) {
  // The password holds a ";" to show that the parameter lines carry it unchanged; quoting happens
  // only on translation to Qt settings.
  const TDriverSettings full{"db.kantoor.local", "3307", "vrix", "jan", "ge;heim", "", ""};
  // The cases fix the rules. MySQL and MSSQL drop empty values, and MSSQL never writes the port.
  // ODBC always writes user, password and database, even when empty, and writes server and port
  // only when another ODBC driver is named. DATASNAP gives no lines.
  const std::vector<TLinesCase> cases = {
      {"MySQL, all set", TDriverKind::MYSQL, full,
       {"DriverID=MySql", "Server=db.kantoor.local", "Port=3307", "Database=vrix", "User_Name=jan",
        "Password=ge;heim", "CharacterSet=utf8"}},
      {"MySQL without port", TDriverKind::MYSQL, {"db", "", "vrix", "jan", "pw", "", ""},
       {"DriverID=MySql", "Server=db", "Database=vrix", "User_Name=jan", "Password=pw", "CharacterSet=utf8"}},
      {"MySQL, nothing set", TDriverKind::MYSQL, {}, {"DriverID=MySql", "CharacterSet=utf8"}},
      {"MSSQL", TDriverKind::MSSQL, full,
       {"DriverID=MSSQL", "Server=db.kantoor.local", "Database=vrix", "User_Name=jan", "Password=ge;heim",
        "OSAuthent=No"}},
      {"MSSQL, nothing set", TDriverKind::MSSQL, {}, {"DriverID=MSSQL", "OSAuthent=No"}},
      {"ODBC, nothing set: user, password and database always", TDriverKind::ODBC, {},
       {"DriverID=ODBC", "ODBCDriver={Microsoft Access Driver (*.mdb, *.accdb)}", "DataSource=MS Access Database",
        "User_name=", "Password=", "Database="}},
      {"ODBC, all set", TDriverKind::ODBC, full,
       {"DriverID=ODBC", "ODBCDriver={Microsoft Access Driver (*.mdb, *.accdb)}", "DataSource=MS Access Database",
        "User_name=jan", "Password=ge;heim", "Database=vrix"}},
      {"ODBC with another driver", TDriverKind::ODBC, {"127.0.0.1", "3306", "vrix", "jan", "pw", "MariaDB Unicode", ""},
       {"DriverID=ODBC", "ODBCDriver={MariaDB Unicode}", "DataSource=MS Access Database", "User_name=jan",
        "Password=pw", "Database=vrix", "Server=127.0.0.1", "Port=3306"}},
      {"ODBC with a data source name", TDriverKind::ODBC, {"", "", "", "jan", "pw", "", "kantoor"},
       {"DriverID=ODBC", "ODBCDriver={Microsoft Access Driver (*.mdb, *.accdb)}", "DataSource=kantoor",
        "User_name=jan", "Password=pw", "Database="}},
      {"DATASNAP", TDriverKind::DATASNAP, full, {}},
  };
  for (const TLinesCase& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(DriverParamLines(c.Kind, c.Settings), c.Lines);
  }
}

TEST(DriverParamLines, SQLiteExpandsAndMapsTheRegisterFile) {
  TScriptedInteraction ui;
  TTempDrive drive;
  // The register path names %VRIXDRIVE%, set to K: here; the expected value is the same file under
  // the temporary drive, in its local form. For example, %VRIXDRIVE%\Appdata\Register\vrix.db
  // becomes the drive's Appdata/Register/vrix.db.
  TScopedEnv vrixDrive("VRIXDRIVE", "K:");
  TDriverSettings s;
  s.Database = "%VRIXDRIVE%\\Appdata\\Register\\vrix.db";
  EXPECT_EQ(DriverParamLines(TDriverKind::SQLITE, s),
            QStringList({"DriverID=SQLite", "Database=" + drive.Path("Appdata/Register/vrix.db")}));
  // Expanding and mapping the path shows no message.
  EXPECT_TRUE(ui.Shown.isEmpty());
}

// ---------------------------------------------------------------------------------------------
// Translation to Qt settings

TEST(TSqlDialect, ParameterLinesBecomeQtSettings) {
  // The Port line text "3307" becomes the number 3307; a missing Port line gives -1.
  auto mysql = TSqlDialect::TranslateParams(DriverParamLines(TDriverKind::MYSQL, {"db", "3307", "vrix", "jan", "pw", "", ""}));
  EXPECT_EQ(mysql.Driver, "QMYSQL");
  EXPECT_EQ(mysql.HostName, "db");
  EXPECT_EQ(mysql.Port, 3307);
  EXPECT_EQ(mysql.DatabaseName, "vrix");
  EXPECT_EQ(mysql.UserName, "jan");
  EXPECT_EQ(mysql.Password, "pw");
  // Connecting to MySQL always adds this option.
  EXPECT_TRUE(mysql.ConnectOptions.contains("CLIENT_FOUND_ROWS=1"));
  EXPECT_EQ(TSqlDialect::TranslateParams(DriverParamLines(TDriverKind::MYSQL, {})).Port, -1);

  // ODBC values are enclosed in braces: a ";" or "}" in a password cannot add attributes.
  auto access = TSqlDialect::TranslateParams(
      DriverParamLines(TDriverKind::ODBC, {"", "", "k:\\vrix.accdb", "jan", "a;DSN=x}b", "", ""}));
  EXPECT_EQ(access.Driver, "QODBC");
  EXPECT_EQ(access.DatabaseName,
            "DRIVER={Microsoft Access Driver (*.mdb, *.accdb)};DBQ={k:\\vrix.accdb};UID={jan};PWD={a;DSN=x}}b}");
  auto server = TSqlDialect::TranslateParams(
      DriverParamLines(TDriverKind::ODBC, {"127.0.0.1", "3306", "vrix", "jan", "pw", "MariaDB Unicode", ""}));
  EXPECT_EQ(server.DatabaseName,
            "DRIVER={MariaDB Unicode};SERVER={127.0.0.1};PORT={3306};DATABASE={vrix};UID={jan};PWD={pw}");
  auto dsn = TSqlDialect::TranslateParams(DriverParamLines(TDriverKind::ODBC, {"", "", "", "", "", "", "kantoor"}));
  // A data source name on its own is passed through as the whole database name.
  EXPECT_EQ(dsn.DatabaseName, "kantoor");  // the Qt driver adds "DSN="
  auto dsnWithLogin = TSqlDialect::TranslateParams(DriverParamLines(TDriverKind::ODBC, {"", "", "vrix", "jan", "p;w", "", "kantoor"}));
  // With a data source name, the database and login are appended after it as braced attributes.
  EXPECT_EQ(dsnWithLogin.DatabaseName, "kantoor;DATABASE={vrix};UID={jan};PWD={p;w}");
  TDbConnection badName("dsn");
  // A data source name that holds ";" and "=" is refused when the connection opens.
  badName.SetParams(DriverParamLines(TDriverKind::ODBC, {"", "", "", "", "", "", "kantoor;DRIVER=x"}));
  EXPECT_THROW(badName.Open(), EDatabaseError);
  auto mssql = TSqlDialect::TranslateParams(DriverParamLines(TDriverKind::MSSQL, {"srv\\sql", "", "vrix", "jan", "p}w", "", ""}));
  // MSSQL also goes through ODBC; the backslash of a named instance stays, and the "}" in the
  // password is doubled.
  EXPECT_EQ(mssql.DatabaseName, "DRIVER={SQL Server};SERVER={srv\\sql};DATABASE={vrix};UID={jan};PWD={p}}w}");
  auto sqlite = TSqlDialect::TranslateParams({"DriverID=SQLite", "Database=/tmp/r.db"});
  EXPECT_EQ(sqlite.Driver, "QSQLITE");
  EXPECT_EQ(sqlite.DatabaseName, "/tmp/r.db");
  // No lines at all give no Qt driver.
  EXPECT_EQ(TSqlDialect::TranslateParams({}).Driver, "");

  TDbConnection c("text");
  c.SetParams(DriverParamLines(TDriverKind::MYSQL, {"db", "", "vrix", "jan", "geheim", "", ""}));
  // ConnectionText joins the lines with ";" and leaves out the password line.
  EXPECT_EQ(c.ConnectionText(), "DriverID=MySql;Server=db;Database=vrix;User_Name=jan;CharacterSet=utf8");
  // A connection without parameter lines cannot open.
  EXPECT_THROW(TDbConnection("empty").Open(), EDatabaseError);
}

// ---------------------------------------------------------------------------------------------
// The data module on a register file

class DataModule : public ::testing::Test {
protected:
  // Every DataModule test starts on an SQLite register under the temporary drive; tests that need
  // another driver write the file again before calling Make.
  void SetUp() override { WriteNetworkIni("[Database]\r\nDriver=SQLite\r\n[SQLite]\r\nDatabase=%VRIXDRIVE%\\Appdata\\register\\vrix.db\r\n"); }

  void WriteNetworkIni(const QByteArray& text) { Drive.MakeFile("Appdata/netwvrix.ini", text); }
  QString InstallationIni() const { return Drive.Path("Apps/vrix/vrixversie.ini"); }

  // Each call creates a new module, which reads the network settings file as it is at that moment.
  std::unique_ptr<TDataModKADRFD> Make() { return std::make_unique<TDataModKADRFD>(QString(), InstallationIni()); }
  // A data module on a register that holds the seed rows, written over a second connection.
  std::unique_ptr<TDataModKADRFD> MakeSeeded() {
    auto dm = Make();
    // A second connection with the same parameters seeds the rows, so the module's own data sets
    // stay untouched until a test opens them.
    TDbConnection seed("seed");
    seed.SetParams(dm->MyConnection1.Params());
    seed.Open();
    SeedRegister(seed);
    return dm;
  }

  // Records every message and log text the module shows, so tests check the texts and their kinds.
  TScriptedInteraction Ui;
  TTempDrive Drive;
  TScopedEnv VrixDrive{"VRIXDRIVE", "K:"};
};

TEST_F(DataModule, CreationConnectsAndCreatesTheRegisterFile) {
  auto dm = Make();
  EXPECT_TRUE(Ui.Shown.isEmpty()) << Ui.Texts().join("|").toStdString();
  // While a module exists, DataModKADRFD returns that module.
  EXPECT_EQ(&DataModKADRFD(), dm.get());
  EXPECT_EQ(dm->DriverName(), "SQLite");
  EXPECT_TRUE(dm->MyConnection1.Connected());
  EXPECT_TRUE(QFileInfo::exists(Drive.Path("Appdata/register/vrix.db")));
  EXPECT_EQ(dm->ConnectionText(), "DriverID=SQLite;Database=" + Drive.Path("Appdata/register/vrix.db"));
  // Creating the module makes these tables in a new register file.
  for (const char* table : {"tekprnr", "teknrs", "tekwijz", "tekloc", "projstat"})
    EXPECT_TRUE(dm->MyConnection1.TableExists(table)) << table;
  // The log texts reach whoever listens; with nobody listening they go nowhere.
  QStringList info;
  // Nobody has subscribed yet, so this text must reach no one.
  dm->userinfo("zonder luisteraar");
  // The listener hears texts only while listening is alive.
  const TSubscription listening = dm->FUserinfoCallback.Subscribe([&info](const QString& text) { info.append(text); });
  dm->userinfo("met luisteraar");
  EXPECT_EQ(info, QStringList({"met luisteraar"}));
  EXPECT_EQ(dm->QueryTemp.SQL(), "select * from adres");
  dm.reset();
  // Once the module is destroyed no instance is left, and asking for one throws.
  EXPECT_FALSE(DataModKADRFDExists());
  EXPECT_THROW(DataModKADRFD(), EProgramError);
}

TEST_F(DataModule, ConnectionFailuresShowTheParametersWithoutThePassword) {
  // Port 1 makes the connection fail; the Link key supplies the password.
  WriteNetworkIni("[Database]\r\nDriver=MySQL\r\n[MySQL]\r\nServer=127.0.0.1\r\nPort=1\r\nDatabase=vrix\r\nUser=jan\r\nLink=geheim;x\r\n");
  auto dm = Make();
  ASSERT_EQ(Ui.Shown.size(), 1);
  const QString text = Ui.Shown.first().Text;
  EXPECT_EQ(Ui.Shown.first().Kind, "Plain");
  // The message ends with the connection text, which lists every parameter line except the
  // password.
  EXPECT_TRUE(text.endsWith("\r\nConnection:DriverID=MySql;Server=127.0.0.1;Port=1;Database=vrix;User_Name=jan;CharacterSet=utf8"))
      << text.toStdString();
  // A position above zero means the error text stands before the connection part.
  EXPECT_GT(text.indexOf("\r\nConnection:"), 0);  // the error text comes first
  EXPECT_FALSE(text.contains("geheim"));
  EXPECT_FALSE(dm->TryOpenDatabase());
  // A failing TryOpenDatabase shows its own timed message, apart from the plain message shown at
  // creation.
  EXPECT_EQ(Ui.Texts("Timed:5500"), QStringList({"TryOpenDatabase failed"}));
}

TEST_F(DataModule, DatasnapAndUnknownDriversDoNotConnect) {
  WriteNetworkIni("[Database]\r\nDriver=DataSnap\r\n[DataSnap]\r\nServer=x\r\n");
  {
    auto dm = Make();
    ASSERT_EQ(Ui.Shown.size(), 2);
    EXPECT_EQ(Ui.Shown.at(0).Text, "TODO: DATASNAP CONNECTION");
    // DataSnap writes no parameter lines, so the connection part of the failure message is empty.
    EXPECT_TRUE(Ui.Shown.at(1).Text.endsWith("\r\nConnection:")) << Ui.Shown.at(1).Text.toStdString();
    EXPECT_FALSE(dm->MyConnection1.Connected());
  }
  Ui.Shown.clear();
  WriteNetworkIni("[Database]\r\nDriver=Oracle\r\n[Oracle]\r\nServer=x\r\n");
  auto dm = Make();
  // An unknown driver name shows nothing at creation, yet gives no parameter lines, so opening the
  // register fails later.
  EXPECT_TRUE(Ui.Shown.isEmpty());
  EXPECT_EQ(dm->DriverName(), "Oracle");
  EXPECT_TRUE(dm->MyConnection1.Params().isEmpty());
  EXPECT_FALSE(dm->TryOpenDatabase());
  EXPECT_EQ(Ui.Texts("Timed:5500"), QStringList({"TryOpenDatabase failed"}));
}

TEST_F(DataModule, WithoutADriverTheInstallationSettingGivesTheDefaultConnection) {
  WriteNetworkIni("[Database]\r\n");
  {
    auto dm = Make();
    // A settings file without a driver and no installation setting leave the connection without
    // any lines.
    EXPECT_TRUE(dm->MyConnection1.Params().isEmpty());  // no installation setting: nothing
  }
  // The DefaultConnection section of the installation file supplies the MySQL lines; Link again
  // becomes Password. DriverName stays empty because the network file names no driver.
  Drive.MakeFile("Apps/vrix/vrixversie.ini",
                 "[DefaultConnection]\r\nServer=dbserver\r\nDatabase=vrix\r\nUser=vrix\r\nLink=uit-de-installatie\r\n");
  auto dm = Make();
  EXPECT_EQ(dm->DriverName(), "");
  EXPECT_EQ(dm->MyConnection1.Params(),
            QStringList({"DriverID=MySql", "Server=dbserver", "Database=vrix", "User_Name=vrix",
                         "Password=uit-de-installatie", "CharacterSet=utf8"}));
  EXPECT_TRUE(Ui.Shown.isEmpty());
}

// Which moment each table event tells, and with which data set.
TEST_F(DataModule, TableEventsTellTheirMoments) {
  auto dm = MakeSeeded();
  std::vector<std::pair<QString, QString>> calls;  // moment, data set
  TSubscriptions subscriptions;
  // Each listener records the moment's name and the data set it received; subscriptions keeps them
  // alive for the whole test.
  auto rec = [&](TDataModKADRFD::TDatasetEvent& moment, const char* name) {
    subscriptions.push_back(moment.Subscribe([&calls, name](TDataset& ds) { calls.emplace_back(name, ds.Name()); }));
  };
  rec(dm->FTableLocAfterScrollCallback, "FTableLocAfterScrollCallback");
  rec(dm->FTablePrnrAfterOpenCallBack, "FTablePrnrAfterOpenCallBack");
  rec(dm->FTablePrnrAfterScrollCallBack, "FTablePrnrAfterScrollCallBack");
  rec(dm->FTableTekAfterOpenCallBack, "FTableTekAfterOpenCallBack");
  rec(dm->FTableTekAfterScrollCallBack, "FTableTekAfterScrollCallBack");
  rec(dm->FTableTekAfterInsertCallBack, "FTableTekAfterInsertCallBack");
  rec(dm->FTableTekBeforeDeleteCallback, "FTableTekBeforeDeleteCallback");
  rec(dm->FTableTekBeforeEditCallback, "FTableTekBeforeEditCallback");
  rec(dm->FTableTekBeforeInsertCallback, "FTableTekBeforeInsertCallback");
  rec(dm->FTableWijzAfterInsertCallback, "FTableWijzAfterInsertCallback");
  rec(dm->FTableWijzAfterPostCallback, "FTableWijzAfterPostCallback");
  rec(dm->FTableWijzAfterscrollCallback, "FTableWijzAfterscrollCallback");
  rec(dm->FTableWijzBeforeDeleteCallback, "FTableWijzBeforeDeleteCallback");
  rec(dm->FTableWijzBeforeInsertCallback, "FTableWijzBeforeInsertCallback");
  rec(dm->FTablePrnrAfterInsertCallBack, "FTablePrnrAfterInsertCallBack");
  rec(dm->FTablePrnrBeforeDeleteCallBack, "FTablePrnrBeforeDeleteCallBack");
  rec(dm->FTableWijzAfterDeleteCallBack, "FTableWijzAfterDeleteCallBack");
  rec(dm->FTableWijzAfterCancelCallBack, "FTableWijzAfterCancelCallBack");
  rec(dm->FTableWijzAfterCloseCallBack, "FTableWijzAfterCloseCallBack");
  subscriptions.push_back(
      dm->FUserinfoCallback.Subscribe([&calls](const QString& text) { calls.emplace_back("FUserinfoCallback", text); }));

  auto called = [&calls](const char* slot, const QString& arg) {
    // Checks only that a pair occurred, not the order or the count, so a step may fire more events
    // than it lists.
    return std::find(calls.begin(), calls.end(), std::make_pair(QString(slot), arg)) != calls.end();
  };
  struct TStep {
    const char* Name;
    std::function<void()> Action;
    std::vector<std::pair<const char*, const char*>> Expected;
  };
  const std::vector<TStep> steps = {
      {"TryOpenDatabase",
       [&] { ASSERT_TRUE(dm->TryOpenDatabase()); },
       {{"FTablePrnrAfterOpenCallBack", "TablePrnr"},
        {"FTablePrnrAfterScrollCallBack", "TablePrnr"},
        {"FTableTekAfterOpenCallBack", "TableTek"},
        {"FTableTekAfterScrollCallBack", "TableTek"},
        {"FTableWijzAfterscrollCallback", "TableWijz"},
        {"FTableLocAfterScrollCallback", "TableLoc"}}},
      {"project scroll", [&] { dm->TablePrnr.Next(); }, {{"FTablePrnrAfterScrollCallBack", "TablePrnr"}}},
      {"project append", [&] { dm->TablePrnr.Append(); dm->TablePrnr.Cancel(); }, {{"FTablePrnrAfterInsertCallBack", "TablePrnr"}}},
      {"project delete", [&] { dm->TablePrnr.Last(); dm->TablePrnr.Delete(); }, {{"FTablePrnrBeforeDeleteCallBack", "TablePrnr"}}},
      {"drawing scroll", [&] { dm->TablePrnr.First(); dm->TableTek.Next(); }, {{"FTableTekAfterScrollCallBack", "TableTek"}}},
      {"drawing insert",
       [&] { dm->TableTek.Insert(); dm->TableTek.Cancel(); },
       {{"FTableTekBeforeInsertCallback", "TableTek"}, {"FTableTekAfterInsertCallBack", "TableTek"}}},
      {"drawing edit and post",
       [&] {
         // Editing fires BeforeEdit; posting a drawing change sends the user info text seen below.
         dm->TableTek.Edit();
         dm->TableTek.FieldByName("s").SetAsString("V");
         dm->TableTek.Post();
       },
       {{"FTableTekBeforeEditCallback", "TableTek"}, {"FUserinfoCallback", "start DoChangeTekwijz"}}},
      {"drawing delete", [&] { dm->TableTek.Last(); dm->TableTek.Delete(); }, {{"FTableTekBeforeDeleteCallback", "TableTek"}}},
      {"revision insert and post",
       [&] {
         // An ASSERT inside the lambda only returns from the lambda; the step's expected events
         // are still checked afterwards.
         ASSERT_TRUE(dm->TableTek.Locate("aut;fase;tnr", {"ABC1", "04", "101"}));
         // The revision is appended to the drawing just located, and posting fires the
         // before-insert, after-insert and after-post moments.
         dm->TableWijz.Append();
         dm->TableWijz.FieldByName("wijz").SetAsString("C");
         dm->TableWijz.Post();
       },
       {{"FTableWijzBeforeInsertCallback", "TableWijz"},
        {"FTableWijzAfterInsertCallback", "TableWijz"},
        {"FTableWijzAfterPostCallback", "TableWijz"}}},
      {"revision cancel", [&] { dm->TableWijz.Append(); dm->TableWijz.Cancel(); }, {{"FTableWijzAfterCancelCallBack", "TableWijz"}}},
      {"revision scroll", [&] { dm->TableWijz.First(); }, {{"FTableWijzAfterscrollCallback", "TableWijz"}}},
      {"revision delete",
       [&] { dm->TableWijz.Delete(); },
       {{"FTableWijzBeforeDeleteCallback", "TableWijz"}, {"FTableWijzAfterDeleteCallBack", "TableWijz"}}},
      {"location scroll", [&] { dm->TableLoc.First(); }, {{"FTableLocAfterScrollCallback", "TableLoc"}}},
      {"revision close", [&] { dm->TableWijz.Close(); }, {{"FTableWijzAfterCloseCallBack", "TableWijz"}}},
  };
  for (const TStep& step : steps) {
    SCOPED_TRACE(step.Name);
    calls.clear();
    step.Action();
    // Every expected pair must occur at least once during the step.
    for (const auto& [slot, arg] : step.Expected) EXPECT_TRUE(called(slot, arg)) << slot;
  }
}

// Two features hear the same moment whichever subscribed first, and stop hearing it when
// they go.
TEST_F(DataModule, EveryListenerHearsInEitherOrderUntilItsOwnerGoes) {
  auto dm = MakeSeeded();
  ASSERT_TRUE(dm->TryOpenDatabase());
  // Runs twice, so the outcome is shown not to depend on which listener subscribed first.
  for (const bool ownerFirst : {true, false}) {
    SCOPED_TRACE(ownerFirst ? "feature first" : "rules first");
    QStringList heard;
    auto feature = std::make_unique<QObject>();
    TSubscription rules;
    const auto subscribeFeature = [&] {
      // This subscription is tied to the QObject owner rather than returned; it ends when the
      // owner is destroyed.
      dm->FTableTekAfterScrollCallBack.Subscribe(feature.get(), [&](TDataset& ds) {
        heard.append("feature:" + ds.FieldByName("tnr").AsString());
      });
    };
    const auto subscribeRules = [&] {
      // This listener lasts as long as the rules subscription, or until End is called on it.
      rules = dm->FTableTekAfterScrollCallBack.Subscribe(
          [&](TDataset& ds) { heard.append("rules:" + ds.FieldByName("tnr").AsString()); });
    };
    if (ownerFirst) {
      subscribeFeature();
      subscribeRules();
    } else {
      subscribeRules();
      subscribeFeature();
    }
    // Locating a drawing moves TableTek and fires its after-scroll moment.
    ASSERT_TRUE(dm->TableTek.Locate("aut;fase;tnr", {"ABC1", "04", "101"}));
    // Sorted, so the check does not depend on the order in which the listeners are called.
    heard.sort();
    EXPECT_EQ(heard, QStringList({"feature:101", "rules:101"}));

    heard.clear();
    // Destroying the owner must remove its listener before the next scroll.
    feature.reset();
    ASSERT_TRUE(dm->TableTek.Locate("aut;fase;tnr", {"ABC1", "04", "100"}));
    EXPECT_EQ(heard, QStringList({"rules:100"}));
    heard.clear();
    // Ending the subscription stops the last listener, so nothing hears the third scroll.
    rules.End();
    ASSERT_TRUE(dm->TableTek.Locate("aut;fase;tnr", {"ABC1", "04", "101"}));
    EXPECT_TRUE(heard.isEmpty());
  }
}

// A before-listener that refuses stops the operation: the data set stays as it was, nothing
// reaches the database, and the listeners after it do not hear.
TEST_F(DataModule, ARefusingBeforeListenerStopsTheOperationAndTheListenersAfterIt) {
  auto dm = MakeSeeded();
  ASSERT_TRUE(dm->TryOpenDatabase());
  ASSERT_TRUE(dm->TableTek.Locate("aut;fase;tnr", {"ABC1", "04", "101"}));
  // Counts before any case, in the data sets and in the database, so each case can show that
  // nothing changed.
  const int drawings = dm->TableTek.RecordCount();
  const int revisions = dm->TableWijz.RecordCount();
  ASSERT_GT(revisions, 0);
  const int storedRevisions = RawCount(dm->MyConnection1, "SELECT COUNT(*) FROM tekwijz");
  struct TCase {
    const char* Name;
    TDataModKADRFD::TDatasetEvent& Moment;
    TDataset& Table;
    std::function<void()> Operation;
  };
  const TCase cases[] = {
      {"drawing insert", dm->FTableTekBeforeInsertCallback, dm->TableTek, [&] { dm->TableTek.Insert(); }},
      {"drawing edit", dm->FTableTekBeforeEditCallback, dm->TableTek, [&] { dm->TableTek.Edit(); }},
      {"revision delete", dm->FTableWijzBeforeDeleteCallback, dm->TableWijz, [&] { dm->TableWijz.Delete(); }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    QStringList heard;
    // The listener throws EAbort through Abort, so the operation is stopped before any change.
    const TSubscription refuses = c.Moment.Subscribe([&heard](TDataset&) {
      heard.append("refuses");
      Abort();
    });
    // Subscribed after the refusing listener, so it must never be called; both subscriptions end
    // at the close of each loop pass.
    const TSubscription later = c.Moment.Subscribe([&heard](TDataset&) { heard.append("later"); });
    EXPECT_THROW(c.Operation(), EAbort);
    EXPECT_EQ(heard, QStringList({"refuses"}));
    // The refused operation leaves the table in browse state rather than insert, edit or delete.
    EXPECT_EQ(c.Table.State(), TDataSetState::dsBrowse);
    EXPECT_EQ(dm->TableTek.RecordCount(), drawings);
    EXPECT_EQ(dm->TableWijz.RecordCount(), revisions);
    // The database count is read directly, so a refused delete cannot hide behind the data set's
    // cache.
    EXPECT_EQ(RawCount(dm->MyConnection1, "SELECT COUNT(*) FROM tekwijz"), storedRevisions);
  }
}

TEST_F(DataModule, EmptyTextsOfTheLinkedTablesArePostedAsNull) {
  auto dm = MakeSeeded();
  ASSERT_TRUE(dm->TryOpenDatabase());
  // The current drawing after opening is the row with tnr 100 and aut ABC1, the row checked below.
  dm->TableTek.Edit();
  dm->TableTek.FieldByName("onderw").SetAsString("");
  dm->TableTek.FieldByName("tekdat").SetAsString("");
  dm->TableTek.Post();
  dm->TableWijz.Edit();
  dm->TableWijz.FieldByName("ontv").SetAsString("");
  dm->TableWijz.FieldByName("pdate").SetAsString("");
  dm->TableWijz.Post();
  EXPECT_EQ(RawCount(dm->MyConnection1, "SELECT COUNT(*) FROM teknrs WHERE onderw = ''"), 0);
  // The emptied description was posted as NULL, not as an empty text.
  EXPECT_EQ(RawCount(dm->MyConnection1, "SELECT COUNT(*) FROM teknrs WHERE tnr = ? AND aut = ? AND onderw IS NULL", {"100", "ABC1"}), 1);
  // Unchanged in effect: the NULLs stayed NULL, nothing was written as an empty text.
  EXPECT_EQ(RawCount(dm->MyConnection1, "SELECT COUNT(*) FROM tekwijz WHERE ontv = '' OR pdate = ''"), 0);
  // The search window's table has no such rule: its empty text stays an empty text.
  dm->Table1.Open();
  dm->Table1.Edit();
  dm->Table1.FieldByName("docid").SetAsString("");
  dm->Table1.Post();
  EXPECT_EQ(RawCount(dm->MyConnection1, "SELECT COUNT(*) FROM teknrs WHERE docid = ''"), 1);
}

TEST_F(DataModule, DatabaseBeforeClosePostsPendingEditsAndKeepsTheConnection) {
  auto dm = MakeSeeded();
  ASSERT_TRUE(dm->TryOpenDatabase());
  ASSERT_TRUE(dm->TableTek.Locate("aut;fase;tnr", {"ABC1", "04", "101"}));
  dm->TableWijz.Last();
  dm->TableWijz.Edit();
  dm->TableWijz.FieldByName("wijzinit").SetAsString("nieuw");
  // An unposted revision edit is pending; DatabaseBeforeClose must post it before closing the
  // tables.
  dm->DatabaseBeforeClose();
  EXPECT_TRUE(Ui.Shown.isEmpty());
  for (TDataset* ds : {&dm->TablePrnr, &dm->TableTek, &dm->TableWijz, &dm->TableLoc}) EXPECT_FALSE(ds->Active()) << ds->Name().toStdString();
  // Only the tables close; the connection stays open.
  EXPECT_TRUE(dm->MyConnection1.Connected());
  EXPECT_EQ(RawColumn(dm->MyConnection1, "SELECT wijzinit FROM tekwijz WHERE prnr = ? AND aut = ? AND tnr = ? AND wijz = ?", {"4001", "ABC1", "101", "B"}),
            QStringList({"nieuw"}));

  // A post the database refuses is reported, then the tables close.
  ASSERT_TRUE(dm->TryOpenDatabase());
  dm->TableTek.Append();
  dm->TableTek.FieldByName("aut").SetAsString("ABC1");
  dm->TableTek.FieldByName("fase").SetAsString("04");
  // This key already exists, so the post that DatabaseBeforeClose tries fails in the database.
  dm->TableTek.FieldByName("tnr").SetAsString("100");  // already there
  dm->DatabaseBeforeClose();
  ASSERT_EQ(Ui.Texts("Plain").size(), 1);
  // The refused post is reported once, as a plain message naming the table, and the table is
  // closed anyway.
  EXPECT_TRUE(Ui.Texts("Plain").first().startsWith("De wijziging in TableTek is niet opgeslagen: "));
  EXPECT_FALSE(dm->TableTek.Active());
}

// ---------------------------------------------------------------------------------------------
// On the MariaDB server, and through ODBC

class DataModuleOnServer : public DataModule {
protected:
  // Replaces the base SetUp, so no SQLite settings are written; every server test writes its own
  // network settings before calling Make.
  void SetUp() override {
    Backend = std::make_unique<TTestBackend>(TBackendKind::MariaDB);
    // Without a reachable MariaDB server these tests are skipped, not failed.
    if (!Backend->Available()) GTEST_SKIP() << Backend->SkipReason().toStdString();
    Ui.SetExpert(true);  // failures of TryOpenDatabase reach the log
  }

  QByteArray DriverSection(const QString& driver, const QString& extra = QString()) const {
    const TMySqlServer& s = Backend->Server();
    // The server's values fill one section named after the driver; extra adds further lines, such
    // as an ODBC driver, at its end.
    return QString("[Database]\r\nDriver=%1\r\n[%1]\r\nServer=%2\r\nPort=%3\r\nDatabase=%4\r\nUser=%5\r\nLink=%6\r\n%7")
        .arg(driver, s.Host, s.Port, Backend->DatabaseName(), s.User, s.Password, extra)
        .toUtf8();
  }

  std::unique_ptr<TTestBackend> Backend;
};

TEST_F(DataModuleOnServer, MariaDbAndMySqlDriverNamesConnectWithTheMySqlLines) {
  // Both names must give the MySQL parameter lines and the MySQL dialect.
  for (const char* driver : {"MariaDB", "mysql"}) {
    SCOPED_TRACE(driver);
    WriteNetworkIni(DriverSection(driver));
    auto dm = Make();
    EXPECT_TRUE(Ui.Shown.isEmpty()) << Ui.Texts().join("|").toStdString();
    EXPECT_TRUE(dm->MyConnection1.Connected());
    EXPECT_EQ(dm->MyConnection1.Params().first(), "DriverID=MySql");
    EXPECT_EQ(dm->MyConnection1.Params().last(), "CharacterSet=utf8");
    EXPECT_EQ(dm->MyConnection1.Dialect().Kind(), TDialectKind::MySQL);
    EXPECT_TRUE(dm->TryOpenDatabase());
    EXPECT_TRUE(dm->TableLoc.Active());
  }
}

TEST_F(DataModuleOnServer, TheDefaultConnectionComesFromTheInstallationSetting) {
  const TMySqlServer& s = Backend->Server();
  WriteNetworkIni("[Database]\r\n");
  Drive.MakeFile("Apps/vrix/vrixversie.ini",
                 QString("[DefaultConnection]\r\nServer=%1\r\nPort=%2\r\nDatabase=%3\r\nUser=%4\r\nLink=%5\r\n")
                     .arg(s.Host, s.Port, Backend->DatabaseName(), s.User, s.Password)
                     .toUtf8());
  // The register tables are made over a separate connection before the module is created.
  EnsureRegisterSchema(*Backend->Connect());
  auto dm = Make();
  EXPECT_TRUE(dm->TryOpenDatabase());
  EXPECT_TRUE(Ui.Shown.isEmpty());
}

TEST_F(DataModuleOnServer, AKilledSessionIsReportedAndTryOpenDatabaseBringsTheRegisterBack) {
  WriteNetworkIni(DriverSection("MariaDB"));
  auto dm = Make();
  SeedRegister(dm->MyConnection1);
  ASSERT_TRUE(dm->TryOpenDatabase());
  dm->QueryTemp.SetSQL("SELECT CONNECTION_ID() AS id");
  dm->QueryTemp.Open();
  // The module's own session id, so another connection can end exactly that session.
  const int id = dm->QueryTemp.FieldByName("id").AsInteger();
  dm->QueryTemp.Close();
  Backend->Connect()->ExecSQL(QString("KILL %1").arg(id));

  dm->TableTek.Edit();
  dm->TableTek.FieldByName("onderw").SetAsString("Onderweg verloren");
  // The post runs on the ended session and throws EConnectionLost instead of failing silently.
  EXPECT_THROW(dm->TableTek.Post(), EConnectionLost);
  EXPECT_TRUE(dm->TryOpenDatabase());
  // TryOpenDatabase reconnects, reports once that the lost change is dropped, and opens the tables
  // again.
  EXPECT_EQ(Ui.Texts("Plain"), QStringList({"De wijziging in TableTek is niet opgeslagen en vervalt."}));
  EXPECT_TRUE(dm->TableLoc.Active());
  EXPECT_EQ(dm->TableTek.RecordCount(), 8);
  // Working again.
  dm->TableTek.Edit();
  dm->TableTek.FieldByName("onderw").SetAsString("Weer opgeslagen");
  dm->TableTek.Post();
  // The next change is stored, so the reconnected session works.
  EXPECT_EQ(RawCount(dm->MyConnection1, "SELECT COUNT(*) FROM teknrs WHERE onderw = ?", {"Weer opgeslagen"}), 1);
}

TEST_F(DataModuleOnServer, OdbcConnectsAndRoundTrips) {
  const QString odbcDriver = qEnvironmentVariable("VRIX_TEST_ODBC_DRIVER");
  // Without a configured ODBC driver name the ODBC test is skipped.
  if (odbcDriver.isEmpty()) GTEST_SKIP() << "VRIX_TEST_ODBC_DRIVER is not set: no ODBC driver for this run";
  WriteNetworkIni(DriverSection("ODBC", "ODBCDriver=" + odbcDriver + "\r\n"));
  {
    auto dm = Make();
    EXPECT_TRUE(Ui.Shown.isEmpty()) << Ui.Texts().join("|").toStdString();
    ASSERT_TRUE(dm->MyConnection1.Connected());
    // The second parameter line carries the configured ODBC driver in braces.
    EXPECT_EQ(dm->MyConnection1.Params().at(1), "ODBCDriver={" + odbcDriver + "}");
    // The connection text must not reveal the server password.
    EXPECT_FALSE(dm->ConnectionText().contains(Backend->Server().Password));
    EXPECT_TRUE(dm->MyConnection1.TableExists("teknrs"));  // created through ODBC
    ASSERT_TRUE(dm->TryOpenDatabase()) << Ui.Logs.join("|").toStdString();
    dm->TablePrnr.Append();
    dm->TablePrnr.FieldByName("prnr").SetAsString("4100");
    // A quote and a non-ASCII letter check that texts pass through ODBC unchanged.
    dm->TablePrnr.FieldByName("promschr").SetAsString("Brug 'over' de Ĳssel");
    dm->TablePrnr.Post();
    dm->TableTek.Append();
    dm->TableTek.FieldByName("aut").SetAsString("ABC1");
    dm->TableTek.FieldByName("fase").SetAsString("04");
    dm->TableTek.FieldByName("tnr").SetAsString("101");
    // A date typed as day-month-year is stored as a date; the empty description is stored as NULL,
    // as the native checks below show.
    dm->TableTek.FieldByName("tekdat").SetAsString("15-03-2024");
    dm->TableTek.FieldByName("onderw").SetAsString("");
    dm->TableTek.Post();
    dm->TableWijz.Append();
    dm->TableWijz.FieldByName("wijz").SetAsString("A");
    dm->TableWijz.Post();
    dm->TableTek.Edit();
    dm->TableTek.FieldByName("tekwak").SetAsString("A");
    dm->TableTek.Post();
    // Posts anything pending and closes the tables before the module is destroyed at the end of
    // the block.
    dm->DatabaseBeforeClose();
  }
  // Read back through the native driver.
  auto native = Backend->Connect();
  EXPECT_EQ(RawColumn(*native, "SELECT promschr FROM tekprnr WHERE prnr = ?", {"4100"}), QStringList({"Brug 'over' de Ĳssel"}));
  EXPECT_EQ(RawColumn(*native, "SELECT tekdat FROM teknrs WHERE prnr = ?", {"4100"}), QStringList({"2024-03-15"}));
  EXPECT_EQ(RawColumn(*native, "SELECT tekwak FROM teknrs WHERE onderw IS NULL AND prnr = ?", {"4100"}), QStringList({"A"}));
  EXPECT_EQ(RawColumn(*native, "SELECT wijz FROM tekwijz WHERE prnr = ? AND aut = ? AND tnr = ?", {"4100", "ABC1", "101"}),
            QStringList({"A"}));

  // The same register through the configured data source name.
  const QString dsn = qEnvironmentVariable("VRIX_TEST_ODBC");
  // The part through a data source name runs only when one is configured.
  if (dsn.isEmpty()) return;
  const TMySqlServer& s = Backend->Server();
  WriteNetworkIni(QString("[Database]\r\nDriver=ODBC\r\n[ODBC]\r\nDataSource=%1\r\nDatabase=%2\r\nUser=%3\r\nLink=%4\r\n")
                      .arg(dsn, Backend->DatabaseName(), s.User, s.Password)
                      .toUtf8());
  auto dm = Make();
  EXPECT_TRUE(Ui.Shown.isEmpty()) << Ui.Texts().join("|").toStdString();
  ASSERT_TRUE(dm->TryOpenDatabase()) << Ui.Logs.join("|").toStdString();
  ASSERT_TRUE(dm->TablePrnr.Locate("prnr", "4100"));
  EXPECT_EQ(dm->TablePrnr.FieldByName("promschr").AsString(), "Brug 'over' de Ĳssel");
  EXPECT_EQ(dm->TableTek.FieldByName("tekdat").AsDate(), QDate(2024, 3, 15));
  // Through ODBC as well the session is strict, and a row is found by exactly the values read.
  EXPECT_TRUE(RawColumn(dm->MyConnection1, "SELECT @@SESSION.sql_mode").value(0).contains("STRICT_ALL_TABLES"));
  dm->TablePrnr.Edit();
  dm->TablePrnr.FieldByName("prplaats").SetAsString("Zwolle");
  // The edited row must be found by the values read through ODBC, and the change must reach the
  // server, as the native read shows.
  dm->TablePrnr.Post();
  EXPECT_EQ(RawColumn(*native, "SELECT prplaats FROM tekprnr WHERE prnr = ?", {"4100"}), QStringList({"Zwolle"}));
  EXPECT_EQ(Column(dm->TableWijz, "wijz"), QStringList({"A"}));
}

}  // namespace
