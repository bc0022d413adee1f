#pragma once
// Opening the settings files at start-up: the company data file shared by the office
// (session values) and the user settings file (ThisUser, ThisCompany). The files are read,
// never written. Start-up calls InitUserIniCandidates, AllUsersIniOpen, ThisUserIniOpen in
// that order.
#include <QString>

class TIniFile;
struct TVrixSession;

// Reads the company data file named by the program INI into ThisSession(), after proposing
// the import folder. When the file is not there the session values stay as they were.
void AllUsersIniOpen();

// Chooses the user settings file among the candidates and reads ThisUser() and ThisCompany()
// from it.
void ThisUserIniOpen();

// The candidate ThisUserIniOpen reads: RoamingIniVrix when it exists, else ServerIniVrix when
// that exists, else RoamingIniVrix all the same.
QString ChooseUserIni();

// Reads every key of the company data file into `session`, with the defaults of a missing key.
void ReadCompanyData(const TIniFile& ini, TVrixSession& session);

// The office's mail domain, an installation value: key MailDomain of section Install in the
// program INI beside the program file. Empty when not set.
QString InstallMailDomain();
