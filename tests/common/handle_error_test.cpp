/*
 * Pins down what follows a runtime error: HandleError shows a message and ends the program, passes
 * the error over, asks for another try at a locked write, or repairs a damaged collection. The
 * wrappers onErrorResumeNext, retryWrite and runUntrapped are tested on top of it, with EndProgram
 * throwing ProgramEnded instead of leaving the process. Outcomes are read from shared state such
 * as gCancelled, gRetryUpdate and the ended flag, so tests that loop over cases reset it each
 * time. Expected messages are queued in dialogs() before the call that shows them.
 */
#include "common/handle_error.h"
#include "common/program_end.h"
#include "common/program_state.h"
#include "platform/dao/dao.h"
#include "support/test_helpers.h"
#include "support/window_test.h"

#include <QDialog>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <sqlite3.h>
#include <vector>

namespace {

const QString lockedQuestion = QStringLiteral("Could not update locked record.  Do you wish to try again?");

class HandleErrorTest : public WindowTest {};

TEST_F(HandleErrorTest, FatalErrorsShowTheirTextAndEndTheProgram) {
    struct Case {
        RuntimeError err;
        QString shown;
    };
    // The first two errors get a fixed text in place of their own; the others show the number, two
    // spaces and the description. An empty description comes out as the standard text for that
    // number.
    const std::vector<Case> cases = {
        {{Err::ObjectNotSet, "Object variable not set"},
         "There was an error accessing the database file.  Aborting..."},
        {{Err::ObjectClosed, "Object invalid or no longer set"},
         "An error has occurred.  You may have forgotten to close a window before packing or backing up the "
         "program's database.  Please rerun the program."},
        {{Err::TextTooLong, "Field too long"}, "3163  Field too long"},
        {{Err::DbFileNotFound, "Could not find file"}, "3024  Could not find file"},
        {{Err::TypeMismatch, ""}, "13  " + standardErrorText(Err::TypeMismatch)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.err.number);
        // Clears the ended flag left by the previous case; otherwise the programEnded() check
        // below could pass without this case having ended anything.
        resetProgramState();
        dialogs().expectMessage(c.shown, MsgButtons::OK, MsgIcon::None, "Numora");
        EXPECT_THROW(HandleError(c.err), ProgramEnded);
        EXPECT_TRUE(programEnded());
        dialogs().verify();
    }
}

TEST_F(HandleErrorTest, PassedOverErrorsReturnQuietly) {
    HandleError(RuntimeError(Err::FileInUse, "in use"));
    // FileInUse leaves no mark while DialogCancelled sets gCancelled, so this check has to come
    // before the second error is handled.
    EXPECT_FALSE(gCancelled);
    HandleError(RuntimeError(Err::DialogCancelled, "Cancel was selected"));
    EXPECT_TRUE(gCancelled);
    EXPECT_FALSE(gRetryUpdate);
    EXPECT_FALSE(programEnded());
}

TEST_F(HandleErrorTest, OnErrorResumeNextGoesOnWithTheNextStep) {
    std::vector<int> ran;
    onErrorResumeNext([&] {
        ran.push_back(1);
        raiseError(Err::FileInUse);
        // Reached only if the step went on after its own error; the list would then hold 99
        // between 1 and 2.
        ran.push_back(99);
    });
    onErrorResumeNext([&] { ran.push_back(2); });
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));

    // An error that ends the program is not swallowed by the step.
    dialogs().expectMessage("3265  Item not found in this collection");
    EXPECT_THROW(onErrorResumeNext([] { raiseError(Err::NoSuchColumn, "Item not found in this collection"); }),
                 ProgramEnded);
}

// A write that fails on a locked row `failures` times, then succeeds.
struct LockedWrite {
    int failures;
    int number;
    int calls = 0;
    void operator()() {
        // The count goes up before the comparison: with failures = 99, calls 1 to 99 throw and
        // call 100 succeeds.
        if (++calls <= failures)
            throw RuntimeError(number, "Couldn't update; currently locked");
    }
};

