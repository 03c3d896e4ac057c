// The main window through its real controls: start-up in a working folder,
// and the import, backup, restore and CSV commands with their real dialogs
// and message boxes.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <fstream>

#include "about.h"
#include "cp1250.h"
#include "datetime.h"
#include "framework.h"
#include "gui_driver.h"
#include "main.h"
#include "mainform_start.h"
#include "support/file_testutil.h"
#include "support/respondent.h"
#include "testrun.h"

namespace {

// A female respondent with every raw score 30. The name, test date and id letter vary; the other
// fields keep their defaults.
TResultRecord Respondent(const std::string& name, double testDate, char idLetter) {
  return TRespondent{
      .Name = name, .Sex = sxFemale, .TestDate = testDate, .IdLetter = idLetter, .RawScore = [](int) { return 30; }}
      .Record();
}

// The folder is kept as a std::string so it compares directly with WorkDir and DatabaseFileName.
class MainFormTest : public TMainFormTest {
 protected:
  void SetUp() override {
    TMainFormTest::SetUp();
    // The path is taken after the base SetUp, which provides the test's folder `dir_`.
    path_ = dir_.path().toStdString();
  }

  std::string File(const std::string& name) const { return path_ + "/" + name; }
  // The same path as File, as a QString for dialog answers and message texts. Inside this
  // fixture's tests, the name QFile refers to this member, not to the Qt class.
  QString QFile(const std::string& name) const { return QString::fromStdString(File(name)); }

