// The program's start-up in the record window, its failures, the refill of the code lists on activation,
// the close and Exit.

#include "common/list_codes.h"
#include "display_fixture.h"
#include "platform/dao/dao.h"
#include "platform/runtime/file_ops.h"
#include "platform/ui/date_combo.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <algorithm>
#include <functional>

namespace {

using StartupTest = DisplayTest;

// Reads the rows top to bottom, so comparing the result with a list checks the order as well as
// the texts. An empty combo gives an empty list.
QStringList entries(const QComboBox* combo) {
    QStringList texts;
    for (int i = 0; i < combo->count(); ++i)
        texts << combo->itemText(i);
    return texts;
}

// Passes only when the listed controls agree, without exception, on the given state: with false,
// one control still enabled is enough to fail. In Qt a child of a disabled parent also reports
// itself disabled, so a control shut off through its container counts as disabled here.
bool allEntryControlsEnabled(const frmMain& w, bool enabled) {
    const QWidget* controls[] = {
        w.txtDescr,   w.txtCatNum,   w.txtFace,     w.txtYear,      w.chkWantList,    w.txtQuantity, w.cmbCon,
        w.cmbCou,     w.cmbMin,      w.cmbCat,      w.cmbTyp,       w.cmbFor,         w.txtSerNum,   w.txtMetal,
        w.txtErrors,  w.dcIssueDate, w.cmbBou,      w.txtPricePaid, w.dcPurchaseDate, w.txtCatValue, w.dcSoldDate,
        w.chkForSale, w.chkSold,     w.txtPriceAsk, w.txtNotes,     w.txtMisc1,       w.txtMisc2};
    return std::all_of(std::begin(controls), std::end(controls),
                       [enabled](const QWidget* c) { return c->isEnabled() == enabled; });
}

TEST_F(StartupTest, EmptyCollectionStartsWithBlankDisabledFieldsAndFilledLists) {
    // The countries go in unsorted and one in lower case. Insertion order would start with Mexico
    // and a case-sensitive sort would put canada last, so neither can pass for the expected
    // Austria, canada, Mexico.
    tc.code(ListCode::Country, "Mexico");
    tc.code(ListCode::Country, "canada");
    tc.code(ListCode::Country, "Austria");
    tc.code(ListCode::Seller, "Coin shop");
    // Starts from a value other than the expected 1, so the check after the load proves that the
    // load sets it.
    gReportOutput = 3;
    load();

    EXPECT_FALSE(programEnded());
    EXPECT_EQ(gWorkDir, tc.dir());
    // The folder carries exactly one closing slash because the database, help and image paths are
    // made by appending a bare name to it.
    EXPECT_TRUE(gWorkDir.endsWith(u'/') && !gWorkDir.endsWith(QLatin1String("//")));
    EXPECT_EQ(gDbFile, tc.dir() + "numora.mdb");
    EXPECT_EQ(gHelpFile, tc.dir() + "numora.hlp");
    EXPECT_TRUE(QFileInfo(tc.dir() + "images").isDir());
    EXPECT_EQ(gReportOutput, 1);
    EXPECT_EQ(gHeaderShade, 0);
    EXPECT_EQ(gBodyShade, rgbColour(200, 200, 200));
    EXPECT_FALSE(gDateOrder.isEmpty());
    // A flag still up after the load would refill its list once more on the next activation.
    for (int code = 1; code <= 7; ++code)
        EXPECT_FALSE(gReloadList[std::size_t(code)]) << code;
    EXPECT_TRUE(dbCoin.isOpen());
    EXPECT_TRUE(rsCoin.isOpen());
    EXPECT_FALSE(rsCoin.LockEdits());

    // Description order without regard to case, nothing chosen.
    EXPECT_EQ(entries(frm->cmbCou), QStringList({"Austria", "canada", "Mexico"}));
    EXPECT_EQ(entries(frm->cmbBou), QStringList({"Coin shop"}));
    // A QComboBox normally selects its first entry when it is filled, so -1, no selection, has to
    // be brought about on purpose. Otherwise a blank form would appear to name Austria.
    EXPECT_EQ(frm->cmbCou->currentIndex(), -1);
    EXPECT_EQ(frm->cmbCon->count(), 0);

    EXPECT_TRUE(frm->txtDescr->text().isEmpty());
    // The blank form is not empty throughout: the quantity falls back to 1 and the price label to
    // its wording for a coin that is not sold.
    EXPECT_EQ(frm->txtQuantity->text(), QStringLiteral("1"));
    EXPECT_EQ(frm->lblPrice->text(), QStringLiteral("Price Paid"));
    EXPECT_TRUE(allEntryControlsEnabled(*frm, false));
    // The casts give the braced list one element type, which the loop needs to deduce its type.
    // These controls must work without a current coin, since adding the first coin starts from
    // here.
    for (QWidget* stays : {static_cast<QWidget*>(frm->txtTotalPaid), static_cast<QWidget*>(frm->txtTotalVal),
                           static_cast<QWidget*>(frm->txtTotalSales), static_cast<QWidget*>(frm->cmdAddNew),
                           static_cast<QWidget*>(frm->cmdFirst), static_cast<QWidget*>(frm->Tab1)})
        EXPECT_TRUE(stays->isEnabled()) << stays->objectName().toStdString();
    EXPECT_FALSE(frm->isChanging());
    EXPECT_FALSE(frm->isAdding());
    EXPECT_TRUE(frm->cmdUpdate->isHidden());
}

// The lower-case coin is stored second yet must come first: without regard to case the order is
// buffalo, Morgan, Walking, while a case-sensitive sort would open on Morgan dollar.
TEST_F(StartupTest, FilledCollectionShowsTheFirstCoinByDescriptionInBrowseMode) {
    const int usa = tc.code(ListCode::Country, "United States");
    tc.coin({{"descr", "Walking Liberty half"}});
    tc.coin({{"descr", "buffalo nickel"}, {"couid", usa}, {"Year", std::int16_t(1913)}});
    tc.coin({{"descr", "Morgan dollar"}});
    // Raised beforehand so that the check below shows the load lowering it. Filling the fields
    // from a record must not count as a change of picture.
    gPictureChanged = true;
    load();

    EXPECT_FALSE(programEnded());
    EXPECT_EQ(frm->txtDescr->text(), QStringLiteral("buffalo nickel"));
    EXPECT_EQ(frm->txtYear->text(), QStringLiteral("1913"));
    EXPECT_EQ(frm->cmbCou->currentText(), QStringLiteral("United States"));
    // The recordset has to stand on the very row the fields show, or a later update would go to
    // another coin.
    EXPECT_EQ(rsCoin.field("descr").toString(), QStringLiteral("buffalo nickel"));
    EXPECT_EQ(rsCoin.RecordCount(), 3);
    EXPECT_TRUE(allEntryControlsEnabled(*frm, true));
    EXPECT_FALSE(frm->isChanging());
    EXPECT_FALSE(gPictureChanged);
    EXPECT_TRUE(frm->cmdUpdate->isHidden());
    EXPECT_FALSE(frm->cmdDelete->isHidden());

    // Showing the window activates it, which refills nothing more and starts no edit.
    showActive(frm.get());
    EXPECT_FALSE(frm->isChanging());
    EXPECT_TRUE(frm->cmdUpdate->isHidden());
    EXPECT_EQ(frm->cmbCou->currentText(), QStringLiteral("United States"));
}

// The program must start in each case, even when a plain file occupies the name and no folder can
// be made there.
TEST_F(StartupTest, ImagesFolderIsMadeOnlyWhenNothingOfThatNameExists) {
    struct Case {
        const char* name;
        // Receives the full path of the images entry and sets up what the load will find. A failed
        // ASSERT inside leaves the lambda only, not the test.
        std::function<void(const QString&)> prepare;
        bool isDir;
    };
    const Case cases[] = {
        {"missing", [](const QString&) {}, true},
        {"a folder with a picture",
         [](const QString& path) {
             QDir().mkdir(path);
             QFile f(path + "/00000001.jpg");
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
         },
         true},
        {"a file",
         [](const QString& path) {
             QFile f(path);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a collection of its own, so a folder or file made for one cannot decide
        // the next. The state is reset before the window is built, because the load writes its
        // paths and flags into globals.
        TestCollection collection;
        const QString images = collection.dir() + "images";
        c.prepare(images);
        collection.enter();
        resetProgramState();
        frmMain window;
        window.Form_Load();
        EXPECT_FALSE(programEnded());
        EXPECT_EQ(QFileInfo(images).isDir(), c.isDir);
        // The picture put there beforehand must still exist, which shows that the old folder was
        // kept and not replaced by an empty one.
        if (c.isDir && QLatin1String(c.name) != QLatin1String("missing")) {
            EXPECT_TRUE(QFileInfo::exists(images + "/00000001.jpg"));
        }
        resetProgramState();
    }
}

// --- failures of the start-up ---

TEST_F(StartupTest, MissingCollectionShowsTheErrorAndEnds) {
    QFile::remove(tc.dbFile());
    // The expected wording is taken from an actual failed open, so the test follows the engine's
    // text. If the open succeeded, expected would stay as constructed and the assertion on its
    // number would stop the test.
    RuntimeError expected;
    try {
        DBEngine::OpenDatabase(tc.dbFile(), true);
    } catch (const RuntimeError& err) {
        expected = err;
    }
    ASSERT_EQ(expected.number, Err::DbFileNotFound);
    // The message is announced before the load because it appears while the load runs. It consists
    // of the number, two spaces and the description.
    dialogs().expectMessage(QStringLiteral("3024  ") + expected.description);

    // The end of the program leaves load() as an exception, so nothing after the failing step
    // runs; programEnded() records the same end for later checks.
    EXPECT_THROW(load(), ProgramEnded);
    EXPECT_TRUE(programEnded());
    EXPECT_FALSE(rsCoin.isOpen());
}

// A second program holding numora.mdb: the sqlite3 shell with the exclusive lock taken.
class LockHolder {
public:
    // Returns once the shell has answered or a wait has failed. The SELECT is sent last and the
    // shell works through its input in order, so the word it prints means that the BEGIN EXCLUSIVE
    // before it has been processed.
    explicit LockHolder(const QString& file) {
        m_shell.setProgram(QStandardPaths::findExecutable(QStringLiteral("sqlite3")));
        m_shell.setArguments({file});
        m_shell.start();
        m_ok = m_shell.waitForStarted(5000);
        m_shell.write("PRAGMA locking_mode=EXCLUSIVE;\nBEGIN EXCLUSIVE;\nSELECT 'locked';\n");
        // A wait of five seconds without output, or the end of the shell, turns m_ok false and
        // ends the loop, so a silent shell cannot hang the test.
        while (m_ok && !m_shell.readAllStandardOutput().contains("locked"))
            m_ok = m_shell.waitForReadyRead(5000);
    }
    // Closing the input is the end of file for the shell, which then quits and gives up its lock.
    // It is killed only if it has not gone after five seconds.
    ~LockHolder() {
        m_shell.closeWriteChannel();
        if (!m_shell.waitForFinished(5000))
            m_shell.kill();
    }
    // Must be checked before relying on the lock: it is false when the shell did not start or did
    // not answer.
    bool holds() const { return m_ok; }

private:
    QProcess m_shell;
    bool m_ok = false;
};

TEST_F(StartupTest, CollectionInUseByAnotherProgramAbortsWithTheAccessMessage) {
    if (QStandardPaths::findExecutable(QStringLiteral("sqlite3")).isEmpty())
        GTEST_SKIP() << "the sqlite3 shell is not installed";
    tc.coin({{"descr", "Morgan dollar"}});
    // Lives until the end of the test, so the lock spans the whole load. The coin added before it
    // would show in the description field if the load had read anything.
    LockHolder other(tc.dbFile());
    ASSERT_TRUE(other.holds());
    dialogs().expectMessage(QStringLiteral("There was an error accessing the database file.  Aborting..."));

    EXPECT_THROW(load(), ProgramEnded);
    EXPECT_TRUE(programEnded());
    EXPECT_FALSE(dbCoin.isOpen());
    EXPECT_TRUE(frm->txtDescr->text().isEmpty());
}

TEST_F(StartupTest, DamagedCollectionIsRepairedAndTheStartUpGoesOn) {
    tc.code(ListCode::Mint, "Philadelphia");
    // Each coin then gets 400 random bytes as 800 hex characters, about 240,000 characters in all.
    // Deleting all but coins 1 and 2 therefore empties many pages, which gives the header a list
    // of free pages to lose.
    tc.coins(300);
    tc.exec(QStringLiteral("UPDATE Coin SET notes = hex(randomblob(400))"));
    tc.exec(QStringLiteral("DELETE FROM Coin WHERE coinid > 2"));
    // The header loses its list of free pages: the pages are then never used, which the open's check finds.
    {
        QFile f(tc.dbFile());
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        // In an SQLite header, bytes 32 to 35 name the first page of the free list and bytes 36 to
        // 39 count its pages. The eight zeros clear both, while the two remaining rows stay intact
        // for the repair to keep.
        ASSERT_TRUE(f.seek(32));
        f.write(QByteArray(8, '\0'));
    }
    // Proves first that a plain open reports the damage; otherwise a successful load would say
    // nothing about the repair.
    try {
        DBEngine::OpenDatabase(tc.dbFile(), true);
        FAIL() << "the damage went unnoticed";
    } catch (const RuntimeError& err) {
        ASSERT_EQ(err.number, Err::DatabaseDamaged);
    }
    load();

    EXPECT_FALSE(programEnded());
    EXPECT_TRUE(dbCoin.isOpen());
    EXPECT_EQ(frm->txtDescr->text(), QStringLiteral("Coin 0001"));
    EXPECT_EQ(entries(frm->cmbMin), QStringList({"Philadelphia"}));
    EXPECT_EQ(rsCoin.RecordCount(), 2);
}

TEST_F(StartupTest, MissingCodeTableShowsTheEngineErrorAndEnds) {
    tc.coin({{"descr", "Morgan dollar"}});
    tc.exec(QStringLiteral("DROP TABLE mint"));
    RuntimeError expected;
    // Runs the same query the refill uses, to learn the error it will meet. The database object
    // goes out of scope with the exception, before load() opens the file for itself.
    try {
        Database db = DBEngine::OpenDatabase(tc.dbFile());
        db.OpenRecordset(QLatin1String(codeList(ListCode::Mint).query), dbOpenSnapshot);
    } catch (const RuntimeError& err) {
        expected = err;
    }
    ASSERT_NE(expected.number, 0);
    dialogs().expectMessage(QString::number(expected.number) + QStringLiteral("  ") + expected.description);

    EXPECT_THROW(load(), ProgramEnded);
    EXPECT_TRUE(programEnded());
    // The lists before mints in the refill order were filled; nothing after the failure ran.
    EXPECT_FALSE(rsCoin.isOpen());
    EXPECT_TRUE(frm->txtDescr->text().isEmpty());
}

// --- the refill on activation ---

class RefillTest : public DisplayTest {
protected:
    // The coin refers to a country and a seller, so both lists have a selection that a refill
    // could lose. The first activation takes place here, and the tests start from a window that
    // has settled.
    void SetUp() override {
        mexico = tc.code(ListCode::Country, "Mexico");
        peru = tc.code(ListCode::Country, "Peru");
        dealer = tc.code(ListCode::Seller, "Dealer");
        tc.coin({{"descr", "Peso"}, {"couid", mexico}, {"bouid", dealer}});
        load();
        showActive(frm.get());
        ASSERT_EQ(frm->cmbCou->currentText(), QStringLiteral("Mexico"));
    }

    // Another window of the program takes the activation and gives it back, as a code-list window does.
    void activateAgain() {
        // A local window: it is destroyed on return, when the main window already has the
        // activation back.
        QWidget other;
        showActive(&other);
        showActive(frm.get());
    }

    // Ids handed out by tc.code; the coin row stores these and not the texts, which is why a
    // renamed code can keep its selection.
    int mexico = 0;
    int peru = 0;
    int dealer = 0;
};

TEST_F(RefillTest, FlaggedListIsRefilledKeepingOrLosingItsSelection) {
    struct Case {
        const char* name;
        const char* change; // run on the program's own connection, which holds the file
        QStringList entries;
        QString selected;
    };
    // The cases build on each other in one window: Chile from the first stays in the second, and
    // the third deletes the name the second gave. After the rename the selection shows the new
    // text, so it is kept by code and not by wording.
    const Case cases[] = {
        {"new code", "Insert into country (coudesc) values ('Chile')", {"Chile", "Mexico", "Peru"}, "Mexico"},
        {"renamed",
         "Update country set coudesc = 'United Mexican States' where coudesc = 'Mexico'",
         {"Chile", "Peru", "United Mexican States"},
         "United Mexican States"},
        {"deleted", "Delete from country where coudesc = 'United Mexican States'", {"Chile", "Peru"}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dbCoin.Execute(QString::fromUtf8(c.change));
        // Raised by hand after the change; without it the activation would leave the list alone,
        // as the next test shows.
        gReloadList[ListCode::Country] = true;
        activateAgain();
        EXPECT_EQ(entries(frm->cmbCou), c.entries);
        EXPECT_EQ(frm->cmbCou->currentText(), c.selected);
        EXPECT_FALSE(gReloadList[ListCode::Country]);
        EXPECT_FALSE(frm->isChanging());
        // Refilling a combo changes its current entry, which could be mistaken for a choice by the
        // user. That must not put the window into edit mode.
        EXPECT_TRUE(frm->cmdUpdate->isHidden()) << "a refill started an edit";
    }
}

// Both tables change but no flag is raised, so the combos keep the old texts, Dealer included,
// even though the rows differ by now.
TEST_F(RefillTest, UnflaggedListsAreLeftAsTheyAre) {
    dbCoin.Execute(QStringLiteral("Update boughtfrom set bouDesc = 'Auction' where bouDesc = 'Dealer'"));
    dbCoin.Execute(QStringLiteral("Insert into country (coudesc) values ('Chile')"));
    activateAgain();
    EXPECT_EQ(entries(frm->cmbBou), QStringList({"Dealer"}));
    EXPECT_EQ(entries(frm->cmbCou), QStringList({"Mexico", "Peru"}));
}

TEST_F(RefillTest, RefillDuringAnEditKeepsTheEditGoing) {
    // Typed at the end of Peso, which gives Peso de plata and starts the edit. The refill that
    // follows may neither end the edit nor reload the field from the record.
    typeText(frm->txtDescr, QStringLiteral(" de plata"));
    ASSERT_TRUE(frm->isChanging());
    ASSERT_FALSE(frm->cmdUpdate->isHidden());
    dbCoin.Execute(QStringLiteral("Insert into country (coudesc) values ('Chile')"));
    gReloadList[ListCode::Country] = true;
    activateAgain();
    EXPECT_EQ(entries(frm->cmbCou), QStringList({"Chile", "Mexico", "Peru"}));
    EXPECT_EQ(frm->cmbCou->currentText(), QStringLiteral("Mexico"));
    EXPECT_TRUE(frm->isChanging());
    EXPECT_FALSE(frm->cmdUpdate->isHidden());
    EXPECT_EQ(frm->txtDescr->text(), QStringLiteral("Peso de plata"));
}

// --- the close, Exit, and the load again after a close that keeps the program ---

TEST_F(StartupTest, ClosingTheWindowClosesTheCollectionAndEndsTheProgram) {
    tc.coin({{"descr", "Morgan dollar"}});
    load();
    showActive(frm.get());
    // Leaves an edit open on purpose, so the close has something it could wrongly save.
    typeText(frm->txtDescr, QStringLiteral(" (proof)"));
    frm->close();
    EXPECT_TRUE(programEnded());
    EXPECT_FALSE(rsCoin.isOpen());
    EXPECT_FALSE(dbCoin.isOpen());
    // The edit under way was not saved.
    Database db = DBEngine::OpenDatabase(tc.dbFile(), true);
    EXPECT_EQ(db.OpenRecordset("Select * from Coin", dbOpenSnapshot).field("descr").toString(),
              QStringLiteral("Morgan dollar"));
    db.Close();
}

TEST_F(StartupTest, ExitEndsTheProgramAtOnce) {
    load();
    showActive(frm.get());
    frm->mnuExit->trigger();
    EXPECT_TRUE(programEnded());
}

// The default window loads itself inside instance(), so the collection must be entered before the
// first call. Later calls return the same window until it is closed.
TEST_F(StartupTest, DefaultInstanceLoadsOnFirstUseAndAgainAfterAReopeningClose) {
    tc.coin({{"descr", "Morgan dollar"}, {"Year", std::int16_t(1921)}});
    tc.coin({{"descr", "Barber dime"}, {"Year", std::int16_t(1892)}});
    tc.coin({{"descr", "Seated quarter"}});
    tc.enter();
    frmMain* first = frmMain::instance();
    EXPECT_EQ(first->txtDescr->text(), QStringLiteral("Barber dime"));
    EXPECT_EQ(frmMain::instance(), first);
    showActive(first);
    // Order by year puts the coin without a year first, then 1892, then 1921. By description
    // Seated quarter comes last, so the text shows which order is in force.
    first->mnuSort[3]->trigger();
    ASSERT_EQ(first->txtDescr->text(), QStringLiteral("Seated quarter")); // no year comes first
    first->mnuRptOut[2]->trigger();
    gReportOutput = 2;

    // As the backup does: close without ending the program, then show the window again.
    gReopening = true;
    first->close();
    EXPECT_FALSE(programEnded());
    EXPECT_FALSE(dbCoin.isOpen());
    frmMain* second = frmMain::instance();
    gReopening = false;
    EXPECT_NE(second, nullptr);
    // Lets events left over from the closed window run. They must not take the default instance
    // away from the new window, which starts with the first sort order and first report output
    // again.
    processEvents();
    EXPECT_EQ(frmMain::instance(), second);
    EXPECT_EQ(second->txtDescr->text(), QStringLiteral("Barber dime"));
    EXPECT_TRUE(second->mnuSort[1]->isChecked());
    EXPECT_FALSE(second->mnuSort[3]->isChecked());
    EXPECT_TRUE(second->mnuRptOut[1]->isChecked());
    EXPECT_EQ(gReportOutput, 1);

    // The second window is closed under the flag as well, so the clean-up does not end the
    // program; the flag goes down only after the pending events have run.
    gReopening = true;
    second->close();
    processEvents();
    gReopening = false;
}

} // namespace