TEST_F(HandleErrorTest, RetryLoopAsksAfterHundredFailuresThenEveryNinetyNine) {
    // Far above the 199 writes of the longest case, so the write never succeeds and only the
    // answer No can stop the loop.
    constexpr int endless = 1000000;
    struct Case {
        const char* name;
        int failures;
        int number;
        std::vector<MsgResult> answers;
        bool ends;
        int writes;
    };
    // The first question comes at failure 100, and after a Yes ninety-nine more failures bring the
    // next, at failure 199. So 198 failures mean one question and success at try 199, while an
    // endless lock answered Yes and then No also stops at 199 writes, this time by ending the
    // program.
    const Case cases[] = {
        {"99 failures: no question", 99, Err::CouldNotUpdate, {}, false, 100},
        {"100th failure asks, Yes retries", 100, Err::RecordLocked, {MsgResult::Yes}, false, 101},
        {"198 failures: one question only", 198, Err::CouldNotUpdate, {MsgResult::Yes}, false, 199},
        {"No ends at once", endless, Err::CouldNotUpdate, {MsgResult::No}, true, 100},
        {"Yes, then 99 more, then No", endless, Err::RecordLocked, {MsgResult::Yes, MsgResult::No}, true, 199},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetProgramState();
        for (MsgResult answer : c.answers)
            dialogs().expectMessage(lockedQuestion, MsgButtons::YesNo, MsgIcon::None, "Locked Record").answer(answer);
        // The tries are counted inside this object. It is handed over through std::ref so that the
        // loop calls this very one; a loop working on a copy would leave write.calls at 0.
        LockedWrite write{c.failures, c.number};
        if (c.ends) {
            EXPECT_THROW(retryWrite(std::ref(write)), ProgramEnded);
        } else {
            EXPECT_NO_THROW(retryWrite(std::ref(write)));
        }
        EXPECT_EQ(write.calls, c.writes);
        EXPECT_EQ(programEnded(), c.ends);
        if (!c.ends) {
            EXPECT_FALSE(gRetryUpdate);
        }
        dialogs().verify();
    }
}

TEST_F(HandleErrorTest, RetryLoopStopsAfterAnErrorThatReturns) {
    // A cancelled dialog inside the write returns from HandleError without asking for another try.
    int calls = 0;
    retryWrite([&] {
        ++calls;
        raiseError(Err::DialogCancelled);
    });
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(gCancelled);
}

TEST_F(HandleErrorTest, RunUntrappedReportsEndsAndRunsNothingMore) {
    std::vector<int> ran;
    dialogs().expectMessage("3021  No current record");
    EXPECT_NO_THROW(runUntrapped([&] {
        ran.push_back(1);
        raiseError(Err::NoCurrentRecord, "No current record");
        ran.push_back(99);
    }));
    EXPECT_TRUE(programEnded());
    // Once the program has ended, runUntrapped skips its work altogether, so 2 never joins the
    // list. No exception came out of the first call, so it is the recorded end that stops the
    // second.
    runUntrapped([&] { ran.push_back(2); });
    EXPECT_EQ(ran, (std::vector<int>{1}));
}

TEST_F(HandleErrorTest, NoExceptionCrossesASignalAndNoLaterEventRuns) {
    QPushButton button;
    int clicks = 0;
    // Qt does not support exceptions thrown out of a slot into its event code, so runUntrapped has
    // to stop ProgramEnded within the handler.
    QObject::connect(&button, &QPushButton::clicked, [&] {
        runUntrapped([&] {
            ++clicks;
            onErrorResumeNext([] { raiseError(Err::ObjectNotSet); });
            ++clicks; // not reached: the end unwinds the handler
        });
    });
    dialogs().expectMessage("There was an error accessing the database file.  Aborting...");
    button.click();
    EXPECT_TRUE(programEnded());
    // The signal is delivered again, but the program has ended, so the first ++clicks is not run a
    // second time.
    button.click();
    EXPECT_EQ(clicks, 1);
}

TEST_F(HandleErrorTest, AnEndInsideAModalWindowEndsTheHandlerThatOpenedIt) {
    QDialog modal;
    QPushButton* inside = new QPushButton(&modal);
    QObject::connect(inside, &QPushButton::clicked,
                     [] { runUntrapped([] { raiseError(Err::Overflow, "Overflow"); }); });
    bool afterExec = false;
    dialogs().expectMessage("6  Overflow");
    // A zero timer fires only when an event loop runs. Here that is the loop inside execModal, so
    // the click arrives while the modal window is open.
    QTimer::singleShot(0, inside, &QPushButton::click);
    runUntrapped([&] {
        // The button's own runUntrapped keeps the end from crossing the signal, so execModal has
        // to close the window and leave by an exception itself. If it returned normally, afterExec
        // would be set and the outer handler would carry on after the program's end.
        execModal(modal);
        afterExec = true;
    });
    EXPECT_TRUE(programEnded());
    EXPECT_FALSE(modal.isVisible());
    EXPECT_FALSE(afterExec);
}

