/*
 * Exercises recordsets over a small collection file: field access, moves, finds, adding, editing,
 * deleting, and the errors raised when a call comes at the wrong time. The fixture stores three
 * coins and opens the file; the tests then change rows through a Recordset and compare the outcome
 * with what the TestCollection reads. Changes follow one path: AddNew or Edit opens a pending
 * change, assignments fill it, and Update writes it or CancelUpdate drops it. Expected failures
 * are caught as error numbers, so a test can go on with the same recordset afterwards.
 */
#include "common/list_codes.h"
#include "platform/dao/dao.h"
#include "support/qt_printers.h"
#include "support/test_collection.h"
#include "support/test_helpers.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

QString descr(Recordset& rs) {
    return rs["descr"].value().toString();
}

// The coins go in alphabetically, so keys 1, 2 and 3 belong to Alpha, Bravo and Charlie, and order
// by Descr gives the same sequence as the keys. Tests rely on this when they pass a literal key to
// coinField.
class RecordsetTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* d : {"Alpha", "Bravo", "Charlie"})
            tc.coin({{"descr", d}});
        db = DBEngine::OpenDatabase(tc.dbFile(), true);
    }
    // The failure count is set through a static call and outlives the fixture. Without this reset,
    // a test that stops early would leave its remaining failures to the next test's writes.
    void TearDown() override { DBEngine::failNextWrites(0, 0); }

    // Members are destroyed in reverse order, so the db handle goes before the collection whose
    // file it has open.
    TestCollection tc;
    Database db;
};

TEST_F(RecordsetTest, FieldsByNameWithoutRegardToCaseAndNullForNoValue) {
    // Only Alpha gets values; Bravo stays untouched to show how missing ones read. Currency counts
    // in ten-thousandths, so 0.05 reads back as 500 units, and the .5 in the date is noon.
    tc.exec("UPDATE Coin SET face = 0.05, Year = 1913, PurchaseDate = 36518.5 WHERE coinid = 1");
    Recordset rs = db.OpenRecordset("Select * from Coin order by Descr");
    EXPECT_EQ(rs["DESCR"].value(), rs["descr"].value());
    EXPECT_EQ(rs["year"].value(), Variant(std::int16_t(1913)));
    EXPECT_EQ(rs["Face"].value(), Variant(Currency::fromUnits(500)));
    EXPECT_EQ(rs["quantity"].value(), Variant(std::int32_t(1)));
    EXPECT_EQ(rs["WantList"].value(), Variant(false));
    EXPECT_EQ(rs["purchasedate"].value(), Variant::date(36518.5));
    EXPECT_EQ(rs["CoinID"].value(), Variant(std::int32_t(1)));
    rs.MoveNext();
    // Bravo was never given a year or an issue date, so both are Null, while its notes read as a
    // zero-length text.
    EXPECT_TRUE(rs["Year"].value().isNull());
    EXPECT_TRUE(rs["issuedate"].value().isNull());
    EXPECT_EQ(rs["notes"].value(), Variant(QString()));
    EXPECT_EQ(errorNumberOf([&] { rs["colour"].value(); }), Err::NoSuchColumn);
}

TEST_F(RecordsetTest, AddNewGivesTheKeyAtOnceAndKeepsTheFormerRowCurrent) {
    Recordset rs = db.OpenRecordset("Select * from Coin order by Descr");
    rs.MoveNext(); // Bravo
    rs.AddNew();
    // The three stored coins hold keys 1 to 3, so the new row shows 4 before Update has written
    // anything.
    EXPECT_EQ(rs["coinid"].value(), Variant(std::int32_t(4)));
    EXPECT_EQ(rs["sold"].value(), Variant(false)); // the column's default
    rs["descr"] = Variant("Aardvark");
    rs["catnum"] = Variant(QString()); // zero-length texts are accepted
    rs.Update();
    // AddNew was called on Bravo, and Update returns there instead of staying on the added row.
    EXPECT_EQ(descr(rs), "Bravo");
    EXPECT_EQ(rs.RecordCount(), 4);
    EXPECT_EQ(tc.coinField(4, "descr"), Variant("Aardvark"));
    EXPECT_EQ(tc.coinField(4, "catnum"), Variant(QString()));

    // The added row joins the end of the set, whatever its place in the order.
    rs.MoveLast();
    EXPECT_EQ(descr(rs), "Aardvark");
    rs.FindFirst("CoinID = 4");
    EXPECT_FALSE(rs.NoMatch());

    // An AutoNumber once handed out is not handed out again.
    rs.Delete();
    // With coin 4 deleted the highest stored key is 3, so a key worked out from the remaining rows
    // would be 4 again; 5 shows that the used number is remembered.
    rs.AddNew();
    EXPECT_EQ(rs["coinid"].value(), Variant(std::int32_t(5)));
    rs.CancelUpdate();
    // CancelUpdate has ended the pending row, so Update finds nothing to write and raises 3020.
    EXPECT_EQ(errorNumberOf([&] { rs.Update(); }), 3020);
}

