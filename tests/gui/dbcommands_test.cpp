// The database commands of the main window under a careless user: dotted
// file names, a disk that fills up, awkward names and notes, markup in a
// name, a read-only settings file, and the toolkit's texts in Czech.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QAbstractButton>
#include <QAction>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QTemporaryDir>
#include <cstring>
#include <filesystem>

#include "cp1250.h"
#include "datetime.h"
#include "forms.h"
#include "framework.h"
#include "gui_driver.h"
#include "main.h"
#include "mainform_start.h"
#include "support/csv_reader.h"
#include "support/file_testutil.h"
#include "support/respondent.h"
#include "testrun.h"

namespace {

// Builds a record whose sex, age, test date, answers and raw scores are the same for every call:
// female, 16, 12.3.2024 9:15, every answer 3, and raw score 20 + 4 * s for scale s (20, 24, 28 and
// so on). Only the name, id letter and notes differ. The export test relies on these fixed values
// in columns 1 and 2.
TResultRecord Respondent(const std::string& name, char idLetter, const std::string& notes = {}) {
  return TRespondent{.Name = name,
                     .Sex = sxFemale,
                     .Age = 16,
                     .TestDate = EncodeDateTime(2024, 3, 12, 9, 15, 0),
                     .IdLetter = idLetter,
                     .Notes = notes,
                     .Answer = [](int) { return 3; },
                     .RawScore = [](int s) { return 20 + 4 * s; }}
      .Record();
}

// Every '&' is removed, so a label such as "&Uložit" compares equal to "Uložit".
QString WithoutMnemonic(QString text) {
  return text.remove(QLatin1Char('&'));
}

// The texts of a dialog's buttons, without their mnemonics.
QStringList ButtonTexts(QWidget* window) {
  // Collects the visible buttons with text among all descendants, in findChildren order. Callers
  // therefore test with contains rather than relying on the order.
  QStringList texts;
  for (QAbstractButton* b : window->findChildren<QAbstractButton*>())
    if (b->isVisible() && !b->text().isEmpty()) texts << WithoutMnemonic(b->text());
  return texts;
}

// Each test opens the main window's start-up in its own folder, so the database and settings files
// the commands use are created fresh in that folder.
class DatabaseCommands : public TMainFormTest {
 protected:
  void SetUp() override {
    TMainFormTest::SetUp();
    // Running the start-up here puts zovi.db and zovi.ini in the test folder before each test.
    // Names() is later compared with lists that include both files.
    MainForm->FormCreate();
  }

  // encodeName turns a name such as "záloha č. 1.dba" into the bytes the file system uses, so
  // ReadBytes opens the same file the dialog wrote.
  std::string File(const QString& name) const { return QFile::encodeName(Path(name)).toStdString(); }
  QString Path(const QString& name) const { return dir_.path() + QLatin1Char('/') + name; }
  // Hidden and system entries are listed too, so any extra file left beside the expected ones,
  // dot-files included, makes the comparison fail.
  QStringList Names() const { return QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden | QDir::System); }
};

TEST_F(DatabaseCommands, DottedNamesGetTheirExtensionAndAreFoundAgain) {
  const std::string records = Bytes({Respondent("Adam", 'a'), Respondent("Berta", 'b')});
  WriteBytes(DatabaseFileName, records);
  QString text;
  // Each name holds a dot. The expected files show ".dba" appended even after "12.3.2024" or
  // "v1.0", while "ZALOHA.DBA" is kept as typed, so the extension is recognised regardless of
  // case.
  for (const QString& name : {QStringLiteral("zaloha 12.3.2024"), QStringLiteral("záloha č. 1"),
                              QStringLiteral("zaloha_v1.0"), QStringLiteral("ZALOHA.DBA")}) {
    // `text` is overwritten on each round, so each assertion checks the box shown for that name.
    Run(MainForm->Zlohovatdatabzi1,
        {AnswerFileDialog("backupSaveDialog", name), AnswerBox("Informace", QMessageBox::Ok, &text)});
    EXPECT_EQ(text, QStringLiteral("Databáze byla zálohována."));
  }
  EXPECT_EQ(ReadBytes(File("zaloha 12.3.2024.dba")), records);
  EXPECT_EQ(ReadBytes(File("záloha č. 1.dba")), records);
  EXPECT_EQ(ReadBytes(File("zaloha_v1.0.dba")), records);
  EXPECT_EQ(ReadBytes(File("ZALOHA.DBA")), records);  // it has the extension already

  // The restore takes the dotted backup and lists what its filter names.
  WriteBytes(File("zaloha 12.3.2024.dba"), Bytes({Respondent("Cyril", 'c')}));
  // The backup now holds only Cyril, whom the restore adds to Adam and Berta.
  Run(MainForm->Obnovitzezlohy1, {[&](QWidget* w) {
                                    auto* dialog = qobject_cast<QFileDialog*>(w);
                                    ASSERT_NE(dialog, nullptr);
                                    EXPECT_EQ(dialog->nameFilters(), QStringList{"Soubor zálohy ZOVI (*.dba)"});
                                    AnswerFileDialog("backupOpenDialog", QStringLiteral("zaloha 12.3.2024.dba"))(w);
                                  },
                                  AnswerBox("Informace", QMessageBox::Ok, &text)});
  EXPECT_EQ(text, QStringLiteral("Položky databáze byly načteny."));
  // Two stored records plus one restored record make three.
  EXPECT_EQ(ReadBytes(DatabaseFileName).size(), 3 * RecordSize);

  // The dotted name gets ".csv", and the message shows the full path of the written file.
  Run(MainForm->ExportovatdoCSV1, {AnswerFileDialog("CSVSaveDialog", QStringLiteral("data 12.3.2024")),
                                   AnswerBox("Informace", QMessageBox::Ok, &text)});
  EXPECT_EQ(text, QStringLiteral("Export dat do souboru \"%1\" proveden.").arg(Path("data 12.3.2024.csv")));
  // A header row plus one row for each of the three respondents.
  EXPECT_EQ(ReadCsv(ReadBytes(File("data 12.3.2024.csv"))).size(), 4u);
}

