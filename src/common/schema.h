#pragma once

#include <QString>

// Creates the two database files with their tables (the program itself never creates a table).
// Both refuse, raising 58, to overwrite an existing file.
void createCollectionDatabase(const QString& path); // numora.mdb: Coin and the seven code tables
void createCatalogueDatabase(const QString& path, const QString& catalogueCsv); // rptspec.mdb with its rows