TEST_F(RecordsetTest, ADeletedRowStaysCurrentUntilTheNextMoveAndMovesPassOverIt) {
    Recordset rs = db.OpenRecordset("Select * from Coin order by Descr");
    rs.MoveNext();
    rs.Delete();
    EXPECT_EQ(tc.rowCount("Coin"), 2);
    EXPECT_EQ(rs.RecordCount(), 2);
    // The deleted Bravo still holds the position: the set is not at its end, but reading or
    // deleting the row again raises 3167.
    EXPECT_FALSE(rs.EOF());
    EXPECT_EQ(errorNumberOf([&] { rs["descr"].value(); }), 3167);
    EXPECT_EQ(errorNumberOf([&] { rs.Delete(); }), 3167);
    rs.MoveNext();
    EXPECT_EQ(descr(rs), "Charlie");
    // Going back from Charlie crosses the place Bravo had, and must land on Alpha without stopping
    // at the gap.
    rs.MovePrevious();
    EXPECT_EQ(descr(rs), "Alpha");

    rs.Delete();
    rs.MoveNext();
    rs.Delete();
    EXPECT_EQ(rs.RecordCount(), 0);
    rs.MoveNext();
    // No row is left in either direction, so a single MoveNext sets both flags, as in a set that
    // was empty when opened. With rows remaining, running off the end sets EOF alone.
    EXPECT_TRUE(rs.EOF());
    EXPECT_TRUE(rs.BOF());
}

TEST_F(RecordsetTest, MovesSetBofAndEofPastTheEnds) {
    Recordset rs = db.OpenRecordset("Select * from Coin where descr = 'Bravo'");
    EXPECT_FALSE(rs.BOF());
    EXPECT_FALSE(rs.EOF());
    // The first step past the only row succeeds and sets EOF; a second one raises NoCurrentRecord.
    // The same holds for BOF when moving backwards.
    rs.MoveNext();
    EXPECT_TRUE(rs.EOF());
    EXPECT_FALSE(rs.BOF());
    EXPECT_EQ(errorNumberOf([&] { rs["descr"].value(); }), Err::NoCurrentRecord);
    EXPECT_EQ(errorNumberOf([&] { rs.MoveNext(); }), Err::NoCurrentRecord);
    // From EOF a step back returns to the last row, so the position past the end counts as one
    // place of its own.
    rs.MovePrevious();
    EXPECT_EQ(descr(rs), "Bravo");
    rs.MovePrevious();
    EXPECT_TRUE(rs.BOF());
    EXPECT_EQ(errorNumberOf([&] { rs.MovePrevious(); }), Err::NoCurrentRecord);
    rs.MoveLast();
    EXPECT_EQ(descr(rs), "Bravo");

    Recordset empty = db.OpenRecordset("Select * from Coin where descr = 'Zulu'");
    EXPECT_TRUE(empty.BOF());
    EXPECT_TRUE(empty.EOF());
    EXPECT_EQ(empty.RecordCount(), 0);
    // An empty set has no row to go to, so even MoveFirst raises an error instead of just leaving
    // BOF and EOF set.
    EXPECT_EQ(errorNumberOf([&] { empty.MoveFirst(); }), Err::NoCurrentRecord);
    EXPECT_EQ(errorNumberOf([&] { empty.Edit(); }), Err::NoCurrentRecord);
}