TEST_F(HandleErrorTest, EndProgramHookReplacesTheExitAndFlagsTheEnd) {
    EXPECT_FALSE(programHasEnded());
    EXPECT_THROW(EndProgram(), ProgramEnded);
    EXPECT_TRUE(programHasEnded());
    resetProgramState();
    EXPECT_FALSE(programHasEnded());
}

// The program's own end would exit the test process with status 0, which counts as a pass: in every test,
// fixture or not, an end must throw, so that an end nobody expected fails its test.
TEST(EndProgramInTests, ThrowsWithoutAWindowFixtureToo) {
    // The setter returns the hook it replaces, so swapping in an empty one and putting the old one
    // back is how the test reads it. Between the two calls EndProgram would exit the process.
    const EndProgramHook installed = setEndProgramHook({});
    setEndProgramHook(installed);
    ASSERT_TRUE(installed) << "EndProgram would exit the test process";
    EXPECT_THROW(EndProgram(), ProgramEnded);
    // No fixture resets the state here, so the ended flag is cleared by hand for the tests that
    // follow.
    clearProgramEnded();
}

TEST(EndProgramDeathTest, ProgramVersionExitsTheProcess) {
    // The threadsafe style starts the test program afresh for the child instead of only forking,
    // which matters when other threads may already be running.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The statement runs in the child process, so removing the hook there leaves the one in the
    // parent's tests in place.
    EXPECT_EXIT(
        {
            setEndProgramHook({});
            EndProgram();
        },
        ::testing::ExitedWithCode(0), "");
}

// --- the damaged collection (needs the data-access layer) ---

// A collection whose index page is overwritten: the table's rows can still be read.
void writeDamagedCollection(const QString& path) {
    // A failed ASSERT returns from this helper only and the caller goes on, so the caller must
    // check for itself that the file is damaged.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
    // The page size must be set before the first table is made, as it fixes the layout: page 1
    // holds the schema, page 2 the root of Coin and page 3 the root of descr_ix. Page 3 therefore
    // starts at byte 2 * 4096 = 8192, and overwriting it leaves the rows on page 2 alone.
    ASSERT_EQ(sqlite3_exec(db,
                           "PRAGMA page_size = 4096; CREATE TABLE Coin (coinid INTEGER PRIMARY KEY, descr TEXT);"
                           "CREATE INDEX descr_ix ON Coin (descr); INSERT INTO Coin VALUES (1, 'Buffalo nickel');",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.seek(2 * 4096)); // page 3, the index's root
    file.write(QByteArray(4096, '\x55'));
}

TEST_F(HandleErrorTest, DamagedCollectionIsRepairedAndOpenedAgain) {
    QTemporaryDir dir;
    gDbFile = dir.filePath("numora.mdb");
    writeDamagedCollection(gDbFile);
    // Makes sure that the overwritten page really stops an ordinary open, so that the success
    // further down is due to the repair.
    ASSERT_EQ(raisedError([] { DBEngine::OpenDatabase(gDbFile, true); }).number, Err::DatabaseDamaged);

    // For this error HandleError returns instead of ending: it repairs the file named by gDbFile
    // and leaves it open in dbCoin.
    HandleError(RuntimeError(Err::DatabaseDamaged, "damaged"));
    EXPECT_FALSE(programEnded());
    ASSERT_TRUE(dbCoin.isOpen());
    Recordset rs = dbCoin.OpenRecordset("Select * from Coin", dbOpenSnapshot);
    EXPECT_EQ(rs.field("descr").toString(), "Buffalo nickel");
    rs.Close();
}

TEST_F(HandleErrorTest, FailedRepairShowsThatErrorAndEnds) {
    QTemporaryDir dir;
    // The folder "missing" is not there, so the repair has no file to work on.
    gDbFile = dir.filePath("missing/numora.mdb");
    // Running the same steps by hand first tells which error they raise, so the test need not fix
    // its number. HandleError must then show that error and not the DatabaseDamaged it was called
    // with.
    const RuntimeError failure = raisedError([] {
        DBEngine::RepairDatabase(gDbFile);
        DBEngine::OpenDatabase(gDbFile, true);
    });
    ASSERT_NE(failure.number, 0);
    dialogs().expectMessage(QString::number(failure.number) + "  " + failure.description);
    EXPECT_THROW(HandleError(RuntimeError(Err::DatabaseDamaged, "damaged")), ProgramEnded);
    EXPECT_FALSE(dbCoin.isOpen());
}

} // namespace
