/*
 * Checks the Jet-style SQL layer at two levels: through Database and Recordset objects working on
 * a shared test collection, and directly through the JetSql functions, which need nothing but
 * text. The fixture fills the collection once for its suite; table-driven tests then open queries
 * or step through finds and compare column texts with expected lists. The ids written in the SQL
 * texts follow from the order in which the fixture adds codes and coins, so the data and the
 * tables must change together. Since the tests share one collection, a test that altered it would
 * disturb the others.
 */
#include "common/list_codes.h"
#include "platform/dao/dao.h"
#include "platform/dao/jet_sql.h"
#include "platform/runtime/ole_date.h"
#include "support/qt_printers.h"
#include "support/test_collection.h"

#include <gtest/gtest.h>

// Every query and condition text the program writes, run on one small collection and checked against the
// rows it must give. The collection is chosen so that case, accents, quotes, Null and the joins decide
// the results.

namespace {

// Gives a date as a serial number of days with the time as the fraction. The result of fromParts
// is dereferenced unchecked, so the parts must form a real date.
double date(int y, int m, int d, int h = 0, int min = 0) {
    return *OleDate::fromParts(y, m, d, h, min);
}
Variant money(double v) {
    return Variant(Currency::fromDouble(v));
}
Variant year(int y) {
    return Variant(std::int16_t(y));
}
// Wraps a 32-bit integer, used for code ids and also for plain counts such as quantity.
Variant id(int v) {
    return Variant(std::int32_t(v));
}
// The sort key the program makes from a catalog number's digits: right-aligned with blanks to 20.
Variant catsort(const char* digits) {
    // Right alignment makes text order agree with number order: "7" gets 19 blanks and "12" gets
    // 18, so at the first position where they differ a blank meets "1" and 7 sorts before 12.
    return Variant(QString::fromUtf8(digits).rightJustified(20, u' '));
}

// Fixture for the tests that need real tables. Its collection is built before the first test of
// the suite and deleted after the last, so each test opens its own Database on the same files and
// must leave the rows as it found them.
class JetQueries : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The static pointer owns the collection until TearDownTestSuite deletes it.
        tc = new TestCollection;
        using namespace ListCode;
        // Codes are numbered from 1 within each list in the order they are added: United States 1,
        // canada 2, Côte d'Ivoire 3, Poland 4. The query tables use these numbers literally, as in
        // "couid = 2" for canada, so a new code belongs at the end of its list.
        const int us = tc->code(Country, "United States");
        const int canada = tc->code(Country, "canada");
        tc->code(Country, "Côte d'Ivoire");
        const int poland = tc->code(Country, "Poland");
        // The mix of upper and lower case first letters here and in the other lists shows whether
        // sorting ignores case: a plain comparison of character codes would put "Dollars" and
        // "Nickels" before "cents".
        const int nickels = tc->code(Category, "Nickels");
        tc->code(Category, "cents");
        const int dollars = tc->code(Category, "Dollars");
        const int phil = tc->code(Mint, "Philadelphia");
        const int denver = tc->code(Mint, "Denver");
        tc->code(Condition, "fine");
        const int good = tc->code(Condition, "Good");
        tc->code(Condition, "about uncirculated");
        // The apostrophe in this name forces the queries on sellers to double it inside a
        // single-quoted literal.
        const int smith = tc->code(Seller, "Smith's Coins");
        const int acme = tc->code(Seller, "ACME");
        const int circ = tc->code(Type, "Circulating");
        tc->code(Type, "commemorative");
        const int loose = tc->code(Format, "Loose");
        // A catsort made only of blanks, for a coin whose catalog number has no digits to sort by.
        const QString blanks(20, u' ');

