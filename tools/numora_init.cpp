// numora-init [--demo] DIR: creates numora.mdb and rptspec.mdb in DIR; with --demo the collection gets
// about 150 coins with their code lists. Never overwrites a file.

#include "common/catalog_sort.h"
#include "common/list_codes.h"
#include "common/schema.h"
#include "platform/dao/dao.h"
#include "platform/runtime/ole_date.h"
#include "platform/runtime/runtime_error.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>
#include <array>
#include <vector>

namespace {

// Function-local static, so the stream is built on first use and shared by later callers. Text
// sits in its buffer until flushed, which is why the error paths flush before they return an exit
// code.
QTextStream& err() {
    static QTextStream stream(stderr);
    return stream;
}

// Tries the copy compiled into the resources first, then the one in the NUMORA_DATA_DIR folder
// fixed at build time. The first file that opens wins, even if it is empty. An empty result means
// no usable catalogue, and main stops on it.
QString catalogueCsv() {
    QFile embedded(QStringLiteral(":/data/field_catalogue.csv"));
    if (embedded.open(QIODevice::ReadOnly))
        return QString::fromUtf8(embedded.readAll());
    QFile beside(QStringLiteral(NUMORA_DATA_DIR "/field_catalogue.csv"));
    if (beside.open(QIODevice::ReadOnly))
        return QString::fromUtf8(beside.readAll());
    return {};
}

// Currency counts in ten-thousandths, so one cent is 100 units: 25 cents become 2500 units, or
// 0.25.
Variant money(std::int64_t cents) {
    return Variant(Currency::fromUnits(cents * 100));
}
// Line total for several coins. The product starts from the 64-bit cents, so it is evaluated in 64
// bits throughout.
Variant times(std::int64_t cents, int quantity) {
    return Variant(Currency::fromUnits(cents * 100 * quantity));
}
// Dereferences the result of fromParts unchecked, so the parts must form a real date. Callers keep
// the day between 1 and 28, which exists in any month.
Variant date(int year, int month, int day) {
    return Variant::date(*OleDate::fromParts(year, month, day));
}

// Appends one row per description to the table behind listCode and returns the new keys in the
// same order. That order matters: fillDemo turns the positions used in its design and mint tables
// into real keys through these vectors.
std::vector<int> addCodes(Database& db, int listCode, const std::vector<const char*>& descriptions) {
    const CodeList& list = codeList(listCode);
    Recordset rs = db.OpenRecordset(QStringLiteral("Select * from ") + QLatin1String(list.table));
    std::vector<int> keys;
    for (const char* d : descriptions) {
        rs.AddNew();
        // The key is read between AddNew and Update, while the new row is still the current one;
        // this relies on the table assigning it at AddNew.
        keys.push_back(rs[QLatin1String(list.keyColumn)].value().toLong());
        rs[QLatin1String(list.descColumn)] = Variant(QString::fromUtf8(d));
        rs.Update();
    }
    rs.Close();
    return keys;
}

// One coin pattern from which fillDemo derives several coins. country and category are positions
// in the vectors returned by addCodes, not database keys, so reordering those lists means
// renumbering the designs.
struct Design {
    const char* name;
    int country;  // index into the countries
    int category; // index into the categories
    int firstYear;
    int faceCents; // face value in cents of the country's currency
    const char* metal;
};

// Fills an already created collection. The code lists go in first because coin rows refer to their
// keys. Values are computed from the loop counter instead of random numbers, so the sample data is
// the same on each run.
void fillDemo(const QString& path) {
    Database db = DBEngine::OpenDatabase(path, true);
    const auto countries =
        addCodes(db, ListCode::Country, {"United States", "Canada", "United Kingdom", "France", "Mexico", "Australia"});
    const auto categories =
        addCodes(db, ListCode::Category,
                 {"Cents", "Nickels", "Dimes", "Quarters", "Half Dollars", "Dollars", "Commemoratives", "Bullion"});
    const auto conditions = addCodes(
        db, ListCode::Condition,
        {"Good", "Very Good", "Fine", "Very Fine", "Extremely Fine", "About Uncirculated", "Uncirculated", "Proof"});
    const auto mints = addCodes(db, ListCode::Mint,
                                {"Philadelphia", "Denver", "San Francisco", "Royal Canadian Mint", "Royal Mint",
                                 "Monnaie de Paris", "Mexico City", "Perth"});
    const auto types = addCodes(db, ListCode::Type, {"Circulating", "Commemorative", "Proof", "Bullion"});
    const auto formats = addCodes(db, ListCode::Format, {"Loose", "Roll", "Proof Set", "Slab", "Album"});
    const auto sellers =
        addCodes(db, ListCode::Seller,
                 {"Main Street Coins", "County Coin Show", "Harbor Numismatics", "Estate sale", "Mail order"});
    {
        // addCodes wrote just the descriptions; this pass adds the other seller columns. For i = 0
        // to 4 the phone numbers run 555-0110, 555-0117 and so on to 555-0138, and every second
        // seller is a favourite.
        Recordset rs = db.OpenRecordset(QStringLiteral("Select * from boughtfrom order by bouid"));
        for (int i = 0; !rs.EOF(); ++i, rs.MoveNext()) {
            rs.Edit();
            rs[QStringLiteral("BouPhone")] = Variant(QStringLiteral("555-01%1").arg(10 + i * 7));
            rs[QStringLiteral("BouFav")] = Variant(i % 2 == 0);
            rs[QStringLiteral("bounotes")] = Variant(i == 0 ? QStringLiteral("Open Saturdays.") : QString());
            rs.Update();
        }
    }

    // country indexes: 0 US, 1 Canada, 2 UK, 3 France, 4 Mexico, 5 Australia; mints follow the country.
    static const Design designs[] = {
        {"Lincoln cent", 0, 0, 1909, 1, "Copper"},
        {"Indian head cent", 0, 0, 1859, 1, "Bronze"},
        {"Buffalo nickel", 0, 1, 1913, 5, "Copper-nickel"},
        {"Jefferson nickel", 0, 1, 1938, 5, "Copper-nickel"},
        {"Mercury dime", 0, 2, 1916, 10, "Silver"},
        {"Roosevelt dime", 0, 2, 1946, 10, "Silver"},
        {"Washington quarter", 0, 3, 1932, 25, "Silver"},
        {"Walking Liberty half dollar", 0, 4, 1916, 50, "Silver"},
        {"Kennedy half dollar", 0, 4, 1964, 50, "Silver"},
        {"Morgan dollar", 0, 5, 1878, 100, "Silver"},
        {"Peace dollar", 0, 5, 1921, 100, "Silver"},
        {"American Silver Eagle", 0, 7, 1986, 100, "Silver .999"},
        {"Maple leaf cent", 1, 0, 1937, 1, "Bronze"},
        {"Beaver nickel", 1, 1, 1937, 5, "Nickel"},
        {"Caribou quarter", 1, 3, 1937, 25, "Silver"},
        {"Voyageur dollar", 1, 5, 1935, 100, "Silver"},
        {"Centennial dollar", 1, 6, 1967, 100, "Silver"},
        {"Britannia penny", 2, 0, 1937, 1, "Bronze"},
        {"Florin", 2, 6, 1937, 10, "Silver"},
        {"Festival of Britain crown", 2, 6, 1951, 25, "Copper-nickel"},
        {"Semeuse franc", 3, 5, 1898, 100, "Silver"},
        {"Marianne 10 centimes", 3, 2, 1962, 10, "Aluminium-bronze"},
        {"Peso Caballito", 4, 5, 1910, 100, "Silver"},
        {"Centenario 50 pesos", 4, 7, 1921, 5000, "Gold"},
        {"Kangaroo penny", 5, 0, 1938, 1, "Bronze"},
        {"Kookaburra silver", 5, 7, 1990, 100, "Silver .999"},
    };
    // Maps a country position to a mint position: Canada (1) gives 3, the Royal Canadian Mint. The
    // entry for the United States is a placeholder, since the loop picks among three mints there.
    static const int mintOfCountry[] = {0, 3, 4, 5, 6, 7};
    // Four of the seven entries are empty, so most coins show no minting error.
    static const char* const errorsText[] = {"", "", "", "Doubled die", "Off-centre strike", "", "Clipped planchet"};

    Recordset rs = db.OpenRecordset(QStringLiteral("Select * from Coin"));
    constexpr int count = 150;
    for (int i = 0; i < count; ++i) {
        // Cycles through the 26 designs, so 150 coins use each one five or six times. The year
        // offset of 0 to 39 differs between those repeats.
        const Design& d = designs[i % std::size(designs)];
        const int year = d.firstYear + (i * 7) % 40;
        // Every sixth coin is a candidate for a larger quantity, from 1 to 5: i = 6 gives 2, i =
        // 24 gives 5, i = 30 gives 1 again.
        const int quantity = i % 6 == 0 ? 1 + i % 5 : 1;
        // Amounts are whole cents and divisions drop the fraction. For i = 12, a one-cent design:
        // paid = 1 * 4 + 50 * 3 = 154, value = 154 + 0 + 25 = 179, asking = 179 + 35 = 214.
        const std::int64_t paid = std::int64_t(d.faceCents) * (3 + i % 11) + 50 * (i % 9);
        const std::int64_t value = paid + paid * (i % 4) / 4 + 25;
        const std::int64_t asking = value + value / 5;
        // Never both for sale and sold; never both on the want list and for sale.
        const int state = i % 10; // 0 want list, 1-2 for sale, 3 sold, else kept
        // Derived from one state number, so the three flags exclude each other. Over 150 coins
        // that makes 15 wanted, 30 for sale, 15 sold and 90 simply kept.
        const bool want = state == 0, forSale = state == 1 || state == 2, sold = state == 3;

        int mint = mintOfCountry[d.country];
        if (d.country == 0)
            mint = i % 3; // Philadelphia, Denver, San Francisco
        // Mixes two number styles to give the sort key varied input: i = 7 gives "A23" (16 + 7), i
        // = 12 gives "544-c" (100 + 444, third letter).
        const QString catnum = i % 7 == 0 ? QStringLiteral("A%1").arg(d.firstYear % 100 + i)
                                          : QStringLiteral("%1-%2").arg(100 + (i * 37) % 900).arg(QChar(u'a' + i % 5));

        rs.AddNew();
        rs[QStringLiteral("descr")] = Variant(QStringLiteral("%1 %2").arg(QLatin1String(d.name)).arg(year));
        rs[QStringLiteral("catnum")] = Variant(catnum);
        // Computed from the catnum stored just above; the two columns must change together or the
        // sort key no longer matches the number.
        rs[QStringLiteral("catsort")] = Variant(catalogSortKey(catnum));
        rs[QStringLiteral("face")] = money(d.faceCents);
        rs[QStringLiteral("Year")] = Variant(std::int16_t(year));
        rs[QStringLiteral("quantity")] = Variant(std::int32_t(quantity));
        rs[QStringLiteral("wantlist")] = Variant(want);
        rs[QStringLiteral("forsale")] = Variant(forSale);
        rs[QStringLiteral("sold")] = Variant(sold);
        rs[QStringLiteral("couid")] = Variant(std::int32_t(countries[std::size_t(d.country)]));
        rs[QStringLiteral("catid")] = Variant(std::int32_t(categories[std::size_t(d.category)]));
        rs[QStringLiteral("minid")] = Variant(std::int32_t(mints[std::size_t(mint)]));
        rs[QStringLiteral("conid")] = Variant(std::int32_t(conditions[std::size_t(i % conditions.size())]));
        // Commemorative and bullion categories fix the type. Otherwise every 13th coin is a proof;
        // as there are 26 designs, those fall on the Lincoln cent and the Beaver nickel.
        rs[QStringLiteral("typid")] = Variant(std::int32_t(types[std::size_t(d.category == 6   ? 1
                                                                             : d.category == 7 ? 3
                                                                             : i % 13 == 0     ? 2
                                                                                               : 0)]));
        rs[QStringLiteral("forid")] = Variant(std::int32_t(formats[std::size_t(i % formats.size())]));
        rs[QStringLiteral("SerNum")] = Variant(i % 8 == 0 ? QStringLiteral("SN%1").arg(10000 + i * 31) : QString());
        rs[QStringLiteral("Metal")] = Variant(QString::fromUtf8(d.metal));
        rs[QStringLiteral("Errors")] = Variant(QString::fromUtf8(errorsText[i % std::size(errorsText)]));
        // Four coins in five have no issue date, stored as Null rather than as a made-up day.
        rs[QStringLiteral("issuedate")] = i % 5 == 0 ? date(year, 1 + i % 12, 1 + i % 28) : Variant::null();
        rs[QStringLiteral("pricepaid")] = money(paid);
        rs[QStringLiteral("totalpaid")] = times(paid, quantity);
        // A wanted coin has not been bought, so its purchase date and seller stay unset.
        if (!want) {
            rs[QStringLiteral("PurchaseDate")] = date(1985 + i % 38, 1 + (i * 5) % 12, 1 + (i * 3) % 28);
            rs[QStringLiteral("bouid")] = Variant(std::int32_t(sellers[std::size_t(i % sellers.size())]));
        }
        rs[QStringLiteral("catvalue")] = money(value);
        rs[QStringLiteral("totalval")] = times(value, quantity);
        // Asking price and sales total are written just for coins on offer or sold; for the rest
        // the columns are left untouched.
        if (forSale || sold) {
            rs[QStringLiteral("priceask")] = money(asking);
            rs[QStringLiteral("totalsales")] = times(asking, quantity);
        }
        if (sold)
            rs[QStringLiteral("SoldDate")] = date(2015 + i % 9, 1 + i % 12, 1 + (i * 7) % 28);
        rs[QStringLiteral("notes")] =
            Variant(i % 9 == 0 ? QStringLiteral("From the demonstration collection.") : QString());
        rs[QStringLiteral("misc1")] = Variant(i % 4 == 0 ? QStringLiteral("Album page %1").arg(1 + i / 4) : QString());
        rs[QStringLiteral("misc2")] = Variant(QString());
        rs.Update();
    }
    // The recordset is closed before the database it belongs to.
    rs.Close();
    DBEngine::Idle(dbFreeLocks);
    db.Close();
}

// Returns 2, so a script can tell a wrong command line from a failed run, which returns 1.
int usage() {
    err() << "usage: numora-init [--demo] DIR\n"
             "Creates numora.mdb and rptspec.mdb in DIR; --demo also fills about 150 coins.\n";
    err().flush();
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    // Must exist before arguments() is called, which reads the command line through it.
    QCoreApplication app(argc, argv);
    QStringList args = QCoreApplication::arguments().mid(1);
    // Removing the flag first lets it stand before or after DIR. What remains must be exactly one
    // argument, and a leading dash marks it as an unknown option.
    const bool demo = args.removeAll(QStringLiteral("--demo")) > 0;
    if (args.size() != 1 || args.first().startsWith(u'-'))
        return usage();
    const QString dir = QDir(args.first()).absolutePath();
    const QString collection = dir + QStringLiteral("/numora.mdb");
    const QString catalogue = dir + QStringLiteral("/rptspec.mdb");
    // Both names are checked before anything is created, so one existing file stops the whole run.
    for (const QString& file : {collection, catalogue}) {
        if (QFileInfo::exists(file)) {
            err() << "numora-init: " << file << " already exists; nothing was changed.\n";
            err().flush();
            return 1;
        }
    }
    // Loaded before the folder is made, so a missing catalogue leaves the disk unchanged.
    const QString csv = catalogueCsv();
    if (csv.isEmpty()) {
        err() << "numora-init: the field catalogue (field_catalogue.csv) is missing.\n";
        err().flush();
        return 1;
    }
    // mkpath also creates missing parent folders and succeeds when the folder is already there.
    if (!QDir().mkpath(dir)) {
        err() << "numora-init: cannot create the folder " << dir << ".\n";
        err().flush();
        return 1;
    }
    // The collection must be created before fillDemo can open it. RuntimeError is turned into a
    // message and exit code 1.
    try {
        createCollectionDatabase(collection);
        createCatalogueDatabase(catalogue, csv);
        if (demo)
            fillDemo(collection);
    } catch (const RuntimeError& e) {
        err() << "numora-init: " << e.number << "  " << e.description << '\n';
        err().flush();
        return 1;
    }
    // The temporary stream flushes when it is destroyed at the end of the statement, so no
    // explicit flush is needed.
    QTextStream(stdout) << "Created " << collection << " and " << catalogue << (demo ? " with demonstration data" : "")
                        << ".\n";
    return 0;
}