  std::string path_;
};

// First start-up in an empty folder: both files are created, and the dialogs point at the folder.
TEST_F(MainFormTest, StartUpCreatesTheDatabaseAndSettingsOnlyWhenMissing) {
  MainForm->FormCreate();
  // The working folder has no trailing slash.
  EXPECT_EQ(WorkDir, path_);
  EXPECT_EQ(DatabaseFileName, File("zovi.db"));
  EXPECT_TRUE(FileExists(File("zovi.db")));
  // The new database is created with zero bytes.
  EXPECT_EQ(ReadBytes(File("zovi.db")), "");
  const std::string ini = ReadBytes(File("zovi.ini"));
  EXPECT_NE(ini.find("[ZOVI]"), std::string::npos);
  EXPECT_NE(ini.find("RequireAll=0"), std::string::npos);
  EXPECT_EQ(MainForm->backupOpenDialog.InitialDir, dir_.path());
  EXPECT_EQ(MainForm->backupSaveDialog.InitialDir, dir_.path());

  // A second start in the same folder, with a stored record and other settings, touches nothing.
  const std::string record = Bytes(Respondent("Eva", 40000, 'e'));
  WriteBytes(File("zovi.db"), record);
  WriteBytes(File("zovi.ini"), "[ZOVI]\nRequireAll=1\nOther=x\n");
  // The second start-up finds both files and writes neither. RequireAll=1 is not reset to 0, and
  // the LF line endings and the extra key survive.
  MainForm->FormCreate();
  EXPECT_EQ(ReadBytes(File("zovi.db")), record);
  EXPECT_EQ(ReadBytes(File("zovi.ini")), "[ZOVI]\nRequireAll=1\nOther=x\n");
}

TEST_F(MainFormTest, TheRootFolderGivesSinglePaths) {
  // The root folder is not ours to write, so its paths are checked without a start-up there.
  EXPECT_EQ(WorkDirOf("/"), "");
  EXPECT_EQ(WorkDirOf("/home/eva/"), "/home/eva");
  // WorkDir is global. The EXPECTs do not abort the test, so the old value is always restored for
  // later tests.
  const std::string saved = WorkDir;
  WorkDir = WorkDirOf("/");
  EXPECT_EQ(WorkDirFile("zovi.db"), "/zovi.db");
  EXPECT_EQ(WorkDirFile("zovi.ini"), "/zovi.ini");
  WorkDir = saved;
}

TEST_F(MainFormTest, AFolderThatCannotBeWrittenIsReportedAndStartUpGoesOn) {
  // The folder is made read-only twice: by its mode and by MakeUnwritable.
  const std::string locked = File("locked");
  ASSERT_EQ(mkdir(locked.c_str(), 0555), 0);
  MakeUnwritable(locked);
  // A probe write decides whether the file system enforces the lock. If it does not, write access
  // is given back before skipping so the folder can be removed.
  const bool writable = std::ofstream(locked + "/probe").good();
  if (writable) {
    MakeWritable(locked);
    GTEST_SKIP() << "this file system lets us write a read-only folder";
  }
  // Start-up takes the current folder as its working folder, as the later checks on
  // DatabaseFileName and InitialDir show.
  ASSERT_TRUE(QDir::setCurrent(QString::fromStdString(locked)));
  QString error;
  {
    // The single error box is answered while start-up runs.
    TModalAnswers answers(Steps(AnswerBox("Chyba", QMessageBox::Ok, &error)));
    MainForm->FormCreate();
    EXPECT_EQ(answers.Acted(), 1);
  }
  EXPECT_FALSE(error.isEmpty());
  // The database path is still set, even though no file could be created there.
  EXPECT_EQ(DatabaseFileName, locked + "/zovi.db");
  EXPECT_FALSE(FileExists(locked + "/zovi.db"));
  // Start-up goes on past the error, and the professions list is still filled.
  EXPECT_EQ(Professions.size(), 279u);
  EXPECT_EQ(MainForm->backupSaveDialog.InitialDir, QString::fromStdString(locked));
  // The first database command reports the missing database.
  QString text;
  // With no database file, the first command shows the error instead of its success message.
  Run(MainForm->Zlohovatdatabzi1,
      {AnswerFileDialog("backupSaveDialog", QFile("z.dba")), AnswerBox("Chyba", QMessageBox::Ok, &text)});
  EXPECT_EQ(text, QStringLiteral("File not found"));
  // Write access is restored so the temporary folder can be deleted.
  MakeWritable(locked);
}

TEST_F(MainFormTest, PictureButtonsShowOneOverLookAtATime) {
  MainForm->FormCreate();
  MainForm->ShowCentred();
  // A Tag of 1 marks the hovered button. The values are read in the order new test, read remote,
  // database.
  const auto over = [] {
    return std::vector<int>{MainForm->NewTestButtonImage->Tag, MainForm->ReadRemoteButtonImage->Tag,
                            MainForm->DatabaseButtonImage->Tag};
  };
  MoveOver(MainForm, "NewTestButtonImage");
  EXPECT_EQ(over(), (std::vector<int>{1, 0, 0}));
  EXPECT_EQ(MainForm->NewTestButtonImage->Picture(), MainForm->newtest_over->Picture());
  // Moving straight between buttons clears the Tag and the picture of the one just left.
  MoveOver(MainForm, "ReadRemoteButtonImage");  // straight from one button onto another
  EXPECT_EQ(over(), (std::vector<int>{0, 1, 0}));
  EXPECT_EQ(MainForm->NewTestButtonImage->Picture(), MainForm->newtest_normal->Picture());
  MoveOver(MainForm, "DatabaseButtonImage");
  EXPECT_EQ(over(), (std::vector<int>{0, 0, 1}));
  // Moving onto the background clears all three buttons.
  MoveOver(MainForm, "BackImage", QPoint(300, 400));
  EXPECT_EQ(over(), (std::vector<int>{0, 0, 0}));
  EXPECT_EQ(MainForm->DatabaseButtonImage->Picture(), MainForm->database_normal->Picture());
  // A button that opened a window over the main one is normal again when that window closes.
  MoveOver(MainForm, "NewTestButtonImage");
  // When the window opened over the main one becomes active, the hovered button has already been
  // cleared.
  TModalAnswers about(Steps([&](QWidget* w) {
    EXPECT_EQ(over(), (std::vector<int>{0, 0, 0}));
    PlatformClose(w);
  }));
  // ShowModal returns only after the step closes the window.
  aboutform->ShowModal();
  EXPECT_TRUE(about.Done());
  EXPECT_EQ(MainForm->NewTestButtonImage->Picture(), MainForm->newtest_normal->Picture());
  MainForm->hide();
}

// Each dialog gets an empty answer, which cancels it. Each command has only one step, so no box
// may follow.
TEST_F(MainFormTest, CancellingAnyDialogTouchesNothing) {
  MainForm->FormCreate();
  const std::string record = Bytes(Respondent("Eva", 40000, 'e'));
  WriteBytes(File("zovi.db"), record);
  Run(MainForm->ReadRemoteMenuItem, Steps(AnswerFileDialog("RemoteOpenDialog", {})));
  Run(MainForm->Zlohovatdatabzi1, Steps(AnswerFileDialog("backupSaveDialog", {})));
  Run(MainForm->Obnovitzezlohy1, Steps(AnswerFileDialog("backupOpenDialog", {})));
  Run(MainForm->ExportovatdoCSV1, Steps(AnswerFileDialog("CSVSaveDialog", {})));
  EXPECT_EQ(ReadBytes(File("zovi.db")), record);
  // Only the two start-up files exist, so no backup or export file was created.
  EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files), (QStringList{"zovi.db", "zovi.ini"}));
}