        // Coins are numbered in the order of these calls, so this one is coin 1 and "O'Brien
        // medal" is coin 7. This is the only coin with a type, a format and a condition, so
        // queries on those codes can return just this row.
        tc->coin({{"descr", "Buffalo nickel"},
                  {"couid", id(us)},
                  {"catid", id(nickels)},
                  {"minid", id(denver)},
                  {"Year", year(1913)},
                  {"quantity", id(2)},
                  {"face", money(0.05)},
                  {"forsale", true},
                  {"PurchaseDate", Variant::date(date(1999, 12, 24))},
                  {"catnum", "12-345"},
                  {"catsort", catsort("12")},
                  {"pricepaid", money(10)},
                  {"priceask", money(15)},
                  {"bouid", id(smith)},
                  {"typid", id(circ)},
                  {"forid", id(loose)},
                  {"conid", id(good)}});
        // Differs from the first coin in the case of its name and is sold, so it tests case-blind
        // matching and drops out of the "not sold" reports. Its SoldDate of 0.75 is a bare time,
        // 18:00, for the criteria that compare with a time literal.
        tc->coin({{"descr", "buffalo Nickel proof"},
                  {"couid", id(us)},
                  {"catid", id(nickels)},
                  {"minid", id(phil)},
                  {"Year", year(1937)},
                  {"face", money(0.05)},
                  {"sold", true},
                  {"PurchaseDate", Variant::date(date(1999, 12, 25))},
                  {"SoldDate", Variant::date(0.75)},
                  {"catnum", "12-346"},
                  {"catsort", catsort("12")},
                  {"pricepaid", money(50)},
                  {"bouid", id(acme)}});
        // The only coin on the want list and the only one without a year, so it comes first when
        // sorting by Year. Its category 2 is "cents", the second category added.
        tc->coin({{"descr", "Indian head cent"},
                  {"couid", id(us)},
                  {"catid", id(2)},
                  {"minid", id(phil)},
                  {"quantity", id(10)},
                  {"face", money(0.01)},
                  {"wantlist", true},
                  {"catnum", "9"},
                  {"catsort", catsort("9")}});
        // Country 99 does not exist in the code list. A left join must still return this coin,
        // with Null for coudesc, which an inner join would drop.
        tc->coin({{"descr", "Éire penny"},
                  {"couid", id(99)},
                  {"Year", year(1928)},
                  {"PurchaseDate", Variant::date(date(2000, 1, 1))},
                  {"catsort", blanks}});
        // Has no country, category, mint, face or catsort, so it shows how absent values behave in
        // joins, sorting and comparisons.
        tc->coin({{"descr", "éclair token"}, {"Year", year(1995)}, {"quantity", id(3)}, {"catnum", "A-1"}});
        // The double quote in the description has to be doubled inside a double-quoted literal,
        // and the digits serve the "#" pattern. The Null in misc2 is there for the concatenation
        // test.
        tc->coin({{"descr", "12\" ruler medal"},
                  {"couid", id(poland)},
                  {"Year", year(1996)},
                  {"catnum", "B"},
                  {"misc2", Variant::null()}});
        tc->coin({{"descr", "O'Brien medal"},
                  {"couid", id(canada)},
                  {"catid", id(dollars)},
                  {"face", money(12.5)},
                  {"Year", year(1950)},
                  {"forsale", true},
                  {"catnum", "c-9"},
                  {"pricepaid", money(12.5)}});
        // Bought at 14:30 on 25 December, so its date lies above the literal #12/25/1999#, which
        // means midnight. It has a SoldDate of 0.25, or 06:00, without being marked sold, so "not
        // sold" must look at the flag and not at the date.
        tc->coin({{"descr", "Morgan dollar"},
                  {"couid", id(us)},
                  {"catid", id(dollars)},
                  {"minid", id(phil)},
                  {"Year", year(1921)},
                  {"face", money(1)},
                  {"catnum", "7"},
                  {"catsort", catsort("7")},
                  {"SoldDate", Variant::date(0.25)},
                  {"PurchaseDate", Variant::date(date(1999, 12, 25, 14, 30))}});
    }
    static void TearDownTestSuite() {
        delete tc;
        // Cleared so that the static pointer does not keep the address of a deleted collection.
        tc = nullptr;
    }

    // The rows of a snapshot, each as its columns' texts joined by "|" ("<null>" for Null).
    static QStringList rows(Database& db, const QString& sql, const QStringList& columns) {
        // The snapshot starts on its first row, or at EOF when nothing matches, in which case the
        // loop is skipped and an empty list comes back.
        Recordset rs = db.OpenRecordset(sql, dbOpenSnapshot);
        QStringList out;
        while (!rs.EOF()) {
            QStringList cells;
            for (const QString& c : columns) {
                const Variant v = rs[c];
                // Null gets its own mark because textOrEmpty alone would not let a test tell Null
                // from an empty text.
                cells << (v.isNull() ? QStringLiteral("<null>") : v.textOrEmpty());
            }
            out << cells.join(u'|');
            rs.MoveNext();
        }
        return out;
    }

    static TestCollection* tc;
};

// The definition the static member needs; it stays null until SetUpTestSuite runs.
TestCollection* JetQueries::tc = nullptr;

// One query with the rows it must give. Each expected entry is a whole row in the form rows()
// builds, so columns "descr,id" go with an entry such as "canada|2".
struct QueryCase {
    const char* sql;
    // Names are looked up in the recordset as spelt here, often in another case than in the SQL,
    // so the table also checks that column lookup ignores case.
    const char* columns; // comma-separated
    QStringList expected;
};

// The six coins that are neither sold nor on the want list, by description: all but "buffalo
// Nickel proof" and "Indian head cent". It must stay above the table that copies it, because
// objects in one source file are initialised in the order they are defined.
const QStringList coinList = {"12\" ruler medal", "Buffalo nickel", "éclair token",
                              "Éire penny",       "Morgan dollar",  "O'Brien medal"};

