/*
 * Defines the global variables that the program shares, with the open collection held in dbCoin
 * and rsCoin. closeCollectionQuietly ends that collection, and resetProgramState calls it before
 * it puts each variable back to the start value given here. A variable added here needs its own
 * line in resetProgramState too.
 */
#include "common/program_state.h"

#include "common/program_end.h"

QString gWorkDir;
QString gDbFile;
QString gHelpFile;
Database dbCoin;
Recordset rsCoin;
std::array<bool, 8> gReloadList{};
std::int16_t gListCode = 0;
std::int16_t gReportOutput = 0;
std::int16_t gReportGroup = 0;
std::int32_t gReportGroupID = 0;
QString gReportTable;
QString gFindTable;
bool gCancelled = false;
double gPickedDate = 0;
QString gDateOrder;
QString gDateSep;
bool gPictureChanged = false;
bool gReopening = false;
bool gRetryUpdate = false;
std::int16_t gLockRetries = 0;
QString gTableFormat;
QString gTableHeader;
bool gRepeatHeader = false;
std::int32_t gHeaderShade = 0;
std::int32_t gBodyShade = 0;

void closeCollectionQuietly() {
    try {
        // The recordset and the database have separate try blocks, so a failed close of rsCoin
        // still lets dbCoin close.
        if (rsCoin.isOpen())
            rsCoin.Close();
    } catch (const RuntimeError&) {
    }
    try {
        if (dbCoin.isOpen())
            dbCoin.Close();
    } catch (const RuntimeError&) {
    }
}

void resetProgramState() {
    // A test that ended the program leaves the collection open; closing it releases the exclusive lock
    // for the next test's open.
    closeCollectionQuietly();
    // With fresh objects in place of the old ones, isOpen answers false for both.
    rsCoin = Recordset();
    dbCoin = Database();

    gWorkDir.clear();
    gDbFile.clear();
    gHelpFile.clear();
    gReloadList.fill(false);
    gListCode = 0;
    gReportOutput = 0;
    gReportGroup = 0;
    gReportGroupID = 0;
    gReportTable.clear();
    gFindTable.clear();
    gCancelled = false;
    gPickedDate = 0;
    gDateOrder.clear();
    gDateSep.clear();
    gPictureChanged = false;
    gReopening = false;
    gRetryUpdate = false;
    gLockRetries = 0;
    gTableFormat.clear();
    gTableHeader.clear();
    gRepeatHeader = false;
    gHeaderShade = 0;
    gBodyShade = 0;
    clearProgramEnded();
}
