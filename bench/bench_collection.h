#pragma once

#include <QString>
#include <QTemporaryDir>

// The collection every benchmark runs on: 100,000 coins with every column filled the way the record
// window saves them, and 40 codes in each of the seven code tables, written straight with SQLite
// (fast, and not what is measured) into numora.mdb of a fresh temporary folder.
//
// The descriptions are in no particular order of the keys, so a sort by description has work to do.
// Two coins are placed for the benchmarks that need a known row: firstDescription sorts before every
// other description, and lateDescription, near the end of the keys, is the only one holding "zyzx".
class BenchCollection {
public:
    static constexpr int coinCount = 100000;
    static constexpr const char* firstDescription = "Aardvark medal";
    static constexpr const char* lateDescription = "Zzyzx Road token";

    BenchCollection();
    QString dir() const { return m_dir.path(); }
    QString dbFile() const { return m_dir.filePath(QStringLiteral("numora.mdb")); }

private:
    QTemporaryDir m_dir;
};

// The main of the window benchmarks: runs the registered benchmarks inside a QApplication on the offscreen
// platform.
int runWindowBenchmarks(int argc, char** argv);