// Rows are compared in order, so a wrong sort fails like a wrong filter. In the catsort query the
// coins with blank or no catsort come first and catnum then decides among them: Null, "A-1", "B",
// "c-9". After them come the padded keys 7, 9 and 12, and the two 12s are split by "12-345" and
// "12-346".
const QueryCase collectionQueries[] = {
    // The main record set in its three orders: texts without regard to case, accents after letters, Null first.
    {"Select * from Coin order by Descr",
     "descr",
     {"12\" ruler medal", "Buffalo nickel", "buffalo Nickel proof", "éclair token", "Éire penny", "Indian head cent",
      "Morgan dollar", "O'Brien medal"}},
    {"Select * from Coin order by Year",
     "descr",
     {"Indian head cent", "Buffalo nickel", "Morgan dollar", "Éire penny", "buffalo Nickel proof", "O'Brien medal",
      "éclair token", "12\" ruler medal"}},
    {"Select * from Coin order by catsort, catnum",
     "descr",
     {"Éire penny", "éclair token", "12\" ruler medal", "O'Brien medal", "Morgan dollar", "Indian head cent",
      "Buffalo nickel", "buffalo Nickel proof"}},
    // The drop-down lists and the code-list window.
    {"Select * from condition order by Condesc", "ConDesc", {"about uncirculated", "fine", "Good"}},
    {"Select * from boughtfrom order by bouDesc", "boudesc", {"ACME", "Smith's Coins"}},
    {"Select * from type order by typDesc", "typdesc", {"Circulating", "commemorative"}},
    {"Select * from category order by catdesc", "CatDesc", {"cents", "Dollars", "Nickels"}},
    {"Select * from country order by coudesc", "coudesc", {"canada", "Côte d'Ivoire", "Poland", "United States"}},
    {"select * from Mint order by mindesc", "mindesc", {"Denver", "Philadelphia"}},
    {"Select * from format order by forDesc", "fordesc", {"Loose"}},
    // The same lists as the code-list window and the grouped report's choice spell them.
    {"Select * from mint order by minDesc", "mindesc", {"Denver", "Philadelphia"}},
    {"Select * from category order by CatDesc", "catdesc", {"cents", "Dollars", "Nickels"}},
    {"Select * from condition order by ConDesc", "Condesc", {"about uncirculated", "fine", "Good"}},
    {"Select * from mint order by mindesc", "minDesc", {"Denver", "Philadelphia"}},
    {"Select * from type order by typdesc", "typDesc", {"Circulating", "commemorative"}},
    {"select * from country order by coudesc", "couID", {"2", "3", "4", "1"}},
    {"select * from format order by fordesc", "forID", {"1"}},
    // The code-list window's look for coins that use a code, by each list's Coin column.
    {"Select CoinID from Coin where catid = 3", "coinid", {"7", "8"}},
    {"Select CoinID from Coin where couid = 2", "CoinID", {"7"}},
    {"Select CoinID from Coin where conid = 2", "CoinID", {"1"}},
    {"Select CoinID from Coin where minid = 1", "CoinID", {"2", "3", "8"}},
    {"Select CoinID from Coin where bouid = 2", "CoinID", {"2"}},
    {"Select CoinID from Coin where typid = 2", "CoinID", {}},
    {"Select CoinID from Coin where forid = 1", "CoinID", {"1"}},
    // The find dialog's value list of a code field.
    {"select couid as id, coudesc as descr from country order by coudesc",
     "descr,id",
     {"canada|2", "Côte d'Ivoire|3", "Poland|4", "United States|1"}},
    {"select bouid as id, boudesc as descr from boughtfrom", "id,descr", {"1|Smith's Coins", "2|ACME"}},
    // The standard reports.
    {"Select descr, CatNum, PriceAsk, coudesc, face, year from Coin left join country on coin.couid = "
     "country.couid where forsale order by descr",
     "descr,coudesc",
     {"Buffalo nickel|United States", "O'Brien medal|canada"}},
    {"Select descr, CatNum, face, year, quantity from Coin where not wantlist and not sold order by descr", "descr",
     coinList},
    {"Select * from boughtfrom order by boudesc", "boudesc", {"ACME", "Smith's Coins"}},
    {"Select descr, CatNum, Quantity, PricePaid, PriceAsk from Coin where sold order by descr",
     "descr",
     {"buffalo Nickel proof"}},
    {"Select descr, CatNum, Quantity, PricePaid, CatValue from Coin where not wantlist and not sold order by descr",
     "descr", coinList},
    {"Select descr, CatNum, PricePaid, coudesc, face, year from Coin left join country on coin.couid = "
     "country.couid where wantlist order by descr",
     "descr,coudesc",
     {"Indian head cent|United States"}},
    // The grouped reports, for all entries (two blanks before "order by") and for one.
    {"Select descr, CatNum, Quantity, face, year, catdesc from Coin left join category on Coin.CatID = "
     "category.CatID where not wantlist and not sold  order by catdesc, descr",
     "descr,catdesc",
     {"12\" ruler medal|<null>", "éclair token|<null>", "Éire penny|<null>", "Morgan dollar|Dollars",
      "O'Brien medal|Dollars", "Buffalo nickel|Nickels"}},
    {"Select descr, CatNum, Quantity, face, year, catdesc from Coin left join category on Coin.CatID = "
     "category.CatID where not wantlist and not sold and Coin.CatID = 3 order by catdesc, descr",
     "descr",
     {"Morgan dollar", "O'Brien medal"}},
    {"Select descr, CatNum, Quantity, face, year, coudesc from Coin left join country on Coin.couID = "
     "country.couID where not wantlist and not sold  order by coudesc, descr",
     "descr,coudesc",
     {"éclair token|<null>", "Éire penny|<null>", "O'Brien medal|canada", "12\" ruler medal|Poland",
      "Buffalo nickel|United States", "Morgan dollar|United States"}},
    {"Select descr, CatNum, Quantity, face, year, coudesc from Coin left join country on Coin.couID = "
     "country.couID where not wantlist and not sold and Coin.couID = 1 order by coudesc, descr",
     "descr",
     {"Buffalo nickel", "Morgan dollar"}},
    {"Select descr, CatNum, face, year, Quantity, boudesc from Coin left join boughtfrom on Coin.bouid = "
     "boughtfrom.bouid where not wantlist and not sold and Coin.bouid = 1 order by boudesc, descr",
     "descr,boudesc",
     {"Buffalo nickel|Smith's Coins"}},
    {"Select descr, CatNum, Quantity, face, year, fordesc from Coin left join format on Coin.forID = "
     "format.forID where not wantlist and not sold and Coin.forID = 1 order by fordesc, descr",
     "descr,fordesc",
     {"Buffalo nickel|Loose"}},
    {"Select descr, CatNum, Quantity, face, year, mindesc from Coin left join mint on Coin.minID = mint.minID "
     "where not wantlist and not sold and Coin.minID = 1 order by mindesc, descr",
     "descr,mindesc",
     {"Morgan dollar|Philadelphia"}},
    {"Select descr, CatNum, face, year, Quantity, boudesc from Coin left join boughtfrom on Coin.bouid = "
     "boughtfrom.bouid where not wantlist and not sold  order by boudesc, descr",
     "descr",
     {"12\" ruler medal", "éclair token", "Éire penny", "Morgan dollar", "O'Brien medal", "Buffalo nickel"}},
    {"Select descr, CatNum, Quantity, face, year, typdesc from Coin left join type on Coin.typID = type.typID "
     "where not wantlist and not sold and Coin.typID = 1 order by typdesc, descr",
     "descr,typdesc",
     {"Buffalo nickel|Circulating"}},
    // Custom reports: nested parenthesised joins, criteria of every kind, one or two sort keys.
    {"Select descr, coudesc, mindesc from ((coin left join country on coin.couid = country.couid) left join mint "
     "on coin.minid = mint.minid) where  descr like 'B*' and PurchaseDate >= #12/24/1999# and PurchaseDate <= "
     "#12/25/1999# order by coudesc, descr",
     "descr,coudesc,mindesc",
     {"Buffalo nickel|United States|Denver", "buffalo Nickel proof|United States|Philadelphia"}},
    {"Select descr, catdesc from (coin left join category on coin.catid = category.catid) order by catdesc, descr",
     "catdesc",
     {"<null>", "<null>", "<null>", "cents", "Dollars", "Dollars", "Nickels", "Nickels"}},
    {"Select descr from coin where  PurchaseDate >= #12/25/1999# order by descr",
     "descr",
     {"buffalo Nickel proof", "Éire penny", "Morgan dollar"}},
    {"Select descr from coin where  SoldDate >= #2:30:00 PM#", "descr", {"buffalo Nickel proof"}},
    {"Select descr from coin where  SoldDate >= #14:30:00#", "descr", {"buffalo Nickel proof"}},
    {"Select descr from coin where  SoldDate <= #6:00:00 AM#", "descr", {"Morgan dollar"}},
    {"Select descr from coin where  wantlist", "descr", {"Indian head cent"}},
    {"Select descr from coin where  not forsale and not sold order by descr",
     "descr",
     {"12\" ruler medal", "éclair token", "Éire penny", "Indian head cent", "Morgan dollar"}},
    {"Select descr, Year from coin where  Year < 1930 and Year > 1900 order by Year",
     "descr,Year",
     {"Buffalo nickel|1913", "Morgan dollar|1921", "Éire penny|1928"}},
    {"Select descr from coin where  face < 1.5 and face > 0.01 order by face, descr",
     "descr",
     {"Buffalo nickel", "buffalo Nickel proof", "Morgan dollar"}},
    {"Select descr from coin where  descr like 'O''Brien*'", "descr", {"O'Brien medal"}},
    {"Select descr from coin where  descr like '*medal*' order by descr",
     "descr",
     {"12\" ruler medal", "O'Brien medal"}},
    {"Select descr, quantity from coin where  quantity > 1 order by quantity desc",
     "descr",
     {"Indian head cent", "éclair token", "Buffalo nickel"}},
    {"Select descr, coudesc from coin left join country on coin.couid = country.couid where  coudesc like 'c*' "
     "order by descr",
     "descr",
     {"O'Brien medal"}},
    // Two fields of one code table give one join; a hidden field's criteria apply; a key chosen twice.
    {"Select descr, boudesc, BouPhone from (coin left join boughtfrom on coin.bouid = boughtfrom.bouid) where  "
     "boudesc like 'Smith''s*' and not sold and forsale order by descr, descr",
     "descr,boudesc",
     {"Buffalo nickel|Smith's Coins"}},
    {"Select descr from coin where  descr like 'o''b*' and Year < 2000 and Year > 1900 and not wantlist",
     "descr",
     {"O'Brien medal"}},
    {"Select descr from coin where  SoldDate >= #6:00:00 AM# and SoldDate <= #11:59:59 PM#",
     "descr",
     {"buffalo Nickel proof", "Morgan dollar"}},
    {"Select descr from coin where  PurchaseDate >= #12/25/1999# and PurchaseDate <= #12/25/1999#",
     "descr",
     {"buffalo Nickel proof"}},
    {"Select face, descr from coin where  quantity > 1 order by face",
     "descr",
     {"éclair token", "Indian head cent", "Buffalo nickel"}},
};

