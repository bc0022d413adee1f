#pragma once
// The session values read from the company data file (AllUsersIniOpen), held for the whole
// run. Names are those of the expert reports. The PDF tool settings start at their built-in
// defaults; everything else starts empty and is filled when the company data file is read.
#include <QString>

struct TVrixSession {
  QString AdresApp;                 // [Adres] AdresApp
  QString MyCompany;                // [Company] MyCompany   (report label GetMyCompany)
  QString AuthorCode;               // [Company] Aut         (report label GetAuthor)
  QString MyRole;                   // [Company] MyRole      (report label GetMyRole)
  QString IconsLocation;            // [Location] Icons
  QString Publroot;                 // [Location] Publroot   (report label GetPublroot)
  QString HistoryRoot;              // [Location] HistoryRoot (report label GetHistoryRoot)
  QString PublicationPreLocation;   // [Location] PublPre
  QString PublicationPostLocation;  // [Location] PublPost
  QString MailPreLocation;          // [Location] MailPre
  QString MailPostLocation;         // [Location] MailPost
  QString NewsgroupExtension;       // [Location] Newsgroupext
  QString TempHtmlLocation;         // [Location] TempHtmlLocation
  QString TemplateLocation;         // [Location] TemplateLocation
  QString PDFcommand;               // [PDFtools] PDFcommand
  QString PDFParamRotateLeft;       // [PDFtools] PDFParamRotateLeft
  QString PDFParamRotateBottom;     // [PDFtools] PDFParamRotateBottom
  QString PDFParamRotateRight;      // [PDFtools] PDFParamRotateRight
  QString AllUsersIniFilename;      // full path of the company data file read last

  // Restores the state at process start (PDF tool defaults, everything else empty).
  void Reset();
};

// The one session record of the process.
TVrixSession& ThisSession();