TEST_F(MainFormTest, ImportAsksStoresOnceAndOffersToReplaceAStoredRespondent) {
  MainForm->FormCreate();
  WriteBytes(File("jan.zvr"), Bytes(Respondent("Jan Nový", EncodeDateTime(2007, 3, 5, 10, 30), 'j')));

  QString question;
  // Answering No shows the question but stores nothing.
  Run(MainForm->ReadRemoteMenuItem,
      {AnswerFileDialog("RemoteOpenDialog", QFile("jan.zvr")), AnswerBox("Potvrzení", QMessageBox::No, &question)});
  EXPECT_EQ(question, QStringLiteral("Chcete opravdu přidat probanda Jan Nový (05. 03. 2007) do databáze?"));
  EXPECT_EQ(ReadBytes(File("zovi.db")).size(), 0u);

  Run(MainForm->ReadRemoteMenuItem,
      {AnswerFileDialog("RemoteOpenDialog", QFile("jan.zvr")), AnswerBox("Potvrzení", QMessageBox::Yes)});
  const std::string db = ReadBytes(File("zovi.db"));
  ASSERT_EQ(db.size(), RecordSize);
  TResultRecord stored;
  std::memcpy(&stored, db.data(), RecordSize);
  // The stored record is given number 1.
  EXPECT_EQ(stored.Id, 1);
  EXPECT_EQ(stored.Name.str(), Utf8ToCp1250("Jan Nový"));

  // The same file again, or the database itself renamed: nothing to add, and the counsellor is told.
  WriteBytes(File("copy.zvr"), db);
  // Importing the same respondent again, with equal data, only shows the information box and
  // leaves the database unchanged.
  for (const char* name : {"jan.zvr", "copy.zvr"}) {
    QString text;
    Run(MainForm->ReadRemoteMenuItem,
        {AnswerFileDialog("RemoteOpenDialog", QFile(name)), AnswerBox("Informace", QMessageBox::Ok, &text)});
    EXPECT_EQ(text, QStringLiteral("Proband Jan Nový (05. 03. 2007) už je v databázi uložen se stejnými údaji. "
                                   "Databáze nebyla změněna."));
  }
  // A result kept when the database refused the notes: the stored record may take the file's,
  // its number kept; Return keeps the stored one.
  TResultRecord rescued = stored;
  std::strcpy(rescued.Notes, "Zajímá ho technika");
  rescued.Id = 7;
  WriteBytes(File("rescued.zvr"), Bytes(rescued));
  QString replace;
  Run(MainForm->ReadRemoteMenuItem, {AnswerFileDialog("RemoteOpenDialog", QFile("rescued.zvr")), [&](QWidget* w) {
                                       replace = qobject_cast<QMessageBox*>(w)->text();
                                       // Return picks the box's default button, which keeps the
                                       // stored record, as the unchanged database shows.
                                       PressKey(w, Qt::Key_Return);
                                     }});
  EXPECT_EQ(replace, QStringLiteral("Proband Jan Nový (05. 03. 2007) už je v databázi uložen, soubor však obsahuje "
                                    "jiné poznámky. Chcete uložený záznam nahradit záznamem ze souboru?"));
  EXPECT_EQ(ReadBytes(File("zovi.db")), db);

  // Another station writes the respondent's notes while the question is open:
  // "Ano" writes nothing, and the question comes again with what differs now,
  // Return again keeping the stored record.
  TResultRecord elsewhere = stored;
  std::strcpy(elsewhere.Notes, "Zapsáno na jiné stanici");
  QString again;
  Run(MainForm->ReadRemoteMenuItem, {AnswerFileDialog("RemoteOpenDialog", QFile("rescued.zvr")),
                                     [&](QWidget* w) {
                                       // The record changes on disk while the question is open.
                                       // Answering Yes then finds it differs from what was read,
                                       // writes nothing and asks again, naming the notes as what
                                       // changed.
                                       UpdateRecord(elsewhere);
                                       AnswerBox("Potvrzení", QMessageBox::Yes)(w);
                                     },
                                     [&](QWidget* w) {
                                       again = qobject_cast<QMessageBox*>(w)->text();
                                       PressKey(w, Qt::Key_Return);
                                     }});
  EXPECT_EQ(again, QStringLiteral("Záznam probanda Jan Nový (05. 03. 2007) v databázi mezitím změnil jiný program "
                                  "(změněny byly poznámky), proto nebyl nahrazen. Soubor oproti nyní uloženému "
                                  "záznamu obsahuje jiné poznámky. Chcete uložený záznam přesto nahradit záznamem "
                                  "ze souboru?"));
  // The database holds exactly the other station's record.
  EXPECT_EQ(ReadBytes(File("zovi.db")), Bytes(elsewhere));
  // With nothing changed in between, Yes replaces the stored record with the file's.
  Run(MainForm->ReadRemoteMenuItem,
      {AnswerFileDialog("RemoteOpenDialog", QFile("rescued.zvr")), AnswerBox("Potvrzení", QMessageBox::Yes)});
  // The replaced record keeps its stored number 1, not the file's 7.
  rescued.Id = 1;
  EXPECT_EQ(ReadBytes(File("zovi.db")), Bytes(rescued));
}