// Runs the whole table on one open database. A mismatch is reported and the loop goes on, while an
// exception from a query ends the test.
TEST_F(JetQueries, EveryQueryTextOfTheProgramGivesItsRows) {
    Database db = DBEngine::OpenDatabase(tc->dbFile(), true);
    for (const QueryCase& c : collectionQueries) {
        // Adds the SQL text to a failure message, since every case fails at the same source line.
        SCOPED_TRACE(c.sql);
        EXPECT_EQ(rows(db, QString::fromUtf8(c.sql), QString::fromUtf8(c.columns).split(u',')), c.expected);
    }
}

// Runs queries and finds on the catalog file instead of the collection, using its RptSpec table.
// The expected counts and field names describe that file's contents, so adding a definition for
// coins means updating them.
TEST_F(JetQueries, CatalogueQueriesOfTheFindDialogAndTheCustomReports) {
    Database spec = DBEngine::OpenDatabase(tc->catalogFile());
    // The column name stands in brackets because desc is also the SQL keyword for descending
    // order.
    const QStringList byDesc = rows(spec, "Select * from RptSpec where usewith = 'coin' order by [desc]", {"Desc"});
    // Stops the test on a wrong count, since the positions checked next make sense only in a list
    // of 30.
    ASSERT_EQ(byDesc.size(), 30);
    EXPECT_EQ(byDesc.mid(0, 4), QStringList({"Catalog Number", "Catalog Value", "Category", "Condition"}));
    EXPECT_EQ(byDesc.mid(20, 3), QStringList({"Seller", "Selling Price", "Serial Number"}));

    Recordset rs = spec.OpenRecordset("Select * from RptSpec where usewith like '*coin*' order by specid", 4);
    rs.MoveLast();
    // The highest number is 30, which is what makes the later search for 31 certain to fail.
    EXPECT_EQ(rs["specid"].value().toLong(), 30);
    // A report definition's key differing only in case is accepted.
    EXPECT_GT(spec.OpenRecordset("select usewith from rptspec where usewith = 'COIN'", 4).RecordCount(), 0);
    EXPECT_EQ(spec.OpenRecordset("select usewith from rptspec where usewith = 'coins'", 4).RecordCount(), 0);
    // The doubled quote stands for one apostrophe, so the value compared is co'in: a valid query
    // that matches nothing, not a syntax error.
    EXPECT_EQ(spec.OpenRecordset("select usewith from rptspec where usewith = 'co''in'", 4).RecordCount(), 0);

    // The custom report window's list, and its finds by field number in the three spellings it uses.
    Recordset list = spec.OpenRecordset("Select * from RptSpec where usewith like '*coin*' order by [desc]", 4);
    EXPECT_EQ(list["Desc"].value(), Variant("Catalog Number"));
    // The three conditions differ only in the case of the column name and must all land on the
    // same record.
    for (const char* condition : {"specid = 26", "specID = 26", "SpecID = 26"}) {
        SCOPED_TRACE(condition);
        list.MoveFirst();
        list.FindFirst(QString::fromUtf8(condition));
        ASSERT_FALSE(list.NoMatch());
        EXPECT_EQ(list["fieldname"].value(), Variant("coudesc"));
        EXPECT_EQ(list["linkfield"].value(), Variant("couid"));
    }
    // A find that fails sets NoMatch and leaves the current record alone, so specid is still 26
    // from the last successful find of the loop.
    list.FindFirst("specid = 31");
    EXPECT_TRUE(list.NoMatch());
    EXPECT_EQ(list["specid"].value().toLong(), 26);
    EXPECT_EQ(
        spec.OpenRecordset("Select * from RptSpec where usewith like '*co''in*' order by [desc]", 4).RecordCount(), 0);
}