TEST_F(RecordsetTest, FindsLeaveTheCurrentRowWhenNothingMatches) {
    for (int type : {dbOpenDynaset, dbOpenSnapshot}) {
        SCOPED_TRACE(type);
        Recordset rs = db.OpenRecordset("Select * from Coin order by Descr", type);
        rs.MoveNext(); // Bravo
        using Find = void (Recordset::*)(const QString&);
        // Member function pointers let the four finds share one check: a failed search sets
        // NoMatch and stays on Bravo, so the next search starts from the same row.
        for (Find find :
             {&Recordset::FindFirst, &Recordset::FindLast, &Recordset::FindNext, &Recordset::FindPrevious}) {
            (rs.*find)("descr like 'Z*'");
            EXPECT_TRUE(rs.NoMatch());
            EXPECT_EQ(descr(rs), "Bravo");
        }
        rs.FindNext("descr like 'B*'"); // only rows after the current one
        EXPECT_TRUE(rs.NoMatch());
        // Excluding Bravo makes the direction visible: backwards the only match is Alpha, and from
        // Alpha the next match has to skip Bravo and reach Charlie.
        rs.FindPrevious("descr <> 'Bravo'");
        EXPECT_EQ(descr(rs), "Alpha");
        rs.FindNext("descr <> 'Bravo'");
        EXPECT_EQ(descr(rs), "Charlie");
        rs.FindFirst("descr <> 'Bravo'");
        EXPECT_EQ(descr(rs), "Alpha");
        rs.FindLast("descr <> 'Bravo'");
        EXPECT_EQ(descr(rs), "Charlie");
        EXPECT_FALSE(rs.NoMatch());
    }
}

// One assignment to try on the first row of a table, with the error number it must raise.
struct WriteCase {
    const char* table;
    const char* column;
    Variant value;
    int error; // 0: accepted
};

TEST_F(RecordsetTest, WritesAreCheckedAgainstTheColumnsDeclaredInTheFile) {
    // Edit needs a current row, so the tables used below must not be empty: the seller code is
    // there for boughtfrom, and the INSERT fills extra.
    tc.code(ListCode::Seller, "ACME");
    tc.exec("CREATE TABLE extra (id INTEGER PRIMARY KEY, name VARCHAR(5), small SMALLINT, flag BIT NOT NULL "
            "DEFAULT 0)");
    tc.exec("INSERT INTO extra (name) VALUES ('x')");
    // SetUp opened the database before the extra table existed; reopening starts from a file that
    // already holds it.
    db.Close();
    db = DBEngine::OpenDatabase(tc.dbFile(), true);
    // Limits are tried on both sides where that matters: 80 characters fit in descr and 81 do not,
    // 32767 fits in Year and 32768 does not. A Currency is a 64-bit count of ten-thousandths,
    // ending near 922337203685477.58, so the whole number below that passes and 1e16 overflows.
    // Null is fine for Year but not for the yes/no columns. The extra table, with its own
    // VARCHAR(5), shows that the limits follow the file's declarations and not a fixed list of
    // known columns.
    const WriteCase cases[] = {
        {"Coin", "descr", Variant(QString(80, u'x')), 0},
        {"Coin", "descr", Variant(QString(81, u'x')), Err::TextTooLong},
        {"Coin", "descr", Variant(QString()), 0},
        {"Coin", "catnum", Variant(QString(31, u'1')), Err::TextTooLong},
        {"Coin", "catsort", Variant(QString(21, u' ')), Err::TextTooLong},
        {"Coin", "Errors", Variant(QString(51, u'e')), Err::TextTooLong},
        {"Coin", "notes", Variant(QString(100000, u'n')), 0},
        {"Coin", "Year", Variant(std::int32_t(32767)), 0},
        {"Coin", "Year", Variant(std::int32_t(32768)), Err::Overflow},
        {"Coin", "Year", Variant(std::int32_t(-32769)), Err::Overflow},
        {"Coin", "Year", Variant("abc"), Err::TypeMismatch},
        {"Coin", "Year", Variant::null(), 0},
        {"Coin", "quantity", Variant(2147483647.0), 0},
        {"Coin", "quantity", Variant(2147483648.0), Err::Overflow},
        {"Coin", "couid", Variant(-2147483649.0), Err::Overflow},
        {"Coin", "face", Variant(922337203685477.0), 0},
        {"Coin", "face", Variant(1e16), Err::Overflow},
        {"Coin", "wantlist", Variant::null(), Err::InvalidUseOfNull},
        {"Coin", "wantlist", Variant(true), 0},
        {"Coin", "coinid", Variant(std::int32_t(99)), 3164},
        {"boughtfrom", "BouPhone", Variant(QString(30, u'5')), 0},
        {"boughtfrom", "BouPhone", Variant(QString(31, u'5')), Err::TextTooLong},
        {"boughtfrom", "BouFav", Variant::null(), Err::InvalidUseOfNull},
        {"extra", "name", Variant("abcde"), 0},
        {"extra", "name", Variant("abcdef"), Err::TextTooLong},
        {"extra", "small", Variant(std::int32_t(40000)), Err::Overflow},
        {"extra", "flag", Variant::null(), Err::InvalidUseOfNull},
    };
    for (const WriteCase& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1.%2").arg(c.table, c.column).toStdString());
        Recordset rs = db.OpenRecordset(QStringLiteral("Select * from ") + c.table);
        rs.Edit();
        // The error has to come from the assignment itself, before any Update. CancelUpdate then
        // drops accepted values too, so no case changes the row the next one starts from.
        EXPECT_EQ(errorNumberOf([&] { rs[c.column] = c.value; }), c.error);
        rs.CancelUpdate();
    }
    // Assigning needs AddNew or Edit first.
    Recordset rs = db.OpenRecordset("Select * from Coin");
    EXPECT_EQ(errorNumberOf([&] { rs["descr"] = Variant("x"); }), 3020);
}

