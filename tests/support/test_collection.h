#pragma once

#include "platform/runtime/variant.h"

#include <QString>
#include <QTemporaryDir>
#include <initializer_list>
#include <utility>
#include <vector>

// A fresh temporary working directory holding numora.mdb and rptspec.mdb made by the same code as
// numora-init, filled by a small builder:
//
//   TestCollection tc;
//   int usa = tc.code(ListCode::Country, "United States");
//   tc.coin({{"descr", "Buffalo nickel"}, {"couid", usa}, {"Year", std::int16_t(1913)}});
//
// Coins are written straight into the file (not through rsCoin); columns not given get the values the
// program writes for an empty field (empty texts, Null amounts, dates and codes, quantity 1, flags False,
// catsort 20 blanks). The database is closed again after each call, so the program can open it
// exclusively.
class TestCollection {
public:
    using Columns = std::vector<std::pair<QString, Variant>>;

    TestCollection();  // creates the folder and both files
    ~TestCollection(); // restores the current directory if enter() changed it

    QString dir() const;         // the working directory, ending in "/"
    QString dbFile() const;      // dir() + "numora.mdb"
    QString catalogFile() const; // dir() + "rptspec.mdb"

    // Adds a code row to the table of a list code; returns its key.
    int code(int listCode, const QString& description);
    // Adds a coin; returns its coinid.
    int coin(const Columns& columns);
    // Adds `count` coins with generated descriptions ("Coin 0001" ...); returns the first coinid.
    int coins(int count);

    // Reads one column of one coin straight from the file (Null when the coin does not exist).
    Variant coinField(int coinid, const QString& column) const;
    // Number of rows of a table.
    int rowCount(const QString& table) const;
    // Runs an SQL statement of SQLite on the file (to damage, drop or change things for a test).
    void exec(const QString& sqliteSql);

    // Makes dir() the current directory (the program's working directory is taken from it).
    void enter();

private:
    QTemporaryDir m_tmp;
    QString m_previousDir;
};