// One find condition with the descriptions it must reach, in record set order.
struct FindCase {
    const char* condition;
    QStringList expected; // the coins found by FindFirst then FindNext, in the order of descr
};

// Comparisons with Null select nothing: "face >= -1.5" leaves out the three coins without a face,
// and "PurchaseDate <> #12/25/1999#" leaves out those never given a date. The "&" operator instead
// treats Null as empty text, so descr & misc2 is still the full description of the ruler medal.
// Equality with a date is exact to the time, which is why the Morgan dollar of 14:30 is among the
// unequal ones.
const FindCase coinFinds[] = {
    {"CoinID = 7", {"O'Brien medal"}},
    {"coinid = 42", {}},
    // The find dialog's four text patterns, value in double quotes with its quotes doubled.
    {"descr like \"*nickel*\"", {"Buffalo nickel", "buffalo Nickel proof"}},
    {"descr like \"Buffalo*\"", {"Buffalo nickel", "buffalo Nickel proof"}},
    {"descr like \"*cent\"", {"Indian head cent"}},
    {"descr like \"buffalo nickel\"", {"Buffalo nickel"}},
    {"descr like \"*12\"\" ruler*\"", {"12\" ruler medal"}},
    {"descr like \"*O'Brien*\"", {"O'Brien medal"}},
    {"descr like \"**\"",
     {"12\" ruler medal", "Buffalo nickel", "buffalo Nickel proof", "éclair token", "Éire penny", "Indian head cent",
      "Morgan dollar", "O'Brien medal"}},
    // Letters beyond ASCII without regard to case.
    {"descr like \"É*\"", {"éclair token", "Éire penny"}},
    {"descr like 'é*'", {"éclair token", "Éire penny"}},
    {"descr like \"ÉIRE*\"", {"Éire penny"}},
    // The pattern characters.
    {"descr like \"?uffalo*\"", {"Buffalo nickel", "buffalo Nickel proof"}},
    {"descr like \"*#*\"", {"12\" ruler medal"}},
    {"descr like \"##*\"", {"12\" ruler medal"}},
    {"descr like \"[a-c]*\"", {"Buffalo nickel", "buffalo Nickel proof"}},
    {"descr like \"[A-C]uffalo n*\"", {"Buffalo nickel", "buffalo Nickel proof"}},
    {"descr like \"[!o]*medal\"", {"12\" ruler medal"}},
    {"descr like \"[mo]*\"", {"Morgan dollar", "O'Brien medal"}},
    {"descr like \"*[*]*\"", {}},
    {"descr like '*Penny'", {"Éire penny"}},
    {"descr not like \"*a*\"", {"Éire penny"}},
    // Numbers, dates and Yes/No columns.
    {"face >= 12.5", {"O'Brien medal"}},
    {"face < 0.05", {"Indian head cent"}},
    {"PurchaseDate < #12/25/1999#", {"Buffalo nickel"}},
    {"PurchaseDate >= #1/1/2000#", {"Éire penny"}},
    {"PurchaseDate = #12/25/1999#", {"buffalo Nickel proof"}},
    {"PurchaseDate <> #12/25/1999#", {"Buffalo nickel", "Éire penny", "Morgan dollar"}},
    {"face >= -1.5", {"Buffalo nickel", "buffalo Nickel proof", "Indian head cent", "Morgan dollar", "O'Brien medal"}},
    {"sold = true", {"buffalo Nickel proof"}},
    {"wantlist = true", {"Indian head cent"}},
    {"sold = false and forsale = false",
     {"12\" ruler medal", "éclair token", "Éire penny", "Indian head cent", "Morgan dollar"}},
    {"not sold and (wantlist or forsale)", {"Buffalo nickel", "Indian head cent", "O'Brien medal"}},
    {"couid = 1", {"Buffalo nickel", "buffalo Nickel proof", "Indian head cent", "Morgan dollar"}},
    {"Year is null", {"Indian head cent"}},
    {"Year between 1920 and 1930", {"Éire penny", "Morgan dollar"}},
    // Comparisons of texts, concatenation, names in any case and in brackets.
    {"descr = \"BUFFALO NICKEL\"", {"Buffalo nickel"}},
    {"descr <> 'buffalo nickel' and descr < 'c'", {"12\" ruler medal", "buffalo Nickel proof"}},
    {"descr & misc2 = \"12\"\" ruler medal\"", {"12\" ruler medal"}},
    {"descr like \"*\" & \"medal\" & \"*\"", {"12\" ruler medal", "O'Brien medal"}},
    {"[descr] like \"morgan*\"", {"Morgan dollar"}},
    {"DESCR like \"MORGAN*\" and YEAR = 1921", {"Morgan dollar"}},
};