TEST_F(MainFormTest, ShortResultFileIsReportedAndStoresNothing) {
  MainForm->FormCreate();
  // One byte short of a whole record, so reading it fails and nothing is stored.
  WriteBytes(File("short.zvr"), Bytes(Respondent("Jan", 40000, 'j')).substr(0, RecordSize - 1));
  QString error;
  Run(MainForm->ReadRemoteMenuItem,
      {AnswerFileDialog("RemoteOpenDialog", QFile("short.zvr")), AnswerBox("Chyba", QMessageBox::Ok, &error)});
  EXPECT_EQ(error, QStringLiteral("Read beyond end of file"));
  EXPECT_EQ(ReadBytes(File("zovi.db")).size(), 0u);
}

TEST_F(MainFormTest, BackupRestoreAndExportReportWithTheirMessages) {
  MainForm->FormCreate();
  const std::string a = Bytes(Respondent("Adam", 40000, 'a'));
  const std::string b = Bytes(Respondent("Berta", 40001, 'b'));
  WriteBytes(File("zovi.db"), a);

  QString text;
  Run(MainForm->Zlohovatdatabzi1,
      {AnswerFileDialog("backupSaveDialog", QFile("zaloha")), AnswerBox("Informace", QMessageBox::Ok, &text)});
  EXPECT_EQ(text, QStringLiteral("Databáze byla zálohována."));
  // The default extension ".dba" was added to the typed name.
  EXPECT_EQ(ReadBytes(File("zaloha.dba")), a);  // the default extension was added

  // Berta followed by Adam. Adam is already stored and is not added again.
  WriteBytes(File("other.dba"), b + a);
  Run(MainForm->Obnovitzezlohy1,
      {AnswerFileDialog("backupOpenDialog", QFile("other.dba")), AnswerBox("Informace", QMessageBox::Ok, &text)});
  EXPECT_EQ(text, QStringLiteral("Položky databáze byly načteny."));
  EXPECT_EQ(ReadBytes(File("zovi.db")).size(), 2 * RecordSize);  // Berta merged in, Adam kept once

  // A backup cut short: its whole records are loaded, and the rest is reported.
  WriteBytes(File("cut.dba"), Bytes(Respondent("Cyril", 40002, 'c')) + "incomplete");
  Run(MainForm->Obnovitzezlohy1,
      {AnswerFileDialog("backupOpenDialog", QFile("cut.dba")), AnswerBox("Informace", QMessageBox::Ok, &text)});
  EXPECT_EQ(text, QStringLiteral("Položky databáze byly načteny. Soubor zálohy končil neúplným záznamem, který nebyl "
                                 "načten."));

  // A backup that brings no one new, or holds no one, says so.
  for (const auto& [name, bytes] : {std::pair{"same.dba", a}, std::pair{"empty.dba", std::string()}}) {
    WriteBytes(File(name), bytes);
    Run(MainForm->Obnovitzezlohy1,
        {AnswerFileDialog("backupOpenDialog", QFile(name)), AnswerBox("Informace", QMessageBox::Ok, &text)});
    EXPECT_EQ(text, bytes.empty()
                        ? QStringLiteral("Soubor zálohy neobsahuje žádného probanda. Databáze nebyla změněna.")
                        : QStringLiteral("Všichni probandi ze zálohy už v databázi jsou uloženi. Databáze "
                                         "nebyla změněna."));
  }

  // The old content must be replaced, not appended to.
  WriteBytes(File("data_zovi.csv"), "old content");
  Run(MainForm->ExportovatdoCSV1,
      {AnswerFileDialog("CSVSaveDialog", QFile("data_zovi.csv")), AnswerBox("Informace", QMessageBox::Ok, &text)});
  EXPECT_EQ(text, QStringLiteral("Export dat do souboru \"") + QFile("data_zovi.csv") + QStringLiteral("\" proveden."));
  const std::string csv = ReadBytes(File("data_zovi.csv"));
  // The header plus Adam, Berta and Cyril, the three respondents stored by now.
  EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 4);  // header and three respondents, the old content gone
}

TEST_F(MainFormTest, AFailingCommandShowsTheErrorAndNotItsMessage) {
  MainForm->FormCreate();
  // The database is removed after start-up, so the backup command fails to read it.
  std::remove(File("zovi.db").c_str());
  QString text;
  Run(MainForm->Zlohovatdatabzi1,
      {AnswerFileDialog("backupSaveDialog", QFile("z.dba")), AnswerBox("Chyba", QMessageBox::Ok, &text)});
  EXPECT_EQ(text, QStringLiteral("File not found"));
}

}  // namespace