TEST_F(DatabaseCommands, AFullDiskOrTheDatabaseAsTargetLeavesEveryFileAsItWas) {
  const std::string database =
      Bytes({Respondent("A", 'a'), Respondent("B", 'b'), Respondent("C", 'c'), Respondent("D", 'd')});
  WriteBytes(DatabaseFileName, database);
  const std::string oldBackup = Bytes({Respondent("Stará", 's')});
  WriteBytes(File("zaloha.dba"), oldBackup);
  WriteBytes(File("data_zovi.csv"), "old export\r\n");
  QString backupError, csvError;
  {
    TFileSizeLimit full(600);  // room for neither the new backup nor the new export
    Run(MainForm->Zlohovatdatabzi1, {AnswerFileDialog("backupSaveDialog", QStringLiteral("zaloha")),
                                     AnswerBox("Chyba", QMessageBox::Ok, &backupError)});
    Run(MainForm->ExportovatdoCSV1, {AnswerFileDialog("CSVSaveDialog", QStringLiteral("data_zovi.csv")),
                                     AnswerBox("Chyba", QMessageBox::Ok, &csvError)});
  }
  // Both commands report the same toolkit error text.
  EXPECT_EQ(backupError, QStringLiteral("Disk full"));
  EXPECT_EQ(csvError, QStringLiteral("Disk full"));
  // The old backup, the old export and the database keep their exact bytes.
  EXPECT_TRUE(ReadBytes(File("zaloha.dba")) == oldBackup);
  EXPECT_EQ(ReadBytes(File("data_zovi.csv")), "old export\r\n");
  EXPECT_TRUE(ReadBytes(DatabaseFileName) == database);
  // The full listing shows that no partly written or extra file remains in the folder.
  EXPECT_EQ(Names(), (QStringList{"data_zovi.csv", "zaloha.dba", "zovi.db", "zovi.ini"}));

  // The database itself as the backup (through a link, as the dialog adds ".dba") is refused in Czech.
  std::filesystem::create_symlink("zovi.db", File("db.dba"));
  QString refusal;
  Run(MainForm->Zlohovatdatabzi1,
      {AnswerFileDialog("backupSaveDialog", QStringLiteral("db.dba")), AnswerBox("Chyba", QMessageBox::Ok, &refusal)});
  // Only the fixed start of the refusal is compared; the rest of the text is not checked.
  EXPECT_TRUE(refusal.startsWith(QStringLiteral("Zálohu nelze uložit do souboru databáze "))) << refusal.toStdString();
  EXPECT_TRUE(ReadBytes(DatabaseFileName) == database);
}

TEST_F(DatabaseCommands, AwkwardNamesAndNotesExportAsEightySixFields) {
  // Names and notes hold semicolons, quotes, doubled quotes and commas, which the CSV writer has
  // to quote so that no field is split or merged.
  const std::vector<TResultRecord> records = {
      Respondent("Petr; Pavel", 'p', "poznámka; se středníkem"),
      Respondent("Jan \"Honza\" Novák", 'j', "\"první řádek\",druhý"),
      Respondent("Eva", 'e', "\"řádek s \"\"uvozovkami\"\"\",\"a;b\""),
      Respondent("Obyčejná Jana", 'o', "krátce"),
  };
  WriteBytes(DatabaseFileName, Bytes(records));
  Run(MainForm->ExportovatdoCSV1,
      {AnswerFileDialog("CSVSaveDialog", QStringLiteral("data_zovi.csv")), AnswerBox("Informace", QMessageBox::Ok)});
  const auto rows = ReadCsv(ReadBytes(File("data_zovi.csv")));
  // One header row plus one row per record.
  ASSERT_EQ(rows.size(), records.size() + 1);
  for (std::size_t i = 0; i < records.size(); ++i) {
    SCOPED_TRACE(i);
    // Every row must have exactly 86 fields. A stray separator from an unquoted name or note would
    // change this count. Field 0 is the name, 1 the sex, 2 the age and 85 the stored notes.
    ASSERT_EQ(rows[i + 1].size(), 86u);
    EXPECT_EQ(rows[i + 1][0], records[i].Name.str());
    // The CSV bytes are compared in CP1250, the encoding the file is written in.
    EXPECT_EQ(rows[i + 1][1], Utf8ToCp1250("Žena"));
    EXPECT_EQ(rows[i + 1][2], "16");
    EXPECT_EQ(rows[i + 1][85], RecordNotes(records[i]));
  }
}