TEST_F(JetQueries, FindConditionsOnTheRecordSet) {
    Database db = DBEngine::OpenDatabase(tc->dbFile(), true);
    // One record set serves all the cases, and its order by descr fixes the order of every
    // expected list.
    Recordset rs = db.OpenRecordset("Select * from Coin order by descr");
    for (const FindCase& c : coinFinds) {
        SCOPED_TRACE(c.condition);
        QStringList found;
        // Searches from the first record wherever the previous case stopped. After "CoinID = 7"
        // has ended on the O'Brien medal, the next condition must still find the Buffalo nickel,
        // which lies before it.
        rs.FindFirst(QString::fromUtf8(c.condition));
        while (!rs.NoMatch()) {
            found << rs["descr"].value().toString();
            // Goes on after the current record. NoMatch becomes true when no later record fits,
            // and that ends the loop.
            rs.FindNext(QString::fromUtf8(c.condition));
        }
        EXPECT_EQ(found, c.expected);
    }
}

// Checks that a find in a code list stops at the first match in the sorted list, ignoring case for
// ASCII and accented letters alike.
TEST_F(JetQueries, CodeListFindsWithTypedAnswers) {
    Database db = DBEngine::OpenDatabase(tc->dbFile(), true);
    Recordset rs = db.OpenRecordset("Select * from country order by coudesc");
    // The pattern '*' fits every row, so it must give canada, the first by name, even though the
    // case before it left the record set on Côte d'Ivoire.
    const std::pair<const char*, const char*> cases[] = {
        {"coudesc like 'ca*'", "canada"},
        {"coudesc like 'CA*'", "canada"},
        {"coudesc like 'Côte d''Ivoire*'", "Côte d'Ivoire"},
        {"coudesc like 'CÔTE*'", "Côte d'Ivoire"},
        {"coudesc like '*'", "canada"},
        {"couID = 4", "Poland"},
    };
    for (const auto& [condition, expected] : cases) {
        SCOPED_TRACE(condition);
        rs.FindFirst(QString::fromUtf8(condition));
        // Stops the test when nothing is found, because the record read next would be the one left
        // by the previous case.
        ASSERT_FALSE(rs.NoMatch());
        EXPECT_EQ(rs["coudesc"].value().toString(), QString::fromUtf8(expected));
    }
}

