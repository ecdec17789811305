/*
 * Shortest end-to-end check of the data layer: opens a new collection, reads its one coin, and
 * adds a second through a recordset.
 */
#include "platform/dao/dao.h"
#include "support/test_collection.h"

#include <gtest/gtest.h>

TEST(Smoke, OpensAndAdds) {
    TestCollection tc;
    tc.coin({{"descr", "Buffalo nickel"}});
    Database db = DBEngine::OpenDatabase(tc.dbFile(), true);
    Recordset rs = db.OpenRecordset("Select * from Coin order by Descr");
    EXPECT_EQ(rs["descr"].value().toString(), "Buffalo nickel");
    rs.AddNew();
    rs["descr"] = Variant("Another");
    rs.Update();
    EXPECT_EQ(tc.rowCount("Coin"), 2);
}
