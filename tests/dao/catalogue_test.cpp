/*
 * Checks the report catalogue RptSpec row by row against the collection database it describes. A
 * field of the coin table must be a real Coin column whose value fits the row's datatype, currency
 * and memo flags; a field of another table must be readable there and have its link column in
 * Coin. A sample coin is stored first, because a column's kind is judged by the value it holds.
 * The second test makes sure that creating either database over an existing file is refused.
 */
#include "common/schema.h"
#include "platform/dao/dao.h"
#include "support/qt_printers.h"
#include "support/test_collection.h"

#include <QSet>
#include <gtest/gtest.h>

namespace {

// The kind of field the catalogue must give for a column, by the column's value type.
int datatypeOf(const Variant& sample) {
    // Text is 1, a date 3 and a yes/no value 4; everything else is 2. Currency therefore shares 2
    // with plain numbers and is told apart only by the IsCurrency column.
    switch (sample.type()) {
    case Variant::Type::String:
        return 1;
    case Variant::Type::Boolean:
        return 4;
    case Variant::Type::Date:
        return 3;
    default:
        return 2;
    }
}

TEST(FieldCatalogue, EveryRowFollowsTheRulesTheProgramReliesOn) {
    TestCollection tc;
    // The date and money columns are given values here because their type is read back from this
    // row. A zero amount is enough, as it still has the type Currency.
    tc.coin({{"face", Variant(Currency::fromUnits(1))},
             {"Year", Variant(std::int16_t(1))},
             {"issuedate", Variant::date(1)},
             {"PurchaseDate", Variant::date(1)},
             {"SoldDate", Variant::date(1)},
             {"pricepaid", Variant(Currency())},
             {"totalpaid", Variant(Currency())},
             {"catvalue", Variant(Currency())},
             {"totalval", Variant(Currency())},
             {"priceask", Variant(Currency())},
             {"totalsales", Variant(Currency())}});
    Database coins = DBEngine::OpenDatabase(tc.dbFile(), true);
    Recordset coin = coins.OpenRecordset("Select * from Coin");
    Database spec = DBEngine::OpenDatabase(tc.catalogFile());
    Recordset rs = spec.OpenRecordset("Select * from RptSpec order by specid", dbOpenSnapshot);

    // Names are collected in lower case, so two rows whose fieldname differs only in case count as
    // duplicates.
    QSet<QString> fieldnames, coinFields;
    QSet<int> specids;
    for (; !rs.EOF(); rs.MoveNext()) {
        const QString f = rs["fieldname"].value().toString();
        SCOPED_TRACE(f.toStdString());
        const int specid = rs["specid"].value().toLong();
        // 32767 is the largest signed 16-bit number, so a valid specid fits in a std::int16_t.
        EXPECT_TRUE(specid >= 1 && specid <= 32767);
        EXPECT_FALSE(specids.contains(specid));
        specids.insert(specid);
        EXPECT_FALSE(fieldnames.contains(f.toLower())) << "fieldname used twice";
        fieldnames.insert(f.toLower());
        EXPECT_EQ(rs["usewith"].value(), Variant("coin"));
        EXPECT_FALSE(rs["Desc"].value().toString().isEmpty());
        EXPECT_GT(rs["defwidth"].value().toDouble(), 0);
        const QString table = rs["FileName"].value().toString();
        const QString link = rs["linkfield"].value().textOrEmpty();
        if (table == u"coin") {
            EXPECT_TRUE(link.isEmpty());
            const Variant sample = coin[f]; // raises when Coin has no such column
            EXPECT_EQ(rs["datatype"].value().toLong(), datatypeOf(sample));
            EXPECT_EQ(rs["IsCurrency"].value().toBool(), sample.type() == Variant::Type::Currency);
            // Among the coin columns, notes must carry the memo flag and no other may.
            EXPECT_EQ(rs["ismemo"].value().toBool(), f == u"notes");
            coinFields.insert(f.toLower());
        } else {
            // A field from a code table is shown by its description, so its kind has to be text.
            EXPECT_EQ(rs["datatype"].value().toLong(), 1);
            // The code table holds the description column and the key; Coin holds the key too.
            Recordset code = coins.OpenRecordset(
                "select " + link + " as id, " + f + " as descr from " + table + " order by " + f, dbOpenSnapshot);
            EXPECT_NO_THROW(coin[link].value());
        }
    }
    // Duplicates are reported above, so this is the number of rows; whoever adds a catalogue row
    // must raise it.
    EXPECT_EQ(specids.size(), 30);
    // Every column a collector reports or searches is offered.
    for (const char* c :
         {"descr",    "catnum",   "face",     "year",       "quantity",     "wantlist", "forsale",   "sold",
          "sernum",   "metal",    "errors",   "issuedate",  "purchasedate", "solddate", "pricepaid", "totalpaid",
          "catvalue", "totalval", "priceask", "totalsales", "notes",        "misc1",    "misc2"})
        EXPECT_TRUE(coinFields.contains(QString::fromUtf8(c))) << c;
}

TEST(FieldCatalogue, TheFilesAreNeverOverwritten) {
    TestCollection tc;
    tc.coins(2);
    for (const QString& file : {tc.dbFile(), tc.catalogFile()}) {
        try {
            if (file == tc.dbFile())
                createCollectionDatabase(file);
            else
                createCatalogueDatabase(file, "specid,usewith,Desc,defwidth,IsCurrency,datatype,fieldname,FileName,"
                                              "linkfield,ismemo\n");
            // Reached only when the creating call returns without raising, which would mean it
            // accepted a path that is already taken.
            ADD_FAILURE() << "no error";
        } catch (const RuntimeError& e) {
            EXPECT_EQ(e.number, Err::FileAlreadyExists);
        }
    }
    // Both coins stored at the start are still there, so the refused call did not empty the file.
    EXPECT_EQ(tc.rowCount("Coin"), 2);
}

} // namespace