// A typed value goes into a condition as the find dialog, the code-list window and the custom reports
// quote it; whatever it holds, it is searched for as text and nothing else runs.
TEST_F(JetQueries, TypedValuesStayOneLiteralInEveryConditionTheProgramBuilds) {
    Database db = DBEngine::OpenDatabase(tc->dbFile(), true);
    Recordset coins = db.OpenRecordset("Select * from Coin order by descr");
    Recordset countries = db.OpenRecordset("Select * from country order by coudesc");
    // Doubles the quote that delimits the literal and leaves the other kind as it is. O'Brien
    // becomes O''Brien between single quotes but stays unchanged between double quotes.
    auto doubled = [](QString v, char16_t quote) { return v.replace(QChar(quote), QString(2, QChar(quote))); };
    struct Typed {
        const char* value;
        const char* found; // the coin whose description holds it, or empty
    };
    // The first two values are ordinary names holding a quote of each kind. The others carry
    // quotes, semicolons, comment marks, date marks and brackets, and since no coin has such a
    // description, a match would mean that part of the value had been read as SQL.
    const Typed typed[] = {
        {"O'Brien", "O'Brien medal"},
        {"12\" ruler", "12\" ruler medal"},
        {"a' or 'x' = 'x", ""},
        {"x\" or 1=1 or \"", ""},
        {"'; Delete from Coin; --", ""},
        {"\"; Delete from Coin; --", ""},
        {"*/ or 1=1 /*", ""},
        {"#1/1/2000# or '", ""},
        {"[desc]] or [", ""},
        {"\"\"''", ""},
        {"' || '", ""},
    };
    for (const Typed& t : typed) {
        const QString value = QString::fromUtf8(t.value);
        SCOPED_TRACE(value.toStdString());
        const QString found = QString::fromUtf8(t.found);
        // The find dialog's "Contains".
        coins.FindFirst(QStringLiteral("descr like \"*") + doubled(value, u'"') + QStringLiteral("*\""));
        // An empty found stands for no match. Qt treats a null QString and an empty one as equal,
        // so the comparison holds in that case too.
        EXPECT_EQ(coins.NoMatch() ? QString() : coins["descr"].value().toString(), found);
        // The custom reports' "Starts with", as the whole WHERE text of a report.
        const QStringList starts = rows(
            db, QStringLiteral("Select descr from coin where  descr like '") + doubled(value, u'\'') + "*'", {"descr"});
        // When found is empty it cannot start with the value, so the expected list is empty. Both
        // real names begin their coin's description, so "Starts with" finds the same coin as
        // "Contains".
        EXPECT_EQ(starts, found.startsWith(value) ? QStringList{found} : QStringList{});
        // The code-list window's find.
        countries.MoveFirst();
        countries.FindFirst(QStringLiteral("coudesc like '") + doubled(value, u'\'') + "*'");
        EXPECT_TRUE(countries.NoMatch());
        // The failed find must leave the record set on canada, where MoveFirst put it.
        EXPECT_EQ(countries["coudesc"].value(), Variant("canada"));
    }
    // All 8 coins and, in the next check, all 4 countries are still there, so none of the Delete
    // texts in the values was carried out.
    EXPECT_EQ(coins.RecordCount(), 8);
    EXPECT_EQ(rows(db, "Select * from country", {"couid"}).size(), 4);
}

// Texts that would end a literal early, comment out the rest or add a second statement are refused
// whole, before anything runs.
TEST_F(JetQueries, OnlyOneStatementEverRuns) {
    Database db = DBEngine::OpenDatabase(tc->dbFile(), true);
    Recordset rs = db.OpenRecordset("Select * from Coin order by descr");
    // Each text goes wrong in its own way. In "descr = 'a'' or ''1''=''1" the doubled quotes are
    // all part of the text, so the literal is never closed. In "coinid = 1;; " the first semicolon
    // could end the statement, but the second is one too many.
    const char* conditions[] = {
        "coinid = 1; Delete from Coin",
        "coinid = 1;; ",
        "descr like 'a'; Delete from Coin; --'",
        "descr = 'a' -- ' or 1=1",
        "descr = 'a' /* ' or 1=1 */",
        "coinid = 1 /* comment */",
        "coinid = #1/1/2000' or '1'='1#",
        "descr = 'a'' or ''1''=''1",
        "[descr] or 1=1]",
        "descr = \"a\"\" or 1=1",
    };
    for (const char* condition : conditions) {
        SCOPED_TRACE(condition);
        try {
            rs.FindFirst(QString::fromUtf8(condition));
            // Reached only when no exception was thrown. The failure is not fatal, so the
            // remaining texts are still tried.
            ADD_FAILURE() << "no error";
        } catch (const RuntimeError& e) {
            EXPECT_EQ(e.number, Err::SyntaxError);
        }
    }
    // The first part of each text is harmless by itself, as no coin has id 99, while the second
    // part would empty the table. The row count at the end of the test would show it.
    const char* statements[] = {
        "Select * from Coin; Delete from Coin",
        "Select * from Coin where descr = ';'; Delete from Coin",
        "Delete from Coin where coinid = 99; Delete from Coin",
        "Update Coin set descr = 'x' where coinid = 99; Delete from Coin --",
    };
    for (const char* statement : statements) {
        SCOPED_TRACE(statement);
        try {
            // Chooses the call by the first word, with regard to case: a new text beginning with
            // "select" in small letters would go to Execute.
            if (QString::fromUtf8(statement).startsWith(QLatin1String("Select")))
                db.OpenRecordset(QString::fromUtf8(statement), dbOpenSnapshot);
            else
                db.Execute(QString::fromUtf8(statement));
            ADD_FAILURE() << "no error";
        } catch (const RuntimeError& e) {
            EXPECT_EQ(e.number, Err::SyntaxError);
        }
    }
    // A semicolon inside a literal is text, one at the end closes the statement.
    rs.FindFirst("descr like '*;*' or descr like \"*--*\" or descr like '*/**'");
    // The comment marks and the semicolon are ordinary characters here, so the condition is valid
    // and merely finds no coin. It also shows that the record set still works after the refused
    // conditions.
    EXPECT_TRUE(rs.NoMatch());
    EXPECT_EQ(rows(db, "Select descr from Coin where coinid = 7;", {"descr"}), QStringList{"O'Brien medal"});
    // Counts the coins through a new query, so the answer comes from the table and not from the
    // record set opened earlier.
    EXPECT_EQ(rows(db, "Select * from Coin", {"coinid"}).size(), 8);
}

