/*
 * Runs retryWrite on a real Recordset whose writes are made to fail a set number of times, then
 * reads the row back to see whether the edit was saved or dropped. Each test begins an edit, sets
 * descr, arms the failures and calls Update through the loop. The fixture provides a table with
 * one row, whose descr is 'old'.
 */
#include "common/handle_error.h"
#include "common/program_state.h"
#include "platform/dao/dao.h"
#include "support/window_test.h"

#include <QTemporaryDir>
#include <sqlite3.h>

namespace {

// The locked-row loop against the data-access layer's failing writes: the edit must survive the failed
// tries, so the try that finally succeeds saves it.
class RetryWriteDaoTest : public WindowTest {
protected:
    void SetUp() override {
        path = dir.filePath("locked.mdb");
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db,
                               "CREATE TABLE t (id INTEGER PRIMARY KEY, descr VARCHAR(50));"
                               "INSERT INTO t VALUES (1, 'old');",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(db);
        db_ = DBEngine::OpenDatabase(path, true);
        rs = db_.OpenRecordset("Select * from t", dbOpenDynaset);
    }
    void TearDown() override {
        // The armed failures belong to the engine and not to one recordset, so any left over are
        // switched off before the next test can meet them.
        DBEngine::failNextWrites(0, 0);
        rs.Close();
        db_.Close();
        WindowTest::TearDown();
    }
    // Reads through a recordset of its own, so the value comes from the table and not from the
    // pending edit in rs.
    QString saved() {
        Recordset check = db_.OpenRecordset("Select descr from t where id = 1", dbOpenSnapshot);
        const QString value = check.field("descr").toString();
        check.Close();
        return value;
    }

    QTemporaryDir dir;
    QString path;
    Database db_;
    Recordset rs;
};

const QString question = QStringLiteral("Could not update locked record.  Do you wish to try again?");

TEST_F(RetryWriteDaoTest, NinetyNineLockedTriesThenTheEditIsSavedWithoutAWord) {
    rs.Edit();
    rs["descr"] = Variant("new");
    // With 99 failures armed, try 100 succeeds, one failure short of the hundredth that would
    // bring up the question.
    DBEngine::failNextWrites(99, Err::CouldNotUpdate);
    retryWrite([&] { rs.Update(); });
    EXPECT_EQ(saved(), "new");
}

TEST_F(RetryWriteDaoTest, TheHundredthLockedTryAsksAndYesTriesAgain) {
    rs.Edit();
    rs["descr"] = Variant("new");
    DBEngine::failNextWrites(100, Err::CouldNotUpdate);
    dialogs().expectMessage(question, MsgButtons::YesNo, MsgIcon::None, "Locked Record").answer(MsgResult::Yes);
    retryWrite([&] { rs.Update(); });
    EXPECT_EQ(saved(), "new");
}

TEST_F(RetryWriteDaoTest, NoEndsTheProgramAndLeavesTheRowAsItWas) {
    rs.Edit();
    rs["descr"] = Variant("new");
    DBEngine::failNextWrites(1000, Err::RecordLocked);
    dialogs().expectMessage(question, MsgButtons::YesNo, MsgIcon::None, "Locked Record").answer(MsgResult::No);
    EXPECT_THROW(retryWrite([&] { rs.Update(); }), ProgramEnded);
    // The loop gave up at failure 100 of the 1000 armed, so the rest are switched off before the
    // row is read.
    DBEngine::failNextWrites(0, 0);
    EXPECT_EQ(saved(), "old");
}

} // namespace