TEST_F(RecordsetTest, EditWritesTheAssignedFieldsAndCancelUpdateNone) {
    Recordset rs = db.OpenRecordset("Select * from Coin order by Descr");
    rs.Edit();
    rs["descr"] = Variant("Zulu");
    EXPECT_EQ(descr(rs), "Zulu"); // the edited value reads back before Update
    rs.CancelUpdate();
    EXPECT_EQ(tc.coinField(1, "descr"), Variant("Alpha"));
    // With the edit dropped, the field reads the stored value again and not the discarded Zulu.
    EXPECT_EQ(descr(rs), "Alpha");

    rs.Edit();
    rs["descr"] = Variant("Zulu");
    rs["Year"] = Variant(std::int16_t(1900));
    rs.Update();
    EXPECT_EQ(tc.coinField(1, "descr"), Variant("Zulu"));
    EXPECT_EQ(tc.coinField(1, "Year"), Variant(std::int16_t(1900)));
    // The row keeps its place in the set until the set is opened again.
    EXPECT_EQ(descr(rs), "Zulu");
    // Sorted anew, Zulu would be last and this move would reach EOF. Arriving at Bravo proves the
    // row is still first.
    rs.MoveNext();
    EXPECT_EQ(descr(rs), "Bravo");
}

TEST_F(RecordsetTest, FailingWritesKeepThePendingChangeForTheNextTry) {
    Recordset rs = db.OpenRecordset("Select * from Coin order by Descr");
    rs.Edit();
    rs["descr"] = Variant("Alpha 2");
    // The next two writes raise the given error and the third goes through. No Edit or assignment
    // is repeated in between, so the last Update can only succeed with the change kept from the
    // first try.
    DBEngine::failNextWrites(2, Err::CouldNotUpdate);
    EXPECT_EQ(errorNumberOf([&] { rs.Update(); }), Err::CouldNotUpdate);
    EXPECT_EQ(errorNumberOf([&] { rs.Update(); }), Err::CouldNotUpdate);
    EXPECT_EQ(tc.coinField(1, "descr"), Variant("Alpha"));
    rs.Update();
    EXPECT_EQ(tc.coinField(1, "descr"), Variant("Alpha 2"));

    rs.AddNew();
    rs["descr"] = Variant("Delta");
    DBEngine::failNextWrites(1, Err::RecordLocked);
    EXPECT_EQ(errorNumberOf([&] { rs.Update(); }), Err::RecordLocked);
    // The refused row is written once: three coins plus Delta make 4, with nothing left behind by
    // the failed attempt.
    rs.Update();
    EXPECT_EQ(tc.rowCount("Coin"), 4);

    DBEngine::failNextWrites(1, Err::RecordLocked);
    EXPECT_EQ(errorNumberOf([&] { rs.Delete(); }), Err::RecordLocked);
    EXPECT_EQ(tc.rowCount("Coin"), 4);
    // A refused Delete leaves the row stored and current, so the same call can simply be repeated.
    rs.Delete();
    EXPECT_EQ(tc.rowCount("Coin"), 3);
}