// Compares the translated text itself, with no database involved. Whichever quote the condition
// uses, the output is a call of numora_like with a single-quoted pattern.
TEST(JetTranslation, AQuoteInsideAValueNeverEndsTheLiteral) {
    // Values typed by the user, quoted as the program quotes them; each must stay one literal.
    const QStringList typed = {"a' or 'x' = 'x", "x\" or 1=1 or \"", "'; drop table Coin; --", "\"\"''", "[desc]"};
    for (const QString& value : typed) {
        SCOPED_TRACE(value.toStdString());
        QString single = value;
        single.replace(u'\'', QStringLiteral("''"));
        QString dbl = value;
        dbl.replace(u'"', QStringLiteral("\"\""));
        // Pairs each condition with the pattern it stands for once its quotes are undoubled: the
        // value with a star after it for "starts with", and with a star on both sides for
        // "contains".
        const std::pair<QString, QString> conditions[] = {
            {QStringLiteral("descr like '") + single + QStringLiteral("*'"), value + u'*'},
            {QStringLiteral("descr like \"*") + dbl + QStringLiteral("*\""), u'*' + value + u'*'},
        };
        for (const auto& [condition, pattern] : conditions) {
            QString literal = pattern;
            // Builds the expected literal by doubling apostrophes only. The value ""'' written
            // between double quotes becomes """"'' in the condition, means the pattern *""''* and
            // must come out as '*""''''*'.
            literal.replace(u'\'', QStringLiteral("''"));
            EXPECT_EQ(JetSql::translateCondition(condition),
                      QStringLiteral("numora_like(\"descr\", '") + literal + QStringLiteral("')"));
        }
    }
}

// Covers an unclosed quote, a missing operand, an impossible date, an unclosed bracket, a select
// without columns or table, words after a complete condition and an unknown character. All must
// raise the same error number.
TEST(JetTranslation, TextsThatAreNoQueryRaise3075) {
    const char* bad[] = {"descr like 'abc",     "descr = ", "Year = #13/45/1999#", "descr = [abc", "Select from",
                         "descr = 'a' garbage", "a $ b"};
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        try {
            // Whole statements and bare conditions have separate entry points, and the first word
            // tells which one a text is meant for.
            if (QString::fromUtf8(text).startsWith(QLatin1String("Select")))
                JetSql::translateSelect(QString::fromUtf8(text));
            else
                JetSql::translateCondition(QString::fromUtf8(text));
            ADD_FAILURE() << "no error";
        } catch (const RuntimeError& e) {
            EXPECT_EQ(e.number, Err::SyntaxError);
        }
    }
}

// Slashed dates are read month first, so 1/2/2000 is 2 January, and the year 99 means 1999. A time
// alone gives just the fraction of a day: 2:30 PM is 14.5 / 24, about 0.604.
TEST(JetTranslation, DateLiterals) {
    const std::pair<const char*, double> cases[] = {
        {"12/25/1999", *OleDate::fromParts(1999, 12, 25)},
        {"1/2/2000", *OleDate::fromParts(2000, 1, 2)},
        {"1999-12-25", *OleDate::fromParts(1999, 12, 25)},
        {"12/25/99", *OleDate::fromParts(1999, 12, 25)},
        {"12/25/1999 2:30 PM", *OleDate::fromParts(1999, 12, 25, 14, 30)},
        {"2:30:00 PM", 14.5 / 24},
        {"12:00:00 AM", 0},
        {"12:15 PM", 12.25 / 24},
        {"14:30:00", 14.5 / 24},
    };
    for (const auto& [text, serial] : cases) {
        SCOPED_TRACE(text);
        // Starts at a value no case expects. Starting at 0 would let "12:00:00 AM" pass even if
        // the function never stored a result.
        double got = -1;
        ASSERT_TRUE(JetSql::parseDateLiteral(QString::fromUtf8(text), got));
        // Allows for rounding in the fraction; 1e-9 of a day is less than a tenth of a
        // millisecond.
        EXPECT_NEAR(got, serial, 1e-9);
    }
    // An impossible part is refused and not carried over: 13/1/1999 is not reread as day first,
    // and 30 February does not become a day in March. Empty text is no date either.
    for (const char* text : {"13/1/1999", "2/30/1999", "25:00", "2:30 XM", "", "abc"}) {
        double got = 0;
        EXPECT_FALSE(JetSql::parseDateLiteral(QString::fromUtf8(text), got)) << text;
    }
}

// Tests the matcher alone, with no SQL around it, so quoting plays no part.
TEST(JetTranslation, LikePatterns) {
    struct Case {
        const char* text;
        const char* pattern;
        bool match;
    };
    // Case is ignored one character at a time, so "ß" does not match "SS". Inside brackets "*",
    // "?", "#" and "-" stand for themselves, and a bracket that is never closed is an ordinary
    // character. A star may match nothing, but "*a*a*a*" still needs three letters a, so "aa"
    // fails.
    const Case cases[] = {
        {"", "*", true},          {"", "?", false},       {"abc", "a*c", true},
        {"abc", "a*b", false},    {"abc", "*b*", true},   {"a1c", "a#c", true},
        {"abc", "a#c", false},    {"b", "[a-c]", true},   {"d", "[a-c]", false},
        {"d", "[!a-c]", true},    {"B", "[a-c]", true},   {"a", "[!a]", false},
        {"*", "[*]", true},       {"a", "[*]", false},    {"?", "[?]", true},
        {"#", "[#]", true},       {"a[b", "a[b", true},   {"straße", "STRASSE", false},
        {"ÄÖÜ", "äöü", true},     {"Ωmega", "ω*", true},  {"aaa", "*a*a*a*", true},
        {"aa", "*a*a*a*", false}, {"x-y", "x[-]y", true}, {"ab", "a[]b", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(JetSql::likeMatch(QString::fromUtf8(c.text), QString::fromUtf8(c.pattern)), c.match)
            << c.text << " like " << c.pattern;
}

} // namespace