TEST_F(DatabaseCommands, BoxesShowMarkupAsTypedAndSpeakCzech) {
  // The tags in the name would be rendered if the box treated its text as rich text.
  const QString name = QStringLiteral("<b>Tučný</b> <img src=x>");
  WriteBytes(File("markup.zvr"), Bytes({Respondent(name.toStdString(), 'm')}));
  Run(MainForm->ReadRemoteMenuItem,
      {AnswerFileDialog("RemoteOpenDialog", QStringLiteral("markup.zvr")), [&](QWidget* w) {
         auto* box = qobject_cast<QMessageBox*>(w);
         ASSERT_NE(box, nullptr);
         // Both the box and its inner label must be plain text, so the tags appear literally in
         // the question.
         EXPECT_EQ(box->textFormat(), Qt::PlainText);
         auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
         ASSERT_NE(label, nullptr);
         EXPECT_EQ(label->textFormat(), Qt::PlainText);
         // The date appears with zero-padded day and month, taken from the fixed test date.
         EXPECT_EQ(label->text(), QStringLiteral("Chcete opravdu přidat probanda ") + name +
                                      QStringLiteral(" (12. 03. 2024) do databáze?"));
         EXPECT_EQ(WithoutMnemonic(box->button(QMessageBox::Yes)->text()), QStringLiteral("Ano"));
         EXPECT_EQ(WithoutMnemonic(box->button(QMessageBox::No)->text()), QStringLiteral("Ne"));
         // Answering No adds nothing, so the database created empty at start-up stays empty.
         PressBoxButton(w, QMessageBox::No);
       }});
  EXPECT_EQ(ReadBytes(DatabaseFileName), "");

  // The save dialog's own texts are Czech too.
  Run(MainForm->Zlohovatdatabzi1, {[](QWidget* w) {
        // The label lookup relies on the toolkit's own widget-based file dialog. Its file-name
        // label carries the object name "fileNameLabel".
        const QStringList buttons = ButtonTexts(w);
        EXPECT_TRUE(buttons.contains(QStringLiteral("Uložit"))) << buttons.join(", ").toStdString();
        EXPECT_TRUE(buttons.contains(QStringLiteral("Zrušit"))) << buttons.join(", ").toStdString();
        EXPECT_FALSE(buttons.contains(QStringLiteral("Save")) || buttons.contains(QStringLiteral("Cancel")));
        auto* fileName = w->findChild<QLabel*>(QStringLiteral("fileNameLabel"));
        ASSERT_NE(fileName, nullptr);
        EXPECT_NE(WithoutMnemonic(fileName->text()), QStringLiteral("File name:"));
        // An empty answer cancels the dialog, so no backup is written.
        AnswerFileDialog("backupSaveDialog", {})(w);
      }});
}

// The settings file lacks the [ZOVI] section, so start-up tries to add it, and a read-only file
// makes that write fail.
TEST_F(DatabaseCommands, SettingsFileReadOnlyIsReportedAndALinkIsWrittenThrough) {
  const std::string ini = File("zovi.ini");
  WriteBytes(ini, "[Jiné]\nA=1\n");
  ::chmod(ini.c_str(), 0444);
  QString error;
  {
    // The error box is modal and is answered while start-up runs; exactly one box is expected.
    TModalAnswers answers(Steps(AnswerBox("Chyba", QMessageBox::Ok, &error)));
    MainForm->FormCreate();
    EXPECT_EQ(answers.Acted(), 1);
  }
  EXPECT_EQ(error, QStringLiteral("File access denied"));
  // The refused write leaves the settings file byte for byte as it was.
  EXPECT_EQ(ReadBytes(ini), "[Jiné]\nA=1\n");
  // No replacement or other file appears beside the two start-up files.
  EXPECT_EQ(Names(), (QStringList{"zovi.db", "zovi.ini"}));
  ::chmod(ini.c_str(), 0644);

  // The settings file becomes a link to a file in another folder. Its lines end in CRLF.
  std::filesystem::create_directory(File("shared"));
  std::filesystem::remove(ini);
  WriteBytes(File("shared/zovi.ini"), "[Jiné]\r\nA=1\r\n");
  std::filesystem::create_symlink("shared/zovi.ini", ini);
  MainForm->FormCreate();
  // Start-up writes through the link, so zovi.ini stays a link rather than being replaced by a
  // plain file.
  EXPECT_TRUE(std::filesystem::is_symlink(ini));
  // The added section follows the existing file's CRLF line endings.
  EXPECT_EQ(ReadBytes(File("shared/zovi.ini")), "[Jiné]\r\nA=1\r\n[ZOVI]\r\nRequireAll=0\r\n");
}

}  // namespace