TEST_F(RecordsetTest, ObjectsOfAClosedDatabaseRaise3420AndNeverOpenedOnes91) {
    Database never;
    Recordset none;
    EXPECT_EQ(errorNumberOf([&] { never.OpenRecordset("Select * from Coin"); }), Err::ObjectNotSet);
    EXPECT_EQ(errorNumberOf([&] { never.Close(); }), Err::ObjectNotSet);
    EXPECT_EQ(errorNumberOf([&] { none.MoveNext(); }), Err::ObjectNotSet);
    EXPECT_EQ(errorNumberOf([&] { none["descr"].value(); }), Err::ObjectNotSet);
    // Asking isOpen is allowed on a handle that was never opened; the other calls above raise
    // ObjectNotSet.
    EXPECT_FALSE(never.isOpen());

    Recordset dynaset = db.OpenRecordset("Select * from Coin order by Descr");
    Recordset snapshot = db.OpenRecordset("Select * from Coin", dbOpenSnapshot);
    Database same = db; // handles share the database
    // Closing through one handle closes the database for its copy as well, and for the recordsets
    // opened from it, snapshots included.
    db.Close();
    EXPECT_FALSE(same.isOpen());
    EXPECT_EQ(errorNumberOf([&] { same.OpenRecordset("Select * from Coin"); }), Err::ObjectClosed);
    for (Recordset* rs : {&dynaset, &snapshot}) {
        EXPECT_EQ(errorNumberOf([&] { rs->MoveNext(); }), Err::ObjectClosed);
        EXPECT_EQ(errorNumberOf([&] { (*rs)["descr"].value(); }), Err::ObjectClosed);
        EXPECT_EQ(errorNumberOf([&] { rs->AddNew(); }), Err::ObjectClosed);
        EXPECT_EQ(errorNumberOf([&] { rs->RecordCount(); }), Err::ObjectClosed);
    }
    // Reopened, the file is free again for the program.
    db = DBEngine::OpenDatabase(tc.dbFile(), true);
    Recordset closed = db.OpenRecordset("Select * from Coin");
    // Closing just the recordset gives the same error although its database is still open.
    closed.Close();
    EXPECT_EQ(errorNumberOf([&] { closed.MoveFirst(); }), Err::ObjectClosed);
}

TEST_F(RecordsetTest, SnapshotsAreReadOnlyAndCountZeroExactlyWhenEmpty) {
    Recordset rs = db.OpenRecordset("Select * from Coin order by descr", dbOpenSnapshot);
    // Before MoveLast the count is only required to be above zero; the exact 3 is asked for once
    // the last row has been reached. Code may therefore use an early count to test for emptiness,
    // not as a total.
    EXPECT_GT(rs.RecordCount(), 0);
    EXPECT_EQ(errorNumberOf([&] { rs.Edit(); }), 3027);
    EXPECT_EQ(errorNumberOf([&] { rs.AddNew(); }), 3027);
    EXPECT_EQ(errorNumberOf([&] { rs.Delete(); }), 3027);
    // Assigning without Edit raises 3020 on a dynaset, but here the read-only error comes first.
    EXPECT_EQ(errorNumberOf([&] { rs["descr"] = Variant("x"); }), 3027);
    rs.MoveLast();
    EXPECT_EQ(descr(rs), "Charlie");
    EXPECT_EQ(rs.RecordCount(), 3);
    rs.MovePrevious();
    EXPECT_EQ(descr(rs), "Bravo");
    rs.MoveFirst();
    EXPECT_EQ(descr(rs), "Alpha");
    rs.MovePrevious();
    EXPECT_TRUE(rs.BOF());
    rs.MoveNext();
    EXPECT_EQ(descr(rs), "Alpha");

    Recordset empty = db.OpenRecordset("Select CoinID from Coin where catid = 5", dbOpenSnapshot);
    EXPECT_EQ(empty.RecordCount(), 0);
    EXPECT_TRUE(empty.EOF());
    EXPECT_TRUE(empty.BOF());
}

TEST_F(RecordsetTest, ExecuteRunsStatementsOfTheDialect) {
    // The pattern uses * as its wildcard and ignores case, so 'b*' removes Bravo. The comparison
    // with 'ALPHA' below ignores case in the same way.
    db.Execute("Delete from Coin where descr like 'b*'");
    EXPECT_EQ(tc.rowCount("Coin"), 2);
    db.Execute("Update Coin set sold = true, SoldDate = #12/25/1999# where descr = 'ALPHA'");
    EXPECT_EQ(tc.coinField(1, "sold"), Variant(true));
    // The literal between # signs is read month first. Day 36519, counted from 30 December 1899,
    // is 25 December 1999.
    EXPECT_EQ(tc.coinField(1, "SoldDate"), Variant::date(36519));
    EXPECT_EQ(errorNumberOf([&] { db.Execute("Delete from Nothing"); }), Err::NoSuchTable);
    // An unknown column is reported when the recordset is opened, before any field is read.
    EXPECT_EQ(errorNumberOf([&] { db.OpenRecordset("Select colour from Coin"); }), Err::NoSuchColumn);
}

} // namespace
